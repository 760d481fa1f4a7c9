#pragma once
// The battle model's upward calls that the battle world answers: the presentation's start-up and
// shut-down, the reveal phase's time control, the face-down cards about to be destroyed, the
// loading popup and the award. The
// composition root installs them; calls the world does not answer keep their do-nothing defaults.
#include <memory>

#include "battle/logic/BattlePorts.h"
#include "battle/presentation/BattlePerformerManager.h"

namespace Battle::Presentation {

class BattleWorldPorts : public IBattlePorts {
  public:
    ~BattleWorldPorts() override;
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
