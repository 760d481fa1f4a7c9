#pragma once
// What the client's code reads of the input in a frame: the current InputDevice (InputDevice.h
// says when a fed change becomes visible). Mouse button 0 is the primary button.
#include "platform/input/InputDevice.h"

namespace Platform {

class Input {
  public:
    static glm::vec2 mousePosition() { return Dev().mousePosition(); }
    static bool mousePresent() { return Dev().mousePresent(); }
    static bool GetMouseButton(int button) {
        return Valid(button) && Dev().GetMouseButton(Button(button));
    }
    static bool GetMouseButtonDown(int button) {
        return Valid(button) && Dev().GetMouseButtonDown(Button(button));
    }
    static bool GetMouseButtonUp(int button) {
        return Valid(button) && Dev().GetMouseButtonUp(Button(button));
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
    static MouseButton Button(int button) { return static_cast<MouseButton>(button); }
};

}  // namespace Platform
