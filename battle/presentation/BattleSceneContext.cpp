/*
 * Keeps the picker and the position source in one function-local static and hands out plain
 * pointers to them, while the performer and the scene root are looked up again at each call. Bind
 * creates both objects and publishes the position source to ViewContext; Release withdraws it.
 * Both accessors return null before Bind and after Release.
 */
#include "battle/presentation/BattleSceneContext.h"

#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattleWorldPorts.h"
#include "battle/presentation/WarZoneRefreshHelper.h"
#include "battle/presentation/views/ViewContext.h"

namespace Battle::Presentation {

namespace {
struct Bound {
    std::unique_ptr<WarZoneRefreshHelper> picker;
    std::unique_ptr<BattleScenePosGetter> getter;
};
Bound& State() {
    static Bound bound;
    return bound;
}
}  // namespace

BattlePerformerManager* BattleSceneContext::performer() {
    if (performerOverride) return performerOverride;
    return BattleWorldPorts::CurrentPerformer();
}

BattleMainScene* BattleSceneContext::mainScene() {
    return BattleMainScene::Current();
}

WarZoneRefreshHelper* BattleSceneContext::picker() {
    return State().picker.get();
}

BattleScenePosGetter* BattleSceneContext::positionGetter() {
    return State().getter.get();
}

void BattleSceneContext::Bind(BattleMainScene* scene) {
    // Binding again destroys the previous picker, and the next line the previous position source,
    // so pointers fetched earlier must not be kept across a Bind.
    State().picker = std::make_unique<WarZoneRefreshHelper>(scene);
    State().getter = std::make_unique<BattleScenePosGetter>(scene);
    ViewContext::positionGetter = State().getter.get();
    ViewContext::cardRoot = scene ? scene->cardRoot : Platform::Ref<Platform::Transform>();
}

void BattleSceneContext::Release() {
    // Cleared first, so ViewContext never points at a destroyed position source.
    ViewContext::positionGetter = nullptr;
    State().picker.reset();
    State().getter.reset();
}

}  // namespace Battle::Presentation
