#pragma once
// What the king information popups (opened by window name from the battle HUD) are shown with.
namespace Config {
struct KingConfig;
}

namespace Battle::Presentation::KingInfoBase {

struct KingParameter {
    const Config::KingConfig* config = nullptr;
};

// The windows the HUD opens by class name.
inline constexpr const char* kBattleKingInfoUI = "Battle.BattleKingInfoUI";
inline constexpr const char* kHomeKingInfoUI = "Home.HomeKingInfoUI";

}  // namespace Battle::Presentation::KingInfoBase
