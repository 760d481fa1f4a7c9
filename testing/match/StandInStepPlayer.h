#pragma once
// A stand-in for the battle's step players in logic-level matches, where no scene plays the
// records. It applies the round's entry step as the real player does (the input phase opens, or
// stays shut under the operation lock, and the held round-start messages are let through) and the
// end-turn step, which sends the round-end request only while the round is still open: a press
// that arrives after the round closed (the timer, an earlier press) is void. Every other step,
// skill and buff ends at once unless a test's player adds to it through the hooks.
//
//   struct Steps : Testing::Match::StandInStepPlayer { ... overrides ... };
//   Battle::Presentation::PresentationPorts::Install(std::make_shared<Steps>());
#include <cstdint>

#include "battle/logic/data/BattleGameData.h"
#include "battle/presentation/PresentationPorts.h"
#include "platform/routine/Routine.h"

namespace Testing::Match {

class StandInStepPlayer : public Battle::Presentation::IPresentationPorts {
  public:
    using StepType = Battle::Data::BattleTinyProcessData::Type;

    int roundEndSteps = 0;  // end-turn steps played, whether or not they sent

    Platform::Routine PlayTinyStep(const Battle::Data::BattleTinyProcessData& step) override;
    Platform::Routine PlaySkill(uint64_t) override { return EndsAtOnce(); }
    Platform::Routine PlayBuff(uint64_t) override { return EndsAtOnce(); }

  protected:
    [[nodiscard]] static Platform::Routine EndsAtOnce() { co_return; }
    // Played by the end-turn step after it re-enabled the request and before it decides whether
    // to send (a guide's round-end check may veto the request here).
    virtual Platform::Routine BeforeRoundEndRequest() { return EndsAtOnce(); }
    // The round-end request has just left; the model is as the request saw it.
    virtual void RoundEndSent(const Battle::Data::BattleDataManager& data) {}
    // Any step other than the round's entry and the end-turn step; `handle` is the step's first
    // handle (0 without one).
    virtual Platform::Routine PlayOtherStep(StepType type, uint64_t handle) { return EndsAtOnce(); }

  private:
    Platform::Routine Play(StepType type, uint64_t handle);
};

// The running battle's playback has nothing left to do: no held message, no queued command,
// nothing playing (false without a battle).
[[nodiscard]] bool PlaybackIdle();

}  // namespace Testing::Match
