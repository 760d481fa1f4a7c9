#pragma once
// The presentation ports the battle scene answers: the scene's templates at start-up (anchors to
// world positions, zone panels), the idle copies of the card animation clips and their clearing,
// the zone scores' redraw and the time-control values. The playback's own ports derive from it,
// so these answers stay when they add theirs.
#include "battle/presentation/PresentationPorts.h"

namespace Battle::Presentation {

class BattleScenePorts : public IPresentationPorts {
  public:
    TimeScaleParams ReadTimeScaleParams() override;
    void RefreshScore(const Data::ZoneScores& scores) override;
    void InitTemplateData() override;
    void PreHeatAnimations(int copies) override;
    void ClearAnimations() override;
    // The battle's fixed windows that are registered (king and card information, and the
    // battle-over screen, which the home state's clean-up does not reach) are left, and the
    // single-mode window is cleared.
    void LeaveBattleWindows() override;
};

// Keeps the battle scene's component registrations linked (the scene file and the card, card-back
// and clip templates are made through them) and installs the battle ports (MakeBattlePorts) when no
// presentation ports are installed yet.
void InstallBattleScene();
// Only the registrations (tools and tests that install their own ports).
void LinkBattleSceneRegistrations();

}  // namespace Battle::Presentation
