#pragma once
// The battle model's upward calls that the battle world answers: the reveal phase's time control
// and the face-down cards about to be destroyed. The composition root installs them; calls the
// world does not answer keep their do-nothing defaults.
#include "battle/logic/BattlePorts.h"

namespace Battle::Presentation {

class BattleWorldPorts : public IBattlePorts {
  public:
    void OnBeginCatch() override;
    void OnEndCatch() override;
    void PreDestroyBackCards(std::span<const int32_t> guids) override;
};

// Installs BattleWorldPorts as the battle's ports (and so links the world's systems in).
void InstallBattlePresentation();

}  // namespace Battle::Presentation
