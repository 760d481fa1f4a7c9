#pragma once
// Position easing: objects listed here cover half of the remaining way to their target in each
// frame and are set exactly onto it once 0.5 units or less remain.
#include <vector>

#include <glm/vec3.hpp>

#include "data/player/LogicSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace LogicData {

class LerpPosManager final : public LogicSystem {
  public:
    struct LerpNode {
        Platform::Ref<Platform::Transform> node;
        glm::vec3 targetPosition{0.0f};
        glm::vec3 sourcePosition{0.0f};  // the world position when the record was added
    };

    static LerpPosManager* s_instance;

    void OnCreate() override;
    void OnDestroy() override;

    // Appends a record; an earlier record of the same node stays.
    void PushLerp(Platform::Transform* node, const glm::vec3& targetPosition);
    // The first record of `sourceChild` eases `destChild` from now on, in the same place.
    void ReplaceLerp(Platform::Transform* sourceChild, Platform::Transform* destChild);
    // Removes the first record of `transform`; the last record moves into its place.
    void RemoveLerp(Platform::Transform* transform);

    const std::vector<LerpNode>& lerpNodes() const { return lerpNodes_; }

  protected:
    void RunUpdate() override;

  private:
    void RemoveAt(size_t i);
    std::vector<LerpNode> lerpNodes_;
};

}  // namespace LogicData

QK_UPDATE_ORDER(LogicData::LerpPosManager, LogicData::LogicSystem::LERP_POS);
