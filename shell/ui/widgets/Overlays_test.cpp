// The wait panel's delay and the toast's fade, frame by frame.
#include "shell/ui/widgets/Overlays.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace Framework::UI {
namespace {

// The engine is declared first, so it exists before the initializer of panel creates an object,
// and it is destroyed after the other members.
struct WaitPanel : ::testing::Test {
    Platform::Engine engine;
    UIWait* wait = nullptr;
    Platform::GameObject* panel = Platform::GameObject::CreateUI("Panel");
    void SetUp() override {
        auto* go = Platform::GameObject::CreateUI("Wait");
        wait = go->AddComponent<UIWait>();
        wait->WaitPanelGO = Platform::Ref<Platform::GameObject>(panel);
        panel->SetActive(false);
        go->SetActive(true);  // hidden when created; the client shows it
    }
    void Frames(int n) {
        // Steps of 0.25 s are exact in binary, so four of them add up to exactly the default
        // MinWaitTime of 1.0.
        for (int i = 0; i < n; ++i) engine.Tick(0.25);
    }
};

TEST_F(WaitPanel, ShowsOnlyAfterTheMinimumWait) {
    EXPECT_EQ(UIWait::Instance(), wait);
    wait->StartWait("login", false);
    // Three frames count 0.75 s, still below the minimum.
    Frames(3);
    EXPECT_FALSE(panel->activeSelf());
    Frames(1);  // 1.0 s
    EXPECT_TRUE(panel->activeSelf());
    wait->EndWait("login");
    // EndWait only removes the name; it takes one Update to hide the panel and reset the timer.
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(wait->CurWaitTime, 0.0f);
}

TEST_F(WaitPanel, AShortWaitNeverShowsAndARepeatedNameEndsOnce) {
    wait->StartWait("a", false);
    wait->StartWait("a", false);
    // The count stops at 0.5 s. The eight later frames add 2 s, enough to show the panel if the
    // second "a" were still pending.
    Frames(2);
    wait->EndWait("a");
    Frames(8);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(wait->WaitItems.empty());
}

TEST_F(WaitPanel, ImmediateShowsAtOnce) {
    // This frame runs Update with an empty list. No frame follows StartWait, so the panel must
    // have been shown by the call itself.
    Frames(1);
    wait->StartWait("pay", true);
    EXPECT_TRUE(panel->activeSelf());
}

struct ToastFade : ::testing::Test {
    Platform::Engine engine;
    Toast* toast = nullptr;
    Platform::Text* text = nullptr;
    Platform::CanvasGroup* group = nullptr;
    void SetUp() override {
        auto* go = Platform::GameObject::CreateUI("Toast");
        // Awake hides the toast's object here, before the group and text are assigned, which works
        // because Awake uses neither.
        toast = go->AddComponent<Toast>();
        group = go->AddComponent<Platform::CanvasGroup>();
        auto* label = Platform::GameObject::CreateUI("Text");
        label->transform()->SetParent(go->transform(), false);
        text = label->AddComponent<Platform::Text>();
        toast->TipGroup = Platform::Ref<Platform::CanvasGroup>(group);
        toast->TipText = Platform::Ref<Platform::Text>(text);
    }
};

TEST_F(ToastFade, FadesOverItsTimeThenHides) {
    EXPECT_FALSE(toast->gameObject()->activeSelf());
    toast->Show("saved", 1.0f);
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    EXPECT_EQ(text->text(), "saved");
    engine.Tick(0.25);  // the frame waited
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // The alpha written on a tick reflects the time counted up to the tick before, so the second
    // tick gives 1 - 0.25.
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    engine.Tick(0.25);
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    // On the fifth tick elapsed has reached 1.0, so the loop ends, alpha becomes 0 and the object
    // is hidden.
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(toast->gameObject()->activeSelf());
}

TEST_F(ToastFade, ShowingAgainRestartsTheFadeWithTheNewText) {
    toast->Show("one", 1.0f);
    engine.Tick(0.25);
    engine.Tick(0.25);
    engine.Tick(0.25);
    // Three ticks write 1, 0.75 and 0.5, so the second Show arrives halfway through the fade.
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    toast->Show("two", 1.0f);
    EXPECT_EQ(text->text(), "two");
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // On this tick the first fade would have come to its end and written 0, so 0.75 belongs to the
    // restarted one.
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
}

}  // namespace
}  // namespace Framework::UI

namespace Framework::UI {
namespace {

TEST(ClickMenuTest, OpensOnTheSideWhereItFitsAndReopensTheSameObject) {
    Platform::Engine engine;
    auto* canvasGo = Platform::GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<Platform::Canvas>();
    auto* menuHost = Platform::GameObject::CreateUI("Menus");
    menuHost->transform()->SetParent(canvasGo->transform(), false);
    auto* menu = menuHost->AddComponent<ClickMenu>();
    // A tick lets Start copy the pivots and find the canvas among the parents.
    engine.Tick(0.1);
    EXPECT_EQ(ClickMenu::Instance(), menu);

    auto* popup = Platform::GameObject::CreateUI("Popup");
    const Platform::Rect pixels = canvasGo->GetComponent<Platform::Canvas>()->pixelRect();
    const glm::vec2 centre(pixels.width * 0.5f, pixels.height * 0.5f);
    menu->CreateMenu(centre, popup, 100.0f, 50.0f);
    EXPECT_EQ(popup->transform()->parent(), canvasGo->transform());
    auto* rect = popup->rectTransform();
    // At the centre all four sides have equal room; right-down wins because CheckMenuEdge tries it
    // first.
    EXPECT_EQ(rect->pivot(), menu->mRightBottom);  // room to the right and below
    // The size equals the arguments because the canvas has a scale factor of 1 here.
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(100.0f, 50.0f));
    EXPECT_EQ(rect->anchorMin(), glm::vec2(0.0f));

    menu->CloseMenu();
    EXPECT_FALSE(popup->activeSelf());
    // Near the right edge of the canvas: it opens to the left.
    menu->CreateMenu({pixels.width - 10.0f, centre.y}, popup, 100.0f, 50.0f);
    EXPECT_TRUE(popup->activeSelf());
    // Only 10 pixels remain on the right for a width of 100, while half the canvas height is free
    // below, so the result is 3, left-down.
    EXPECT_EQ(rect->pivot(), menu->mLeftBottom);
}

}  // namespace
}  // namespace Framework::UI
