#pragma once
// A push button: a click (or a submit while selected) on an interactable button raises onClick.
#include "platform/core/Event.h"
#include "platform/ui/controls/Selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    Button() = default;
    // A copy keeps no listeners of the original: they belong to the original's owners.
    Button(const Button& other) : Selectable(other) {}

    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

  protected:
    void Press();
};

}  // namespace Platform
