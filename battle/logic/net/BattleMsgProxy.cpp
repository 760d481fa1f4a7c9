#include "battle/logic/net/BattleMsgProxy.h"

#include <optional>

#include "containers/GLog.h"

namespace Battle {

using Data::BattleGameData;

// ---- lifetime ---------------------------------------------------------------------------------

Net::MsgHandlerTable BattleMsgProxy::BuildMsgHandlers() {
    return Net::MsgHandlerTable()
        .On(msg::RSP_SYNC_CARD_MOVE, &BattleMsgProxy::OnCardMoveStateChanged)
        .On(msg::RSP_SYNC_ATTR_DATAS, &BattleMsgProxy::OnBattleAttributeInfo);
}

bool BattleMsgProxy::IsBattleMsg(int32_t msgId) {
    return (msgId >= msg::RSP_GAME_START && msgId <= msg::RSP_SYNC_ROUND_END) ||
           msgId == msg::RSP_DEBUG_GM || msgId == msg::RSP_SYNC_GM_List ||
           msgId == msg::RSP_GAME_OVER_AWARD || msgId == msg::RSP_NEXT_MUST_PUSH_CARD;
}

void BattleMsgProxy::OnInit(Net::GameConnector* connector) {
    StateMsgProxy::OnInit(connector);
    currentMsgNodes_.clear();
    dealyRoundMsgNodes_.clear();
    if (connector) connector->SetMsgCallback(this);
    initialized_ = true;
}

void BattleMsgProxy::OnDispose() {
    if (!initialized_) return;
    initialized_ = false;
    StateMsgProxy::OnDispose();
    Net::GameConnector* c = connector();
    if (c && c->msgCallback() == this) c->SetMsgCallback(nullptr);
    // Battle messages go with the proxy; the others reach the objects that still handle them.
    std::deque<Net::MsgNode> held = std::move(currentMsgNodes_);
    currentMsgNodes_.clear();
    dealyRoundMsgNodes_.clear();
    if (!c) return;
    for (const Net::MsgNode& node : held)
        if (!IsBattleMsg(node.msgId())) c->ManulayDispatch(node);
}

Data::BattleDataManager* BattleMsgProxy::dataRoot() const {
    return dataRoot_ ? dataRoot_ : Data::BattleDataManager::Get();
}

// ---- intake and release -----------------------------------------------------------------------

void BattleMsgProxy::OnProcessMsg(const Net::MsgNode& node) {
    const int32_t id = node.msgId();
    const Data::BattleDataManager* data = dataRoot();
    if (data && data->isEscape && id == msg::RSP_GAME_OVER) {
        // Capitulation: what is held of the battle goes, except the first award.
        std::deque<Net::MsgNode> kept;
        std::optional<Net::MsgNode> award;
        while (!currentMsgNodes_.empty()) {
            Net::MsgNode held = std::move(currentMsgNodes_.front());
            currentMsgNodes_.pop_front();
            if (!IsBattleMsg(held.msgId()))
                kept.push_back(std::move(held));
            else if (!award && held.msgId() == msg::RSP_GAME_OVER_AWARD)
                award = std::move(held);
        }
        currentMsgNodes_ = std::move(kept);
        if (award) currentMsgNodes_.push_back(std::move(*award));
        currentMsgNodes_.push_back(node);
        return;
    }
    if (id == msg::RSP_DOUBLE_SNAP || id == msg::RSP_SYNC_PLAYER_SNAP ||
        id == msg::RSP_SYNC_ATTR_DATAS) {
        if (connector()) connector()->ManulayDispatch(node);
        return;
    }
    currentMsgNodes_.push_back(node);
}

void BattleMsgProxy::DispatchMsg() {
    if (currentMsgNodes_.empty()) return;
    Net::MsgNode node = std::move(currentMsgNodes_.front());
    currentMsgNodes_.pop_front();
    if (connector()) connector()->ManulayDispatch(node);
}

void BattleMsgProxy::DelayRoundStartMsgNodes() {
    const size_t count = dealyRoundMsgNodes_.size();
    for (size_t i = 0; i < count && i < dealyRoundMsgNodes_.size(); ++i) {
        const Net::MsgNode node = dealyRoundMsgNodes_[i];  // the list may grow meanwhile
        if (connector()) connector()->ManulayDispatch(node);
    }
    dealyRoundMsgNodes_.clear();
}

std::vector<int32_t> BattleMsgProxy::heldIds() const {
    std::vector<int32_t> ids;
    for (const Net::MsgNode& node : currentMsgNodes_) ids.push_back(node.msgId());
    return ids;
}

// ---- requests ---------------------------------------------------------------------------------

void BattleMsgProxy::Send(const Net::MsgNode& node) {
    if (connector())
        connector()->Send(node);
    else
        Qk::GLog::LogErrorFormat("battle request {0} without a connector", int32_t(node.msgId()));
}

void BattleMsgProxy::ReqBattleReady() {
    const Data::BattleDataManager* data = dataRoot();
    if (!data) {
        Qk::GLog::LogError("ReqBattleReady outside a battle; not sent");
        return;
    }
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_READY);
    node.WriteMessageBody().mutable_reqroomready()->set_roomid(data->roomId);
    Send(node);
}

void BattleMsgProxy::ReqGetBattleGmList() {
    Qk::GLog::Log("GM列表获取");
    Send(Net::MsgNode::CreateFromReq(msg::REQ_INSIDE_GM_LIST));
}

void BattleMsgProxy::ReqGetBattleAttributeInfo(int32_t instanceId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_ATTR_DATAS);
    node.WriteMessageBody().mutable_reqattrdatas()->set_guid(instanceId);
    Send(node);
}

// ---- handlers ---------------------------------------------------------------------------------

void BattleMsgProxy::OnCardMoveStateChanged(const Net::MsgNode& node) {
    Data::BattleDataManager* data = dataRoot();
    if (!data || !data->gameData) return;
    if (data->gameData->currentState != BattleGameData::State::ROUNDING) {
        ParkRoundMsg(node);
        return;
    }
    const msg::CSRspBody& body = node.ReadMessageBody();
    if (!body.has_rspcardmovestate()) {
        Qk::GLog::LogError("card move state without its message; skipped");
        return;
    }
    const msg::CardMoveState& state = body.rspcardmovestate();
    Data::CardRoleData* card = data->FindCard(data->FindRoleDataByInstanceId(state.cardguid()));
    if (card && card->config)
        card->inputFlag = state.state() ? Data::CardRoleData::WAR_ZONE_TO_WAR_ZONE
                                        : Data::CardRoleData::INPUT_NONE;
}

void BattleMsgProxy::OnBattleAttributeInfo(const Net::MsgNode& node) {
    Data::BattleDataManager* data = dataRoot();
    if (!data || !data->attributeInfoDataManager) return;
    const msg::CSRspBody& body = node.ReadMessageBody();
    if (!body.has_rspattrdatas()) {
        Qk::GLog::LogError("attribute info without its message; skipped");
        return;
    }
    data->attributeInfoDataManager->RefreshCurrentCard(body.rspattrdatas());
}

}  // namespace Battle
