/*
 * Translates single SDL events into calls on an InputDevice and keeps no state between them.
 * FeedSdlEvent switches on the event type, turns positions into bottom-left screen pixels, and
 * uses MapButton and MapSdlKey to translate buttons and keys. Its result tells whether the
 * device's kind of input was recognised; unmapped keys and buttons, mouse copies of touches and
 * other event types give false.
 */
#include "platform/sdl/SdlInput.h"

namespace Platform {

KeyCode MapSdlKey(SDL_Keycode key) {
    // SDL's letter codes are consecutive, so an offset is enough: SDLK_d is 3 past SDLK_a and
    // gives the third key after KeyCode::A. The KeyCode values for letters, digits and F1 to F12
    // must stay consecutive for these three ranges to work.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(std::uint16_t(KeyCode::A) + (key - SDLK_a));
    // Only the digits of the main row fall in this range; the keypad's have other codes and end up
    // as None.
    if (key >= SDLK_0 && key <= SDLK_9)
        return KeyCode(std::uint16_t(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return KeyCode(std::uint16_t(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

namespace {

// The returned button means something only when known comes back true; for side buttons the Left
// is a mere filler that the caller must ignore.
MouseButton MapButton(std::uint8_t button, bool& known) {
    known = true;
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            known = false;
            return MouseButton::Left;
    }
}

}  // namespace

bool FeedSdlEvent(const SDL_Event& event, InputDevice& device, glm::vec2 windowSize,
                  glm::vec2 screenSize) {
    // A window size with a zero side would divide by zero, so positions then pass unscaled.
    const glm::vec2 scale =
        (windowSize.x > 0.0f && windowSize.y > 0.0f) ? screenSize / windowSize : glm::vec2(1.0f);
    auto mouse = [&](int x, int y) {
        // SDL counts y downwards and the screen upwards: in a 960 high window with scale 2, y =
        // 900 becomes (960 - 900) * 2 = 120.
        return glm::vec2(float(x) * scale.x, (windowSize.y - float(y)) * scale.y);
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            device.MoveMouse(mouse(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            bool known = false;
            const MouseButton b = MapButton(event.button.button, known);
            if (!known) return false;
            // Moving first makes the press or release happen at the event's own point, even if no
            // motion event came before it.
            device.MoveMouse(mouse(event.button.x, event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                device.PressMouse(b);
            else
                device.ReleaseMouse(b);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            glm::vec2 d(event.wheel.preciseX, event.wheel.preciseY);
            // A flipped wheel ("natural" scrolling) reports its amounts negated; negating again
            // gives one direction for both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            device.ScrollWheel(d);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Normalised 0..1 from the window's top-left corner.
            const glm::vec2 p(event.tfinger.x * screenSize.x,
                              (1.0f - event.tfinger.y) * screenSize.y);
            const int id = static_cast<int>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN)
                device.BeginTouch(id, p);
            else if (event.type == SDL_FINGERMOTION)
                device.MoveTouch(id, p);
            else {
                // The lift may carry a newer position than the last motion, so the touch is moved
                // there before it ends.
                device.MoveTouch(id, p);
                device.EndTouch(id);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat counts as handled but does not reach the device, so holding a key gives
            // one press.
            if (event.key.repeat) return true;
            const KeyCode k = MapSdlKey(event.key.keysym.sym);
            if (k == KeyCode::None) return false;
            if (event.type == SDL_KEYDOWN)
                device.PressKey(k);
            else
                device.ReleaseKey(k);
            return true;
        }
        case SDL_TEXTINPUT:
            // Text comes apart from key presses, already composed by the keyboard layout or input
            // method, so typed characters are not derived from key codes.
            device.TypeText(event.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace Platform
