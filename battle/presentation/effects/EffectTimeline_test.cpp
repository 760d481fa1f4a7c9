// Effect timelines: backward play with its completion time, flight along a fly clip, and path
// clips that override and restore a path's waypoints.
#include <gtest/gtest.h>

#include "battle/presentation/effects/EffectPreview.h"
#include "battle/presentation/effects/EffectTimelineClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/timeline/PathMagic.h"
#include "platform/timeline/Timeline.h"

namespace Battle::Presentation {
namespace {

// Types are registered before each test because the timelines name them in JSON; repeating the
// call is harmless. Effect fills in the timeline before returning, so components added afterwards
// can read it in their Awake.
class EffectTimelineTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterEffectTimelineTypes(); }
    Platform::GameObject* Effect(const char* timeline) {
        Platform::GameObject* go = Platform::GameObject::Create("fx");
        go->AddComponent<TL::PlayableDirector>()->timelineJson = timeline;
        return go;
    }
    Platform::Engine engine;
};

// Starts at 2.0 and goes back 0.25 per frame. Twelve frames are 3 seconds, one more than the
// timeline lasts, so the test also covers what happens after zero is reached.
TEST_F(EffectTimelineTest, BackwardPlayReportsCompletionOnceAndStopsAtZero) {
    Platform::GameObject* go = Effect(R"({"duration": 2})");
    auto* effect = go->AddComponent<EffectPreview>();
    auto* invert = go->AddComponent<TimeLineInvertPlay>();
    invert->playCompleteTime = 0.5f;
    int reports = 0;
    effect->PlayTimeLine();
    EXPECT_FALSE(effect->director()->playing());  // never played forwards
    EXPECT_TRUE(effect->isInvertPlay());
    bool was = false;
    int frameOfReport = -1;
    for (int frame = 1; frame <= 12; ++frame) {
        engine.Tick(0.25f);
        // Counts changes from false to true, as the flag may stay set for many frames after the
        // report.
        if (effect->isPlayComplete() && !was) {
            ++reports;
            frameOfReport = frame;
        }
        was = effect->isPlayComplete();
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(frameOfReport, 6);  // 2.0 - 6 x 0.25 = 0.5: the first frame at or below 0.5
    EXPECT_DOUBLE_EQ(effect->director()->time(), 0.0);
    EXPECT_FALSE(invert->isPlaying());
}

TEST_F(EffectTimelineTest, AOneSecondFlightAt30FramesPerSecondEndsAtItsTarget) {
    Platform::GameObject* go = Effect(R"({"tracks": [{"name": "Fly", "clips": [
        {"start": 0, "duration": 1, "asset": {"type": "Battle.EffectFlyAsset"}}]}]})");
    auto* fly = go->AddComponent<EffectFlyComponent>();
    // No frame has run yet, so this shows that the clip is found as soon as the component is
    // added.
    ASSERT_NE(fly->flyAsset(), nullptr);
    Platform::GameObject* node = Platform::GameObject::Create("node");
    Platform::RoutineHost host;
    // The routine starts before the director, so that the target is known when the clip computes
    // its speed. Its first wait keeps it from ending while the director is still stopped.
    auto flight = host.StartRoutine(fly->Play(node, {3, 0, 0}));
    fly->director()->Play();
    engine.Tick(1.0f / 30.0f);
    // One frame at 3 units per second for 1/30 second moves the node by 0.1.
    EXPECT_NEAR(node->transform()->position().x, 0.1f, 1e-4f);
    // With the frame above this makes 41 frames, about 1.37 seconds. The extra frames show that
    // the node does not overshoot and that the routine ends with the director.
    for (int i = 0; i < 40; ++i) engine.Tick(1.0f / 30.0f);
    EXPECT_NEAR(node->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_TRUE(flight.isDone());
}

TEST_F(EffectTimelineTest, APathClipOverridesOnlyExistingWaypointsAndRestoresEveryOne) {
    Platform::GameObject* owner = Effect(R"({"tracks": [{"type": "Battle.PathMagicControlTrack",
        "name": "Path", "clips": [{"start": 0, "duration": 0.5, "asset": {
        "type": "Battle.PathMagicClipAsset", "PathMagicName": "path",
        "Positions": [[5, 5, 5], [6, 6, 6], [7, 7, 7]]}}]}]})");
    // The name must equal PathMagicName in the JSON, and the object must lie below the director's
    // object, where the clip searches.
    Platform::GameObject* pathObject = Platform::GameObject::Create("path");
    pathObject->transform()->SetParent(owner->transform());
    auto* path = pathObject->AddComponent<Platform::PathMagic>();
    path->waypoints = {{{0, 0, 0}, {}}, {{1, 0, 0}, {}}};  // the first saved value is zero
    auto* director = owner->GetComponent<TL::PlayableDirector>();
    director->Play();
    // Three positions meet two waypoints: the third is dropped and no waypoint is added. Stopping
    // here on failure also protects the index accesses below.
    ASSERT_EQ(path->waypoints.size(), 2u);
    // Checked before any tick, so the overrides must be in place when Play returns.
    EXPECT_EQ(path->waypoints[0].position, glm::vec3(5, 5, 5));
    EXPECT_EQ(path->waypoints[1].position, glm::vec3(6, 6, 6));
    EXPECT_TRUE(path->isPlaying());
    // One second in total, well past the clip's end at 0.5, so the pause has taken place.
    for (int i = 0; i < 4; ++i) engine.Tick(0.25f);
    EXPECT_FALSE(path->isPlaying());
    EXPECT_EQ(path->waypoints[0].position, glm::vec3(0, 0, 0));  // restored, zero included
    EXPECT_EQ(path->waypoints[1].position, glm::vec3(1, 0, 0));
}

// The one-piece clip searches under its own director setting, skips zero overrides, plays the path
// and restores positions and in-tangents; without a director setting it changes nothing.
TEST_F(EffectTimelineTest, AOnePieceClipWorksUnderItsOwnDirectorAndSkipsZeroOverrides) {
    const char* timeline = R"({"tracks": [{"name": "Path", "clips": [{"start": 0, "duration": 0.5,
        "asset": {"type": "Battle.PathMagicTimeLineBehaviour", "ObjName": "path",
        "Positions": [[0, 0, 0], [6, 6, 6], [7, 7, 7]], "InTangents": [[1, 1, 1]],
        "EndPosition": [9, 0, 0]}}]}]})";
    // The two rows differ only in whether the clip is given a director to search under.
    struct Row {
        bool withDirector;
    } rows[] = {{true}, {false}};
    for (const Row& row : rows) {
        Platform::GameObject* owner = Effect(timeline);
        // The path hangs under a separate object, not under the one that plays the timeline, so it
        // can be found only through the clip's own director setting.
        Platform::GameObject* holder = Platform::GameObject::Create("holder");
        auto* searched = holder->AddComponent<TL::PlayableDirector>();
        Platform::GameObject* pathObject = Platform::GameObject::Create("path");
        pathObject->transform()->SetParent(holder->transform());
        auto* path = pathObject->AddComponent<Platform::PathMagic>();
        path->waypoints = {{{0, 0, 0}, {}}, {{1, 0, 0}, {}}, {{2, 0, 0}, {}}};
        Platform::GameObject* moved = Platform::GameObject::Create("moved");
        // Starts inactive, so that its state shows whether the clip activated it.
        moved->SetActive(false);
        auto* director = owner->GetComponent<TL::PlayableDirector>();
        auto asset = director->asset();
        ASSERT_NE(asset, nullptr);
        auto* clip =
            dynamic_cast<PathMagicTimeLineBehaviour*>(asset->tracks[0]->clips[0].asset.get());
        ASSERT_NE(clip, nullptr);
        // Both references are set on the asset before Play, because the behaviour that runs is a
        // copy of it.
        if (row.withDirector) clip->director = Platform::Ref<TL::PlayableDirector>(searched);
        clip->objOnPath = Platform::Ref<Platform::GameObject>(moved);
        director->Play();
        // Without a director the clip returns before touching anything: the path stays stopped,
        // the object inactive and the waypoints unchanged.
        if (!row.withDirector) {
            EXPECT_FALSE(path->isPlaying());
            EXPECT_FALSE(moved->activeSelf());
            EXPECT_EQ(path->waypoints[1].position, glm::vec3(1, 0, 0));
            continue;
        }
        EXPECT_TRUE(path->isPlaying());
        EXPECT_TRUE(moved->activeSelf());
        EXPECT_EQ(path->target(), moved->transform());
        EXPECT_EQ(path->waypoints[0].position, glm::vec3(0, 0, 0));  // zero entry: kept
        EXPECT_EQ(path->waypoints[0].inTangent, glm::vec3(1, 1, 1));
        EXPECT_EQ(path->waypoints[1].position, glm::vec3(6, 6, 6));
        // Positions first sets this waypoint to 7, then EndPosition replaces it with 9. Path and
        // parent are at the origin, so the offset is zero.
        EXPECT_EQ(path->waypoints[2].position, glm::vec3(9, 0, 0));  // the end override wins
        for (int i = 0; i < 4; ++i) engine.Tick(0.25f);
        EXPECT_FALSE(path->isPlaying());
        EXPECT_EQ(path->waypoints[0].inTangent, glm::vec3(0, 0, 0));
        EXPECT_EQ(path->waypoints[1].position, glm::vec3(1, 0, 0));
        // The original 2 comes back, not the 7 that was in place when the end override was
        // applied.
        EXPECT_EQ(path->waypoints[2].position, glm::vec3(2, 0, 0));
    }
}

}  // namespace
}  // namespace Battle::Presentation
