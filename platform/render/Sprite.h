#pragma once
// A sprite is an area of a texture: its rect in pixels, a pivot (fractions of the rect), a border
// for nine-slicing (left, bottom, right, top, in pixels) and how many of its pixels make one world
// unit. Sprites are plain shared objects; images and sprite renderers hold them.
#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Rect.h"
#include "platform/render/Texture.h"

namespace Platform {

class Sprite {
  public:
    // The rect is clamped to the texture; pixelsPerUnit below or at 0 becomes 100.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          glm::vec2 pivot = glm::vec2(0.5f),
                                          float pixelsPerUnit = 100.0f,
                                          glm::vec4 border = glm::vec4(0.0f));
    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // In pixels of the texture, from its bottom-left corner.
    const Rect& rect() const { return rect_; }
    // Fractions of the rect (0.5, 0.5 is the centre).
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Left, bottom, right, top in pixels.
    glm::vec4 border() const { return border_; }
    bool hasBorder() const { return border_ != glm::vec4(0.0f); }
    // Texture coordinates of the rect's corners: bottom-left, top-left, top-right, bottom-right.
    const std::array<glm::vec2, 4>& uv() const { return uv_; }
    // Texture coordinates of the rect's minimum and maximum corners (u0, v0, u1, v1).
    glm::vec4 uvRect() const;
    // Size in world units (rect / pixelsPerUnit).
    glm::vec2 worldSize() const { return rect_.size() / pixelsPerUnit_; }

  private:
    Sprite() = default;
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec4 border_{0.0f};
    std::array<glm::vec2, 4> uv_{};
};

}  // namespace Platform
