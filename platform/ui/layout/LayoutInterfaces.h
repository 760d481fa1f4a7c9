#pragma once
// The layout contracts. Layout runs in two passes per axis, horizontal first: sizes are computed
// bottom-up (CalculateLayoutInput*, then the min/preferred/flexible getters), then rects are set
// top-down (SetLayout*). Values of -1 mean "not set" for an element's preferences.
namespace Platform {

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // Among several elements on one object, the highest priority that sets a value wins.
    virtual int layoutPriority() const { return 0; }
};

// Sets the rects of children (groups) or of its own object (fitters).
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};
class ILayoutSelfController : public ILayoutController {};

// An object whose element says ignoreLayout is left out by its parent's group.
class ILayoutIgnorer {
  public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace Platform
