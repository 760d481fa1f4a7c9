// Frame attribution of fed input: down/up only in their frame, held states, touch phases.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace Platform {
namespace {

// Each test gets a new engine and device. The device is the newest one alive, so what a test feeds
// into it is what the Input facade reads.
class InputDeviceTest : public ::testing::Test {
  protected:
    Engine engine;
    InputDevice device;
};

TEST_F(InputDeviceTest, ButtonsAndKeysAreDownAndUpOnlyInTheFrameTheyBelongTo) {
    engine.Tick(0.016);
    // Frame 1 is over, so both presses are stamped 2 and the check before the next tick still sees
    // nothing.
    device.PressMouse();
    device.PressKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a press fed between frames belongs to the next";
    engine.Tick(0.016);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine.Tick(0.016);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // Stamped 4: the next tick reads up and no longer held.
    device.ReleaseMouse();
    engine.Tick(0.016);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons read as up";

    // Pressed and released between two frames: both in the one frame, never held.
    device.PressMouse(MouseButton::Right);
    // Both stamps are 5, so down and up match while the held test fails.
    device.ReleaseMouse(MouseButton::Right);
    engine.Tick(0.016);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputDeviceTest, FedDuringAFrameBelongsToTheNextFrame) {
    // The hook runs inside frame 1, after its start phase, so the press is stamped 2. The count
    // check keeps it to a single press.
    engine.AddPhaseHook(FramePhase::Update, [&] {
        if (Time::frameCount() == 1) device.PressMouse();
    });
    engine.Tick(0.016);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    engine.Tick(0.016);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputDeviceTest, TouchesGoThroughTheirPhasesWithDeltas) {
    device.BeginTouch(3, {10, 10});
    engine.Tick(0.016);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    engine.Tick(0.016);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    device.MoveTouch(3, {15, 10});
    // Two moves for one frame: the base stays at (10, 10), giving a delta of (10, 2). Restarting
    // the base on each move would give only (5, 2).
    device.MoveTouch(3, {20, 12});
    engine.Tick(0.016);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 2));
    device.EndTouch(3);
    engine.Tick(0.016);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 12));
    // The record ended in the previous frame, so it no longer counts as live.
    engine.Tick(0.016);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputDeviceTest, ATapWithinOneFrameIsSeenBeganThenEnded) {
    device.BeginTouch(0, {5, 5});
    // Begin is stamped 1 and the end is pushed to 2, which spreads the tap over two frames.
    device.EndTouch(0);
    engine.Tick(0.016);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine.Tick(0.016);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.Tick(0.016);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputDeviceTest, TheFirstTouchStandsForThePrimaryButtonAndThePointer) {
    // The mouse gets its own position first, to show that the touch overrides it while present and
    // that it returns afterwards.
    device.MoveMouse({1, 1});
    device.BeginTouch(4, {300, 400});
    engine.Tick(0.016);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 400));
    device.MoveTouch(4, {310, 420});
    engine.Tick(0.016);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(310, 420));
    device.EndTouch(4);
    engine.Tick(0.016);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine.Tick(0.016);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(1, 1));
    // This flag is static and outlives the test, so it is set back to true at the end; otherwise
    // later tests would run with it off.
    Input::simulateMouseWithTouches = false;
    device.BeginTouch(5, {9, 9});
    engine.Tick(0.016);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::simulateMouseWithTouches = true;
}

TEST_F(InputDeviceTest, WheelAndTypedTextLastOneFrame) {
    device.ScrollWheel({0, 1});
    // Adds to the previous wheel step for the same frame: 1 + 2 = 3.
    device.ScrollWheel({0, 2});
    device.TypeText("ab");
    // A multi-byte character checks that the UTF-8 bytes are appended unchanged.
    device.TypeText("中");
    engine.Tick(0.016);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
    EXPECT_EQ(Input::inputString(), "ab中");
    engine.Tick(0.016);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputDeviceTest, TheMostRecentDeviceIsCurrentAndTheGyroscopeReadsBack) {
    GyroscopeState gyro;
    gyro.enabled = true;
    gyro.rotationRate = {1, 2, 3};
    device.SetGyroscope(gyro);
    EXPECT_EQ(Input::gyro().rotationRate, glm::vec3(1, 2, 3));
    {
        // Becomes current on construction with a default gyroscope, so reading it as disabled
        // shows that the facade switched devices.
        InputDevice inner;
        EXPECT_FALSE(Input::gyro().enabled);
    }
    // The inner device is gone and the outer one is current again, with its state kept.
    EXPECT_TRUE(Input::gyro().enabled);
}

}  // namespace
}  // namespace Platform
