#include "app/DemoPlayer.h"

#include <string>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleSystems.h"
#include "containers/GLog.h"
#include "lobby/screens/HomeMainUI.h"
#include "platform/app/Settings.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/controls/Button.h"
#include "shell/GameRoot.h"

namespace App {

namespace {

using Battle::Data::BattleDataManager;
using State = Battle::Data::BattleGameData::State;

class DemoPlayer : public Platform::Component {
  protected:
    void Update() override {
        Game::GameRoot* root = Game::GameRoot::s_instance();
        if (!root || root->pendingStateChanges() != 0) return;
        wait_ -= Platform::Time::unscaledDeltaTime();
        if (wait_ > 0) return;
        if (root->currentStateType() == Game::StateType::HOME) {
            if (left_) {
                Finish();
                return;
            }
            PressBattle();
        } else if (root->currentStateType() == Game::StateType::BATTLE) {
            matchAsked_ = false;
            Play(*root);
        }
    }

  private:
    // Home again after the match: one match per run; the run ends when the setting says so.
    void Finish() {
        if (finished_) return;
        finished_ = true;
        Qk::GLog::Log("client: demo run played the match to its end");
        if (!Platform::Settings::Get("demo.quitAfterMatch").empty())
            Platform::Engine::Current().RequestQuit();
    }

    void PressBattle() {
        if (matchAsked_) return;
        Platform::GameObject* go = Platform::GameObject::Find("HomeMainUI");
        auto* ui = go ? go->GetComponent<Lobby::HomeMainUI>() : nullptr;
        if (!ui || !ui->MatchBtn || !go->activeInHierarchy()) return;
        Qk::GLog::Log("client: demo run presses the Battle button");
        ui->MatchBtn->onClick.Invoke();
        matchAsked_ = true;
    }

    void Play(Game::GameRoot& root) {
        BattleDataManager* data = Battle::Presentation::BattleModelSource::dataRoot();
        if (!data || !data->gameData || !data->commandManager) return;
        // Idle: nothing left to play back and no server message held back for later (a battle
        // entered by reconnection reads its snapshot and the held round end one after another,
        // and the round shows open in between).
        auto* proxy = Battle::Presentation::BattleModelSource::proxy();
        const bool idle = data->commandManager->commandQueue.empty() &&
                          !data->commandManager->isBusy && (!proxy || proxy->heldIds().empty());
        if (data->gameData->isReceiveAward > 0 && idle) {
            Leave(root);
            return;
        }
        if (data->gameData->currentState != State::ROUNDING || !idle) return;
        if (endedRound_ == data->gameData->round) return;
        if (PlayOneCard(*data)) {
            wait_ = 0.5f;
            return;
        }
        Qk::GLog::Log("client: demo run ends round " + std::to_string(data->gameData->round));
        endedRound_ = data->gameData->round;
        data->ApplyRoundEnd();
        wait_ = 0.5f;
    }

    // The first own hand card the energy allows, into the first zone that takes it.
    static bool PlayOneCard(BattleDataManager& data) {
        const int32_t energy = data.playerDataManager->playerDataArray[0].energy;
        auto& input = *data.inputData;
        for (uint64_t card : data.handCardData->handAreaCards) {
            const auto* record = data.FindCard(card);
            if (!record || record->cost > energy) continue;
            // A refused drop puts the card back, so each zone is a new pick-up.
            for (int zone = 0; zone < int(data.warZoneDataManager->zoneDataArray.size()); ++zone) {
                if (!input.TrySetCurrentHandle(card)) break;
                if (input.TryMoveToTargetZone(zone, true) == 1) {
                    Qk::GLog::Log("client: demo run plays card " +
                                  std::to_string(record->instanceId) + " on zone " +
                                  std::to_string(zone));
                    return true;
                }
                input.TryMoveToEmpty();
            }
        }
        return false;
    }

    // What the leave button does once the award is in: the show-end request, then home.
    void Leave(Game::GameRoot& root) {
        if (left_) return;
        left_ = true;
        Qk::GLog::Log("client: demo run leaves the battle");
        if (auto* proxy = Battle::Presentation::BattleModelSource::proxy())
            proxy->ReqClientPlayCommandComplete();
        root.EnterState(Game::StateType::HOME);
    }

    bool finished_ = false;
    float wait_ = 0;
    bool matchAsked_ = false;
    int32_t endedRound_ = -1;
    bool left_ = false;  // one match per run: the battle has been left
};

}  // namespace

void InstallDemoPlayer() {
    if (Platform::Settings::Get("demo.autoPlay").empty()) return;
    auto* go = Platform::GameObject::Create("DemoPlayer");
    Platform::DontDestroyOnLoad(go);
    go->AddComponent<DemoPlayer>();
}

}  // namespace App
