/*
 * Turns a sprite, or a bare texture for the raw variant, into coloured quads over a rect, and
 * answers size and hit queries about the same content. Setters store a value and mark the graphic
 * dirty; no geometry is made until OnPopulateMesh reads the stored state. Sprite lookups go
 * through activeSprite, so the override takes effect in drawing, sizing and hit testing alike.
 * Sizes in sprite pixels become local units through pixelsPerUnit, which native size, preferred
 * size and sliced borders share.
 */
#include "platform/ui/graphics/Image.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"

namespace Platform {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    if (s == overrideSprite_) return;
    overrideSprite_ = std::move(s);
    SetAllDirty();
}

// Both branches name members, so the result is a reference to a stored pointer, not a temporary.
// It follows later SetSprite or SetOverrideSprite calls, so copy it to keep a sprite alive across
// them.
const std::shared_ptr<Sprite>& Image::activeSprite() const {
    return overrideSprite_ ? overrideSprite_ : sprite_;
}

// The type decides the preferred size as well as the quads, hence SetAllDirty where the fill and
// aspect setters dirty just the vertices.
void Image::SetType(Type t) {
    type_ = t;
    SetAllDirty();
}
void Image::SetPreserveAspect(bool v) {
    preserveAspect_ = v;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
    fillCenter_ = v;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float v) {
    // Compared after clamping, so setting 1.5 on an image already at 1 causes no rebuild.
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    if (clamped == fillAmount_) return;
    fillAmount_ = clamped;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    fillClockwise_ = v;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int v) {
    fillOrigin_ = v;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float v) {
    // The floor keeps this divisor above zero for the border and preferred size calculations.
    pixelsPerUnitMultiplier_ = std::max(0.01f, v);
    SetAllDirty();
}

// A ratio used as a divisor: a sprite at 200 on a canvas at 100 gives 2, so 100 sprite pixels span
// 50 units. A missing sprite or canvas counts as 100.
float Image::pixelsPerUnit() const {
    const auto& s = activeSprite();
    const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    const Canvas* c = gameObject() ? canvas() : nullptr;
    const float refPpu = c ? c->referencePixelsPerUnit() : 100.0f;
    return spritePpu / refPpu;
}

void Image::SetNativeSize() {
    const auto& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const glm::vec2 size = s->rect().size() / pixelsPerUnit();
    // With both anchors at one point, the size delta is the rect's whole size; with anchors apart
    // it would be added to the span between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
    SetAllDirty();
}

const Texture* Image::mainTexture() const {
    const auto& s = activeSprite();
    return s ? s->texture().get() : nullptr;
}

float Image::preferredWidth() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    if (type_ == Type::Sliced || type_ == Type::Tiled)
        return (s->border().x + s->border().z) / (pixelsPerUnit() * pixelsPerUnitMultiplier_);
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    if (type_ == Type::Sliced || type_ == Type::Tiled)
        return (s->border().y + s->border().w) / (pixelsPerUnit() * pixelsPerUnitMultiplier_);
    return s->rect().height / pixelsPerUnit();
}

namespace {
// The part of `r` a sprite of `size` covers with its aspect kept, placed by the rect's pivot.
Rect PreserveAspect(Rect r, glm::vec2 size, glm::vec2 pivot) {
    // Guards the divisions below; an empty sprite or rect is returned as it came.
    if (size.x <= 0.0f || size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float spriteRatio = size.x / size.y, rectRatio = r.width / r.height;
    // The wider shape fills the width and loses height, the other way round otherwise. A square
    // sprite in a 200x100 rect at x -100 takes the else branch: w is 100, and pivot 0.5 moves x by
    // half the spare 100, to -50.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}
}  // namespace

// Appends to out and leaves what is there. Without a sprite the full 0..1 range is used and the
// aspect step is skipped, while a Filled image is still cut to its amount.
void Image::OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r) {
    const auto& s = activeSprite();
    const glm::vec4 uv = s ? s->uvRect() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const Color c = color();
    switch (type_) {
        case Type::Simple: {
            Rect area = r;
            if (preserveAspect_ && s) {
                const RectTransform* rt = rectTransform();
                const glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
                area = PreserveAspect(r, s->rect().size(), pivot);
            }
            AddQuad(out, area, uv, c);
            return;
        }
        case Type::Sliced:
        case Type::Tiled: {
            if (!s || !s->hasBorder()) {
                AddQuad(out, r, uv, c);
                return;
            }
            // Border in local units, shrunk evenly along an axis the rect cannot hold it in.
            glm::vec4 b = s->border() / (pixelsPerUnit() * pixelsPerUnitMultiplier_);
            // Axis 0 pairs b.x with b.z (left, right), axis 1 pairs b.y with b.w (bottom, top).
            // Width 20 against borders 10 and 30 gives ratio 0.5, so 5 and 15 meet exactly.
            for (int axis = 0; axis < 2; ++axis) {
                const float combined = b[axis] + b[axis + 2];
                const float size = axis == 0 ? r.width : r.height;
                if (size < combined && combined > 0.0f) {
                    const float ratio = size / combined;
                    b[axis] *= ratio;
                    b[axis + 2] *= ratio;
                }
            }
            // Size 1 stands in without a texture, so the divisions below stay defined.
            const float tw = static_cast<float>(s->texture() ? s->texture()->width() : 1);
            const float th = static_cast<float>(s->texture() ? s->texture()->height() : 1);
            // Texture cuts use the unshrunk pixel border, so a shrunk border squeezes its artwork
            // instead of cropping it. On a 100 wide texture with full uv, borders 10 and 30 cut at
            // 0.1 and 0.7.
            const glm::vec4 pb = s->border();
            const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
            const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
            const float us[4] = {uv.x, uv.x + pb.x / tw, uv.z - pb.z / tw, uv.z};
            const float vs[4] = {uv.y, uv.y + pb.y / th, uv.w - pb.w / th, uv.w};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    if (x == 1 && y == 1 && !fillCenter_) continue;
                    // Drops cells with no area, such as the middle column once borders have shrunk
                    // to meet. Quad count and indices therefore vary with the rect and fillCenter.
                    if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                    AddQuad(out, Rect{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                            glm::vec4(us[x], vs[y], us[x + 1], vs[y + 1]), c);
                }
            return;
        }
        case Type::Filled: {
            if (fillAmount_ <= 0.0f) return;
            Rect area = r;
            glm::vec4 fuv = uv;
            const float a = fillAmount_;
            // Rect and uv are cut by the same fraction from the same side, so the visible part is
            // not stretched. From the right at 0.25, a rect from -100 to 100 starts at 50 and its
            // uv at 0.75. Origins other than 1 act as left or bottom.
            if (fillMethod_ == FillMethod::Horizontal) {
                if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
                    area.x = r.xMax() - r.width * a;
                    fuv.x = uv.z - (uv.z - uv.x) * a;
                } else {
                    fuv.z = uv.x + (uv.z - uv.x) * a;
                }
                area.width = r.width * a;
            } else {
                if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
                    area.y = r.yMax() - r.height * a;
                    fuv.y = uv.w - (uv.w - uv.y) * a;
                } else {
                    fuv.w = uv.y + (uv.w - uv.y) * a;
                }
                area.height = r.height * a;
            }
            AddQuad(out, area, fuv, c);
            return;
        }
    }
}

// Checks the rect first and reads the texture last, when a positive threshold and a textured
// sprite call for it.
bool Image::Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera,
                                                                  local))
        return false;
    const Rect r = rt->rect();
    if (!r.Contains(local)) return false;
    const auto& s = activeSprite();
    if (alphaHitThreshold_ <= 0.0f || !s || !s->texture()) return true;
    // The sprite spans the rect (sliced images are read as if stretched).
    const glm::vec2 f = (local - r.min()) / glm::max(r.size(), glm::vec2(1e-6f));
    const glm::vec4 uv = s->uvRect();
    // Contains has passed, so f is a position within the rect, and this maps it into the sprite's
    // own part of the texture.
    const float u = uv.x + (uv.z - uv.x) * f.x, v = uv.y + (uv.w - uv.y) * f.y;
    return s->texture()->GetPixelBilinear(u, v).a >= alphaHitThreshold_;
}

// ---- raw image -------------------------------------------------------------------------------

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

// The uv rect scales the size, so a 256 pixel wide texture shown at uv width 0.5 becomes 128 wide.
// Unlike Image, no pixels-per-unit ratio applies.
void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
    SetAllDirty();
}

void RawImage::OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r) {
    // AddQuad takes two uv corners, whereas uvRect_ holds a corner and a size.
    AddQuad(out, r, glm::vec4(uvRect_.xMin(), uvRect_.yMin(), uvRect_.xMax(), uvRect_.yMax()),
            color());
}

}  // namespace Platform
