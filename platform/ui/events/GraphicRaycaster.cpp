/*
 * Reports the graphics of one canvas that lie under the pointer as raycast results for the event
 * system to sort. Its methods start from the Canvas on the same object, looked up at each call,
 * and fall back to no hits, a null camera or the base class's values when there is none. Overlay
 * canvases supply their own order; the other render modes leave it to the base class.
 */
#include "platform/ui/events/GraphicRaycaster.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Graphic.h"

namespace Platform {

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

float GraphicRaycaster::eventCameraDepth() const {
    const Camera* cam = eventCamera();
    return cam ? cam->depth() : 0.0f;
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->effectiveSortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    const Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay)
        return c->rootCanvas()->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) {
    const Canvas* c = canvas();
    if (!c) return;
    // The buffer is a member so its memory is reused between calls.
    hits_.clear();
    RaycastGraphics(*c, eventData.position, hits_);
    int index = 0;
    for (const GraphicHit& hit : hits_) {
        if (!hit.graphic) continue;
        RaycastResult r;
        r.gameObject = hit.graphic->gameObject();
        r.module = this;
        r.distance = hit.distance;
        // Counts the hits that are kept, so skipped entries leave no gaps.
        r.index = index++;
        r.depth = hit.depth;
        r.sortingLayer = hit.sortingLayerValue;
        r.sortingOrder = hit.sortingOrder;
        r.worldPosition = hit.worldPosition;
        r.screenPosition = eventData.position;
        results.push_back(r);
    }
}

}  // namespace Platform
