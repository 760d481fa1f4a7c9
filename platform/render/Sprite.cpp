/*
 * Builds sprites by cutting a pixel rect out of a texture and working out its texture coordinates
 * once, at creation. The one-argument Create measures the whole texture and goes through the full
 * one, so both share its clamping and fallbacks.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace Platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border) {
    std::shared_ptr<Sprite> s(new Sprite());
    const float tw = texture ? static_cast<float>(texture->width()) : rect.width;
    const float th = texture ? static_cast<float>(texture->height()) : rect.height;
    Rect r = rect;
    // The origin is clamped first because the size limits depend on it: on a texture 100 wide, x
    // 90 and width 30 become x 90 and width 10.
    r.x = std::clamp(r.x, 0.0f, tw);
    r.y = std::clamp(r.y, 0.0f, th);
    r.width = std::clamp(r.width, 0.0f, tw - r.x);
    r.height = std::clamp(r.height, 0.0f, th - r.y);
    s->texture_ = std::move(texture);
    s->rect_ = r;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->border_ = glm::max(border, glm::vec4(0.0f));
    const float u0 = tw > 0 ? r.xMin() / tw : 0, u1 = tw > 0 ? r.xMax() / tw : 1;
    const float v0 = th > 0 ? r.yMin() / th : 0, v1 = th > 0 ? r.yMax() / th : 1;
    s->uv_ = {glm::vec2(u0, v0), glm::vec2(u0, v1), glm::vec2(u1, v1), glm::vec2(u1, v0)};
    if (s->texture_) s->name_ = s->texture_->name();
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    // Measured before the move below empties the pointer.
    const Rect r{0.0f, 0.0f, texture ? static_cast<float>(texture->width()) : 0.0f,
                 texture ? static_cast<float>(texture->height()) : 0.0f};
    return Create(std::move(texture), r);
}

glm::vec4 Sprite::uvRect() const {
    return {uv_[0].x, uv_[0].y, uv_[2].x, uv_[2].y};
}

}  // namespace Platform
