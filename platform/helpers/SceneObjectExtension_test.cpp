// Scene-object helpers: activation, layers, deep find, sub-canvases, re-parenting, the scaled wait,
// the sub-canvas parent, DontDestroy and the late-frame routine stepper.
#include "platform/helpers/SceneObjectExtension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/helpers/CoroutineExtension.h"
#include "platform/helpers/DontDestroy.h"
#include "platform/helpers/StaticSubCanvasParent.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;

class HelpersTest : public ::testing::Test {
  protected:
    // Built before each test body and destroyed after it, so the objects a test creates have an
    // engine for their whole life.
    Engine engine;
    // Attaches with local values kept, so a new child sits at its parent's position until a test
    // moves it.
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(HelpersTest, TrySetActiveComparesTheOwnFlagOnly) {
    class Counter : public Component {
      public:
        // Adding the component to an active object enables it once, so the count is already 1
        // before the first helper call.
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    GameObject* parent = GameObject::Create("p");
    GameObject* child = Child(parent, "c");
    auto* counter = child->AddComponent<Counter>();
    SceneObjectExtension::TrySetActive(child, true);  // already active: nothing
    EXPECT_EQ(counter->enables, 1);
    parent->SetActive(false);
    SceneObjectExtension::TrySetActive(
        child, true);  // own flag already true though inactive in the hierarchy
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // The flag is cleared although the parent is inactive and the object's state in the hierarchy
    // does not change.
    SceneObjectExtension::TrySetActive(child, false);
    EXPECT_FALSE(child->activeSelf());
    SceneObjectExtension::TrySetActive(nullptr, true);
}

TEST_F(HelpersTest, SetLayerCoversTheBranchAndSetChildLayerSparesTheObject) {
    GameObject* root = GameObject::Create("r");
    GameObject* child = Child(root, "c");
    GameObject* grandchild = Child(child, "g");
    // Runs before SetLayer so that the root's layer is still the default 0, which shows that the
    // call left it alone.
    SceneObjectExtension::SetChildLayer(root, 7);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(child->layer(), 7);
    EXPECT_EQ(grandchild->layer(), 7);
    SceneObjectExtension::SetLayer(root, 3);
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(grandchild->layer(), 3);
}

TEST_F(HelpersTest, FindChildDeepIsDepthFirstFromTheRootItself) {
    GameObject* root = GameObject::Create("item");
    GameObject* a = Child(root, "a");
    GameObject* deep = Child(a, "target");
    // A second match that is nearer to the root but later in child order. The search exhausts the
    // branch of "a" first, so it must return the deeper one; a breadth-first search would return
    // this one.
    Child(root, "target");
    EXPECT_EQ(SceneObjectExtension::FindChildDeep(root->transform(), "item"), root->transform());
    EXPECT_EQ(SceneObjectExtension::FindChildDeep(root->transform(), "target"), deep->transform());
    EXPECT_EQ(SceneObjectExtension::FindChildDeep(root->transform(), "Target"), nullptr);
    EXPECT_EQ(SceneObjectExtension::FindChildDeep(nullptr, "item"), nullptr);
}

TEST_F(HelpersTest, ReplaceChildrenKeepsOrderWorldPosesAndAppends) {
    GameObject* src = GameObject::Create("src");
    // Moves the source away from the origin so that world and local positions differ: "a" ends up
    // at 5 + 1 = 6 in world space. Keeping only its local value would leave it at 1 under dst.
    src->transform()->SetPosition({5, 0, 0});
    GameObject* dst = GameObject::Create("dst");
    Child(dst, "existing");
    GameObject* a = Child(src, "a");
    GameObject* b = Child(src, "b");
    a->transform()->SetLocalPosition({1, 0, 0});
    SceneObjectExtension::ReplaceChildrenToNewParent(src->transform(), dst->transform());
    EXPECT_EQ(src->transform()->childCount(), 0);
    ASSERT_EQ(dst->transform()->childCount(), 3);
    // Index 0 still belongs to "existing"; the moved children follow it in their old order.
    EXPECT_EQ(dst->transform()->GetChild(1), a->transform());
    EXPECT_EQ(dst->transform()->GetChild(2), b->transform());
    EXPECT_EQ(a->transform()->position(), glm::vec3(6, 0, 0));

    // A destination inside the source's tree: the other children move, nothing loops.
    GameObject* holder = GameObject::Create("holder");
    GameObject* inner = Child(holder, "inner");
    GameObject* other = Child(holder, "other");
    GameObject* target = Child(inner, "target");
    SceneObjectExtension::ReplaceChildrenToNewParent(holder->transform(), target->transform());
    EXPECT_EQ(other->transform()->parent(), target->transform());
    // inner is an ancestor of the target, so moving it there would create a cycle; it stays where
    // it was.
    EXPECT_EQ(inner->transform()->parent(), holder->transform());
}

TEST_F(HelpersTest, WaitForSecondsCountsScaledFrameSteps) {
    class Host : public Component {};
    struct Case {
        float seconds;
        // The first step runs inside StartRoutine, at frame 0, which is why waits of zero or less
        // end at 0. For 0.05 the frames leave 0.03, 0.01 and then -0.01, so it ends at frame 3.
        long endFrame;  // first frame is 1; started before it
    };
    for (const Case c : {Case{0.0f, 0}, Case{-1.0f, 0}, Case{0.05f, 3}, Case{0.02f, 1}}) {
        // A fresh engine for each case restarts the frame count, so the end frames can be compared
        // directly.
        Engine e;
        auto* h = GameObject::Create("h")->AddComponent<Host>();
        // Stays -1 if the routine never ends, which differs from ending at frame 0.
        long ended = -1;
        // Kept in a named variable because a coroutine lambda's captures live in the closure
        // object, not in the coroutine frame. A temporary would be gone when the routine resumes
        // in a later frame.
        auto body = [&]() -> Routine {
            co_await SceneObjectExtension::WaitForSeconds(c.seconds);
            ended = Time::frameCount();
        };
        h->StartRoutine(body());
        for (int i = 0; i < 6; ++i) e.Tick(0.02);
        EXPECT_EQ(ended, c.endFrame) << c.seconds;
    }
    // By hand: 0.05 at 0.02 per frame yields at the first step and the next two, ends at the
    // fourth.
    engine.Tick(0.02);
    // These steps run outside any frame, so each one subtracts the deltaTime left by the tick just
    // above.
    Routine r = SceneObjectExtension::WaitForSeconds(0.05f);
    EXPECT_TRUE(r.Step());
    EXPECT_TRUE(r.Step());
    EXPECT_TRUE(r.Step());
    EXPECT_FALSE(r.Step());
    EXPECT_FALSE(SceneObjectExtension::WaitForSeconds(0.0f).Step());
}

TEST_F(HelpersTest, SubCanvasFillsTheStaticParentAndIsDestroyedAtTheNextSceneUnload) {
    engine.sceneManager().RegisterScene(
        "Next", [](Scene&) {}, 1);
    GameObject* root = GameObject::CreateUI("root");
    root->rectTransform()->SetSizeDelta({1080, 1920});
    // Without this the load would destroy the root too, and the last check could not tell a
    // cleared parent from a destroyed one.
    DontDestroyOnLoad(root);
    auto* holder = root->AddComponent<StaticSubCanvasParent>();
    GameObject* sub = GameObject::CreateUI("sub");
    RectTransform* rt = sub->rectTransform();
    // Position and scale start away from their defaults so that the checks below prove they are
    // reset.
    rt->SetAnchoredPosition({40, 50});
    rt->SetLocalScale({2, 2, 2});
    holder->ApplyCanvasChild(rt);
    EXPECT_EQ(rt->parent(), root->transform());
    // The rect is relative to the pivot: with the pivot in the centre, a 1080 x 1920 area starts
    // at (-540, -960).
    EXPECT_EQ(rt->rect(), (Rect{-540, -960, 1080, 1920}));
    EXPECT_EQ(rt->localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(rt->localScale(), glm::vec3(1, 1, 1));
    engine.Tick(0.02);  // Start subscribes

    // The reference turns false once its object is destroyed, whereas the raw pointer could no
    // longer be used after the tick.
    Ref<GameObject> subRef(sub);
    engine.sceneManager().LoadScene("Next");
    engine.Tick(0.02);  // unloaded at the frame start; children destroyed at the frame's end
    EXPECT_FALSE(subRef);
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_TRUE(Ref<GameObject>(root));
}

TEST_F(HelpersTest, DontDestroyKeepsItsObjectAcrossALoad) {
    engine.sceneManager().RegisterScene(
        "Next", [](Scene&) {}, 1);
    GameObject* kept = GameObject::Create("kept");
    // Enabling happens as the component is added, so the object is marked before the load is
    // requested.
    kept->AddComponent<DontDestroy>();
    // An unmarked object as the control: it shows that the load really does destroy what is not
    // kept.
    Ref<GameObject> gone(GameObject::Create("gone"));
    engine.sceneManager().LoadScene("Next");
    engine.Tick(0.02);
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_FALSE(gone);
}

TEST_F(HelpersTest, CoroutineExtensionStepsEachRoutineOncePerFrameAndRemovesFinishedOnes) {
    auto* ext = GameObject::Create("ext")->AddComponent<CoroutineExtension>();
    EXPECT_EQ(CoroutineExtension::instance(), ext);
    std::vector<std::string> steps;
    // The name is passed by value so that it is copied into the coroutine frame and outlives the
    // call. Nothing in the body runs until the first step.
    auto counted = [&](std::string name, int n) -> Routine {
        for (int i = 0; i < n; ++i) {
            steps.push_back(name + std::to_string(i));
            co_await WaitForSeconds(100);  // ignored: stepped once per frame regardless
        }
    };
    EXPECT_EQ(ext->AddFun(counted("a", 1)), 0u);
    EXPECT_EQ(ext->AddFun(counted("b", 3)), 1u);
    EXPECT_EQ(ext->AddFun(counted("c", 3)), 2u);
    engine.Tick(0.02);
    EXPECT_THAT(steps, ElementsAre("a0", "b0", "c0"));
    steps.clear();
    engine.Tick(0.02);  // a finishes: c moves into its place and is stepped next, in the same pass
    // After this pass the order is c, b: c took a's slot at index 0 and was stepped there, then b
    // at index 1.
    EXPECT_THAT(steps, ElementsAre("c1", "b1"));
    ext->RemoveFun(1);
    // No routine has handle 42, so this changes nothing.
    ext->RemoveFun(42);
    steps.clear();
    engine.Tick(0.02);
    EXPECT_THAT(steps, ElementsAre("c2"));
    // c has made its last entry but is still suspended at its wait; one more step would finish and
    // remove it.
    EXPECT_EQ(ext->count(), 1u);
}

TEST_F(HelpersTest, CoroutineExtensionLogsAThrowingRoutineDropsItAndGoesOn) {
    LogCapture capture;
    auto* ext = GameObject::Create("ext")->AddComponent<CoroutineExtension>();
    int good = 0;
    auto thrower = []() -> Routine {
        throw std::runtime_error("step failed");
        // Never reached, but its presence makes the lambda a coroutine, so the exception is raised
        // in the first step and not when thrower() is called.
        co_return;
    };
    auto counter = [&]() -> Routine {
        for (;;) {
            ++good;
            co_await NextFrame();
        }
    };
    ext->AddFun(thrower());
    ext->AddFun(counter());
    engine.Tick(0.02);
    engine.Tick(0.02);
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "step failed"));
    // One entry after two frames shows that the failed routine was not stepped again.
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1u);
    // The counter runs in the first frame too: it moves into the failed routine's slot and is
    // stepped in the same pass.
    EXPECT_EQ(good, 2);
    EXPECT_EQ(ext->count(), 1u);
    DestroyImmediate(ext->gameObject());
    EXPECT_EQ(CoroutineExtension::instance(), nullptr);
}

}  // namespace
}  // namespace Platform
