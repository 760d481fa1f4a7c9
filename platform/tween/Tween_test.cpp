/*
 * Checks easing curves, tweens and TweenAnimation by ticking an engine in fixed steps and
 * comparing the driven values. The TweenTest fixture supplies the engine, a float to animate and a
 * list in which callbacks record their order. With linear easing, progress is elapsed time divided
 * by duration, so the expected numbers can be worked out by hand. Steps of 0.25 and 0.5 are exact
 * in binary, which lets tests demand completion on a given frame.
 */
#include "platform/tween/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenAnimation.h"

namespace {

using namespace Platform;

TEST(Ease, CurvesStartAtZeroAndEndAtOne) {
    // Walks the enum by number, so a curve added after InOutBounce is not covered until this bound
    // moves.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(EaseEvaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(EaseEvaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutQuad, 0.5f), 0.75f);
    // Unset gives the OutQuad result: 1 - (1 - 0.5)² = 0.75.
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::Unset, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f), 0.0f);  // overshoots below the start
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.8f), 1.0f);
}

class TweenTest : public testing::Test {
  protected:
    Engine engine;
    float value = 0.0f;
    std::vector<std::string> calls;
    // Every tween built here writes the same value, so a test lets one finish or kills it before
    // building the next.
    std::shared_ptr<Tweener<float>> Linear(float end, float duration) {
        auto t = Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; },
                                   end, duration);
        t->SetEase(Ease::Linear);
        return t;
    }
};

TEST_F(TweenTest, ValueAtEachFrameAndCompletionOnTheExactFrame) {
    auto t = Linear(1.0f, 1.0f);
    t->OnUpdate([&] { calls.push_back("u"); });
    t->OnComplete([&] { calls.push_back("c"); });
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int frame = 0; frame < 4; ++frame) {
        // Checked before the tick, so completing a frame early would fail here; the fourth tick
        // brings the time to exactly 1.
        EXPECT_FALSE(t->isComplete());
        engine.Tick(0.25);
        EXPECT_FLOAT_EQ(value, expected[frame]) << "frame " << frame + 1;
    }
    EXPECT_TRUE(t->isComplete());
    EXPECT_FALSE(t->isActive());  // auto-killed
    // On the last frame the update callback still runs, and runs before the completion callback.
    EXPECT_THAT(calls, testing::ElementsAre("u", "u", "u", "u", "c"));
    // One more tick shows that the killed tween no longer writes the value.
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0u);
}

TEST_F(TweenTest, CreatedDuringAFrameFirstMovesInTheNext) {
    engine.Tick(0.1);
    auto t = Linear(1.0f, 1.0f);
    value = 0.5f;  // the start value is read at the first move
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(t->startValue(), 0.5f);
    // A quarter of the way from 0.5 to 1 is 0.5 + 0.5 * 0.25 = 0.625; the 0.1 tick before the
    // tween existed adds nothing.
    EXPECT_FLOAT_EQ(value, 0.625f);
}

TEST_F(TweenTest, DelayScaledAndUnscaledTime) {
    auto scaled = Linear(1.0f, 1.0f);
    scaled->SetDelay(0.5f);
    float real = 0.0f;
    auto unscaled = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; });
    unscaled->SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.5f);
    engine.Tick(0.5);  // scaled 0.25: still in the delay
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    // Scaled time reaches 0.25 + 0.25 = 0.5, the whole delay with nothing left over, so the next
    // tick starts from zero progress.
    engine.Tick(0.5);  // delay over exactly
    engine.Tick(1.0);  // scaled 0.5
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Unscaled time has reached 2.0 seconds, past its duration of 1.
    EXPECT_TRUE(unscaled->isComplete());
    // The scale is set through a static call and not on the fixture's engine, so it is put back by
    // hand.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, LoopsYoyoAndIncremental) {
    auto t = Linear(1.0f, 1.0f);
    t->SetLoops(3, LoopType::Yoyo);
    int steps = 0;
    t->OnStepComplete([&] { ++steps; });
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        engine.Tick(0.5);
        seen.push_back(value);
    }
    // Yoyo turns every second pass around: up to 1, down to 0, up to 1. With three passes it
    // finishes at the end value.
    EXPECT_THAT(seen, testing::ElementsAre(0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f));
    // The last pass counts as a step too, besides completing the tween.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(t->isComplete());

    // The first tween left the value at 1, and the next one takes its start from it.
    value = 0.0f;
    auto inc = Linear(2.0f, 1.0f);
    // Each pass starts where the previous one ended: 0 to 2, then 2 to 4, so 1.5 seconds in the
    // value is 3.
    inc->SetLoops(2, LoopType::Incremental);
    engine.Tick(1.0);
    EXPECT_FLOAT_EQ(value, 2.0f);
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 3.0f);
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 4.0f);

    auto forever = Linear(1.0f, 1.0f);
    forever->SetLoops(-1);
    // Five seconds cover five whole passes, and a loop count of -1 still never completes.
    for (int i = 0; i < 10; ++i) engine.Tick(0.5);
    EXPECT_TRUE(forever->isActive());
    EXPECT_FALSE(forever->isComplete());
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndFinishesWaits) {
    auto t = Linear(1.0f, 1.0f);
    t->OnComplete([&] { calls.push_back("c"); });
    t->OnKill([&] { calls.push_back("k"); });
    // Taken before the kill, to show that a wait already handed out is released although the tween
    // never completes.
    auto wait = t->WaitForCompletion();
    engine.Tick(0.25);
    t->Kill();
    EXPECT_TRUE(wait->isDone());
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_THAT(calls, testing::ElementsAre("k"));

    auto byId = Linear(1.0f, 1.0f);
    byId->SetId("bar");
    // Passing true finishes the tween before killing it: the value jumps from 0.25 to 1 without a
    // tick. The result is the number of tweens killed.
    EXPECT_EQ(TweenManager::Instance().Kill("bar", true), 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, PlayBackwardsReturnsToTheStartWithoutCompleting) {
    auto t = Linear(1.0f, 1.0f);
    // Without this the tween would be killed on completing and could not be played back.
    t->SetAutoKill(false);
    t->OnRewind([&] { calls.push_back("rewind"); });
    t->OnComplete([&] { calls.push_back("complete"); });
    for (int i = 0; i < 4; ++i) engine.Tick(0.25);
    EXPECT_TRUE(t->isComplete());
    t->PlayBackwards();
    // A wait taken while playing backwards ends on reaching the start, even though isComplete
    // stays false there.
    auto wait = t->WaitForCompletion();
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(wait->isDone());
    EXPECT_FALSE(t->isComplete());
    EXPECT_THAT(calls, testing::ElementsAre("complete", "rewind"));
    // Restart also turns the direction forward again, so half a second later the value is rising
    // through 0.5.
    t->Restart();
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, RoutineWaitsForCompletion) {
    RoutineHost host;
    long resumedFrame = -1;
    auto t = Linear(1.0f, 0.5f);
    // The coroutine reads its captures from this lambda object, so the lambda needs a name that
    // outlives the routine; a temporary would leave them dangling.
    auto routine = [&]() -> Routine {
        co_await t->WaitForCompletion();
        resumedFrame = Time::frameCount();
    };
    host.StartRoutine(routine());
    // The tween ends on the second tick and the routine resumes in that same frame; the third tick
    // would reveal a late resume as frame 3.
    for (int i = 0; i < 3; ++i) engine.Tick(0.25);
    EXPECT_EQ(resumedFrame, 2);
}

TEST_F(TweenTest, TransformTweensAndDestroyedTarget) {
    GameObject* go = GameObject::Create("box");
    auto move = Tweens::Move(go->transform(), glm::vec3(4, 0, 0), 1.0f);
    move->SetEase(Ease::Linear);
    auto scale = Tweens::Scale(go->transform(), 3.0f, 1.0f);
    scale->SetEase(Ease::Linear);
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 2.0f);
    // The tweens are halfway when their target goes; the next tick must end the move without
    // counting it as complete.
    DestroyImmediate(go);
    engine.Tick(0.5);
    EXPECT_FALSE(move->isActive());
    EXPECT_FALSE(move->isComplete());
}

TEST_F(TweenTest, TweenAnimationWithTextId) {
    GameObject* go = GameObject::Create("panel");
    auto* show = go->AddComponent<TweenAnimation>();
    show->id = "enable_disable";
    show->animationType = TweenAnimationType::Scale;
    show->endValueV3 = glm::vec3(2.0f);
    show->duration = 0.5f;
    show->ease = Ease::Linear;
    show->autoPlay = false;
    // Keeps the finished tween alive, so the backward play below reverses it and does not build
    // another.
    show->autoKill = false;
    int completed = 0;
    show->onComplete.Add([&] { ++completed; });
    engine.Tick(0.25);  // Start builds the tween, paused
    ASSERT_TRUE(show->hasTween());
    EXPECT_EQ(show->RestartById("enable_disable"), 1);
    engine.Tick(0.25);
    engine.Tick(0.25);
    EXPECT_TRUE(show->isComplete());
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
    EXPECT_EQ(show->PlayBackwardsById("enable_disable"), 1);
    engine.Tick(0.25);
    // Halfway back from 2 to 1.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f);
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_EQ(show->RestartById("other"), 0);

    // Played backwards before it ever played: from its end to its start, without completing.
    GameObject* other = GameObject::Create("hide");
    auto* hide = other->AddComponent<TweenAnimation>();
    hide->animationType = TweenAnimationType::LocalMove;
    hide->endValueV3 = glm::vec3(0, 4, 0);
    hide->duration = 0.5f;
    hide->ease = Ease::Linear;
    // Keeps Start from building the tween, so PlayBackwards has to create it.
    hide->autoGenerate = false;
    int hideCompleted = 0, hideRewound = 0;
    hide->onComplete.Add([&] { ++hideCompleted; });
    hide->onRewind.Add([&] { ++hideRewound; });
    hide->PlayBackwards();
    // The jump to the end writes the position at once, before a tick has run.
    EXPECT_FLOAT_EQ(other->transform()->localPosition().y, 4.0f);
    engine.Tick(0.25);
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().y, 0.0f);
    // Neither the jump to the end nor the way back counts as completing; arriving at the start
    // counts as a rewind.
    EXPECT_EQ(hideCompleted, 0);
    EXPECT_EQ(hideRewound, 1);
}

}  // namespace
