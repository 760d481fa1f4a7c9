// The front end in a real window: SDL's dummy video driver by default (no display needed), or a
// real one named by CLIENT_TEST_VIDEODRIVER (x11 under Xvfb). Clicks go through SDL's own event
// queue; the window's size is the screen's, and follows a resize. With CLIENT_TEST_SHOT_DIR set
// the frames before and after the clicks are written there.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SampleWindow.h"
#include "platform/sdl/SdlTestSupport_testutil.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"

namespace Platform::testing {
namespace {

class SdlWindowTest : public OffscreenTest {
  protected:
    ~SdlWindowTest() override { Screen::SetFullScreen(false); }
    void OpenWindow(bool allowFullScreen = false) {
        const char* driver = std::getenv("CLIENT_TEST_VIDEODRIVER");
        setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "dummy", 1);
        FrontEndOptions o;
        o.mode = FrontEndOptions::Mode::Window;
        o.width = kWidth;
        o.height = kHeight;
        o.audio = false;
        o.allowFullScreen = allowFullScreen;
        frontEnd_ = SdlFrontEnd::Create(engine_, o);
        if (!frontEnd_) GTEST_SKIP() << "no video driver for a window";
        ASSERT_TRUE(frontEnd_->windowed());
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("CLIENT_TEST_SHOT_DIR");
        if (dir && *dir) EXPECT_TRUE(frontEnd_->SaveScreenshot(std::string(dir) + "/" + name));
    }
};

TEST_F(SdlWindowTest, ClicksInTheWindowTickTogglesAndPressStart) {
    OpenWindow();
    if (!frontEnd_) return;
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    auto window = BuildSampleWindow(SampleArt::Generated());
    Frame();
    Frame();
    Shot("window-before.png");
    for (int i = 0; i < 2; ++i) {
        const PixelBox box = BoxOf(window->toggleBoxes[i]);
        ClickAt(box.cx(), box.cy());
        EXPECT_TRUE(window->toggles[i]->isOn()) << i;
    }
    const PixelBox start = BoxOf(window->startImage);
    ClickAt(start.cx(), start.cy());
    EXPECT_EQ(window->startClicks, 1);
    // The frame read back from the window shows both checks.
    ASSERT_EQ(w_, kWidth);
    const PixelBox check = BoxOf(window->toggleChecks[1]);
    EXPECT_TRUE(Near(At(check.cx(), check.cy()), SampleArt::kToggleCheck));
    Shot("window-after.png");
}

TEST_F(SdlWindowTest, AResizedWindowResizesTheScreen) {
    OpenWindow();
    if (!frontEnd_) return;
    SDL_SetWindowSize(frontEnd_->window(), 600, 800);
    Frame();
    int w = 0, h = 0;
    SDL_GetWindowSize(frontEnd_->window(), &w, &h);
    if (w != 600) GTEST_SKIP() << "the window manager kept the size";
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
    EXPECT_EQ(Screen::safeArea().width, 600.0f);
}

TEST_F(SdlWindowTest, AMinimisedWindowIsTheApplicationInTheBackground) {
    OpenWindow();
    if (!frontEnd_) return;
    std::vector<bool> seen;
    const auto id = Application::AddPauseListener([&](bool paused) { seen.push_back(paused); });
    for (const Uint8 what :
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(frontEnd_->window());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        Frame();
    }
    Application::RemoveListener(id);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));  // a second minimise is no new pause
    EXPECT_FALSE(Application::isPaused());
}

// The interface asks for full screen (as on a phone); a desktop window follows only when allowed.
TEST_F(SdlWindowTest, TheFullScreenRequestIsFollowedOnlyWhenAllowed) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        frontEnd_.reset();
        Screen::SetFullScreen(false);
        OpenWindow(allowed);
        if (!frontEnd_) return;
        Screen::SetFullScreen(true);
        Frame();
        const bool full = (SDL_GetWindowFlags(frontEnd_->window()) & SDL_WINDOW_FULLSCREEN) != 0;
        EXPECT_EQ(full, allowed);
        Screen::SetFullScreen(false);
        Frame();
        EXPECT_EQ(SDL_GetWindowFlags(frontEnd_->window()) & SDL_WINDOW_FULLSCREEN, 0u);
    }
}

}  // namespace
}  // namespace Platform::testing
