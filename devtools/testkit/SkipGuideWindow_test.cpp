// The hidden tutorial switch driven by a scripted pointer: quick taps show the window, a pause
// resets the count, "是" stores or deletes the key (saved before the quit), "否" hides.
#include "devtools/testkit/SkipGuideWindow.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/input/InputDevice.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/ShellFixtures_testutil.h"

namespace DevTools {
namespace {

using Platform::LogLevel;
using Platform::PlayerPrefs;

// Notes whether the quit was already asked for when the preferences were saved.
struct SaveOrderStore : Platform::MemoryPreferenceStore {
    std::vector<bool> quitAtSave;
    bool Save() override {
        quitAtSave.push_back(Platform::Application::isQuitRequested());
        return MemoryPreferenceStore::Save();
    }
};

class SkipGuideWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::SetStore(store);
        ASSERT_TRUE(h.StartToLogin());
    }
    SkipGuideWindow* Place() {
        window = Platform::GameObject::Create("SkipGuide")->AddComponent<SkipGuideWindow>();
        window->fontSize = 40;
        window->maxClickCount = 4;
        h.Tick(0.1);
        return window;
    }
    // A tap at (x, y) with the origin at the top left: press in one frame, release in the next.
    void Tap(float x, float y) {
        pointer.MoveMouse({x, 1920.0f - y});
        pointer.PressMouse();
        h.Tick(0.1);
        pointer.ReleaseMouse();
        h.Tick(0.1);
    }
    void TapCorner(int times) {
        for (int i = 0; i < times; ++i) Tap(20, 20);
    }
    // "是" and "否" inside the window (162, 672, 756, 288); buttons 324 x 60 on its bottom edge.
    void Yes() { Tap(172, 950); }
    void No() { Tap(162 + 756 - 10, 950); }

    Game::Testing::ClientHarness h;
    std::shared_ptr<SaveOrderStore> store = std::make_shared<SaveOrderStore>();
    Platform::InputDevice pointer;
    SkipGuideWindow* window = nullptr;
};

TEST_F(SkipGuideWindowTest, QuickTapsShowTheWindowAndAPauseResetsTheCount) {
    Platform::LogCapture log;
    Place();
    EXPECT_TRUE(h.root->isRunGuide);
    TapCorner(3);
    EXPECT_FALSE(window->isShowTip());
    h.Tick(1.0);  // a pause of a second
    EXPECT_TRUE(log.Has(LogLevel::Error, "重置点击"));
    EXPECT_EQ(window->clickCount(), 0);
    TapCorner(4);
    EXPECT_TRUE(window->isShowTip());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(log.Has(LogLevel::Error, "点击了一次 目前累积点击：" + std::to_string(i)));
    EXPECT_TRUE(log.Has(LogLevel::Error, "点击了一次 目前累积点击：4"));
    EXPECT_EQ(window->tipContent(), "是否要跳过新手引导?\n(需要重新启动游戏)\n");
    const Platform::Rect r = window->tipWindowRect();
    EXPECT_EQ(std::vector<float>({r.x, r.y, r.width, r.height}),
              std::vector<float>({162, 672, 756, 288}));
    bool drawn = false;
    for (const auto& item : Platform::GUI::items())
        if (item.kind == Platform::GUIItem::Kind::Window && item.windowId == 0)
            drawn = item.text == window->tipContent();
    EXPECT_TRUE(drawn);

    No();
    EXPECT_FALSE(window->isShowTip());
    EXPECT_EQ(window->clickCount(), 0);
    EXPECT_FALSE(Platform::Application::isQuitRequested());
}

TEST_F(SkipGuideWindowTest, YesStoresTheSwitchAndSavesBeforeTheQuit) {
    Place();
    TapCorner(4);
    ASSERT_TRUE(window->isShowTip());
    Yes();
    EXPECT_EQ(PlayerPrefs::GetInt(SkipGuideWindow::USER_KEY), 1);
    EXPECT_EQ(store->quitAtSave, std::vector<bool>{false});
    EXPECT_TRUE(Platform::Application::isQuitRequested());
    EXPECT_FALSE(window->isShowTip());
}

TEST_F(SkipGuideWindowTest, WithTheKeyStoredTheWindowRestoresTheTutorial) {
    PlayerPrefs::SetInt(SkipGuideWindow::USER_KEY, 1);
    h.root->isRunGuide = true;
    Place();
    EXPECT_FALSE(h.root->isRunGuide);
    EXPECT_EQ(window->tipContent(), "是否要恢复新手引导?\n(需要重新启动游戏)\n");
    TapCorner(4);
    Yes();
    EXPECT_FALSE(PlayerPrefs::HasKey(SkipGuideWindow::USER_KEY));
    EXPECT_EQ(store->quitAtSave, std::vector<bool>{false});
    EXPECT_TRUE(Platform::Application::isQuitRequested());
}

}  // namespace
}  // namespace DevTools
