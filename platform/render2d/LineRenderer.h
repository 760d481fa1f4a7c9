#pragma once
// A polyline of the battle scene drawn as one quad per segment, its width running from
// `startWidth` to `endWidth`; points in world space or in the object's local space.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace Platform {

class LineRenderer final : public Renderer {
  public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops the last ones.
    void SetPositionCount(int count) { positions_.resize(count > 0 ? size_t(count) : 0); }
    glm::vec3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions_[size_t(index)] : glm::vec3(0);
    }
    // Out of range: ignored.
    void SetPosition(int index, glm::vec3 p) {
        if (index >= 0 && index < positionCount()) positions_[size_t(index)] = p;
    }
    void SetPositions(std::vector<glm::vec3> points) { positions_ = std::move(points); }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }

  private:
    std::vector<glm::vec3> positions_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color color_{1.0f};
    bool useWorldSpace_ = true;
};

}  // namespace Platform
