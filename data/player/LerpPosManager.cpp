/*
 * Moves registered transforms toward their targets, a step per RunUpdate, and drops each record on
 * arrival or when its object is gone. Records sit in an unordered vector, where removal fills the
 * gap with the last one.
 */
#include "data/player/LerpPosManager.h"

#include <glm/geometric.hpp>

namespace LogicData {

LerpPosManager* LerpPosManager::s_instance = nullptr;

void LerpPosManager::OnCreate() {
    LogicSystem::OnCreate();
    lerpNodes_.clear();
    s_instance = this;
}

void LerpPosManager::OnDestroy() {
    LogicSystem::OnDestroy();
    // A newer instance that has already registered itself keeps its place.
    if (s_instance == this) s_instance = nullptr;
}

void LerpPosManager::PushLerp(Platform::Transform* node, const glm::vec3& targetPosition) {
    if (!node) return;
    lerpNodes_.push_back(
        LerpNode{Platform::Ref<Platform::Transform>(node), targetPosition, node->position()});
}

void LerpPosManager::ReplaceLerp(Platform::Transform* sourceChild, Platform::Transform* destChild) {
    for (LerpNode& n : lerpNodes_) {
        if (n.node.get() != sourceChild) continue;
        n.node = Platform::Ref<Platform::Transform>(destChild);
        return;
    }
}

void LerpPosManager::RemoveLerp(Platform::Transform* transform) {
    for (size_t i = 0; i < lerpNodes_.size(); ++i) {
        if (lerpNodes_[i].node.get() != transform) continue;
        RemoveAt(i);
        return;
    }
}

// Needs i below the size. The order of records isn't kept.
void LerpPosManager::RemoveAt(size_t i) {
    if (i + 1 != lerpNodes_.size()) lerpNodes_[i] = lerpNodes_.back();
    lerpNodes_.pop_back();
}

void LerpPosManager::RunUpdate() {
    size_t n = lerpNodes_.size();
    for (size_t i = 0; i < n;) {
        LerpNode& record = lerpNodes_[i];
        Platform::Transform* t = record.node.get();
        if (!t) {
            // The object was destroyed: its record goes, and the record moved here is eased now.
            RemoveAt(i);
            --n;
            continue;
        }
        const glm::vec3 p = t->position();
        // From 10 units away the remainders are 5, 2.5, 1.25, 0.625 and 0.3125, so the fifth frame
        // snaps onto the target.
        t->SetPosition(p + 0.5f * (record.targetPosition - p));
        if (glm::distance(t->position(), record.targetPosition) <= 0.5f) {
            // Must precede RemoveAt, which overwrites or destroys the record. The index then stays
            // put for the record moved in.
            t->SetPosition(record.targetPosition);
            RemoveAt(i);
            --n;
            continue;
        }
        ++i;
    }
}

}  // namespace LogicData
