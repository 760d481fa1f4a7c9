/*
 * Declares two components that act on opposite ends of layout: one supplies sizes for others to
 * read, the other applies the resolved sizes to its own rect. Both keep their per-axis settings in
 * two-element arrays, index 0 for horizontal and 1 for vertical, which lets the implementation
 * take an axis number instead of duplicating code. Setters request a rebuild rather than resizing
 * anything at once.
 */
#pragma once
// LayoutElement: overrides the layout values of the object's other elements (priority 1 by
// default); -1 leaves a value to them. ignoreLayout takes the object out of its parent's group.
// ContentSizeFitter: sizes its own rect to the object's min or preferred size, per axis.
#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/layout/LayoutInterfaces.h"

namespace Platform {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
  public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement& other) = default;

    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v);
    float minWidth() const override { return min_[0]; }
    // The size setters share Set, which gets the field by reference and requests a rebuild only if
    // the value differs.
    void SetMinWidth(float v) { Set(min_[0], v); }
    float minHeight() const override { return min_[1]; }
    void SetMinHeight(float v) { Set(min_[1], v); }
    float preferredWidth() const override { return preferred_[0]; }
    void SetPreferredWidth(float v) { Set(preferred_[0], v); }
    float preferredHeight() const override { return preferred_[1]; }
    void SetPreferredHeight(float v) { Set(preferred_[1], v); }
    float flexibleWidth() const override { return flexible_[0]; }
    void SetFlexibleWidth(float v) { Set(flexible_[0], v); }
    float flexibleHeight() const override { return flexible_[1]; }
    void SetFlexibleHeight(float v) { Set(flexible_[1], v); }
    int layoutPriority() const override { return priority_; }
    void SetLayoutPriority(int p);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(float& field, float v);
    void MarkDirty();
    bool ignoreLayout_ = false;
    // Any negative value counts as unset in GetLayoutSizes, while 0 is a real value that can
    // override a larger one of lower priority.
    float min_[2] = {-1.0f, -1.0f};
    float preferred_[2] = {-1.0f, -1.0f};
    float flexible_[2] = {-1.0f, -1.0f};
    int priority_ = 1;
};

class ContentSizeFitter : public Component, public ILayoutSelfController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter& other) = default;

    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UISystem;
    void HandleSelfFitting(int axis);
    // Indexed by axis; with both entries unconstrained by default, a new fitter changes nothing
    // until a mode is chosen.
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace Platform
