// The login scene of a test package holds the hidden tutorial switch (and no match bot); a
// release package's does not. Five quick taps in the corner show the window; its "是" stores the
// choice, which the next start's login scene applies to the guide switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/GuideSwitch.h"
#include "app/LoginScene.h"
#include "devtools/testkit/AutoTestFrame.h"
#include "devtools/testkit/SkipGuideWindow.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputDevice.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "shell/GameRoot.h"

namespace App {
namespace {

class GuideSwitchInLoginScene : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
        Game::GameRoot::mIsInternalUpdate = GetParam();
        engine.sceneManager().RegisterScene("LoginScene", BuildLoginScene);
        (void)engine.sceneManager().LoadScene("LoginScene");
        Frames(5);
    }
    void TearDown() override {
        Game::GameRoot::mIsInternalUpdate = false;
        Platform::Application::ResetForTests();  // the "是" quits
    }
    // Whether any object of the loaded scenes carries the match bot.
    bool HasBot() {
        for (Platform::Scene* scene : engine.sceneManager().SearchOrder())
            for (Platform::GameObject* root :
                 scene ? scene->GetRootGameObjects() : std::vector<Platform::GameObject*>{})
                if (root->GetComponentInChildren<DevTools::AutoTestFrame>()) return true;
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.1);
    }
    static DevTools::SkipGuideWindow* Switch() {
        Platform::GameObject* go = Platform::GameObject::Find("SkipGuide");
        return go ? go->GetComponent<DevTools::SkipGuideWindow>() : nullptr;
    }
    // A tap at (x, y) from the top left, as the window's rectangles count.
    void Tap(float x, float y) {
        pointer.MoveMouse({x, float(Platform::Screen::height()) - y});
        pointer.PressMouse();
        Frames(1);
        pointer.ReleaseMouse();
        Frames(1);
    }
    Platform::Engine engine;
    Platform::InputDevice pointer;
};

TEST_P(GuideSwitchInLoginScene, OnlyATestPackageHasTheSwitchAndItsChoiceIsStored) {
    EXPECT_FALSE(HasBot());
    DevTools::SkipGuideWindow* window = Switch();
    if (!GetParam()) {
        EXPECT_EQ(window, nullptr);
        return;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fontSize, std::max(20, Platform::Screen::height() / 40));
    EXPECT_NE(window->tipContent().find("是否要跳过新手引导?"), std::string::npos);
    for (int i = 0; i < kGuideSwitchTaps; ++i) Tap(10, 10);
    ASSERT_TRUE(window->isShowTip());
    // "是" at the window's bottom left: the choice is stored for the next start.
    const Platform::Rect r = window->tipWindowRect();
    Tap(r.x + 5, r.y + r.height - 5);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(DevTools::SkipGuideWindow::USER_KEY, 0), 1);
    EXPECT_FALSE(window->isShowTip());
    // The next start's login scene offers to restore the guide.
    (void)engine.sceneManager().LoadScene("LoginScene");
    Frames(5);
    ASSERT_NE(Switch(), nullptr);
    EXPECT_NE(Switch()->tipContent().find("是否要恢复新手引导?"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Packages, GuideSwitchInLoginScene, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Test" : "Release"; });

}  // namespace
}  // namespace App
