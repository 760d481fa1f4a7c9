#pragma once
// The presentation ports of a running battle: the scene's answers (BattleScenePorts) plus the
// HUD's start-up and shut-down. The HUD is the scene's active BattleMainUI; a scene without one
// gets the HUD layout (content "UI/Battle/BattleMainUI.prefab") instantiated into it, so it goes
// with the scene.
#include <memory>

#include "battle/presentation/BattleScenePorts.h"

namespace Battle::Presentation {

class PlaybackPorts : public BattleScenePorts {
  public:
    static constexpr const char* kHudAddress = "UI/Battle/BattleMainUI.prefab";
    // Finds or makes the HUD, stores it as the scene root's mainUI and runs its start-up to its
    // end. Without a scene root nothing happens; a layout that fails to load is logged and the
    // battle plays without a HUD.
    Platform::Routine InitSceneAndHud() override;
    // The HUD component stops updating (the performer manager's shut-down).
    void DisableHud() override;
    // The HUD's fast-forward window shown or hidden.
    void ShowFastForward(bool shown) override;
};

// The ports the battle scene installs.
[[nodiscard]] std::shared_ptr<IPresentationPorts> MakeBattlePorts();

}  // namespace Battle::Presentation
