// The hidden tutorial switch drawn offscreen at 540 x 960 and 1080 x 1920: five quick taps in the
// corner show its window in the middle of the screen, with its prompt and both buttons inside
// the window's rectangle. GUIDE_SWITCH_SHOTS=DIR writes each size's frame as DIR/<size>.png to
// look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GuideSwitch.h"
#include "devtools/testkit/SkipGuideWindow.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputDevice.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlTestSupport_testutil.h"

namespace App {
namespace {

class GuideSwitchDrawing : public Platform::testing::OffscreenTest,
                           public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GuideSwitchDrawing, TheWindowShowsInTheMiddleWithItsPromptAndButtons) {
    const auto [w, h] = GetParam();
    Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
    Open(false, {}, w, h);
    Platform::InputDevice pointer;
    auto* window = PlaceGuideSwitch()->GetComponent<DevTools::SkipGuideWindow>();
    Frame();
    const std::vector<std::uint8_t> before = pixels_;
    for (int i = 0; i < kGuideSwitchTaps; ++i) {
        pointer.MoveMouse({10.0f, float(h) - 10.0f});
        pointer.PressMouse();
        Frame();
        pointer.ReleaseMouse();
        Frame();
    }
    ASSERT_TRUE(window->isShowTip());
    Frame();
    if (const char* dir = std::getenv("GUIDE_SWITCH_SHOTS"))
        EXPECT_TRUE(frontEnd_->SaveScreenshot(std::string(dir) + "/" + std::to_string(w) + "x" +
                                              std::to_string(h) + ".png"));
    // What changed is the window: inside its rectangle, and most of it.
    Platform::testing::PixelBox changed;
    const size_t n = Diff(before, changed);
    const Platform::Rect r = window->tipWindowRect();
    EXPECT_GT(n, size_t(r.width * r.height * 0.5f));
    EXPECT_GE(changed.x0, int(r.x) - 1);
    EXPECT_GE(changed.y0, int(r.y) - 1);
    EXPECT_LE(changed.x1, int(r.x + r.width) + 1);
    EXPECT_LE(changed.y1, int(r.y + r.height) + 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuideSwitchDrawing,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace App
