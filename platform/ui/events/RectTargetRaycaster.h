#pragma once
// A raycaster over plain rects, for scenes without graphics (tools, tests): it hits every object
// under its own that carries a RectTarget and whose rect holds the point, later objects of the
// tree in front. Screen space: world units are pixels.
#include <algorithm>
#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/ui/events/Raycaster.h"

namespace Platform {

class RectTarget : public Component {};

class RectTargetRaycaster : public BaseRaycaster {
  public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override {
        const size_t first = out.size();
        int depth = 0;
        Walk(transform(), data.position, depth, out);
        // Front (deepest in draw order) first.
        std::reverse(out.begin() + static_cast<long>(first), out.end());
        for (size_t i = first; i < out.size(); ++i) out[i].index = static_cast<int>(i - first);
    }
    Camera* eventCamera() const override { return nullptr; }

  private:
    void Walk(Transform* t, glm::vec2 p, int& depth, std::vector<RaycastResult>& out) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        auto* rt = go->rectTransform();
        if (rt && go->GetComponent<RectTarget>()) {
            const auto c = rt->GetWorldCorners();
            if (p.x >= c[0].x && p.x < c[2].x && p.y >= c[0].y && p.y < c[2].y) {
                RaycastResult r;
                r.gameObject = go;
                r.module = this;
                r.depth = depth;
                r.screenPosition = p;
                out.push_back(r);
            }
        }
        ++depth;
        for (Transform* child : t->children()) Walk(child, p, depth, out);
    }
};

}  // namespace Platform
