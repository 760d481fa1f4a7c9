/*
 * Turns a playback step into changes on the running battle's data and proxy, looked up through
 * BattleModelSource on each use, so that round entry sets the state which later decides whether an
 * end-turn step sends.
 */
#include "testing/match/StandInStepPlayer.h"

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleSystems.h"

namespace Testing::Match {

using Battle::Data::BattleDataManager;
using Battle::Presentation::BattleModelSource;
using State = Battle::Data::BattleGameData::State;

Platform::Routine StandInStepPlayer::PlayTinyStep(const Battle::Data::BattleTinyProcessData& step) {
    // The step is read here, before the coroutine is created, so Play holds plain values and no
    // reference to the step across a wait.
    return Play(step.type, step.handArrayCount > 0 ? step.GetHandle(0) : 0);
}

Platform::Routine StandInStepPlayer::Play(StepType type, uint64_t handle) {
    BattleDataManager* data = BattleModelSource::dataRoot();
    Battle::BattleMsgProxy* proxy = BattleModelSource::proxy();
    if (!data || !proxy) co_return;
    if (type == StepType::ENTER_ROUNDING) {
        // Handle 1 keeps input shut, and an end-turn step then sends nothing; any other handle,
        // including the 0 of a step without handles, opens the round.
        data->gameData->currentState = handle == 1 ? State::ROUND_NONE_INPUT : State::ROUNDING;
        proxy->DelayRoundStartMsgNodes();
    } else if (type == StepType::REQ_ROUND_END) {
        ++roundEndSteps;
        data->SetReqRoundEnable(true);
        co_await BeforeRoundEndRequest();
        // The hook may have waited: the battle can be gone or the round closed meanwhile.
        data = BattleModelSource::dataRoot();
        proxy = BattleModelSource::proxy();
        // Both flags are read after the hook, so a hook that clears the enable flag or a state
        // that left ROUNDING stops the request, though roundEndSteps has already counted the step.
        if (data && proxy && data->isReqRoundEndEnable &&
            data->gameData->currentState == State::ROUNDING) {
            proxy->ReqRoundEnd();
            RoundEndSent(*data);
        }
    } else {
        co_await PlayOtherStep(type, handle);
    }
}

bool PlaybackIdle() {
    const BattleDataManager* data = BattleModelSource::dataRoot();
    const Battle::BattleMsgProxy* proxy = BattleModelSource::proxy();
    return data && proxy && proxy->heldIds().empty() &&
           data->commandManager->commandQueue.empty() && !data->commandManager->isBusy;
}

}  // namespace Testing::Match
