/*
 * Keeps one shared list of the enabled raycasters and decides which of two hits lies in front.
 * Enabling a raycaster appends it, disabling removes it, and All() hands out that same list. The
 * event data accessors go through the stored raycasts or event system and give null when there is
 * none.
 */
#include "platform/ui/events/Raycaster.h"

#include <algorithm>

#include "platform/ui/events/EventSystem.h"

namespace Platform {
namespace {
std::vector<BaseRaycaster*>& Registry() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
}  // namespace

// The reference is to the live list, so enabling or disabling a raycaster during a loop over it
// invalidates the loop's iterators.
const std::vector<BaseRaycaster*>& BaseRaycaster::All() {
    return Registry();
}

void BaseRaycaster::OnEnable() {
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase(Registry(), this);
}

bool RaycastResult::isValid() const {
    return gameObject && module;
}

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = pointerCurrentRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pointerPressRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

bool RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.get();
    BaseRaycaster* mb = b.module.get();
    if (ma != mb && ma && mb) {
        if (ma->eventCamera() && mb->eventCamera() &&
            ma->eventCameraDepth() != mb->eventCameraDepth())
            return ma->eventCameraDepth() > mb->eventCameraDepth();
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depths are compared only within one raycaster; between two, distance decides next. With
    // layer and order equal, depth 5 of a raycaster precedes its depth 2 whatever their distances.
    if (a.depth != b.depth && ma == mb) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

}  // namespace Platform
