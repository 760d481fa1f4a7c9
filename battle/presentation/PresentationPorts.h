#pragma once
// What the battle world's systems need of the scene side that is built later: the step players of
// the three command kinds, the scene's time-control values, the fast-forward window, and the
// zones' score display. Each port has a stand-in that ends at once (or does nothing).
#include <memory>

#include "battle/logic/data/BattleGameData.h"
#include "platform/routine/Routine.h"

namespace Battle::Presentation {

struct TimeScaleParams {
    float time01 = -1.f;
    float time02 = -1.f;
    float minScale = 0.f;
    float maxScale = 0.f;
};

class IPresentationPorts {
  public:
    virtual ~IPresentationPorts() = default;
    // The step players; each routine plays one record to its end (the default: the battle's
    // tiny-step, skill and buff processors).
    virtual Platform::Routine PlayTinyStep(const Data::BattleTinyProcessData& step);
    virtual Platform::Routine PlaySkill(uint64_t handle);
    virtual Platform::Routine PlayBuff(uint64_t handle);
    // The scene's time-control values.
    virtual TimeScaleParams ReadTimeScaleParams() { return {}; }
    virtual void ShowFastForward(bool shown) {}
    // The zones' scores are redrawn.
    virtual void RefreshScore(const Data::ZoneScores& scores) {}
    // The scene root, HUD and card animation pool at the performer manager's start-up and
    // shut-down: the HUD's first fill, the scene's templates, the idle animation copies, and
    // what the shut-down closes and clears.
    virtual Platform::Routine InitSceneAndHud();
    virtual void InitTemplateData() {}
    virtual void PreHeatAnimations(int copies) {}
    virtual void DisableHud() {}
    virtual void LeaveBattleWindows() {}
    virtual void ClearAnimations() {}
};

class PresentationPorts {
  public:
    static IPresentationPorts& Get();
    static void Install(std::shared_ptr<IPresentationPorts> ports);
    static void Reset();
};

}  // namespace Battle::Presentation
