#pragma once
// Reports presses and releases on its object with the object's local position: (position, true)
// on pointer down, (position, false) on pointer up.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/PointerEventData.h"

namespace Framework::UI {

class ButtonPosHelper : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IPointerUpHandler {
  public:
    ButtonPosHelper() = default;
    ButtonPosHelper(const ButtonPosHelper& other) : Component(other) {}

    Platform::Event<glm::vec3, bool> ButtonEvent;

    void OnPointerDown(Platform::PointerEventData&) override;
    void OnPointerUp(Platform::PointerEventData&) override;
};

}  // namespace Framework::UI
