#pragma once
// An axis-aligned rectangle: origin (x, y) at its minimum corner, width and height.
#include <glm/glm.hpp>

namespace Platform {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Inclusive of the minimum edges, exclusive of the maximum ones.
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace Platform
