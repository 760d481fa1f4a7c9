#pragma once
// Where the battle's scene-side objects are found: the performer manager (the running battle's,
// or one a test or tool sets), the scene root, the war-zone picker and the motion position
// source. The scene root binds the picker and the position source when it starts and releases
// them when it goes.
#include <memory>

namespace Battle::Presentation {

class BattleMainScene;
class BattlePerformerManager;
class BattleScenePosGetter;
class WarZoneRefreshHelper;

struct BattleSceneContext {
    static BattlePerformerManager* performer();
    static inline BattlePerformerManager* performerOverride = nullptr;
    static BattleMainScene* mainScene();
    static WarZoneRefreshHelper* picker();
    static BattleScenePosGetter* positionGetter();
    static void Bind(BattleMainScene* scene);
    static void Release();
};

}  // namespace Battle::Presentation
