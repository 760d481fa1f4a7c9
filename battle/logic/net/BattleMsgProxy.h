#pragma once
// The battle state's message proxy. From its initialisation it is the connector's single
// receiver: every message is held in arrival order and released one at a time by the playback
// loop (DispatchMsg), except three kinds that run at once; after the player has capitulated, a
// game over drops what is held except the first award. Card-move-state messages that arrive
// outside the input phase are parked and replayed when it opens.
//
// Held messages that only other objects handle (the always-on proxy, the player records) are
// never lost: capitulation keeps them, and disposal hands them to their handlers.
//
// Sections: lifetime - intake and release - requests - handlers
#include <cstdint>
#include <string>
#include <vector>

#include "battle/logic/data/BattleDataManager.h"
#include "containers/FlatQueue.h"
#include "shell/net/MsgHandler.h"
#include "shell/net/MsgNode.h"
#include "shell/states/StateMsgProxy.h"

namespace Battle {

class BattleMsgProxy : public Net::MsgHandler<BattleMsgProxy, Game::StateMsgProxy>,
                       public Net::ISingleMsgCallback {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers();
    // The battle's own message identifiers (handled or not by this proxy).
    static bool IsBattleMsg(int32_t msgId);

    // ---- lifetime ---------------------------------------------------------------------------
    void OnInit(Net::GameConnector* connector) override;
    void OnDispose() override;
    // The data root the proxy consults; none: the running battle's (BattleDataManager::Get).
    void UseDataRoot(Data::BattleDataManager* dataRoot) { dataRoot_ = dataRoot; }
    Data::BattleDataManager* dataRoot() const;

    // ---- intake and release -----------------------------------------------------------------
    void OnProcessMsg(const Net::MsgNode& node) override;
    // Releases the oldest held message to its handlers, if any is held.
    void DispatchMsg();
    // Replays the messages parked so far, oldest first; any parked during the replay are dropped.
    void DelayRoundStartMsgNodes();
    void ParkRoundMsg(const Net::MsgNode& node) { dealyRoundMsgNodes_.push_back(node); }
    std::vector<int32_t> heldIds() const;
    size_t heldCount() const { return currentMsgNodes_.size(); }
    size_t parkedCount() const { return dealyRoundMsgNodes_.size(); }

    // ---- requests ---------------------------------------------------------------------------
    void ReqBattleReady();
    void ReqGetBattleGmList();
    void ReqGetBattleAttributeInfo(int32_t instanceId);
    // Flushes the staged moves into the round-end request; the game state waits for playback.
    void ReqRoundEnd();
    // A snap while snaps are left; the count falls only when the request went out.
    [[nodiscard]] bool ReqSnap();
    void ReqEscape();
    // The capitulation request; false when the connector did not take it (logged).
    [[nodiscard]] bool TryReqEscape() {
        return Send(Net::MsgNode::CreateFromReq(msg::REQ_CAPITULATE));
    }
    void ReqSendBattleGm(const std::string& gmStr);
    void ReqClientPlayCommandComplete();

    // ---- handlers ---------------------------------------------------------------------------
    void OnGameStart(const Net::MsgNode& node);
    void OnGameRoundStart(const Net::MsgNode& node);
    void OnGameOver(const Net::MsgNode& node);
    void OnSyncCardsPlace(const Net::MsgNode& node);
    void OnKickOff(const Net::MsgNode& node);
    void OnWarZoneScoreChanged(const Net::MsgNode& node);
    void OnChangeWarZone(const Net::MsgNode& node);
    void OnCardsInitCallback(const Net::MsgNode& node);
    void OnCardMoveStateChanged(const Net::MsgNode& node);
    void OnSyncKingState(const Net::MsgNode& node);
    void OnKingSkillStart(const Net::MsgNode& node);
    void OnReconnectCallback(const Net::MsgNode& node);
    void OnDrawCard(const Net::MsgNode& node);
    void OnReconnectEnd(const Net::MsgNode& node);
    void OnSyncSnapScore(const Net::MsgNode& node);
    void OnNextRoundSnapChanged(const Net::MsgNode& node);
    void OnPlayerSnapClick(const Net::MsgNode& node);
    void OnBattleAttributeInfo(const Net::MsgNode& node);
    void OnProcessBackCard(const Net::MsgNode& node);
    void OnRoundLookOp(const Net::MsgNode& node);
    void OnReconnectRoundEnd(const Net::MsgNode& node);
    void OnSendGMCallback(const Net::MsgNode& node);
    void OnGetGMListCallback(const Net::MsgNode& node);
    void OnGameOverAward(const Net::MsgNode& node);
    void OnSyncSkillInit(const Net::MsgNode& node);
    void OnSyncBuffInit(const Net::MsgNode& node);
    void OnCommandSync(const Net::MsgNode& node);
    // The effect family: each hands its message to its effect routine.
    void OnSyncHandCards(const Net::MsgNode& node);
    void OnSyncPushCards(const Net::MsgNode& node);
    void OnSyncDestroyCards(const Net::MsgNode& node);
    void OnSyncRemoveCards(const Net::MsgNode& node);
    void OnDiscardInDeck(const Net::MsgNode& node);
    void OnSyncMoveCardToDifferentPlayerZone(const Net::MsgNode& node);
    void OnStealCardSkill(const Net::MsgNode& node);
    void OnReplaceCard(const Net::MsgNode& node);
    void OnCardSkillInvalid(const Net::MsgNode& node);
    void OnCardBackToDeck(const Net::MsgNode& node);
    void OnNewCardBackToDeck(const Net::MsgNode& node);
    void OnCardMoveToAssignZone(const Net::MsgNode& node);
    void OnExchangeWarZone(const Net::MsgNode& node);
    void OnDestroyWarZone(const Net::MsgNode& node);
    void OnExchangeCard(const Net::MsgNode& node);
    void OnFirstCardPushZone(const Net::MsgNode& node);

  private:
    // False when the connector did not take the packet (logged).
    bool Send(const Net::MsgNode& node);
    // The data root and its game state, or none (logged) outside a battle.
    Data::BattleDataManager* Model(const char* what) const;
    // As Model, and also none (logged) before the game start or the reconnect snapshot made the
    // players: for messages that read or change the player records.
    Data::BattleDataManager* PlayerModel(const char* what) const;

    Qk::FlatQueue<Net::MsgNode> currentMsgNodes_;
    std::vector<Net::MsgNode> dealyRoundMsgNodes_;
    Data::ZoneScores zoneScores_;  // the zone-power handler's scratch
    Data::BattleDataManager* dataRoot_ = nullptr;
    bool initialized_ = false;
};

}  // namespace Battle
