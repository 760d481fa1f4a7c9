// The panel base: binding once, the show and leave sequences, and the tween-id rules.
#include "shell/ui/panels/DoTweenMode.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace UI {
namespace {

// Global because the registry creates the controllers, with no way to hand them the fixture's
// vector; while it is null, Trace drops its text.
std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
    if (g_trace) g_trace->push_back(std::move(s));
}

class TracedView : public Framework::Core::ViewController {
  public:
    // Never reset, so a test compares it with a value taken beforehand.
    static inline int created = 0;
    TracedView() { ++created; }

  protected:
    Framework::Core::TaskPtr OnInitialize() override {
        Trace("init");
        // Already complete, so the controller's show is traced ahead of the panel's own step; a
        // pending task could change the expected order.
        return Framework::Core::Task::Completed();
    }
    void OnShow() override { Trace("show"); }
    void OnClose() override { Trace("close"); }
};
CLIENT_CLASS(TracedView, "PanelTest.TracedView", Framework::Core::ViewController) {}

class TracedPanel : public DoTweenMode {
  protected:
    Platform::Routine OnPanelShow(std::any) override {
        Trace("panel show");
        co_await Platform::NextFrame();
    }
    Platform::Routine OnPanelLeave() override {
        Trace("panel leave");
        co_await Platform::NextFrame();
    }
};
CLIENT_CLASS(TracedPanel, "PanelTest.TracedPanel", DoTweenMode) {}

// Gives each test its own engine, log capture and trace. TearDown runs before the members are
// destroyed, so objects that end with the engine cannot write to the trace vector, which is gone
// by then.
struct Panel : ::testing::Test {
    Platform::Engine engine;
    Platform::LogCapture log;
    std::vector<std::string> trace;
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }

    Platform::TweenAnimation* Animation(Platform::GameObject* go, const char* id, float duration) {
        auto* a = go->AddComponent<Platform::TweenAnimation>();
        a->id = id;
        a->duration = duration;
        // The panel alone may start the tween; one that plays by itself would blur what the ids
        // decide.
        a->autoPlay = false;
        a->animationType = Platform::TweenAnimationType::Scale;
        a->endValueV3 = glm::vec3(2.0f);
        return a;
    }
    // Frames (of 0.1 s) until the routine has ended; the frame that ends it counts.
    int FramesToEnd(Platform::Component* owner, Platform::Routine routine) {
        auto handle = owner->StartRoutine(std::move(routine));
        int frames = 0;
        // The cap turns a routine that never ends into a wrong count of 100 instead of a hang.
        while (!handle.isDone() && frames < 100) {
            engine.Tick(0.1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(Panel, TheDefaultAnimationGrowsATransformToFullSizeAndShrinksItToNothingInOneSecond) {
    auto* go = Platform::GameObject::Create("scaled");
    go->transform()->SetLocalScale(glm::vec3(0.0f));
    DefaultAnimationComponent animation;
    animation.OnApply(go->transform());
    // Half of the second has passed after these ticks, so the scale must lie strictly between its
    // ends.
    for (int i = 0; i < 5; ++i) engine.Tick(0.1);
    EXPECT_GT(go->transform()->localScale().x, 0.0f);
    EXPECT_LT(go->transform()->localScale().x, 1.0f);
    // Eleven ticks make 1.1 s, one more than the tween needs, so rounding in the summed steps
    // cannot leave it short.
    for (int i = 0; i < 6; ++i) engine.Tick(0.1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    // No active tween is left, so the finished one was killed and not just stopped.
    EXPECT_EQ(Platform::TweenManager::Instance().activeCount(), 0u);

    animation.Revert(go->transform());
    for (int i = 0; i < 11; ++i) engine.Tick(0.1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 0.0f);
    EXPECT_EQ(Platform::TweenManager::Instance().activeCount(), 0u);
}

TEST_F(Panel, ShowBindsOnceInitialisesAndShowsTheControllerThenRunsThePanelThenTheTween) {
    auto* go = Platform::GameObject::Create("TracedPanel");
    auto* container = go->AddComponent<Framework::Core::ViewControllerContainer>();
    container->ViewControllerClass = "PanelTest.TracedView";
    auto* panel = go->AddComponent<TracedPanel>();
    const int before = TracedView::created;
    // one frame of the base, one of the panel's own routine, no tween
    EXPECT_EQ(FramesToEnd(panel, panel->OnShow({})), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"init", "show", "panel show"}));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "打开界面绑定成功"));
    EXPECT_EQ(FramesToEnd(panel, panel->OnLeave()), 2);
    // The second show finds the controller kept by the first, so it skips creation and binding but
    // runs initialise and show again.
    EXPECT_EQ(FramesToEnd(panel, panel->OnShow({})), 2);
    EXPECT_EQ(TracedView::created, before + 1);  // shown twice, created once
    EXPECT_EQ(trace, (std::vector<std::string>{"init", "show", "panel show", "close", "panel leave",
                                               "init", "show", "panel show"}));
    ASSERT_NE(panel->viewController(), nullptr);
    EXPECT_EQ(panel->viewController()->UIObj.get(), go);
}

// A missing container and an unknown class name are both logged at Info level and leave the
// controller null; the panel's sequence still takes its two frames.
TEST_F(Panel, APanelWithoutContainerOrControllerClassStillShowsAndLeaves) {
    auto* bare = Platform::GameObject::Create("Bare")->AddComponent<TracedPanel>();
    EXPECT_EQ(FramesToEnd(bare, bare->OnShow({})), 2);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "Prefab Bare has not ViewContainer Component.."));
    auto* go = Platform::GameObject::Create("Unknown");
    go->AddComponent<Framework::Core::ViewControllerContainer>()->ViewControllerClass = "No.Such";
    auto* unknown = go->AddComponent<TracedPanel>();
    EXPECT_EQ(FramesToEnd(unknown, unknown->OnShow({})), 2);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "Can not find ViewModel Type: No.Such"));
    EXPECT_EQ(unknown->viewController(), nullptr);
    EXPECT_EQ(FramesToEnd(unknown, unknown->OnLeave()), 2);
}

TEST_F(Panel, TheTweenIdsDecideWhatPlaysAndHowLongEachSequenceWaits) {
    // A 0.3 s tween adds 3 frames to the 2, giving 5. The default 0.5 s gives 7, as for "disable
    // only" on show, where no show id is found. A leave without a match stays at 2. "two with
    // disable" waits 0.2 s one way and 0.4 s the other, so 4 and 6. Clip players take 0.5 s both
    // ways although the animation beside them says 0.2 s.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> animations;
        bool common;
        int showFrames, leaveFrames;  // 0.1 s frames; 2 of them are the base's and the panel's
    } cases[] = {
        {"none", {}, false, 2, 2},
        {"enable_disable", {{"enable_disable", 0.3f}}, false, 5, 5},
        {"disable only", {{"disable", 0.3f}}, false, 7, 2},
        {"enable only", {{"enable", 0.3f}}, false, 5, 2},
        {"no known id", {{"x", 0.3f}, {"y", 0.3f}}, false, 7, 2},
        {"two with disable", {{"enable", 0.2f}, {"disable", 0.4f}}, false, 4, 6},
        {"clip players win", {{"enable", 0.2f}}, true, 7, 7},
    };
    for (const Case& c : cases) {
        auto* go = Platform::GameObject::Create(c.what);
        for (auto& [id, duration] : c.animations) Animation(go, id, duration);
        if (c.common) go->AddComponent<CommonDoTweenEx>();
        // Added last, since the panel's creation hook collects the tween components present at
        // that moment.
        auto* panel = go->AddComponent<TracedPanel>();
        EXPECT_EQ(FramesToEnd(panel, panel->OnShow({})), c.showFrames) << c.what;
        EXPECT_EQ(FramesToEnd(panel, panel->OnLeave()), c.leaveFrames) << c.what;
    }
}

// The id "x" matches nothing, so the player counts as complete at once, while "enable" matches the
// animation added first and leaves the player incomplete until its end is reported.
TEST_F(Panel, AClipPlayerIsCompleteAtOnceForAnIdThatNoTweenHas) {
    auto* go = Platform::GameObject::Create("clips");
    Animation(go, "enable", 0.3f);
    auto* clip = go->AddComponent<CommonDoTweenEx>();
    clip->PlaySingleClip("x");
    EXPECT_TRUE(clip->isComplete());
    clip->PlaySingleClip("enable");
    EXPECT_FALSE(clip->isComplete());
    EXPECT_EQ(clip->currentPlayId(), "enable");
    // Called by hand in place of running the 0.3 s, as this test never ticks the engine.
    clip->OnPlayComplete();
    EXPECT_TRUE(clip->isComplete());
}

}  // namespace
}  // namespace UI

#include "shell/ui/panels/CommonPanels.h"

namespace UI {
namespace {

TEST_F(Panel, TheCommonShellsSpendOneFrameInTheirOwnStepBeforeTheShowTween) {
    auto* go = Platform::GameObject::Create("SettingUI");
    go->AddComponent<Framework::Core::ViewControllerContainer>()->ViewControllerClass =
        "PanelTest.TracedView";
    Animation(go, "enable", 0.2f);
    auto* panel = go->AddComponent<SettingUI>();
    EXPECT_EQ(FramesToEnd(panel, panel->OnShow({})), 4);  // base, own step, 0.2 s of tween
    // The panel's own step traces nothing, so just the controller's two calls appear, which also
    // shows that SettingUI goes through the base's binding.
    EXPECT_EQ(trace, (std::vector<std::string>{"init", "show"}));
}

}  // namespace
}  // namespace UI
