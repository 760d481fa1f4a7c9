#pragma once
// The presentation ports the battle scene answers: the scene's templates at start-up (anchors to
// world positions, zone panels), the idle copies of the card animation clips and their clearing,
// the zone scores' redraw and the time-control values. The playback's own ports derive from it,
// so these answers stay when they add theirs.
#include <memory>

#include "battle/presentation/PresentationPorts.h"

namespace UI {
class ObjectTemplate;
}

namespace Battle::Presentation {

class BattleScenePorts : public IPresentationPorts {
  public:
    // The HUD (content "UI/Battle/BattleMainUI.prefab") made in the battle scene and bound as the
    // scene's `mainUI`, unless the scene already has one; a HUD that does not load is logged and
    // the battle plays without it.
    Platform::Routine InitSceneAndHud() override;
    void DisableHud() override;
    TimeScaleParams ReadTimeScaleParams() override;
    void RefreshScore(const Data::ZoneScores& scores) override;
    void InitTemplateData() override;
    void PreHeatAnimations(int copies) override;
    void ClearAnimations() override;

  private:
    std::shared_ptr<const UI::ObjectTemplate> hudTemplate_;  // what the made HUD refers to
};

// Keeps the battle scene's component registrations linked (the scene file and the card, card-back
// and clip templates are made through them) and installs BattleScenePorts when no presentation
// ports are installed yet.
void InstallBattleScene();
// Only the registrations (tools and tests that install their own ports).
void LinkBattleSceneRegistrations();

}  // namespace Battle::Presentation
