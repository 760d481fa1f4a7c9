#pragma once
// The battle model's upward calls that the battle world answers: the main camera's rig (placement,
// the effect cameras attached on entry and forgotten on exit), the presentation's start-up and
// shut-down with the background picture, the reveal phase's time control, the card views to
// rebuild, the face-down cards about to be destroyed, the HUD's snap effects, the loading popup
// and the award. The composition root installs them; calls the world does not answer keep their
// do-nothing defaults.
#include <memory>

#include "battle/logic/BattlePorts.h"
#include "battle/presentation/BattlePerformerManager.h"

namespace Battle::Presentation {

class SceneCameraSettings;

class BattleWorldPorts : public IBattlePorts {
  public:
    // The scene object whose cameras (its own and its children's) follow the main camera's field
    // of view during a battle.
    static constexpr const char* kEffectCameraObject = "EffectCamera";

    ~BattleWorldPorts() override;
    // The rig on the main camera; without one (no main camera, or a camera without the rig) the
    // calls do nothing.
    void SetCameraSettings() override;
    void AttachEffectCameras() override;
    void ClearAttachedCameras() override;
    // The picture of `backgroundKey` on the scene root's terrain; a key without a picture keeps
    // the terrain's own picture (logged).
    Platform::Routine LoadBackground(int32_t backgroundKey) override;
    // The card's view is rebuilt from its record by the card-view system's next update.
    void ManualRefreshCard(uint64_t handle) override;
    void OnPlayerSnap() override;
    void OnDoubleSnap() override;
    // A server that offers developer commands gets the HUD's developer controls.
    void GMCommandsInit(const msg::GMList& list) override;
    void OnBeginCatch() override;
    void OnEndCatch() override;
    void PreDestroyBackCards(std::span<const int32_t> guids) override;
    // The battle's performer manager: made at the start-up, kept until the next one.
    Platform::Routine StartPresentation(const std::vector<int32_t>& cardIds) override;
    Platform::Routine StopPresentation() override;
    // The lobby's match-wait popup, by its window name (the battle does not include the lobby).
    bool IsMatchWaitShown() override;
    void CloseMatchWait() override;
    // The battle's loading popup; without a popup manager, or once its template failed to load
    // (the request dropped), it counts as shown so that the battle entry goes on.
    void ShowBattleLoading() override;
    bool IsBattleLoadingShown() override;
    void CloseBattleLoading() override;
    // The award goes to the battle-over screen's model.
    void GameAwardFromSer(const msg::GameAward& award) override;
    BattlePerformerManager* performerManager() const { return performer_.get(); }
    // The performer manager of the last start-up, while its ports live. Read through this, not
    // by casting the installed ports: other layers may wrap them (the developer console does).
    [[nodiscard]] static BattlePerformerManager* CurrentPerformer() { return s_current; }

  private:
    std::unique_ptr<BattlePerformerManager> performer_;
    static inline BattlePerformerManager* s_current = nullptr;
};

// Installs BattleWorldPorts as the battle's ports (and so links the world's systems in).
void InstallBattlePresentation();

}  // namespace Battle::Presentation
