#pragma once
// Image: draws a sprite (or plain colour without one) over its rect.
//  - Simple: the sprite stretched over the rect (preserveAspect fits it inside);
//  - Sliced: nine-sliced by the sprite's border, the centre stretched (fillCenter false leaves it
//    out); borders shrink evenly when the rect is smaller than both borders together;
//  - Tiled: drawn as Sliced (tiling is left to a later renderer-side need);
//  - Filled: a part of the sprite by fillAmount, horizontally or vertically from an origin side
//    (radial fills are drawn as vertical ones).
// overrideSprite, when set, is drawn instead of sprite. Native size is the sprite's pixel size
// over pixelsPerUnit scaled by the canvas's reference pixels per unit. With an
// alphaHitTestMinimumThreshold above 0, a raycast hits only where the sprite's alpha reaches it.
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/layout/LayoutInterfaces.h"

namespace Platform {

class Image : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    Image() = default;
    Image(const Image& other) = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);
    // overrideSprite when set, else sprite.
    const std::shared_ptr<Sprite>& activeSprite() const;
    Type type() const { return type_; }
    void SetType(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int v);
    float alphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float v) { alphaHitThreshold_ = v; }
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    // Values below 0.01 are raised to it.
    void SetPixelsPerUnitMultiplier(float v);

    // Pixels of the sprite per canvas unit: sprite ppu / canvas reference ppu (native size; sliced
    // borders also divide by pixelsPerUnitMultiplier).
    [[nodiscard]] float pixelsPerUnit() const;
    // Sizes the rect to the sprite's native size (no sprite: unchanged).
    void SetNativeSize();

    const Texture* mainTexture() const override;
    [[nodiscard]] bool Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const override;

    // Layout: preferred size is the native size (sliced: the borders), min 0, flexible -1.
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;

  protected:
    void OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r) override;

  private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float alphaHitThreshold_ = 0.0f;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

// RawImage: a texture (any, including render textures) over the rect at uvRect.
class RawImage : public Graphic {
  public:
    RawImage() = default;
    RawImage(const RawImage& other) = default;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t);
    // x, y, width, height in texture coordinates; (0, 0, 1, 1) by default.
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r);
    // Sizes the rect to the texture's pixel size.
    void SetNativeSize();
    const Texture* mainTexture() const override { return texture_.get(); }

  protected:
    void OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Platform
