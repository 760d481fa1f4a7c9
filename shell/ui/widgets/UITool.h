#pragma once
// Static helpers of screen code: adding template copies under a parent on a named layer,
// clearing children at once, and screen points in a rectangle's local space.
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

namespace Platform {
class Camera;
}

namespace Framework::UI {

struct UITool {
    // A copy of rPrefabGo under rParent named like the template, at unit scale, on the named
    // layer with all its descendants; null without a parent or template.
    static Platform::GameObject* AddChild(Platform::GameObject* rParent,
                                          const Platform::GameObject* rPrefabGo,
                                          std::string_view rLayerName);
    // The same, keeping the template's scale.
    static Platform::GameObject* AddChildNoScale(Platform::GameObject* rParent,
                                                 const Platform::GameObject* rPrefabGo,
                                                 std::string_view rLayerName);
    // Sets the layer on the object and every descendant (an unknown name changes nothing).
    static void SetLayer(Platform::GameObject* go, std::string_view rLayerName);
    static void SetLayer(Platform::Transform* t, std::string_view rLayerName);
    // Destroys the children at once, last to first; with the filter, inactive ones stay.
    static void DeleteChildren(Platform::Transform* rTrans, bool bNeedFilterDeactive);
    // The screen point in the rectangle's local space; zero when it cannot be converted.
    [[nodiscard]] static glm::vec2 ScreenPointToLocalPointInRectangle(
        const Platform::RectTransform* rRect, glm::vec2 rScreenPoint, const Platform::Camera* rCam);
};

// Where a context menu of size (w, h) opening at (x, y) fits on a canvas of half size (W, H):
// 2 right-down, 3 left-down, 0 left-up, 1 right-up, 4 nowhere.
[[nodiscard]] int CheckMenuEdge(glm::vec2 point, glm::vec2 size, glm::vec2 halfCanvas);

}  // namespace Framework::UI
