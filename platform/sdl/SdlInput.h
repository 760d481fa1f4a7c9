#pragma once
// SDL's mouse, wheel, touch, key and text events fed to an input device, in screen pixels from the
// bottom-left corner (the coordinates the event system and the draw list use). Mouse events that
// SDL synthesises from touches are dropped, so a finger is seen once, as a touch.
#include <SDL.h>

#include <glm/glm.hpp>

#include "platform/input/InputDevice.h"

namespace Platform {

// The client's key for an SDL key code; KeyCode::None for keys the client does not read.
[[nodiscard]] KeyCode MapSdlKey(SDL_Keycode key);

// `windowSize`: the size SDL reports mouse positions in; `screenSize`: Screen's size.
// Returns true when the event was an input event.
bool FeedSdlEvent(const SDL_Event& event, InputDevice& device, glm::vec2 windowSize,
                  glm::vec2 screenSize);

}  // namespace Platform
