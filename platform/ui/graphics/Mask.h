#pragma once
// Masks clip what is drawn below their object to their rect, in the draw list (a quad's clip
// rect) and in pointer raycasts (points outside do not hit the children).
//  - Mask: needs a graphic on its object, which is drawn unless showMaskGraphic is off; the clip
//    is the rect's screen bounds (shapes of the mask's sprite are not used for clipping);
//  - RectMask2D: no graphic needed; padding (left, bottom, right, top) shrinks the clip.
// Masks nest: the clip is the intersection of every mask above.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class Camera;
class RectTransform;

class MaskBase : public Component {
  public:
    RectTransform* rectTransform() const;
    // Whether a screen point lies inside the clip (padding applied).
    [[nodiscard]] bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* camera) const;
    // Local-space insets of the clip (left, bottom, right, top); 0 for Mask.
    virtual glm::vec4 clipPadding() const { return glm::vec4(0.0f); }

  protected:
    MaskBase() = default;
    MaskBase(const MaskBase& other) = default;
    void OnEnable() override;
    void OnDisable() override;
};

class Mask final : public MaskBase {
  public:
    Mask() = default;
    Mask(const Mask& other) = default;
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v);

  private:
    bool showMaskGraphic_ = true;
};

class RectMask2D final : public MaskBase {
  public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) = default;
    glm::vec4 padding() const { return padding_; }
    void SetPadding(glm::vec4 p);
    glm::vec4 clipPadding() const override { return padding_; }

  private:
    glm::vec4 padding_{0.0f};
};

}  // namespace Platform
