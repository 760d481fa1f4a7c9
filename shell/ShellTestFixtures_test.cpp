// The client harness starts each test from a clean slate, whatever an earlier test left behind in
// the process.
#include "shell/ShellFixtures_testutil.h"

#include <gtest/gtest.h>

#include "platform/input/InputDevice.h"

namespace Game {
namespace {

// Every engine counts its frames from the start again, and the device records a press by frame
// number: a tap an earlier test fed but never ran must not fire when this test reaches its frame.
TEST(ClientHarness, ATapAnEarlierTestLeftOnTheInputDeviceDoesNotFireInTheNext) {
    {
        Testing::ClientHarness earlier;
        earlier.Tick();
        earlier.Tick();
        Platform::InputDevice& input = Platform::InputDevice::Current();
        input.PressMouse();
        input.ReleaseMouse();  // belongs to the third frame, which never runs
    }
    Testing::ClientHarness next;
    for (int frame = 1; frame <= 5; ++frame) {
        next.Tick();
        const Platform::InputDevice& input = Platform::InputDevice::Current();
        EXPECT_FALSE(input.GetMouseButtonDown(Platform::MouseButton::Left)) << "frame " << frame;
        EXPECT_FALSE(input.GetMouseButtonUp(Platform::MouseButton::Left)) << "frame " << frame;
    }
}

}  // namespace
}  // namespace Game
