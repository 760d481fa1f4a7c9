#pragma once
// Raycasters find the objects under a screen point. Each enabled raycaster takes part in every
// event-system raycast; the user-interface one (GraphicRaycaster) hits the graphics of its canvas,
// a physics one joins later for the objects of the battle scene. The hits of all raycasters are
// sorted front to back by RaycastComparer.
#include <climits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/events/PointerEventData.h"

namespace Platform {

class BaseRaycaster : public Component {
  public:
    // Appends the hits under eventData.position, front first.
    virtual void Raycast(const PointerEventData& eventData,
                         std::vector<RaycastResult>& results) = 0;
    // The camera whose view the hits are in; null for an overlay canvas (screen space).
    virtual Camera* eventCamera() const = 0;
    // Depth of that camera (later cameras draw on top); 0 without one.
    virtual float eventCameraDepth() const { return 0.0f; }
    // Priorities between raycasters of the same camera (higher first); INT_MIN when the raycaster
    // has none (an overlay canvas sorts by its sorting order, see GraphicRaycaster).
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    // The enabled raycasters, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& All();

  protected:
    BaseRaycaster() = default;
    BaseRaycaster(const BaseRaycaster& other) : Component(other) {}
    void OnEnable() override;
    void OnDisable() override;
};

// Front-to-back order of hits: by raycaster (camera depth, sort order, render order), then by
// sorting layer, sorting order, draw depth (higher first), distance (nearer first) and the
// raycaster's own order.
[[nodiscard]] bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

}  // namespace Platform
