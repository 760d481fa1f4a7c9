// Scene loading: single-mode loads destroy what is not kept, progress over successive frames,
// held activation, additive loads, notifications, scene files and bad input.
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

// Shared setup for the scene tests. Loads advance only when a test calls engine.Tick, so each test
// decides how many frames pass, and the events list records unload and load notifications in the
// order they arrive.
class SceneTest : public ::testing::Test {
  protected:
    Engine engine;
    // Bound to a part of engine, so it must stay declared after it: members are initialised in
    // declaration order.
    SceneManager& scenes = engine.sceneManager();
    std::vector<std::string> events;

    void SetUp() override {
        scenes.RegisterScene("Login", [](Scene&) { GameObject::Create("LoginCanvas"); });
        // The trailing 3 is the number of frames an asynchronous load of Home takes; Login keeps
        // the default.
        scenes.RegisterScene(
            "Home", [](Scene&) { GameObject::Create("HomeCanvas"); }, 3);
        scenes.sceneUnloaded.Add([this](Scene& s) { events.push_back("unloaded " + s.name()); });
        scenes.sceneLoaded.Add(
            [this](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
    }
};

TEST_F(SceneTest, SingleLoadReportsProgressPerFrameThenReplacesTheScene) {
    GameObject* kept = GameObject::Create("Root");
    DontDestroyOnLoad(kept);
    GameObject* keptChild = GameObject::Create("RootChild");
    // The child is not marked itself; it must survive through its parent alone.
    keptChild->transform()->SetParent(kept->transform());
    // A Ref turns false once its object is destroyed, so the test can ask about the object after
    // the load, where a raw pointer would dangle.
    Ref<GameObject> gone(GameObject::Create("Old"));

    auto op = scenes.LoadSceneAsync("Home");
    ASSERT_NE(op, nullptr);
    // The first sample is taken before any tick, then one after each of the three frames. The
    // expected values are 0, then one third and two thirds of 0.9, then 1 in the frame that
    // activates the scene.
    std::vector<float> progress{op->progress()};
    std::vector<bool> done{op->isDone()};
    for (int i = 0; i < 3; ++i) {
        engine.Tick(0.02);
        progress.push_back(op->progress());
        done.push_back(op->isDone());
    }
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.0f), FloatEq(0.3f), FloatEq(0.6f), FloatEq(1.0f)));
    EXPECT_THAT(done, ElementsAre(false, false, false, true));
    EXPECT_FALSE(gone);
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_TRUE(Ref<GameObject>(keptChild));
    EXPECT_EQ(scenes.activeScene()->name(), "Home");
    EXPECT_EQ(op->scene(), scenes.activeScene());
    // The kept objects are still alive here, yet the scene that holds them is not counted.
    EXPECT_EQ(scenes.sceneCount(), 1);
    ASSERT_NE(GameObject::Find("HomeCanvas"), nullptr);
    EXPECT_EQ(GameObject::Find("HomeCanvas")->scene(), scenes.activeScene());
    EXPECT_EQ(GameObject::Find("RootChild"), keptChild);
    // The old scene is reported as unloaded before the new one is reported as loaded; Untitled is
    // the scene that existed before any load.
    EXPECT_THAT(events, ElementsAre("unloaded Untitled", "loaded Home"));
}

TEST_F(SceneTest, ARoutineAwaitingTheLoadResumesInTheFrameItCompletes) {
    class Host : public Component {};
    GameObject* root = GameObject::Create("GameRoot");
    // The routine runs on a component of this object, so the object has to outlive the scene
    // change that the routine is waiting for.
    DontDestroyOnLoad(root);
    auto* host = root->AddComponent<Host>();
    long resumed = -1;
    // The coroutine reaches its captures through this closure, so the closure is a named local
    // that lives until the last tick. Calling a temporary lambda would leave the resumed coroutine
    // with dangling captures.
    auto body = [&]() -> Routine {
        co_await SceneManager::Instance().LoadSceneAsync("Login");
        resumed = Time::frameCount();
    };
    engine.Tick(0.02);
    host->StartRoutine(body());  // frame 1; a load of 2 frames completes at the start of frame 3
    for (int i = 0; i < 4; ++i) engine.Tick(0.02);
    EXPECT_EQ(resumed, 3);
}

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercentAndHoldsLaterLoads) {
    auto home = scenes.LoadSceneAsync("Home");
    // Set before the first tick, so the load cannot activate in between.
    home->SetAllowSceneActivation(false);
    auto login = scenes.LoadScene("Login");
    // Five ticks are more than the three frames Home needs, so what still holds it at 0.9 is the
    // activation flag, and Login waits behind it.
    for (int i = 0; i < 5; ++i) engine.Tick(0.02);
    EXPECT_FLOAT_EQ(home->progress(), 0.9f);
    EXPECT_FALSE(home->isDone());
    EXPECT_FALSE(login->isDone());
    home->SetAllowSceneActivation(true);
    // One tick finishes both loads in request order. Home really becomes loaded and is then
    // unloaded by Login, as the events show.
    engine.Tick(0.02);
    EXPECT_TRUE(home->isDone());
    EXPECT_TRUE(login->isDone());
    EXPECT_EQ(scenes.activeScene()->name(), "Login");
    EXPECT_THAT(events,
                ElementsAre("unloaded Untitled", "loaded Home", "unloaded Home", "loaded Login"));
}

TEST_F(SceneTest, LoadingTheLoadedSceneAgainRebuildsIt) {
    scenes.LoadScene("Login");
    engine.Tick(0.02);
    // Both canvases have the same name, so a lookup by name cannot tell a rebuilt one from the old
    // one. The Ref follows the first object itself.
    Ref<GameObject> first(GameObject::Find("LoginCanvas"));
    scenes.LoadScene("Login");
    engine.Tick(0.02);
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("LoginCanvas"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheOthersAndTheActiveScene) {
    scenes.LoadScene("Login");
    engine.Tick(0.02);
    // Home is registered with three frames, but LoadScene, unlike the asynchronous call, completes
    // in the next tick.
    scenes.LoadScene("Home", LoadSceneMode::Additive);
    engine.Tick(0.02);
    EXPECT_EQ(scenes.sceneCount(), 2);
    EXPECT_EQ(scenes.activeScene()->name(), "Login");
    EXPECT_NE(GameObject::Find("LoginCanvas"), nullptr);
    EXPECT_EQ(GameObject::Find("HomeCanvas")->scene()->name(), "Home");
    EXPECT_TRUE(scenes.UnloadScene("Home"));
    // There is no tick since UnloadScene, so its objects must be gone when it returns.
    EXPECT_EQ(GameObject::Find("HomeCanvas"), nullptr);
    EXPECT_FALSE(scenes.UnloadScene("Login"));  // the last scene stays
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedAndNothingIsUnloaded) {
    LogCapture capture;
    Ref<GameObject> stays(GameObject::Create("Stays"));
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
    // The tick would carry out any load or unload that had been queued in spite of the refusal.
    engine.Tick(0.02);
    EXPECT_TRUE(stays);
    EXPECT_TRUE(capture.Contains("Nowhere"));
}

class Spin : public Component {
  public:
    float speed = 0;
};

TEST_F(SceneTest, SceneFilesBuildObjectsAndComponentsAndBadFilesAreRefused) {
    // The builder receives the component's own JSON entry; a missing speed becomes 0.
    ComponentTypes::Register("Spin", [](GameObject& go, const nlohmann::json& f) {
        auto* s = go.AddComponent<Spin>();
        s->speed = f.value("speed", 0.0f);
        return s;
    });
    const std::string text = R"({"loadFrames": 1, "objects": [
        {"name": "Canvas", "rect": true, "sizeDelta": [1080, 1920], "layer": 5,
         "children": [{"name": "Button", "rect": true, "anchorMin": [0, 0], "anchorMax": [1, 0],
                       "pivot": [0.5, 0], "sizeDelta": [0, 100], "active": false,
                       "components": [{"type": "Spin", "speed": 2.5}, {"type": "Missing"}]}]},
        {"name": "Keep", "dontDestroyOnLoad": true, "position": [1, 2, 3]}]})";
    const auto path = std::filesystem::temp_directory_path() / "core_scene_test.json";
    { std::ofstream(path) << text; }
    LogCapture capture;
    ASSERT_TRUE(scenes.RegisterSceneFile("Battle", path));
    // Deleting the file before the load shows that registration has already read all it needs.
    std::filesystem::remove(path);
    scenes.LoadScene("Battle");
    engine.Tick(0.02);
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->layer(), 5);
    Transform* button = canvas->transform()->Find("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // The anchors span the parent's full width, so the width is 1080 + 0 and the height 0 + 100.
    // The rect is relative to the pivot (0.5, 0), which puts its left edge at -0.5 * 1080 = -540
    // and its bottom at 0.
    EXPECT_EQ(button->gameObject()->rectTransform()->rect(), (Rect{-540, 0, 1080, 100}));
    ASSERT_NE(button->GetComponent<Spin>(), nullptr);
    EXPECT_FLOAT_EQ(button->GetComponent<Spin>()->speed, 2.5f);
    // An unknown component type is logged, while its object and the Spin beside it are still
    // built.
    EXPECT_TRUE(capture.Contains("Missing"));
    GameObject* keep = GameObject::Find("Keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->scene(), scenes.dontDestroyOnLoadScene());
    EXPECT_EQ(keep->transform()->position(), glm::vec3(1, 2, 3));

    // Drops the message about the Missing component, so that the count below covers the bad inputs
    // alone.
    capture.Clear();
    // One fault per entry: broken JSON, objects not an array, a position of two numbers, a layer
    // out of range in a child, a component without a type, and a layer of 2^32 + 5, which would
    // pass as 5 if cut to 32 bits.
    for (const char* bad : {"{", R"({"objects": 3})", R"({"objects": [{"position": [1, 2]}]})",
                            R"({"objects": [{"children": [{"layer": 40}]}]})",
                            R"({"objects": [{"components": [{"speed": 1}]}]})",
                            R"({"objects": [{"layer": 4294967301}]})"}) {
        EXPECT_FALSE(scenes.RegisterSceneJson("Bad", bad)) << bad;
    }
    EXPECT_FALSE(scenes.HasScene("Bad"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 6u);
    EXPECT_FALSE(scenes.RegisterSceneFile("Gone", "/nonexistent/scene.json"));
}

// A chain of `depth` objects, each the only child of the one above.
std::string NestedScene(int depth) {
    // A depth of 1 gives one Level object with an empty children array; each further level opens
    // inside that array and is closed by the second loop.
    std::string text = R"({"loadFrames": 1, "objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "Level", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(SceneTest, SceneFilesNestAtMost128LevelsSoDeepFilesCannotExhaustTheStack) {
    ASSERT_TRUE(scenes.RegisterSceneJson("Deepest", NestedScene(128)));
    scenes.LoadScene("Deepest");
    engine.Tick(0.02);
    int levels = 0;
    // All levels share one name, so the count reaches 128 only if Find returned the outermost
    // object and no level was lost.
    for (Transform* t = GameObject::Find("Level")->transform(); t;
         t = t->childCount() ? t->GetChild(0) : nullptr)
        ++levels;
    EXPECT_EQ(levels, 128);

    LogCapture capture;
    EXPECT_FALSE(scenes.RegisterSceneJson("TooDeep", NestedScene(129)));
    EXPECT_TRUE(capture.Contains("nest deeper than 128 levels"));
    // Far past the limit the check must still stop at level 129 instead of recursing through the
    // whole file.
    EXPECT_FALSE(scenes.RegisterSceneJson("FarTooDeep", NestedScene(20000)));
    EXPECT_FALSE(scenes.HasScene("TooDeep") || scenes.HasScene("FarTooDeep"));
}

}  // namespace
}  // namespace Platform
