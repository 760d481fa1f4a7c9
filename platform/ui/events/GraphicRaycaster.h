#pragma once
// The user-interface raycaster: put on a canvas's object, it hits the graphics of that canvas's
// tree under the pointer (raycast targets only, honouring canvas groups that block no raycasts
// and masks), front first in the canvas's drawing order.
#include <vector>

#include "platform/ui/GraphicRaycast.h"
#include "platform/ui/events/Raycaster.h"

namespace Platform {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
  public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& other) : BaseRaycaster(other) {}

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    float eventCameraDepth() const override;
    // Overlay canvases sort among themselves by their sorting order and drawing position.
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

  private:
    Canvas* canvas() const;
    std::vector<GraphicHit> hits_;
};

}  // namespace Platform
