// Safe-area anchors and the scaler's match by screen aspect.
#include "shell/ui/kit/ScreenAdaptation.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace Framework::UI {
namespace {

using namespace Platform;

class ScreenAdaptationTest : public ::testing::Test {
  protected:
    ~ScreenAdaptationTest() override {
        Screen::SetResolution(1080, 1920);
        Screen::SetFullScreen(false);
    }
    Engine engine;
};

TEST_F(ScreenAdaptationTest, SafeAreaAnchorsFollowTheSafeAreaInTheNextFrame) {
    Screen::SetResolution(1000, 2000);
    Screen::SetSafeArea(Rect{0, 100, 1000, 1800});
    GameObject* go = GameObject::CreateUI("safe");
    auto* safe = go->AddComponent<AnchorSafeArea>();
    EXPECT_EQ(go->rectTransform()->anchorMin(), glm::vec2(0.0f, 0.05f));
    EXPECT_EQ(go->rectTransform()->anchorMax(), glm::vec2(1.0f, 0.95f));
    engine.Tick(0.016);
    Screen::SetSafeArea(Rect{50, 0, 900, 2000});  // rotated: the cut-out moves to the side
    engine.Tick(0.016);
    EXPECT_EQ(go->rectTransform()->anchorMin(), glm::vec2(0.05f, 0.0f));
    EXPECT_EQ(go->rectTransform()->anchorMax(), glm::vec2(0.95f, 1.0f));
    EXPECT_EQ(safe->lastSafeArea(), (Rect{50, 0, 900, 2000}));
    // Applying the safe area asks for full screen (the desktop front end decides whether to).
    EXPECT_TRUE(Screen::fullScreen());
}

TEST_F(ScreenAdaptationTest, TheMatchFollowsTheAspectAndIsCheckedEveryTwoSeconds) {
    struct Case {
        int w, h;
        float match;
    };
    const Case cases[] = {{1080, 1600, 1.0f}, {1080, 2400, 0.0f}, {1080, 1920, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        Screen::SetResolution(c.w, c.h);
        GameObject* go = GameObject::CreateUI("root");
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->SetMatchWidthOrHeight(0.5f);
        auto* match = go->AddComponent<AutoUIRootMatch>();
        match->mCanvasScaler = scaler;
        engine.Tick(0.1);
        EXPECT_EQ(scaler->matchWidthOrHeight(), c.match);
        DestroyImmediate(go);
    }

    Screen::SetResolution(1080, 2400);
    GameObject* go = GameObject::CreateUI("root");
    auto* scaler = go->AddComponent<CanvasScaler>();
    go->AddComponent<AutoUIRootMatch>()->mCanvasScaler = scaler;
    engine.Tick(0.5);  // starts (width); its frame time counts towards the first check
    Screen::SetResolution(1080, 1600);
    for (int i = 0; i < 2; ++i) engine.Tick(0.5);  // 1.5 s: not yet checked
    EXPECT_EQ(scaler->matchWidthOrHeight(), 0.0f);
    engine.Tick(0.5);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f);
}

}  // namespace
}  // namespace Framework::UI
