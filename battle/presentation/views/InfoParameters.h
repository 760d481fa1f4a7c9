#pragma once
// What the battle's information popups are shown with; the battle opens them by window class
// name (the popups themselves live with the lobby's windows).
#include <cstdint>

namespace Config {
struct KingConfig;
struct CardConfig;
}  // namespace Config

namespace Battle::Presentation {

namespace KingInfoBase {
struct KingParameter {
    const Config::KingConfig* config = nullptr;
};
inline constexpr const char* kBattleKingInfoUI = "Battle.BattleKingInfoUI";
inline constexpr const char* kHomeKingInfoUI = "Home.HomeKingInfoUI";
}  // namespace KingInfoBase

namespace CardInfoUI {
// A card as shown: its configuration and its current cost and power.
struct Parameter {
    const Config::CardConfig* config = nullptr;
    int32_t cost = 0;
    int32_t power = 0;
    bool isUseConfig = true;
    int32_t instanceId = 0;
};
inline constexpr const char* kBattleCardInfoUI = "Battle.BattleCardInfoUI";
}  // namespace CardInfoUI

}  // namespace Battle::Presentation
