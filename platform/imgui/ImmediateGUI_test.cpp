// The immediate-mode pass fed by a scripted pointer: a button fires on a release over it after a
// press over it (not after a press elsewhere), window content is placed relative to the window,
// and a disabled behaviour is no longer drawn.
#include "platform/imgui/ImmediateGUI.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputDevice.h"
#include "platform/render/Screen.h"

namespace Platform {
namespace {

struct Panel : GUIBehaviour {
    int clicks = 0, innerClicks = 0;
    void OnGUI() override {
        if (GUI::Button({0, 0, 100, 100}, "corner")) ++clicks;
        GUI::Window(
            3, {500, 500, 200, 200},
            [this](int) {
                if (GUI::Button({10, 10, 50, 50}, "inner")) ++innerClicks;
            },
            "title", GUI::skin().window);
    }
};

class ImmediateGUITest : public ::testing::Test {
  protected:
    ImmediateGUITest() { Screen::SetResolution(1080, 1920); }
    // Press at `from` and release at `to` (top-left origin), one frame each.
    void Gesture(glm::vec2 from, glm::vec2 to) {
        pointer.MoveMouse({from.x, 1920 - from.y});
        pointer.PressMouse();
        engine.Tick(0.1);
        pointer.MoveMouse({to.x, 1920 - to.y});
        pointer.ReleaseMouse();
        engine.Tick(0.1);
    }
    Engine engine;
    InputDevice pointer;
};

TEST_F(ImmediateGUITest, ButtonsFireOnAReleaseOverThemAfterAPressOverThem) {
    auto* panel = GameObject::Create("panel")->AddComponent<Panel>();
    engine.Tick(0.1);
    Gesture({50, 50}, {60, 60});
    EXPECT_EQ(panel->clicks, 1);
    Gesture({300, 300}, {50, 50});  // pressed elsewhere
    EXPECT_EQ(panel->clicks, 1);
    Gesture({50, 50}, {300, 300});  // released elsewhere
    EXPECT_EQ(panel->clicks, 1);
    Gesture({520, 520}, {540, 540});  // inside the window's button at (510, 510, 50, 50)
    EXPECT_EQ(panel->innerClicks, 1);
    Gesture({15, 15}, {15, 15});  // the window-relative spot, but outside the window
    EXPECT_EQ(panel->innerClicks, 1);

    const auto& items = GUI::items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].kind, GUIItem::Kind::Window);
    EXPECT_EQ(items[1].text, "title");
    EXPECT_EQ(items[2].windowId, 3);
    EXPECT_EQ(items[2].rect.x, 510.0f);

    panel->SetEnabled(false);
    engine.Tick(0.1);
    EXPECT_TRUE(GUI::items().empty());
}

TEST(ImmediateGUIEngines, TheItemsOfAnEngineThatHasGoneAreNotKept) {
    {
        Engine first;
        GameObject::Create("panel")->AddComponent<Panel>();
        first.Tick(0.1);
        EXPECT_FALSE(GUI::items().empty());
    }
    Engine second;
    second.Tick(0.1);
    EXPECT_TRUE(GUI::items().empty());
}

}  // namespace
}  // namespace Platform
