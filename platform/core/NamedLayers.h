#pragma once
// The object layers the battle and its cameras name: "Hidden" (3), "Battle_WarZone",
// "Battle_HandArea", "TopCard", "RTHandle", "TopCamera", plus the built-in "UI" (5) and the
// guide's "GuideUI" (8) and "GuideScene" (9). Ensure names each that is not named yet at its fixed
// index (an index another name already holds is left alone, logged) and is safe to call often.
#include <cstdint>
#include <string_view>

namespace Platform {

struct NamedLayers {
    static constexpr int kHidden = 3;
    static constexpr int kUI = 5;
    static constexpr int kGuideUI = 8;
    static constexpr int kGuideScene = 9;
    static constexpr int kBattleWarZone = 10;
    static constexpr int kBattleHandArea = 11;
    static constexpr int kTopCard = 12;
    static constexpr int kRTHandle = 13;
    static constexpr int kTopCamera = 14;

    static void Ensure();
    // The layer of a name after Ensure; -1 for an unknown name.
    [[nodiscard]] static int Layer(std::string_view name);
};

}  // namespace Platform
