/*
 * Checks completion counts, time scaling and track replacement of the headless animation
 * component. Each test builds a component with a one-second and a half-second animation and starts
 * one on track 0. Time then moves either through engine ticks, which run the component's own frame
 * update, or through direct Advance calls with a fixed step.
 */
#include "platform/animation/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Platform {
namespace {

class SkeletonAnimationTest : public ::testing::Test {
  protected:
    SkeletonAnimation* Make() {
        auto data = std::make_shared<SkeletonData>();
        data->AddAnimation("Win", 1.0f);
        data->AddAnimation("Lose", 0.5f);
        auto* s = GameObject::Create("spine")->AddComponent<SkeletonAnimation>();
        s->SetSkeletonData(data);
        return s;
    }
    Engine engine_;
};

TEST_F(SkeletonAnimationTest, OnceCompletesOnceAndHoldsTheEnd) {
    auto* s = Make();
    int completions = 0;
    s->state().Complete.Add([&](TrackEntry& e) {
        EXPECT_EQ(e.animationName, "Win");
        ++completions;
    });
    ASSERT_NE(s->state().SetAnimation(0, "Win", false), nullptr);
    // Nine ticks of 0.1 s stay short of the 1.0 s length; the five after them pass the end, and
    // the entry must not complete again since it does not loop.
    for (int i = 0; i < 9; ++i) engine_.Tick(0.1);
    EXPECT_EQ(completions, 0);
    for (int i = 0; i < 5; ++i) engine_.Tick(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(s->state().GetCurrent(0)->animationTime(), 1.0f);
}

TEST_F(SkeletonAnimationTest, LoopCompletesEveryCycleAndTimeScaleSpeedsIt) {
    auto* s = Make();
    s->timeScale = 2.0f;
    int completions = 0;
    s->state().Complete.Add([&](TrackEntry&) { ++completions; });
    s->state().SetAnimation(0, "Lose", true);
    for (int i = 0; i < 10; ++i) s->Advance(0.1f);  // 2 s of animation time: four cycles
    EXPECT_EQ(completions, 4);
    EXPECT_NEAR(s->state().GetCurrent(0)->animationTime(), 0.0f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, ZeroTimeScaleFreezesAndUnknownNamesKeepTheTrack) {
    auto* s = Make();
    s->state().SetAnimation(0, "Win", false);
    s->Advance(0.25f);
    s->timeScale = 0.0f;
    // Scaled by zero, the 5 s step adds nothing to the 0.25 s already played.
    s->Advance(5.0f);
    EXPECT_FLOAT_EQ(s->state().GetCurrent(0)->animationTime(), 0.25f);
    EXPECT_EQ(s->state().SetAnimation(0, "Missing", false), nullptr);
    EXPECT_EQ(s->currentAnimationName(), "Win");
    EXPECT_EQ(s->state().SetAnimation(99, "Win", false), nullptr);
}

TEST_F(SkeletonAnimationTest, ListenerMayReplaceTheTrackOnCompletion) {
    auto* s = Make();
    s->state().Complete.Add([&](TrackEntry& e) {
        if (e.animationName == "Lose") s->state().SetAnimation(0, "Win", true);
    });
    s->state().SetAnimation(0, "Lose", false);
    // 0.6 s passes the 0.5 s end, so the listener swaps the entry while the event that handed it
    // out is still being raised.
    s->Advance(0.6f);
    EXPECT_EQ(s->currentAnimationName(), "Win");
}

}  // namespace
}  // namespace Platform
