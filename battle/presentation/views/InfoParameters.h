#pragma once
// What the battle's information popups are shown with; the battle opens them by window class
// name (the popups themselves live with the lobby's windows).
#include <cstdint>

// CardInfoUI::Parameter and the battle panel's window name.
#include "battle/presentation/views/CardInfoUI.h"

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

}  // namespace Battle::Presentation
