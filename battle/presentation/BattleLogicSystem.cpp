/*
 * Advances the battle by one frame: RunUpdate moves the round timer, takes fully hidden cards out
 * of their zone or hand, marks which own cards may be played, and last updates the event
 * dispatcher. The data steps wait until the match is past INIT; the dispatcher runs whatever the
 * state. Data and proxy come through BattleModelSource, where a set override takes the place of
 * the global instance.
 */
#include "battle/logic/BattleState.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleSystems.h"
#include "platform/time/Time.h"
#include "shell/GameRoot.h"

namespace Battle::Presentation {

using Data::BattleGameData;
using Data::CardRoleData;

Data::BattleDataManager* BattleModelSource::dataRoot() {
    return dataRootOverride ? dataRootOverride : Data::BattleDataManager::Get();
}

BattleMsgProxy* BattleModelSource::proxy() {
    return proxyOverride ? proxyOverride : Game::GameRoot::GetProxy<BattleMsgProxy>();
}

void BattleLogicSystem::OnCreate() {
    dispatcher_ = std::make_unique<Qk::EventDispatcher>();
    dispatcher_->OnCreate();
}

void BattleLogicSystem::OnDestroy() {
    if (dispatcher_) dispatcher_->OnDestroy();
    dispatcher_.reset();
}

void BattleLogicSystem::RunUpdate() {
    const float dt = Platform::Time::deltaTime();
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (data && data->gameData && data->gameData->currentState > BattleGameData::State::INIT) {
        // No players before the game start or the reconnect snapshot: nothing to time.
        Data::BattlePlayerData* self = Data::BattleDataManager::GetSelfPlayerData(data);
        // Round timer: the round-end request goes once, in the frame the time runs out.
        if (data->gameData->currentState == BattleGameData::State::ROUNDING && self) {
            // The clamp below makes this test fail in later frames, which keeps the request
            // single. With a round time of 30, a timer at 29.99 and a dt of 0.02, the sum 30.01 is
            // cut to 30 and the request goes; next frame 30 < 30 is false.
            if (self->currentRoundTime < self->roundTime()) {
                self->currentRoundTime += dt;
                if (self->currentRoundTime >= self->roundTime()) {
                    self->currentRoundTime = self->roundTime();
                    if (BattleMsgProxy* proxy = BattleModelSource::proxy()) proxy->ReqRoundEnd();
                }
            }
        }
        // Hidden cards leave their place and their face; the record stays.
        removedHandleList_.clear();
        auto it = data->cardRoleDataArray->GetEnumerator();
        while (it.MoveNext())
            if (it.CurrentData().hideState == CardRoleData::HideState::HIDING_COMPLETE)
                removedHandleList_.push_back(it.CurrentHandle());
        for (uint64_t h : removedHandleList_) {
            CardRoleData& card = *data->FindCard(h);
            if (card.warZoneIndex != -1 && data->warZoneDataManager)
                data->warZoneDataManager->RemoveCard(card.warZoneIndex, h, card.playerOwner);
            else if (card.playerOwner != 0)
                data->enemyHandCardData->RemoveHandCard(h);
            else
                data->handCardData->RemoveHandCard(h);
            // The removal above needs the old warZoneIndex, and backupConfig must be filled before
            // config is cleared. The null config then keeps the card out of the input pass below,
            // and UN_HIDE keeps it from being collected again next frame.
            card.backupConfig = card.config;
            card.config = nullptr;
            card.warZoneIndex = -1;
            card.hideState = CardRoleData::HideState::UN_HIDE;
        }
        // Which own cards may be played.
        const bool enabled = data->IsProcessEnable();
        const int32_t energy = self ? self->energy : 0;
        auto cards = data->cardRoleDataArray->GetEnumerator();
        while (cards.MoveNext()) {
            CardRoleData& card = data->cardRoleDataArray->Get(cards.CurrentHandle());
            if (!card.config || card.playerOwner != 0) continue;
            // While input is enabled, cards lying in a zone keep their present flag; when it is
            // disabled they get INPUT_NONE like the hand cards.
            if (enabled && card.warZoneIndex != -1) continue;
            // Energy equal to the cost is enough: with 3 energy a card of cost 3 is playable, one
            // of cost 4 is not.
            card.inputFlag = enabled && energy >= card.cost ? CardRoleData::HAND_AREA_TO_WAR_ZONE
                                                            : CardRoleData::INPUT_NONE;
        }
    }
    if (dispatcher_) dispatcher_->OnUpdate();
}

}  // namespace Battle::Presentation
