#pragma once
// The raycast-target query of the pointer event system: the graphics under a screen point, front
// first. Only graphics drawn in the last rebuild take part (depth >= 0) that are active and
// enabled, have raycastTarget on, are not below a canvas group that blocks no raycasts, lie inside
// every mask above them, and whose own Raycast accepts the point (rect, alpha threshold).
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Canvas;
class Graphic;

struct GraphicHit {
    Graphic* graphic = nullptr;
    // The canvas whose order the graphic draws in (root or override-sorted canvas).
    Canvas* sortingCanvas = nullptr;
    // The root canvas the graphic belongs to.
    Canvas* rootCanvas = nullptr;
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    // Drawing position in the frame (bigger is in front).
    int depth = 0;
    glm::vec3 worldPosition{0.0f};
    // From the event camera to the hit (0 for overlay canvases).
    float distance = 0.0f;
};

// Hits among the graphics of `canvas`'s root canvas tree (nested canvases included), appended to
// `out` front first.
void RaycastGraphics(const Canvas& canvas, glm::vec2 screenPoint, std::vector<GraphicHit>& out);
// Hits over every root canvas, front first (canvas drawing order, then depth).
void RaycastAllGraphics(glm::vec2 screenPoint, std::vector<GraphicHit>& out);

}  // namespace Platform
