// The timeline sequencer: clip callbacks and their time steps, the stop notice, wrap modes, the
// JSON form and the path component.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/timeline/PathMagic.h"
#include "platform/timeline/Timeline.h"

namespace Platform::Timeline {
namespace {

// Records every callback with the time step it was given.
struct Calls {
    // ProcessFrame adds nothing here, so the expected lists do not depend on the number of frames.
    std::vector<std::string> events;
    // A signed sum: backward steps lower it.
    double processed = 0.0;
};

class RecordingBehaviour : public PlayableBehaviour {
  public:
    explicit RecordingBehaviour(Calls* calls) : calls_(calls) {}
    void OnGraphStart(const PlayContext&) override { calls_->events.push_back("start"); }
    void OnBehaviourPlay(const PlayContext&, const FrameInfo&) override {
        calls_->events.push_back("play");
    }
    void OnBehaviourPause(const PlayContext&, const FrameInfo&) override {
        calls_->events.push_back("pause");
    }
    void ProcessFrame(const PlayContext&, const FrameInfo& info) override {
        calls_->processed += info.deltaTime;
    }

  private:
    Calls* calls_;
};

class RecordingAsset : public PlayableAsset {
  public:
    // Static because the registered factory takes no arguments and so cannot pass a target along.
    // It must be set before a graph is built, as each behaviour copies the pointer then.
    static inline Calls* sink = nullptr;
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector&, GameObject*) override {
        return std::make_unique<RecordingBehaviour>(sink);
    }
};

class TimelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RecordingAsset::sink = &calls;
        // The registry outlasts a single test; registering again just replaces the factory.
        TimelineTypes::RegisterClip("Test.Recording",
                                    [] { return std::make_shared<RecordingAsset>(); });
    }
    PlayableDirector* MakeDirector(const char* json) {
        auto* go = GameObject::Create("fx");
        auto* director = go->AddComponent<PlayableDirector>();
        director->timelineJson = json;
        return director;
    }
    Engine engine;
    Calls calls;
};

// One clip from 0.5 to 1.5. The track names no type and so falls back to the generic track.
constexpr const char* kOneClip =
    R"({"tracks": [{"name": "A", "clips": [{"start": 0.5, "duration": 1,
                                           "asset": {"type": "Test.Recording"}}]}]})";

TEST_F(TimelineTest, AClipGetsTheTimeInsideItsRangeAndTheDirectorStopsOnce) {
    PlayableDirector* director = MakeDirector(kOneClip);
    int stops = 0;
    director->stopped.Add([&](PlayableDirector&) { ++stops; });
    EXPECT_DOUBLE_EQ(director->duration(), 1.5);
    director->Play();
    EXPECT_TRUE(director->playing());
    for (int i = 0; i < 7; ++i) engine.Tick(0.25f);  // 1.75 s: past the end
    EXPECT_EQ(calls.events, (std::vector<std::string>{"start", "play", "pause"}));
    EXPECT_NEAR(calls.processed, 1.0, 1e-9);  // exactly the clip's length
    EXPECT_FALSE(director->playing());
    EXPECT_EQ(stops, 1);
}

// Hold leaves the last evaluated time at 1.5 with 1.0 processed. Evaluating at 1.0 then adds -0.5,
// and evaluating at 0 adds the other -0.5 that lies inside the clip.
TEST_F(TimelineTest, HoldKeepsPlayingAtTheEndAndEvaluateRunsBackwards) {
    PlayableDirector* director = MakeDirector(kOneClip);
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play();
    for (int i = 0; i < 8; ++i) engine.Tick(0.25f);
    EXPECT_TRUE(director->playing());
    EXPECT_DOUBLE_EQ(director->time(), 1.5);
    director->Pause();
    director->SetTime(1.0);
    director->Evaluate();  // back into the clip
    EXPECT_NEAR(calls.processed, 1.0 - 0.5, 1e-9);
    // Going backward the clip's start is excluded, so a time of 0 is outside and brings the pause.
    director->SetTime(0.0);
    director->Evaluate();  // back before it: paused again
    EXPECT_EQ(calls.events.back(), "pause");
    EXPECT_NEAR(calls.processed, 0.0, 1e-9);
}

// Each row fails a different check on the way from text to clip. The reasons are fragments of the
// messages, so rewording a message can break the match.
TEST_F(TimelineTest, MalformedTimelinesAreRefusedWithAReason) {
    struct Row {
        const char* json;
        const char* reason;
    } rows[] = {
        {"{", "not valid JSON"},
        {R"({"tracks": 3})", "not a list"},
        {R"({"tracks": [{"type": "No.Such"}]})", "unknown timeline track type"},
        {R"({"tracks": [{"clips": [{"duration": -1, "asset": {"type": "Test.Recording"}}]}]})",
         "negative"},
        {R"({"tracks": [{"clips": [{"asset": {"type": "No.Clip"}}]}]})",
         "unknown timeline clip type"}};
    for (const Row& row : rows) {
        std::string error;
        EXPECT_EQ(TimelineAsset::Parse(row.json, &error), nullptr) << row.json;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
    LogCapture log;
    PlayableDirector* director = MakeDirector("{");
    // Play builds the graph, which asks for the asset and so triggers the parse; the log names the
    // director's object, "fx".
    director->Play();  // nothing to play; logged once
    EXPECT_TRUE(log.Contains("timeline of 'fx' not loaded"));
}

// Three waypoints make two segments with equal shares of the duration. Half the time gives scaled
// 1.0, the start of the second segment at x = 2; the full time gives its end at y = 2 and clears
// the playing flag.
TEST(PathMagicTest, TheTargetFollowsTheWaypointsWhilePlaying) {
    Engine engine;
    auto* path = (GameObject::Create("path"))->AddComponent<PathMagic>();
    auto* moved = GameObject::Create("moved");
    path->waypoints = {{{0, 0, 0}, {}}, {{2, 0, 0}, {}}, {{2, 2, 0}, {}}};
    path->duration = 1.0f;
    path->SetTarget(moved->transform());
    // Must follow the waypoint setup, since Play on an empty path leaves the flag off.
    path->Play();
    engine.Tick(0.5f);
    EXPECT_NEAR(moved->transform()->position().x, 2.0f, 1e-5f);
    EXPECT_TRUE(path->isPlaying());
    engine.Tick(0.5f);
    EXPECT_NEAR(moved->transform()->position().y, 2.0f, 1e-5f);
    EXPECT_FALSE(path->isPlaying());
}

}  // namespace
}  // namespace Platform::Timeline
