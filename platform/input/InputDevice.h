#pragma once
// The device's input as the client reads it: touches, the mouse (position, buttons, wheel), keys,
// typed text and the gyroscope. A front end (the SDL window, later) or a test feeds it with the
// same calls; the engine's frames read it through the static facade in Input.h.
//
// Frames. Every fed change belongs to one frame: fed between frames (or during the frame-start
// phase, where a front end polls its events) it belongs to the next frame to read input, fed after
// the input phase of frame N it belongs to frame N+1. "Down" and "up" queries are true only in the
// frame the change belongs to; held states last until released. A mouse button pressed and
// released within one frame reads down and up in that frame (and not held). A touch that begins
// and ends within one frame ends in the following one, so that its press is always seen.
//
// One device is current: the most recently constructed one still alive (a test's own), else a
// process-wide default that the front end feeds.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// The keys the client reads; the front end maps its own key codes onto them.
enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 304,
    RightShift = 303,
    LeftControl = 306,
    RightControl = 305,
    LeftAlt = 308,
    RightAlt = 307,
    Count = 320
};

struct GyroscopeState {
    bool enabled = false;
    glm::quat attitude{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 rotationRate{0.0f};
    glm::vec3 gravity{0.0f, -1.0f, 0.0f};
    glm::vec3 userAcceleration{0.0f};
};

class InputDevice {
  public:
    InputDevice();
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    static InputDevice& Current();

    // ---- feeding (front end or test script) ----
    void MoveMouse(glm::vec2 position);
    void PressMouse(MouseButton button = MouseButton::Left);
    void ReleaseMouse(MouseButton button = MouseButton::Left);
    void ScrollWheel(glm::vec2 delta);
    // Touches by finger id; moving or ending an unknown finger is ignored.
    void BeginTouch(int fingerId, glm::vec2 position);
    void MoveTouch(int fingerId, glm::vec2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // UTF-8 text typed by the keyboard (or an on-screen keyboard).
    void TypeText(std::string_view utf8);
    void SetGyroscope(const GyroscopeState& state) { gyro_ = state; }
    // Forgets every touch, press and key (not the mouse position or the gyroscope).
    void Clear();

    // ---- reading (through Input) ----
    glm::vec2 mousePosition() const { return mouse_; }
    glm::vec2 mouseDelta() const;
    bool mousePresent() const { return mousePresent_; }
    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonDown(MouseButton button) const;
    bool GetMouseButtonUp(MouseButton button) const;
    glm::vec2 mouseScrollDelta() const;
    int touchCount() const;
    // The index-th touch of the current frame, in the order the fingers began; a default Touch
    // for an index out of range.
    Touch GetTouch(int index) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    std::string_view inputString() const;
    const GyroscopeState& gyroscope() const { return gyro_; }

  private:
    struct Press {
        bool held = false;
        long downFrame = -1;
        long upFrame = -1;
    };
    struct TouchRecord {
        int fingerId = 0;
        glm::vec2 position{0.0f};
        glm::vec2 basePosition{0.0f};  // position at the start of moveFrame
        long beganFrame = -1;
        long moveFrame = -1;
        long endFrame = -1;  // -1 while the finger is down
        bool canceled = false;
    };
    // The frame that a change fed now belongs to; the frame being read now.
    static long FeedFrame();
    static long ReadFrame();
    void Press_(Press& p);
    void Release_(Press& p);
    bool Live(const TouchRecord& t, long frame) const;
    TouchRecord* FindTouch(int fingerId);
    void DropFinishedTouches();

    InputDevice* outer_ = nullptr;
    glm::vec2 mouse_{0.0f};
    glm::vec2 mouseBase_{0.0f};
    long mouseMoveFrame_ = -1;
    bool mousePresent_ = false;
    std::array<Press, 3> buttons_{};
    glm::vec2 scroll_{0.0f};
    long scrollFrame_ = -1;
    std::vector<TouchRecord> touches_;
    std::array<Press, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::string typed_;
    long typedFrame_ = -1;
    GyroscopeState gyro_;
};

}  // namespace Platform
