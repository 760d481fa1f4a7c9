#pragma once
// A slider: a value between minValue and maxValue (whole numbers optionally), shown by the fill
// rect (stretched from the start to the value) and the handle rect (placed at the value). A press
// or drag in the handle's parent rect sets the value from the pointer; a press on the handle
// keeps the offset from the handle's centre. Drags start at once (no threshold).
#include "platform/core/Event.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/controls/Selectable.h"

namespace Platform {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool value);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 from min to max (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    // Fill and handle set after the component was added (templates, scene files) follow the
    // value from the first frame.
    void Start() override { UpdateVisuals(); }
    void OnCloned(const CloneMap& map) override;

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData, const Camera* camera);
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    Direction direction_ = Direction::LeftToRight;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    glm::vec2 offset_{0.0f};
};

}  // namespace Platform
