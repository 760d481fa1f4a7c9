/*
 * Run is an endless routine that looks at the game state once per pass: in the lobby it requests a
 * match and waits for it to begin, in a battle it hands over to PlayBattle until that match is
 * done. PlayBattle in turn places cards through PlaceOneCard or ends the round. Both loops suspend
 * at least once on every path, which gives the engine its frames. The counters are raised along
 * the way and never reset here.
 */
#include "devtools/testkit/AutoTestFrame.h"

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "lobby/core/HomeMsgProxy.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"
#include "shell/GameRoot.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace DevTools {

namespace {

using Game::GameRoot;
using Game::StateType;
using State = Battle::Data::BattleGameData::State;

// COUNT stands for "no root yet". It matches no case in Run, which then simply tries again in the
// next frame.
StateType CurrentState() {
    GameRoot* root = GameRoot::s_instance();
    return root ? root->currentStateType() : StateType::COUNT;
}

// Missing battle data also reads as INIT, so Run's wait for a state other than INIT covers the
// time before the data exists.
State GameState() {
    Battle::Data::BattleDataManager* data = Battle::Data::BattleDataManager::Get();
    return data && data->gameData ? data->gameData->currentState : State::INIT;
}

}  // namespace

void AutoTestFrame::Start() {
    StartRoutine(Run());
}

Platform::Routine AutoTestFrame::Run() {
    while (!GameRoot::s_instance()) co_await Platform::NextFrame();
    for (;;) {
        switch (CurrentState()) {
            case StateType::BATTLE:
                co_await PlayBattle();
                break;
            case StateType::HOME:
                if (auto* proxy = GameRoot::GetProxy<Lobby::HomeMsgProxy>()) {
                    proxy->ReqMatch(1);
                    ++matchesRequested_;
                    // The request is sent once; the routine then stays here, with no time limit,
                    // until the battle state is entered.
                    co_await Platform::WaitUntil(
                        [] { return CurrentState() == StateType::BATTLE; });
                    // The game start, or a later state when the first round began in its frame.
                    co_await Platform::WaitUntil([] { return GameState() != State::INIT; });
                    co_await Platform::WaitForSeconds(0.5);
                }
                break;
            default:
                break;
        }
        // Needed for the passes that wait for nothing themselves, such as an unhandled state or a
        // lobby without its proxy: without it the loop would spin and never give control back.
        co_await Platform::NextFrame();
    }
}

bool AutoTestFrame::PlaceOneCard(Battle::Data::BattleDataManager& data) {
    if (!data.handCardData || !data.inputData) return false;
    // A copy: a placed card leaves the hand list.
    const std::vector<uint64_t> hand = data.handCardData->handAreaCards;
    for (uint64_t handle : hand) {
        if (!data.inputData->TrySetCurrentHandle(handle)) continue;
        // Drawn only for a handle that was accepted, so a skipped card uses up no random number
        // and the same seed with the same course of play gives the same zones.
        const int zone = Platform::Random::Range(0, 3);
        if (data.inputData->TryMoveToTargetZone(zone, true) ==
            Battle::Data::BattlePlayerInputData::MOVED)
            return true;
        // Refused: the staging put the card back; try the next one.
    }
    return false;
}

Platform::Routine AutoTestFrame::PlayBattle() {
    Battle::Data::BattleDataManager* data = Battle::Data::BattleDataManager::Get();
    bool running = data != nullptr;
    while (running) {
        // The data root of this match only: a new match has a new root.
        if (Battle::Data::BattleDataManager::Get() != data) break;
        switch (GameState()) {
            case State::ROUNDING:
                // While commands are still running, neither a card is placed nor the round ended;
                // the state is looked at again half a second later.
                if (data->commandManager && data->commandManager->isBusy) {
                    co_await Platform::WaitForSeconds(0.5);
                } else if (PlaceOneCard(*data)) {
                    // Noted before the wait, so neighbouring entries lie at least half a second
                    // apart: after a card at 10.0 the next comes at 10.5 or later.
                    placedAt_.push_back(Platform::Time::timeAsDouble());
                    co_await Platform::WaitForSeconds(0.5);
                    co_await Platform::NextFrame();
                } else {
                    if (auto* proxy = GameRoot::GetProxy<Battle::BattleMsgProxy>()) {
                        proxy->ReqRoundEnd();
                        // Counts the requests sent, not rounds the server has confirmed. Without a
                        // proxy nothing is counted and the next frame tries again.
                        ++roundsEnded_;
                    }
                    co_await Platform::NextFrame();
                }
                break;
            case State::GAME_WIN:
            case State::GAME_LOSE:
            case State::GAME_DRAW:
                // The lobby is entered first and the pause follows. Run reads the state again only
                // after this routine returns, so the next match is requested 1.5 seconds later at
                // the earliest.
                if (GameRoot* root = GameRoot::s_instance()) root->EnterState(StateType::HOME);
                running = false;
                co_await Platform::WaitForSeconds(1.5);
                break;
            default:
                co_await Platform::NextFrame();
                break;
        }
    }
    co_await Platform::NextFrame();
}

CLIENT_CLASS(AutoTestFrame, "DevTools.AutoTestFrame", void) {
    c.Mark(UI::ComponentClass::Of<AutoTestFrame>());
}

}  // namespace DevTools
