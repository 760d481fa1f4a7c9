/*
 * Queues incoming battle messages and releases them one by one, turns each into changes on the
 * battle data, and sends the player's requests. OnProcessMsg takes a node in, DispatchMsg pops the
 * oldest and gives it to the connector, and the table from BuildMsgHandlers ties message ids to
 * the On... handlers. Handlers write to the data behind dataRoot and often queue a step for the
 * presentation to play later. The shared currentState decides whether card move messages apply at
 * once or wait in a second list for DelayRoundStartMsgNodes. OnInit must run before use, and
 * OnDispose unhooks the proxy and passes on what is not battle traffic.
 */
#include "battle/logic/net/BattleMsgProxy.h"

#include <algorithm>
#include <optional>

#include "battle/logic/BattlePorts.h"
#include "battle/logic/process/BattleMsgHelper.h"
#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/app/Application.h"

namespace Battle {

using Data::BattleGameData;

// ---- lifetime ---------------------------------------------------------------------------------

Net::MsgHandlerTable BattleMsgProxy::BuildMsgHandlers() {
    using P = BattleMsgProxy;
    // An id added here for a battle message must also satisfy IsBattleMsg. Otherwise OnDispose
    // hands its held nodes back to the connector, and a capitulation keeps them in the queue,
    // instead of dropping them with the battle.
    return Net::MsgHandlerTable()
        .On(msg::RSP_GAME_START, &P::OnGameStart)
        .On(msg::RSP_ROUND_START, &P::OnGameRoundStart)
        .On(msg::RSP_GAME_OVER, &P::OnGameOver)
        .On(msg::RSP_SYNC_GRIDS_PLACE, &P::OnSyncCardsPlace)
        .On(msg::RSP_KICK_OFFLINE, &P::OnKickOff)
        .On(msg::RSP_SYNC_WAR_ZONE_POWER, &P::OnWarZoneScoreChanged)
        .On(msg::RSP_SYNC_CHANGE_WAR_ZONE, &P::OnChangeWarZone)
        .On(msg::RSP_SYNC_GAME_CARD_ALL, &P::OnCardsInitCallback)
        .On(msg::RSP_SYNC_CARD_MOVE, &P::OnCardMoveStateChanged)
        .On(msg::RSP_SYNC_KING_STATE, &P::OnSyncKingState)
        .On(msg::RSP_SYNC_KING_SKILL_START, &P::OnKingSkillStart)
        .On(msg::RSP_SYNC_RECONNECT, &P::OnReconnectCallback)
        .On(msg::RSP_DRAW_CARDS, &P::OnDrawCard)
        .On(msg::RSP_RECONNECT_FINISH, &P::OnReconnectEnd)
        .On(msg::RSP_SYNC_SNAP_SCORE, &P::OnSyncSnapScore)
        .On(msg::RSP_SYNC_NEXT_SNAP_SCORE, &P::OnNextRoundSnapChanged)
        .On(msg::RSP_SYNC_PLAYER_SNAP, &P::OnPlayerSnapClick)
        .On(msg::RSP_SYNC_ATTR_DATAS, &P::OnBattleAttributeInfo)
        .On(msg::RSP_REMOVE_NOT_OPEN_CARD, &P::OnProcessBackCard)
        .On(msg::RSP_SYNC_LOOK_OP, &P::OnRoundLookOp)
        .On(msg::RSP_SYNC_ROUND_END, &P::OnReconnectRoundEnd)
        .On(msg::RSP_DEBUG_GM, &P::OnSendGMCallback)
        .On(msg::RSP_SYNC_GM_List, &P::OnGetGMListCallback)
        .On(msg::RSP_GAME_OVER_AWARD, &P::OnGameOverAward)
        .On(msg::RSP_SYNC_SKILL_INIT, &P::OnSyncSkillInit)
        .On(msg::RSP_SYNC_BUFF_INIT, &P::OnSyncBuffInit)
        .On(msg::RSP_SYNC_CMD, &P::OnCommandSync)
        .On(msg::RSP_SYNC_HAND_CARDS, &P::OnSyncHandCards)
        .On(msg::RSP_SYNC_PUSH_CARDS, &P::OnSyncPushCards)
        .On(msg::RSP_SYNC_DESTROY_CARDS, &P::OnSyncDestroyCards)
        .On(msg::RSP_SYNC_REMOVE_CARDS, &P::OnSyncRemoveCards)
        .On(msg::RSP_SYNC_DISCARD_CARDS, &P::OnDiscardInDeck)
        .On(msg::RSP_SYNC_MOVE_CARDS, &P::OnSyncMoveCardToDifferentPlayerZone)
        .On(msg::RSP_SYNC_STEAL_SKILL, &P::OnStealCardSkill)
        .On(msg::RSP_SYNC_REPLACE_CARD, &P::OnReplaceCard)
        .On(msg::RSP_SKILL_INVALID, &P::OnCardSkillInvalid)
        .On(msg::RSP_BACK_DECK, &P::OnCardBackToDeck)
        .On(msg::RSP_NEW_CARD_BACK_DECK, &P::OnNewCardBackToDeck)
        .On(msg::RSP_MOVE_ASSIGN_CARDS, &P::OnCardMoveToAssignZone)
        .On(msg::RSP_EXCHANGE_WARZONE, &P::OnExchangeWarZone)
        .On(msg::RSP_DESTROY_WARZONE, &P::OnDestroyWarZone)
        .On(msg::RSP_EXCHANGE_CARD, &P::OnExchangeCard)
        .On(msg::RSP_NEXT_MUST_PUSH_CARD, &P::OnFirstCardPushZone);
}

// The first test is a numeric range, so it depends on the order of the enum values: an id between
// the two bounds counts even if no handler is registered for it. Ids outside the range have to be
// named one by one.
bool BattleMsgProxy::IsBattleMsg(int32_t msgId) {
    return (msgId >= msg::RSP_GAME_START && msgId <= msg::RSP_SYNC_ROUND_END) ||
           msgId == msg::RSP_DEBUG_GM || msgId == msg::RSP_SYNC_GM_List ||
           msgId == msg::RSP_GAME_OVER_AWARD || msgId == msg::RSP_NEXT_MUST_PUSH_CARD;
}

void BattleMsgProxy::OnInit(Net::GameConnector* connector) {
    StateMsgProxy::OnInit(connector);
    // Both lists start empty, so nothing held from an earlier use of this proxy is replayed into
    // the new battle.
    currentMsgNodes_.clear();
    dealyRoundMsgNodes_.clear();
    if (connector) connector->SetMsgCallback(this);
    // Set even when the connector is null, so that OnDispose still runs its full course after such
    // a start.
    initialized_ = true;
}

void BattleMsgProxy::OnDispose() {
    // A second call, or one without OnInit, ends here and neither disposes the base twice nor
    // forwards messages again.
    if (!initialized_) return;
    initialized_ = false;
    StateMsgProxy::OnDispose();
    Net::GameConnector* c = connector();
    // The callback is cleared only while it is still this proxy. If another object has registered
    // itself in the meantime, its registration stays.
    if (c && c->msgCallback() == this) c->SetMsgCallback(nullptr);
    // Battle messages go with the proxy; the others reach the objects that still handle them.
    Qk::FlatQueue<Net::MsgNode> held = std::move(currentMsgNodes_);
    // A moved-from queue need not be empty, hence the explicit clear. It comes before the
    // forwarding below, so no handler called from there finds old nodes.
    currentMsgNodes_.clear();
    dealyRoundMsgNodes_.clear();
    if (!c) return;
    // The loop walks the local queue in arrival order. Whatever a receiver does to
    // currentMsgNodes_ during the dispatch cannot disturb the iteration.
    for (const Net::MsgNode& node : held)
        if (!IsBattleMsg(node.msgId())) c->ManulayDispatch(node);
}

// A data root set on the proxy takes precedence over the global one. The result can be null
// outside a battle, so callers check it.
Data::BattleDataManager* BattleMsgProxy::dataRoot() const {
    return dataRoot_ ? dataRoot_ : Data::BattleDataManager::Get();
}

// ---- intake and release -----------------------------------------------------------------------

void BattleMsgProxy::OnProcessMsg(const Net::MsgNode& node) {
    const int32_t id = node.msgId();
    const Data::BattleDataManager* data = dataRoot();
    // With isEscape set, the game over must not wait behind the backlog of a battle the player has
    // left. Without battle data the message takes the normal path below.
    if (data && data->isEscape && id == msg::RSP_GAME_OVER) {
        // Capitulation: what is held of the battle goes, except the first award.
        Qk::FlatQueue<Net::MsgNode> kept;
        std::optional<Net::MsgNode> award;
        // Rebuilds the queue in one pass. For example, a draw, a non-battle node X, award A, a
        // round start and award B become X, A and then the game over; the draw, the round start
        // and B are dropped.
        while (!currentMsgNodes_.empty()) {
            // The node is moved out before pop_front destroys the element it came from.
            Net::MsgNode held = std::move(currentMsgNodes_.front());
            currentMsgNodes_.pop_front();
            if (!IsBattleMsg(held.msgId()))
                kept.push_back(std::move(held));
            else if (!award && held.msgId() == msg::RSP_GAME_OVER_AWARD)
                award = std::move(held);
        }
        currentMsgNodes_ = std::move(kept);
        // The award goes in front of the game over, so OnGameOverAward has stored its outcome
        // before OnGameOver queues the end step.
        if (award) currentMsgNodes_.push_back(std::move(*award));
        currentMsgNodes_.push_back(node);
        return;
    }
    // These ids skip the queue and are dispatched on arrival. Their handlers can therefore run
    // while older messages are still held, and must not count on the effects of those. Without a
    // connector the node is dropped.
    if (id == msg::RSP_DOUBLE_SNAP || id == msg::RSP_SYNC_PLAYER_SNAP ||
        id == msg::RSP_SYNC_ATTR_DATAS) {
        if (connector()) connector()->ManulayDispatch(node);
        return;
    }
    currentMsgNodes_.push_back(node);
}

// Releases at most one node per call, so the caller sets the pace at which the battle advances. An
// empty queue is no error.
void BattleMsgProxy::DispatchMsg() {
    if (currentMsgNodes_.empty()) return;
    Net::MsgNode node = std::move(currentMsgNodes_.front());
    // The node leaves the queue before it is dispatched. A handler that calls DispatchMsg again
    // gets the next node, not this one a second time. Without a connector the node is used up all
    // the same.
    currentMsgNodes_.pop_front();
    if (connector()) connector()->ManulayDispatch(node);
}

void BattleMsgProxy::DelayRoundStartMsgNodes() {
    // The count is fixed up front, so a node added during the replay is not replayed in this pass;
    // a handler that parks its message again cannot make the loop endless.
    const size_t count = dealyRoundMsgNodes_.size();
    // The second condition covers a list that shrinks: if a handler clears it, the loop stops
    // instead of reading past the end.
    for (size_t i = 0; i < count && i < dealyRoundMsgNodes_.size(); ++i) {
        const Net::MsgNode node = dealyRoundMsgNodes_[i];  // the list may grow meanwhile
        if (connector()) connector()->ManulayDispatch(node);
    }
    // Removes everything, including nodes added during the replay. Callers should set the state to
    // ROUNDING first, since OnCardMoveStateChanged parks its message again in any other state.
    dealyRoundMsgNodes_.clear();
}

// Lists the main queue from the next node to be released to the newest. Nodes parked for the round
// start are not included.
std::vector<int32_t> BattleMsgProxy::heldIds() const {
    std::vector<int32_t> ids;
    for (const Net::MsgNode& node : currentMsgNodes_) ids.push_back(node.msgId());
    return ids;
}

// ---- requests ---------------------------------------------------------------------------------

bool BattleMsgProxy::Send(const Net::MsgNode& node) {
    // The result matters to ReqSnap, which charges a snap only on true. The other requests discard
    // it and carry on as if sent.
    if (connector()) return connector()->Send(node);
    Qk::GLog::LogErrorFormat("battle request {0} without a connector", int32_t(node.msgId()));
    return false;
}

void BattleMsgProxy::ReqRoundEnd() {
    Data::BattleDataManager* data = Model("ReqRoundEnd");
    if (!data) return;
    // Leaving ROUNDING before the request goes out means that card move messages handled from now
    // on are parked rather than applied. The state stays changed even if the send fails.
    data->gameData->currentState = BattleGameData::State::WAIT_PLAY_ANIM;
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_PLAYER_ROUND_END);
    msg::CSReqRoundEnd* req = node.WriteMessageBody().mutable_reqroundend();
    req->set_round(data->gameData->round);
    // The commands collected during the round travel in the same message as the round number, so
    // the round end and its moves arrive together.
    data->inputData->FlushCommand(*req->mutable_cmds());
    (void)Send(node);
}

bool BattleMsgProxy::ReqSnap() {
    Data::BattleDataManager* data = Model("ReqSnap");
    // At least one snap must be left. False tells the caller that nothing was sent and nothing
    // changed.
    if (!data || data->gameData->lastSnapCount < 1) return false;
    Qk::GLog::LogError("OnSnapClick");
    // A snap the connector did not send (logged there) is not spent.
    if (!Send(Net::MsgNode::CreateFromReq(msg::REQ_DOUBLE_SNAP))) return false;
    // With a count of 1 the first successful call brings it to 0, and the next call stops at the
    // check at the top.
    data->gameData->lastSnapCount -= 1;
    data->gameData->snapRound = data->gameData->round;
    return true;
}

// Only sends. The isEscape flag that OnProcessMsg reads is not changed here.
void BattleMsgProxy::ReqEscape() {
    (void)Send(Net::MsgNode::CreateFromReq(msg::REQ_CAPITULATE));
}

void BattleMsgProxy::ReqSendBattleGm(const std::string& gmStr) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_INSIDE_DEBUG_GM);
    node.WriteMessageBody().mutable_reqdegbugm()->set_value(gmStr);
    (void)Send(node);
}

void BattleMsgProxy::ReqClientPlayCommandComplete() {
    (void)Send(Net::MsgNode::CreateFromReq(msg::REQ_SHOW_END));
}

void BattleMsgProxy::ReqBattleReady() {
    // Uses dataRoot instead of Model because only the room id is needed; the request can go out
    // before gameData exists.
    const Data::BattleDataManager* data = dataRoot();
    if (!data) {
        Qk::GLog::LogError("ReqBattleReady outside a battle; not sent");
        return;
    }
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_READY);
    node.WriteMessageBody().mutable_reqroomready()->set_roomid(data->roomId);
    (void)Send(node);
}

void BattleMsgProxy::ReqGetBattleGmList() {
    Qk::GLog::Log("GM列表获取");
    (void)Send(Net::MsgNode::CreateFromReq(msg::REQ_INSIDE_GM_LIST));
}

void BattleMsgProxy::ReqGetBattleAttributeInfo(int32_t instanceId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_ATTR_DATAS);
    node.WriteMessageBody().mutable_reqattrdatas()->set_guid(instanceId);
    (void)Send(node);
}

// ---- handlers ---------------------------------------------------------------------------------

namespace {

using Step = Data::BattleTinyProcessData::Type;
using State = BattleGameData::State;

// The body's message of a handler, or none (logged) when the body lacks it.
template <typename M>
const M* BodyPart(const Net::MsgNode& node, bool (msg::CSRspBody::*has)() const,
                  const M& (msg::CSRspBody::*get)() const, const char* what) {
    // The has accessor is asked first because a protobuf getter for an unset message returns a
    // default instance, which would pass for a real message full of zeros.
    const msg::CSRspBody& body = node.ReadMessageBody();
    if (!(body.*has)()) {
        Qk::GLog::LogErrorFormat("{0} without its message; skipped", what);
        return nullptr;
    }
    // The pointer refers into the node's body, so it is valid only as long as the node is.
    // Handlers use it within their own call and do not store it.
    return &(body.*get)();
}

}  // namespace

// Guarantees both the data root and gameData, so handlers that get a non-null result use gameData
// without another check. The text passed in only names the caller in the log.
Data::BattleDataManager* BattleMsgProxy::Model(const char* what) const {
    Data::BattleDataManager* data = dataRoot();
    if (!data || !data->gameData) {
        Qk::GLog::LogErrorFormat("{0} outside a battle; ignored", what);
        return nullptr;
    }
    return data;
}

// For handlers that touch the player array, which does not exist until the game start has been
// applied. A failure in Model has already been logged there and is passed through as null without
// a second entry.
Data::BattleDataManager* BattleMsgProxy::PlayerModel(const char* what) const {
    Data::BattleDataManager* data = Model(what);
    if (data && !data->playerDataManager) {
        Qk::GLog::LogErrorFormat("{0} before the game start (no players yet); skipped", what);
        return nullptr;
    }
    return data;
}

void BattleMsgProxy::OnGameStart(const Net::MsgNode& node) {
    // Model and not PlayerModel: the players are set up by this very message, so requiring them
    // would reject the first start.
    Data::BattleDataManager* data = Model("game start");
    const auto* start = BodyPart(node, &msg::CSRspBody::has_rspgamestart,
                                 &msg::CSRspBody::rspgamestart, "game start");
    if (!data || !start) return;
    // The shown rounds are passed as pointer and length over the message's own array, without
    // building a separate list.
    data->ApplyGameStart(0, start->snap(), start->warzonecount(), start->residuesnap(),
                         start->players(),
                         {start->showround().data(), size_t(start->showround_size())});
    // The step is queued once the data is in place, so whatever plays it finds the players and
    // zones already applied.
    data->QueueStep(Step::APPLY_GAME_START, uint64_t(0));
    BattlePorts::Get().CloseBattleLoading();
}

void BattleMsgProxy::OnGameRoundStart(const Net::MsgNode& node) {
    Data::BattleDataManager* data = PlayerModel("round start");
    const auto* start = BodyPart(node, &msg::CSRspBody::has_rsproundstart,
                                 &msg::CSRspBody::rsproundstart, "round start");
    if (!data || !start) return;
    // Ends a catch that OnRoundLookOp may have begun near the end of the previous round.
    BattlePorts::Get().OnEndCatch();
    // The round number is counted here and not read from the message, so each round start must be
    // handled exactly once. ReqRoundEnd sends this number back, and a repeated or lost message
    // would put it out of step.
    data->gameData->round += 1;
    auto& players = data->playerDataManager->playerDataArray;
    // The message carries one limit and one energy value, which every player receives.
    for (Data::BattlePlayerData& player : players) {
        player.maxPushCardCount = start->maxpushcount();
        player.energy = start->energy();
    }
    // Index 0 is the own player, as the zone scores also assume, and only that entry gets the
    // round time.
    if (!players.empty()) players[0].SetRoundTime(float(start->roundtime()));
    // The zone reveal has to fall between the round begin and the refresh end. A round that
    // reveals no zone lacks the optional part and goes straight from one to the other.
    data->OnGameRoundBegin();
    if (start->has_showwarzone())
        data->ApplyShowWarZone(start->showwarzone().warzoneid(),
                               start->showwarzone().warzoneguid());
    data->OnGameRoundRefreshEnd();
    // The step's payload is the lock flag: 1 when the message has oplock set, otherwise 0.
    data->QueueStep(Step::ENTER_ROUNDING, uint64_t(start->oplock() ? 1 : 0));
}

void BattleMsgProxy::OnGameOver(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("game over");
    if (!data) return;
    // Both calls are made here as well because the game over can arrive while a catch or the
    // loading screen is active. After a capitulation the held round start or game start that would
    // have ended them has been dropped.
    BattlePorts::Get().OnEndCatch();
    BattlePorts::Get().CloseBattleLoading();
    const msg::BATTLE_RESULT result = node.ReadMessageBody().rspgameover().result();
    // GAME_WIN is the fallback for any result other than DRAW and LOSE, whereas the win counter
    // below goes up only for WIN itself.
    State state = State::GAME_WIN;
    if (result == msg::DRAW) state = State::GAME_DRAW;
    if (result == msg::LOSE) state = State::GAME_LOSE;
    data->gameData->currentState = state;
    // The player statistics are updated locally, if the logic data exists: a win adds one to both
    // counters, any other result only to the total.
    if (auto* root = LogicData::LogicDataManager::s_instance) {
        if (result == msg::WIN) root->mainPlayer().statInfo.winRankNum += 1;
        root->mainPlayer().statInfo.totalRankNum += 1;
    }
    data->QueueStep(Step::GAME_END, uint64_t(0));
}

void BattleMsgProxy::OnSyncCardsPlace(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("card placements");
    if (!data) return;
    data->ApplySyncCards(node.ReadMessageBody().rspsynccardsplace().cards());
    // Set before the undo, as in OnRoundLookOp. A later look message of type 2 then sees PLAY_ANIM
    // and does not undo a second time.
    data->gameData->currentState = State::PLAY_ANIM;
    data->inputData->UnDoAll();
}

// Ends the whole application at once, without queuing a step or touching the battle data.
void BattleMsgProxy::OnKickOff(const Net::MsgNode&) {
    Platform::Application::Quit();
}

void BattleMsgProxy::OnWarZoneScoreChanged(const Net::MsgNode& node) {
    Data::BattleDataManager* data = PlayerModel("zone powers");
    if (!data) return;
    const auto& entries = node.ReadMessageBody().rspwarzonepower().warzone();
    // No scores to carry, but the refresh step is still queued so that the display is brought up
    // to date.
    if (entries.empty()) {
        data->QueueStep(Step::REFRESH_WAR_ZONE_SCORE_ONLY, uint64_t(0));
        return;
    }
    const auto& players = data->playerDataManager->playerDataArray;
    const std::string ownId = players.empty() ? std::string() : players[0].playerId;
    Data::ZoneScores& scores = zoneScores_;  // kept between messages: no allocation once warm
    // The first entry decides the number of zones, and all pairs start at zero, which clears the
    // values of the previous message and fills in for a shorter entry.
    scores.assign(size_t(entries[0].value().power_size()), {0, 0});
    for (const auto& entry : entries) {
        // Any key other than the own player's id is written to the second half of the pair, so the
        // message is expected to hold one own and one other entry.
        const bool own = entry.key() == ownId;
        const auto& powers = entry.value().power();
        if (size_t(powers.size()) > scores.size())
            Qk::GLog::LogWarningFormat(
                "zone powers: {0} has {1} powers for {2} zones; extra ignored", entry.key(),
                powers.size(), scores.size());
        // Stops at the shorter of the two lengths. With own powers 5, 3, 2 first and then 4, 1 for
        // the other side, the pairs become (5,4), (3,1) and (2,0).
        for (size_t i = 0; i < scores.size() && i < size_t(powers.size()); ++i)
            (own ? scores[i].first : scores[i].second) = powers[int(i)];
    }
    // Goes to the command manager directly, unlike the empty case, because this step has to carry
    // the scores along with it.
    data->commandManager->PushEmptyTinyMsg(*data->tinyProcessManager, uint64_t(0),
                                           Step::REFRESH_WAR_ZONE_SCORE_ONLY, &scores);
}

void BattleMsgProxy::OnChangeWarZone(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("zone change");
    if (!data) return;
    const msg::ChangeWarZone& change = node.ReadMessageBody().rspchangewarzone();
    data->ApplyShowWarZone(change.newid(), change.guid());
}

void BattleMsgProxy::OnCardsInitCallback(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("all cards");
    if (!data) return;
    // The message holds nothing but guids, so the records are created empty, one for each.
    for (int32_t guid : node.ReadMessageBody().rspgamecardall().cards())
        (void)data->AddEmptyCardData(guid);
}

void BattleMsgProxy::OnCardMoveStateChanged(const Net::MsgNode& node) {
    // Checks the data itself instead of calling Model, so a card move outside a battle is ignored
    // without a log entry.
    Data::BattleDataManager* data = dataRoot();
    if (!data || !data->gameData) return;
    // A move state applies only while the round is open for input. In any other state the node is
    // kept for DelayRoundStartMsgNodes, not dropped.
    if (data->gameData->currentState != BattleGameData::State::ROUNDING) {
        ParkRoundMsg(node);
        return;
    }
    const auto* state = BodyPart(node, &msg::CSRspBody::has_rspcardmovestate,
                                 &msg::CSRspBody::rspcardmovestate, "card move state");
    if (!state) return;
    // The lookup takes two steps, from guid to handle and from handle to record. An unknown card
    // gives null, and a record that is still without config is left alone too.
    Data::CardRoleData* card = data->FindCard(data->FindRoleDataByInstanceId(state->cardguid()));
    if (card && card->config)
        card->inputFlag = state->state() ? Data::CardRoleData::WAR_ZONE_TO_WAR_ZONE
                                         : Data::CardRoleData::INPUT_NONE;
}

void BattleMsgProxy::OnSyncKingState(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("king state");
    if (!data) return;
    const msg::KingState& state = node.ReadMessageBody().rspkingstate();
    const auto& kings = data->kingDataManager->kingDataArray;
    // The guid is looked for before the index is asked for, since the index lookup cannot report
    // an unknown guid.
    const bool known = std::any_of(kings.begin(), kings.end(), [&](const Data::BattleKingData& k) {
        return k.instanceId == state.kingguid();
    });
    if (!known) {
        // Resolving to the own king would change a king the message does not name.
        Qk::GLog::LogErrorFormat("king state: king guid {0} names no king; skipped",
                                 state.kingguid());
        return;
    }
    data->kingDataManager->SetKingSkillUseState(
        data->kingDataManager->FindIndexByInstanceId(state.kingguid()), state.state());
}

void BattleMsgProxy::OnKingSkillStart(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("king skill start");
    if (!data) return;
    // The payload is the king's guid as received, not an index into the king array.
    data->QueueStep(Step::KING_KILL_START_PLAY,
                    uint64_t(node.ReadMessageBody().rspkingskillstart().kingguid()));
}

void BattleMsgProxy::OnReconnectCallback(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("reconnect");
    const auto* reconnect = BodyPart(node, &msg::CSRspBody::has_rspreconnect,
                                     &msg::CSRspBody::rspreconnect, "reconnect");
    if (!data || !reconnect) return;
    // The data is applied first and the two steps follow in playing order, game start and then
    // zone state. The loading screen stays up here, unlike after OnGameStart; OnReconnectEnd
    // closes it.
    data->ApplyReconnect(*reconnect);
    data->QueueStep(Step::APPLY_GAME_START, uint64_t(0));
    data->QueueStep(Step::APPLY_WAR_ZONE_STATE, uint64_t(0));
}

void BattleMsgProxy::OnDrawCard(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("card draw");
    const auto* draw = BodyPart(node, &msg::CSRspBody::has_rspdrawcards,
                                &msg::CSRspBody::rspdrawcards, "card draw");
    if (!data || !draw) return;
    data->AddHandCard(draw->card(), Data::CardRoleData::ProcessSource::ROUND_START);
}

void BattleMsgProxy::OnReconnectEnd(const Net::MsgNode&) {
    BattlePorts::Get().CloseBattleLoading();
}

void BattleMsgProxy::OnSyncSnapScore(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("snap score");
    if (!data) return;
    // This handler and OnNextRoundSnapChanged read the same body field, so the message id alone
    // tells the current score from the next one. Only the current score triggers a sync.
    data->gameData->snapScore = node.ReadMessageBody().rspdoublesnap().snap();
    data->SyncDoubleSnap();
}

void BattleMsgProxy::OnNextRoundSnapChanged(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("next snap score");
    if (!data) return;
    data->gameData->nextRoundSnapScore = node.ReadMessageBody().rspdoublesnap().snap();
}

// The body is not read; the arrival of the message is the signal. It skips the queue, so it can be
// handled ahead of older held messages.
void BattleMsgProxy::OnPlayerSnapClick(const Net::MsgNode&) {
    if (Data::BattleDataManager* data = Model("player snap")) data->SyncPlayerSnap();
}

void BattleMsgProxy::OnProcessBackCard(const Net::MsgNode& node) {
    const auto& guids = node.ReadMessageBody().rspremovenotopencard().cardguid();
    // Passes a view of the message's array, which the receiver may use only during the call. No
    // battle data is needed, so there is no Model check.
    BattlePorts::Get().PreDestroyBackCards({guids.data(), size_t(guids.size())});
}

void BattleMsgProxy::OnRoundLookOp(const Net::MsgNode& node) {
    Data::BattleDataManager* data = PlayerModel("round look");
    if (!data) return;
    const msg::SyncLookOp& op = node.ReadMessageBody().rspsynclookop();
    auto& players = data->playerDataManager->playerDataArray;
    // Type 1 reopens the round with a new time, and type 2 closes it for playback. Other values
    // change nothing.
    if (op.type() == 1) {
        if (!players.empty()) players[0].SetRoundTime(float(op.roundtime()));
        data->gameData->currentState = State::ROUNDING;
    } else if (op.type() == 2) {
        // OnSyncCardsPlace may already have switched to PLAY_ANIM and undone the inputs; the check
        // keeps that from happening twice.
        if (data->gameData->currentState != State::PLAY_ANIM) {
            data->gameData->currentState = State::PLAY_ANIM;
            data->inputData->UnDoAll();
        }
        // Tested whether or not the state changed above. An extra time of 1.0 begins the catch and
        // 0.9 does not; the next round start or the game over ends it.
        if (data->playCardTimeExtraMax() >= 1.0f) BattlePorts::Get().OnBeginCatch();
    }
}

void BattleMsgProxy::OnReconnectRoundEnd(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("reconnect round end");
    if (!data) return;
    for (const msg::BltCommand& command : node.ReadMessageBody().rsproundend().cmds()) {
        // Handle 0 means the guid is unknown. That command is skipped and the remaining ones are
        // still replayed.
        const uint64_t card = data->FindRoleDataByInstanceId(command.cardguid());
        if (card != 0) data->ProcessMoveCard(card, command.warzoneidx(), -1, true);
    }
    // The same state ReqRoundEnd leaves behind, so a client that reconnects after ending its round
    // waits for playback and cannot go on placing cards.
    data->gameData->currentState = State::WAIT_PLAY_ANIM;
}

void BattleMsgProxy::OnSendGMCallback(const Net::MsgNode& node) {
    if (node.ReadMessageBody().errcode() != 0)
        Qk::GLog::LogError("GM指令执行失败");
    else
        Qk::GLog::Log("GM指令执行成功");
}

void BattleMsgProxy::OnGetGMListCallback(const Net::MsgNode& node) {
    Qk::GLog::Log("GM列表获取成功");
    const msg::CSRspBody& body = node.ReadMessageBody();
    // The list is passed on only when the error code is 0, so a failed reply does not replace the
    // commands with an empty list.
    if (body.errcode() == 0) BattlePorts::Get().GMCommandsInit(body.rspsyncgmlist());
}

void BattleMsgProxy::OnGameOverAward(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("award");
    const msg::CSRspBody& body = node.ReadMessageBody();
    if (!data) return;
    if (body.errcode() != 0) {
        Qk::GLog::LogErrorFormat(
            "battle: the award message failed (error code {0}); leaving goes "
            "straight home",
            int(body.errcode()));
        // A failure is only recorded. The received flag keeps its value and the award port is not
        // called.
        data->gameData->isAwardFailed = true;
        return;
    }
    // Set before the port call, so code run from there already sees the award as received.
    data->gameData->isReceiveAward = 1;
    BattlePorts::Get().GameAwardFromSer(body.rspgameaward());
}

void BattleMsgProxy::OnBattleAttributeInfo(const Net::MsgNode& node) {
    Data::BattleDataManager* data = dataRoot();
    // Only the attribute manager is needed, so gameData is not checked and a missing manager is
    // passed over without a log entry.
    if (!data || !data->attributeInfoDataManager) return;
    const msg::CSRspBody& body = node.ReadMessageBody();
    if (!body.has_rspattrdatas()) {
        Qk::GLog::LogError("attribute info without its message; skipped");
        return;
    }
    data->attributeInfoDataManager->RefreshCurrentCard(body.rspattrdatas());
}

// ---- skill and buff records ---------------------------------------------------------------------

namespace {

using Process::BattleBuffData;
using Process::BattleSkillData;

// The record's owner from the creation message's guid type (`playerId` none for a skill); false
// for a player not in the battle (logged).
template <typename Info>
bool OwnerOf(const Data::BattleDataManager& data, const Info& info, const std::string* playerId,
             Data::ProcessOwnerType& type, uint64_t& source) {
    // These defaults are also the answer for cases that return true without setting anything, so
    // the caller never reads unset values.
    type = Data::ProcessOwnerType::WAR_ZONE;
    source = 0;
    switch (info.type()) {
        case msg::INIT_WARZONE:
            // What source means depends on the type: the guid itself for a zone, a handle for a
            // card, an array index for a king or a player.
            source = uint64_t(info.guid());
            return true;
        case msg::INIT_CARD:
            type = Data::ProcessOwnerType::CARD;
            source = data.FindRoleDataByInstanceId(info.guid());
            return true;
        case msg::INIT_KING:
            type = Data::ProcessOwnerType::KING;
            source = uint64_t(data.kingDataManager->FindIndexByInstanceId(info.guid()));
            return true;
        case msg::INIT_PLAYER: {
            if (!playerId) return true;  // skills: the record keeps zone 0
            if (!data.playerDataManager) {
                Qk::GLog::LogErrorFormat("buff owner: player {0} before the game start; skipped",
                                         *playerId);
                return false;
            }
            const int p = data.playerDataManager->GetPlayerIndex(*playerId);
            // Has to be caught before the cast below, where an index of -1 would turn into
            // 18446744073709551615.
            if (p < 0) {
                Qk::GLog::LogErrorFormat("buff owner: player {0} is not in the battle; skipped",
                                         *playerId);
                return false;
            }
            type = Data::ProcessOwnerType::PLAYER;
            source = uint64_t(p);
            return true;
        }
        // Other types are accepted and keep zone 0. A buff with INIT_NULL ends up here, while
        // OnSyncSkillInit has already turned such a skill away.
        default:
            return true;
    }
}

template <typename M, typename T>
using Routine = Process::BattleMsgHelper::OnProcessCommandCallback<T, M>;

}  // namespace

void BattleMsgProxy::OnSyncSkillInit(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("skill creation");
    const msg::BltSkillInfo& info = node.ReadMessageBody().rspsyncskillinfo();
    if (!data || info.type() == msg::INIT_NULL) return;
    const auto* table = Config::SkillTemplateManager::instance();
    // A table that is not loaded and an id without a row both give null and are reported the same
    // way.
    const Config::SkillConfig* row = table ? table->dataIdMap().Find(info.skillid()) : nullptr;
    if (!row) {
        Qk::GLog::LogErrorFormat("skill creation: skill id {0} is not in the skill table; skipped",
                                 info.skillid());
        return;
    }
    Process::TargetBaseData<BattleSkillData> record;
    record.instanceId = info.skillguid();
    record.configData = row;
    // Record and data point to the same table row and do not copy it, so the skill table must
    // outlive the records.
    record.data.config = row;
    // Skills pass no player id, so a player-owned skill is stored under zone 0 instead of being
    // looked up.
    if (!OwnerOf(*data, info, nullptr, record.sourceType, record.source)) return;
    (void)data->skillManager->PushData(record);
}

void BattleMsgProxy::OnSyncBuffInit(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("buff creation");
    const msg::BltBuffInfo& info = node.ReadMessageBody().rspsyncbuffinfo();
    if (!data) return;
    const auto* table = Config::BuffTemplateManager::instance();
    const Config::BuffConfig* row = table ? table->dataIdMap().Find(info.buffid()) : nullptr;
    if (!row) {
        Qk::GLog::LogErrorFormat("buff creation: buff id {0} is not in the buff table; skipped",
                                 info.buffid());
        return;
    }
    Process::TargetBaseData<BattleBuffData> record;
    record.instanceId = info.buffguid();
    record.configData = row;
    record.data.config = row;
    // Unlike a skill, a buff can belong to a player, so the id goes along. If that player is
    // unknown the buff is not stored, and later commands for its guid are logged and skipped.
    if (!OwnerOf(*data, info, &info.playerid(), record.sourceType, record.source)) return;
    (void)data->buffManager->PushData(record);
}

void BattleMsgProxy::OnCommandSync(const Net::MsgNode& node) {
    Data::BattleDataManager* data = Model("skill or buff command");
    if (!data) return;
    const msg::Cmd& cmd = node.ReadMessageBody().rspsynccmd();
    using BuffState = BattleBuffData::State;
    switch (cmd.type()) {
        case msg::BUFF_START:
        case msg::BUFF_TRIGGER:
        case msg::BUFF_STOP: {
            // Commands name the buff by guid while the managers work with handles. It must have
            // been created by OnSyncBuffInit first; handle 0 means it was not.
            const uint64_t h = data->buffManager->GetHandleByInstanceId(cmd.guid());
            if (h == 0) {
                Qk::GLog::LogErrorFormat("buff command: buff guid {0} is unknown; skipped",
                                         cmd.guid());
                return;
            }
            const BuffState state = cmd.type() == msg::BUFF_START     ? BuffState::ACTIVATE
                                    : cmd.type() == msg::BUFF_TRIGGER ? BuffState::TRIGGER
                                                                      : BuffState::DESTROY;
            // The new state is set before the command is pushed, so the pushed message refers to a
            // buff that is already in that state.
            data->buffManager->SetState(h, state);
            data->commandManager->PushBuffMsg(h);
            Process::BattleMsgHelper::ApplyTargetInfoToManager(*data, h, *data->buffManager,
                                                               cmd.target());
            // Runs last, once the handle has been used for the push and the targets. It takes the
            // guid, not the handle.
            if (cmd.type() == msg::BUFF_STOP)
                Process::BattleMsgHelper::OnBuffStop(*data, cmd.guid());
            return;
        }
        case msg::SKILL_EXECUTE: {
            Process::BattleSkillDataManager& skills = *data->skillManager;
            // Skills are tested with IsMapped, so the handle is fetched only for a guid that has
            // been registered.
            if (!skills.IsMapped(cmd.guid())) {
                Qk::GLog::LogErrorFormat("skill command: skill guid {0} is unknown; skipped",
                                         cmd.guid());
                return;
            }
            const uint64_t h = skills.GetHandleByInstanceId(cmd.guid());
            // The section is set ahead of the push, so the queued skill already carries the
            // section of this command. Note the mix of keys: the section goes by handle, the
            // execution mark by guid.
            skills.SetSkillSection(h, cmd.section());
            skills.SetExecute(cmd.guid());
            data->commandManager->PushSkillMsg(h);
            Process::BattleMsgHelper::ApplyTargetInfoToManager(*data, h, skills, cmd.target());
            return;
        }
        case msg::CARD_OPEN:
            // Revealing a card changes no record here. It is queued as a step with the card's
            // handle and so keeps its place among the other steps.
            data->QueueStep(Data::BattleTinyProcessData::Type::REVEAL_CARD,
                            data->FindRoleDataByInstanceId(cmd.guid()));
            return;
        default:
            return;
    }
}

// Builds one handler per effect message. Each passes the type, guid and section of its message
// together with the same routine in a skill and a buff version, because either can cause the
// effect. A message type used here must offer type(), guid() and section(). The handler's name
// doubles as the text that Model logs.
#define BATTLE_EFFECT_HANDLER(Handler, Field, Msg, Routine)        \
    void BattleMsgProxy::Handler(const Net::MsgNode& node) {       \
        Data::BattleDataManager* data = Model(#Handler);           \
        if (!data) return;                                         \
        const msg::Msg& m = node.ReadMessageBody().Field();        \
        Process::BattleMsgHelper::ProcessSkillOrBuffMsg<msg::Msg>( \
            *data, m.type(), m.guid(), m.section(), m,             \
            &Process::BattleMsgHelper::Routine<BattleSkillData>,   \
            &Process::BattleMsgHelper::Routine<BattleBuffData>);   \
    }
// The first line yields OnSyncHandCards, which reads rspcmdhandcards and passes ProcessHandCards
// for BattleSkillData and for BattleBuffData. Field and routine names do not always follow the
// handler's, as with OnExchangeCard and ProcessSwapCardFromDeck, so check all four arguments when
// adding a line, and register the handler in BuildMsgHandlers.
BATTLE_EFFECT_HANDLER(OnSyncHandCards, rspcmdhandcards, CmdHandCards, ProcessHandCards)
BATTLE_EFFECT_HANDLER(OnSyncPushCards, rspcmdpushcards, CmdPushCards, ProcessPushCards)
BATTLE_EFFECT_HANDLER(OnSyncDestroyCards, rspcmddestroycards, CmdDestroyCards, ProcessDestroyCards)
BATTLE_EFFECT_HANDLER(OnSyncRemoveCards, rspremovecards, CmdRemoveCards, ProcessRemoveCards)
BATTLE_EFFECT_HANDLER(OnDiscardInDeck, rspcmddiscardcards, CmdDiscardCards, ProcessDiscardInDeck)
BATTLE_EFFECT_HANDLER(OnSyncMoveCardToDifferentPlayerZone, rspcmdmovecards, CmdMoveCards,
                      ProcessMoveCardToDifferentPlayerZone)
BATTLE_EFFECT_HANDLER(OnStealCardSkill, rspcmdstealskill, CmdStealSkill, ProcessCardStealSkill)
BATTLE_EFFECT_HANDLER(OnReplaceCard, rspcmdreplacecard, CmdReplaceCard, ProcessReplaceCard)
BATTLE_EFFECT_HANDLER(OnCardSkillInvalid, rspcmdskillinvalid, CmdSkillInvalid,
                      ProcessCardSkillInvalid)
BATTLE_EFFECT_HANDLER(OnCardBackToDeck, rspcmdbackdeck, CmdBackDeck, ProcessCardBackToDeck)
BATTLE_EFFECT_HANDLER(OnNewCardBackToDeck, rspcmdnewcardbackdeck, CmdNewCardBackDeck,
                      ProcessNewCardBackToDeck)
BATTLE_EFFECT_HANDLER(OnCardMoveToAssignZone, rspcmdmoveassigncards, CmdMoveAssignCards,
                      ProcessCardMoveToAssignZone)
BATTLE_EFFECT_HANDLER(OnExchangeWarZone, rspcmdexchangewarzone, CmdExchangeWarZone,
                      ProcessExchangeWarZone)
BATTLE_EFFECT_HANDLER(OnDestroyWarZone, rspcmddestroywarzone, CmdDestroyWarZone,
                      ProcessDestroyWarZones)
BATTLE_EFFECT_HANDLER(OnExchangeCard, rspcmdexchangecard, CmdExchangeCard, ProcessSwapCardFromDeck)
BATTLE_EFFECT_HANDLER(OnFirstCardPushZone, rspcmdmustpushcard, CmdMustPushCard,
                      ProcessFirstCardMushPushToZone)
#undef BATTLE_EFFECT_HANDLER

}  // namespace Battle
