/*
 * Checks the helpers by their visible results: return values, the hierarchy after creation or
 * destruction, and the numbers a tween reports. The first two tests need no scene. The SceneTest
 * fixture gives each of the others an engine, and time there moves only when a test calls Tick.
 * The slider test goes through RunSlider, which cuts the stream of tween values into passes to be
 * compared with a table of expected ends.
 */
#include "shell/framework/UtilTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "shell/framework/SceneObjectPool.h"

namespace {

using namespace Framework::Core;
using Platform::GameObject;

TEST(UtilTool, SafeExecuteAndAnyOne) {
    std::function<void(int)> none;
    // Invoking an empty std::function throws std::bad_function_call, so getting past this line is
    // itself the check.
    UtilTool::SafeExecute(none, 3);
    std::function<int(int, int)> add = [](int a, int b) { return a + b; };
    EXPECT_EQ(UtilTool::SafeExecute(add, 2, 3), 5);
    std::function<int(int, int)> missing;
    EXPECT_EQ(UtilTool::SafeExecute(missing, 2, 3), 0);
    std::function<std::string()> text;
    EXPECT_EQ(UtilTool::SafeExecute(text), "");

    std::vector<int> empty, values{1, 2, 3};
    std::function<bool(const int&)> nopred;
    // A missing predicate answers true before the range is looked at, even for an empty one. With
    // a real predicate the empty range gives false, as the last line of this test shows.
    EXPECT_TRUE(UtilTool::AnyOne<int>(empty, nopred));
    int tested = 0;
    auto isTwo = [&](const int& v) {
        ++tested;
        return v == 2;
    };
    EXPECT_TRUE(UtilTool::AnyOne<int>(values, isTwo));
    // Two calls prove the early stop: 1 fails, 2 matches and 3 is not tested.
    EXPECT_EQ(tested, 2);
    EXPECT_FALSE(UtilTool::AnyOne<int>(empty, isTwo));
}

// Has just the three setters that SwitchDisplay calls on its template type. The starting alpha of
// 0.5 is neither shown nor hidden, so the first call has to write it.
struct FakeGroup {
    float alpha = 0.5f;
    bool interactable = false, blocks = false;
    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool v) { interactable = v; }
    void SetBlocksRaycasts(bool v) { blocks = v; }
};

TEST(UtilTool, SwitchDisplay) {
    FakeGroup g;
    UtilTool::SwitchDisplay(&g, true);
    EXPECT_EQ(g.alpha, 1.0f);
    EXPECT_TRUE(g.interactable && g.blocks);
    UtilTool::SwitchDisplay(&g, false);
    EXPECT_EQ(g.alpha, 0.0f);
    EXPECT_FALSE(g.interactable || g.blocks);
    // The type is spelled out because G cannot be deduced from nullptr.
    UtilTool::SwitchDisplay<FakeGroup>(nullptr, true);
}

class SceneTest : public testing::Test {
  protected:
    // The test framework builds a new fixture for each test, so no scene object carries over from
    // one to the next.
    Platform::Engine engine;
};

TEST_F(SceneTest, CreateAndDeleteChildren) {
    GameObject* parent = UtilTool::CreateSceneObject<>("parent");
    // Moved off the origin so that the child's placement is a real check: a child left at the
    // world origin would have the local position (-5, 0, 0).
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* child = UtilTool::CreateSceneObject<>(parent, "child");
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->transform()->localPosition(), glm::vec3(0));
    GameObject* copy = UtilTool::CreateSceneObject(child, parent);
    EXPECT_EQ(copy->name(), "child");
    GameObject* off = UtilTool::CreateSceneObject<>(parent, "off");
    off->SetActive(false);
    // Three children go in. "child" and its copy are active and are destroyed, while "off" is
    // passed over by the filter. Immediate destruction lets the count be read without a Tick.
    UtilTool::DeleteChildren(parent->transform(), true, true);
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject(), off);
    UtilTool::DeleteChildren(nullptr, true, false);
    UtilTool::SafeDestroy(nullptr);
    UtilTool::SafeDestroy(off, false);
    EXPECT_EQ(parent->transform()->childCount(), 1);  // at the end of the frame
    engine.Tick(0.1);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

struct View : Platform::Component {};
struct Binding : Platform::Component {};

TEST_F(SceneTest, ComponentSearchStopsAtNestedViews) {
    GameObject* root = GameObject::Create("root");
    View* view = root->AddComponent<View>();
    root->AddComponent<Binding>();
    GameObject* a = UtilTool::CreateSceneObject<Binding>(root, "a");
    GameObject* nested = UtilTool::CreateSceneObject<View, Binding>(root, "nested");
    // Carries no View itself, yet must not be found: the search skips "nested" and so never
    // reaches what lies below it.
    UtilTool::CreateSceneObject<Binding>(nested, "deep");
    UtilTool::CreateSceneObject<Binding>(a, "under-a");
    auto found = UtilTool::GetComponentsInChildrenUtilOrigin<Binding>(view);
    std::vector<std::string> names;
    for (auto* b : found) names.push_back(b->gameObject()->name());
    // The order is part of the check: the view's own object first, then depth first, so "under-a"
    // comes directly after "a".
    EXPECT_THAT(names, testing::ElementsAre("root", "a", "under-a"));
    EXPECT_EQ(ObjectExpand::SafeGetComponent<View>(nullptr), nullptr);
    EXPECT_EQ(ObjectExpand::SafeGetComponent<View>(a), nullptr);
    View* added = ObjectExpand::ReceiveComponent<View>(a);
    // The first call attached a View to "a"; this one must return that same component and not add
    // a second.
    EXPECT_EQ(ObjectExpand::ReceiveComponent<View>(a), added);
}

TEST_F(SceneTest, SceneObjectPool) {
    GameObject* prefab = GameObject::Create("item");
    SceneObjectPool pool("items", prefab, 3);
    GameObject* root = pool.RootGo();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->position(), glm::vec3(0, 1000, 0));
    GameObject* parent = GameObject::Create("list");
    std::vector<GameObject*> got;
    for (int i = 0; i < 4; ++i) got.push_back(pool.Alloc(parent->transform()));
    EXPECT_EQ(parent->transform()->childCount(), 4);
    EXPECT_EQ(root->transform()->childCount(), 0);  // the fourth is a new copy
    // Position and scale are changed here so that the reset done by Free can be seen below.
    got[0]->transform()->SetLocalPosition({1, 2, 3});
    got[0]->transform()->SetLocalScale({2, 2, 2});
    pool.Free(got[0]);
    pool.Free(nullptr);
    EXPECT_EQ(got[0]->transform()->parent(), root->transform());
    EXPECT_EQ(got[0]->transform()->localPosition(), glm::vec3(0));
    EXPECT_EQ(got[0]->transform()->localScale(), glm::vec3(1));
    GameObject* again = pool.Alloc(parent->transform());
    EXPECT_EQ(again, got[0]);
    EXPECT_EQ(again->transform()->localPosition(), glm::vec3(0));
    pool.Free(again);
    // The raw pointer cannot be examined once the object is destroyed, so a Ref is taken
    // beforehand and tested afterwards.
    Platform::Ref<GameObject> rootRef(root);
    pool.Destroy();
    EXPECT_FALSE(rootRef);
    EXPECT_TRUE(Platform::Ref<GameObject>(got[1]));  // handed out: left alone
}

// One pass per tween, each starting after the previous completed.
struct Pass {
    float first, last;
};

// Plays one SliderTween to its end and returns the first and last value of each pass. A pass is
// closed when the step counter has moved or, for the final pass, which runs no step callback, when
// the routine has stopped.
std::vector<Pass> RunSlider(Platform::Engine& engine, float start, float end, int count,
                            int* steps) {
    std::vector<Pass> passes;
    std::vector<float> values;
    // Declared after the value list and so destroyed before it: the routine's callback writes to
    // that list by reference.
    Platform::RoutineHost host;
    float previous = start;
    auto onUpdate = [&](float v) { values.push_back(v); };
    auto onStep = [&] { ++*steps; };
    auto handle = host.StartRoutine(
        UtilTool::SliderTween(start, end, 0.5f, onUpdate, onStep, count, 0.0f, 1.0f));
    // At most 100 ticks of 0.1 seconds, so a routine that never ends shows up as a wrong pass
    // count instead of a hang.
    int guard = 0;
    size_t passStart = 0;
    int stepsSeen = *steps;
    while (handle.isRunning() && guard++ < 100) {
        engine.Tick(0.1);
        if (*steps != stepsSeen || !handle.isRunning()) {
            // Relies on every pass reporting at least one value, and on the next pass reporting
            // none in the tick where the step fires.
            passes.push_back({values[passStart], values.back()});
            passStart = values.size();
            stepsSeen = *steps;
        }
    }
    (void)previous;
    return passes;
}

TEST_F(SceneTest, SliderTweenSequences) {
    struct Case {
        int count;
        float start, end;
        std::vector<std::pair<float, float>> ends;  // (from, to) of each pass
        int steps;
    };
    // A count of n gives |n| steps and |n| + 1 passes. With -1 the limits swap: the value drains
    // from 0.5 to 0, the step runs, the start becomes 1, and the last pass drains to 0.8.
    const Case cases[] = {
        {2, 0.3f, 0.6f, {{0.3f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.6f}}, 2},
        {-1, 0.5f, 0.8f, {{0.5f, 0.0f}, {1.0f, 0.8f}}, 1},
        {0, 0.2f, 0.7f, {{0.2f, 0.7f}}, 0},
    };
    for (const Case& c : cases) {
        int steps = 0;
        auto passes = RunSlider(engine, c.start, c.end, c.count, &steps);
        EXPECT_EQ(steps, c.steps) << c.count;
        // Fatal on a mismatch, because the loop below indexes the expected ends by the number of
        // passes seen.
        ASSERT_EQ(passes.size(), c.ends.size()) << c.count;
        for (size_t i = 0; i < passes.size(); ++i) {
            // The product tested below is positive when the first value has moved towards the end,
            // in either direction. Draining from 0.5 to 0 with a first value of 0.4 gives (-0.1) *
            // (-0.5) = 0.05.
            const float from = c.ends[i].first, to = c.ends[i].second;
            // The first value is one frame in (between from and to); the last is the end.
            EXPECT_TRUE((passes[i].first - from) * (to - from) > 0 || from == to)
                << c.count << " pass " << i;
            EXPECT_FLOAT_EQ(passes[i].last, to) << c.count << " pass " << i;
        }
    }
}

}  // namespace
