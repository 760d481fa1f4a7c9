#pragma once
// What the client's code reads of the input in a frame: the current InputDevice (InputDevice.h
// says when a fed change becomes visible). Mouse button 0 is the primary button. While
// simulateMouseWithTouches is on (the default), the first touch also stands for the primary
// button and the mouse position, so code that follows "the pointer" works on touch screens.
#include "platform/input/InputDevice.h"

namespace Platform {

class Input {
  public:
    static inline bool simulateMouseWithTouches = true;

    static glm::vec2 mousePosition() {
        if (simulateMouseWithTouches && Dev().touchCount() > 0) return Dev().GetTouch(0).position;
        return Dev().mousePosition();
    }
    static bool mousePresent() { return Dev().mousePresent(); }
    static bool GetMouseButton(int button) {
        if (!Valid(button)) return false;
        return Dev().GetMouseButton(Button(button)) || (button == 0 && FirstTouchIs(false, true));
    }
    static bool GetMouseButtonDown(int button) {
        if (!Valid(button)) return false;
        return Dev().GetMouseButtonDown(Button(button)) ||
               (button == 0 && FirstTouchIn(TouchPhase::Began));
    }
    static bool GetMouseButtonUp(int button) {
        if (!Valid(button)) return false;
        return Dev().GetMouseButtonUp(Button(button)) || (button == 0 && FirstTouchIs(true, false));
    }
    static glm::vec2 mouseScrollDelta() { return Dev().mouseScrollDelta(); }
    static int touchCount() { return Dev().touchCount(); }
    static Touch GetTouch(int index) { return Dev().GetTouch(index); }
    static bool touchSupported() { return true; }
    static bool GetKey(KeyCode key) { return Dev().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return Dev().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return Dev().GetKeyUp(key); }
    static bool anyKey() { return Dev().anyKey(); }
    static std::string_view inputString() { return Dev().inputString(); }
    static const GyroscopeState& gyro() { return Dev().gyroscope(); }

  private:
    static InputDevice& Dev() { return InputDevice::Current(); }
    static bool Valid(int button) { return button >= 0 && button <= 2; }
    static bool FirstTouchIn(TouchPhase phase) {
        return simulateMouseWithTouches && Dev().touchCount() > 0 &&
               Dev().GetTouch(0).phase == phase;
    }
    // The first touch has ended (this frame), or is down.
    static bool FirstTouchIs(bool ended, bool down) {
        if (!simulateMouseWithTouches || Dev().touchCount() == 0) return false;
        const TouchPhase p = Dev().GetTouch(0).phase;
        const bool isEnded = p == TouchPhase::Ended || p == TouchPhase::Canceled;
        return (ended && isEnded) || (down && !isEnded);
    }
    static MouseButton Button(int button) { return static_cast<MouseButton>(button); }
};

}  // namespace Platform
