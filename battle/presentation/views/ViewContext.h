#pragma once
// What the shared views need of the running battle scene, set by its scene root: where cards
// move from (the motion position source), the node clips and views sit under, and the opponent
// hand's world position (where an entering opponent card starts). Views outside a battle see
// empty values and skip what needs them.
#include <glm/glm.hpp>

#include "battle/presentation/views/CardAnimation.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace Battle::Presentation {

struct ViewContext {
    static inline CardCommonMotion::IMotionPosGetter* positionGetter = nullptr;
    static inline Platform::Ref<Platform::Transform> cardRoot;
    static inline glm::vec3 enemyHandCardPosition{0.0f};
    static void Reset() {
        positionGetter = nullptr;
        cardRoot.reset();
        enemyHandCardPosition = glm::vec3(0.0f);
    }
};

}  // namespace Battle::Presentation
