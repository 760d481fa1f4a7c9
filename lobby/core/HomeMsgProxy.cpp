/*
 * Turns lobby actions into request packets and routes the server's answers by message id to the
 * screens, the player record, the reward popup, payment or a state change. A sender builds a node,
 * fills the body field that belongs to its id and hands it to Send, which passes it to the
 * connector and can keep it for later when that fails. BuildMsgHandlers binds answer ids to
 * handlers, and a handler works from the answer alone, with no link to the request that caused it.
 * Screens are looked up through HomeReceivers at the time of use, and the player record may be
 * absent.
 */
#include "lobby/core/HomeMsgProxy.h"

#include <functional>

#include "containers/GLog.h"
#include "data/player/LobbySeams.h"
#include "data/player/LogicDataManager.h"
#include "lobby/core/HomeReceivers.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/sdk/PayManager.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/states/StateParameters.h"

namespace Lobby {

namespace {

// Tips the lobby opens for refused answers.
constexpr int kTipMatchDeck = 2020001;
// Opened without actions, unlike kTipMatchDeck, which is given one.
constexpr int kTipNoMatchServer = 2060001;
// Shared by two refusals: a deck name (DECK_NAME) and a player name (DIRTY_WORD).
constexpr int kTipInvalidName = 10012;
// One tip for the whole range of shop codes that OnRspShopBuy tests.
constexpr int kTipShopRefused = 2090002;

// An answer whose errcode was never set also counts as success, because SUCCESS is the field's
// default value.
bool Succeeded(const Net::MsgNode& node) {
    return node.ReadMessageBody().errcode() == msg::SUCCESS;
}

// The failure branch shared by most handlers: a result other than success writes the handler's
// error line and the answer changes nothing.
bool SucceededOrLog(const Net::MsgNode& node, const char* errorText) {
    if (Succeeded(node)) return true;
    Qk::GLog::LogError(errorText);
    return false;
}

// The text argument is passed empty, so the tip is chosen by its id alone. The number of actions
// is part of the request: an empty list and a list with one do-nothing action are different calls.
void OpenTip(int tipId, std::vector<std::function<void()>> actions = {}) {
    Game::ShellHooks::tips().Open(tipId, "", std::move(actions));
}

// Copies the items into a vector, so the popup's argument does not point into the answer's body.
// There is no test for an empty list: the popup is asked to open for that as well.
void ShowRewards(const google::protobuf::RepeatedPtrField<msg::Item>& items) {
    LogicData::LobbySeams::rewardDialog().Open(std::vector<msg::Item>(items.begin(), items.end()));
}

// Null while no LogicDataManager exists. Callers then skip the record but still tell the screens,
// so a missing record does not stop an answer from being shown.
LogicData::PlayerData* MainPlayer() {
    LogicData::LogicDataManager* data = LogicData::LogicDataManager::s_instance;
    return data ? &data->mainPlayer() : nullptr;
}

// Asks HomeReceivers again at each call instead of keeping a reference, so handlers don't hold on
// to receivers that have since been replaced through HomeReceivers::Set.
IHomeReceivers& screens() {
    return HomeReceivers::get();
}

// Returns false both when there is no connector and when the connector's own Send reports failure,
// so a caller needs one test for "not sent". It is a free function so that the static
// ReqChangeRoleName can use it without a proxy.
bool SendThrough(Net::GameConnector* connector, const Net::MsgNode& node) {
    if (!connector) {
        Qk::GLog::LogWarningFormat("HomeMsgProxy: no connector; request {0} not sent",
                                   static_cast<int>(node.msgId()));
        return false;
    }
    return connector->Send(node);
}

}  // namespace

// The table is the one link between an answer id and its handler: a new On... method receives
// nothing until it has a row here. It is static because it holds member pointers, not a particular
// proxy's state.
Net::MsgHandlerTable HomeMsgProxy::BuildMsgHandlers() {
    using P = HomeMsgProxy;
    return Net::MsgHandlerTable()
        .On(msg::RSP_MATCH, &P::OnMatchCallback)
        .On(msg::RSP_MATCH_SUCCESS, &P::OnMatchSuccessCallback)
        .On(msg::RSP_MATCH_CANCEL, &P::OnMatchCancelCallback)
        .On(msg::RSP_DECKS, &P::OnGetDeckCallback)
        .On(msg::RSP_SET_DECK, &P::OnSetDeckCallback)
        .On(msg::RSP_SYNC_GM_List, &P::OnGetGMListCallback)
        .On(msg::RSP_DEBUG_GM, &P::OnSendGMCallback)
        .On(msg::RSP_MAIL_LIST, &P::OnMailDetailCallBack)
        .On(msg::RSP_MAIL_READ, &P::OnMailReadCallBack)
        .On(msg::RSP_MAIL_RECEIVE, &P::OnMailReceiveCallBack)
        .On(msg::RSP_MAIL_RECEIVE_ALL, &P::OnMailReceiveAllCallBack)
        .On(msg::RSP_MAIL_DELETE, &P::OnMailDeleteCallBack)
        .On(msg::RSP_MAIL_DELETE_ALL, &P::OnMailDeleteAllCallBack)
        .On(msg::RSP_MAIL_DEL_MAIL, &P::OnSerDelMail)
        .On(msg::RSP_USE_ITEM, &P::OnUseItemCallBack)
        .On(msg::RSP_CHANGE_NAME, &P::OnChangeNameCallback)
        .On(msg::RSP_DRAW_CARD_PACKAGE, &P::OnDragCardPackgeCallBack)
        .On(msg::RSP_SHOP_LIST, &P::OnShopListCallBack)
        .On(msg::RSP_SHOP_BUY, &P::OnRspShopBuy)
        .On(msg::RSP_ORDER_ID, &P::OnRspOrderID)
        .On(msg::RSP_PAR_RESULT, &P::OnRspParResult)
        .On(msg::RSP_ACT_STATE, &P::OnRspActState)
        .On(msg::RSP_ACT_BOX_RECV, &P::OnRspActBoxRecv)
        .On(msg::RSP_CHANGE_ORNAMENT, &P::OnRspChangeOrnament)
        .On(msg::RSP_CANCEL_ACCOUNT, &P::OnCancelAccount)
        .On(msg::RSP_UPGRADE_CARD, &P::OnUpGradeCard)
        .On(msg::RSP_CHECK_IN_DATA, &P::OnRspCheckInData)
        .On(msg::RSP_DO_CHECK_IN, &P::OnRspDoCheckIn)
        .On(msg::RSP_BLT_PASS_LV_UPDATE, &P::OnUpBattlePassLv)
        .On(msg::RSP_BLT_PASS_REWARD, &P::OnBattlePassReward)
        .On(msg::RSP_SEASON_EVAL, &P::OnSeaonEval)
        .On(msg::RSP_SEASON_AWARD_INFO, &P::OnSeasonAwardInfo)
        .On(msg::RSP_TAKE_SEASON_AWARD, &P::OnTakeSeasonAward)
        .On(msg::RSP_TEMP_BUY_VIP_CARD, &P::OnTempBuyVipCard);
}

// ---- senders ------------------------------------------------------------------------------------

void HomeMsgProxy::Send(const Net::MsgNode& node) {
    // The short circuit matters: the list is touched only after a failed send, so a request that
    // went out is not kept and later sent twice. Without a list a failed request is dropped. The
    // list belongs to whoever called KeepUnsentIn and must outlive its use here.
    if (!SendThrough(connector(), node) && unsent_) unsent_->push_back(node);
}

// Sends in the order given, and a node that fails again goes back into the list set by
// KeepUnsentIn. For that reason nodes must not be that same list: push_back during the loop could
// reallocate it and leave the loop's iterators dangling. Move the kept nodes into a separate
// vector first.
void HomeMsgProxy::SendAgain(const std::vector<Net::MsgNode>& nodes) {
    for (const Net::MsgNode& node : nodes) Send(node);
}

// The pattern of the senders with a body: the mutable_ accessor creates the sub-message for this
// id, and the other body fields stay absent, so the server finds just the one that goes with the
// id.
void HomeMsgProxy::ReqMatch(int64_t deckid) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_MATCH);
    node.WriteMessageBody().mutable_reqmatch()->set_deckid(deckid);
    Send(node);
}
void HomeMsgProxy::ReqMatchCancel() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_MATCH_CANCEL));
}
void HomeMsgProxy::ReqGetDecks() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_GET_DECKS));
}
void HomeMsgProxy::ReqPlayerBaseInfo() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_EXTRA_DATAS));
}
// The index travels as the deck id, beside a full copy of the deck, so the caller may change or
// destroy deckInfo after the call.
void HomeMsgProxy::ReqSetDecks(int64_t index, const msg::Deck& deckInfo) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_SET_DECK);
    msg::SetDeck* body = node.WriteMessageBody().mutable_reqsetdeck();
    body->set_deckid(index);
    *body->mutable_deckinfo() = deckInfo;
    Send(node);
}
void HomeMsgProxy::ReqDelDecks(int64_t index) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_DEL_DECK);
    node.WriteMessageBody().mutable_reqdeldeck()->set_deckid(index);
    Send(node);
}
void HomeMsgProxy::ReqGetHomeGmList() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_OUTSIDE_GM_LIST));
}
// The command text is passed on unchanged; nothing is parsed or checked on this side.
void HomeMsgProxy::ReqSendHomeGm(const std::string& GmStr) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_OUTSIDE_DEBUG_GM);
    node.WriteMessageBody().mutable_reqdegbugm()->set_value(GmStr);
    Send(node);
}
// The body takes a list of mail ids, and this sender puts exactly one in it. Calling it for
// several mails gives one request per mail.
void HomeMsgProxy::ReqMailDetail(const std::string& mailID) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_MAIL_LIST);
    node.WriteMessageBody().mutable_reqmailset()->add_mailids(mailID);
    Send(node);
}

namespace {
// Reading, receiving and deleting one mail use the same body field, so the message id alone tells
// the server which operation is meant. Passing the wrong id here would still build a well-formed
// packet.
Net::MsgNode MailOp(msg::CSMsgID id, const std::string& mailID) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(id);
    node.WriteMessageBody().mutable_reqmailop()->set_mailid(mailID);
    return node;
}
}  // namespace

void HomeMsgProxy::ReqMailRead(const std::string& mailID) {
    Send(MailOp(msg::REQ_MAIL_READ, mailID));
}
void HomeMsgProxy::ReqMailReceive(const std::string& mailID) {
    Send(MailOp(msg::REQ_MAIL_RECEIVE, mailID));
}
void HomeMsgProxy::ReqMailDelete(const std::string& mailID) {
    Send(MailOp(msg::REQ_MAIL_DELETE, mailID));
}
// Carries no mail ids; the message id by itself stands for the whole mailbox. The same holds for
// ReqMailDeleteAll.
void HomeMsgProxy::ReqMailReceiveAll() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_MAIL_RECEIVE_ALL));
}
void HomeMsgProxy::ReqMailDeleteAll() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_MAIL_DELETE_ALL));
}
void HomeMsgProxy::ReqChangeRoleName(const std::string& name) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_CHANGE_NAME);
    node.WriteMessageBody().mutable_reqchangename()->set_name(name);
    // Goes around Send, which needs a proxy, so a rename that cannot be sent is not put in the
    // unsent list and SendAgain will not repeat it. With no root the null connector leads to
    // SendThrough's warning line.
    Game::GameRoot* root = Game::GameRoot::s_instance();
    SendThrough(root ? root->connector() : nullptr, node);
}
// Both mutable_item() calls return the same sub-message, so id and count end up in one item.
// ReqUseItem(11, 2, 5) writes type 5 and item 11 with count 2; note that the type is the last
// argument but sits outside the item.
void HomeMsgProxy::ReqUseItem(int32_t nItemID, int32_t nItemCount, int32_t nItemType) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_USE_ITEM);
    msg::UseItem* body = node.WriteMessageBody().mutable_requseitem();
    body->set_type(nItemType);
    body->mutable_item()->set_id(nItemID);
    body->mutable_item()->set_count(nItemCount);
    Send(node);
}
// The item named here is what the player pays with, written as consume: ReqDragCardPackge(301, 10)
// offers ten of item 301.
void HomeMsgProxy::ReqDragCardPackge(int32_t nItemID, int32_t nItemCount) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_DRAW_CARD_PACKAGE);
    msg::Item* consume = node.WriteMessageBody().mutable_drawcardpackage()->mutable_consume();
    consume->set_id(nItemID);
    consume->set_count(nItemCount);
    Send(node);
}
void HomeMsgProxy::ReqGetShopList() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_SHOP_LIST));
}
// Unpacks the entry and leaves the packet to the three-number overload, so both forms send the
// same body.
void HomeMsgProxy::ReqShopBuy(const GoodItemRef& rGoodItem, int32_t nNum) {
    ReqShopBuy(rGoodItem.ShopID, rGoodItem.GoodID, nNum);
}
void HomeMsgProxy::ReqShopBuy(int32_t nShopID, int32_t nGoodID, int32_t nNum) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_SHOP_BUY);
    msg::BuyGoods* body = node.WriteMessageBody().mutable_reqbuygoods();
    body->set_shopid(nShopID);
    body->set_goodsid(nGoodID);
    body->set_num(nNum);
    Send(node);
}
void HomeMsgProxy::ReqOrderID() {
    ReqOrderID(Game::SDKManager::Channel());
}
// Uses the number as given and does not ask the SDK, which lets a caller choose the channel or run
// without one.
void HomeMsgProxy::ReqOrderID(int32_t channelType) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_ORDER_ID);
    node.WriteMessageBody().mutable_reqorderid()->set_channeltype(channelType);
    Send(node);
}
void HomeMsgProxy::ReqGetActState() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_ACT_STATE));
}
void HomeMsgProxy::ReqGetActBoxInfo() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_ACT_BOX_INFO));
}
void HomeMsgProxy::ReqGetActBoxReceive(int32_t nId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_ACT_BOX_RECEIVE);
    node.WriteMessageBody().mutable_reqactboxrecv()->set_id(nId);
    Send(node);
}
// The record and the protocol name one field differently: signBoardId travels as kanban.
// OnRspChangeOrnament applies the same mapping in reverse, so the two must be changed together.
void HomeMsgProxy::ReqChangeOrnament(const LogicData::OrnamentInfo& ornamentInfo) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_CHANGE_ORNAMENT);
    msg::OrnamentInfo* info = node.WriteMessageBody().mutable_changeornament()->mutable_info();
    info->set_head(ornamentInfo.headId);
    info->set_headframe(ornamentInfo.headFrameId);
    info->set_kanban(ornamentInfo.signBoardId);
    Send(node);
}
void HomeMsgProxy::ReqCancelAccount() {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_CANCEL_ACCOUNT);
    // The unused result is deliberate: calling the mutable_ accessor is what creates the empty
    // sub-message. Without it the body would lack the field altogether, which the server can tell
    // apart from an empty one.
    node.WriteMessageBody().mutable_cancelaccount();
    Send(node);
}
void HomeMsgProxy::ReqUpGradeCard(int32_t rItemId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_UPGRADE_CARD);
    node.WriteMessageBody().mutable_upgradecard()->set_itemid(rItemId);
    Send(node);
}
void HomeMsgProxy::ReqGetBattlePassInfo() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_BATTLE_PASS_INFO));
}
void HomeMsgProxy::ReqActivityCheckInData() {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_CHECK_IN_DATA);
    // Present but empty, as in ReqCancelAccount: the call marks the field as set although it has
    // no values to carry.
    node.WriteMessageBody().mutable_checkindata();
    Send(node);
}
void HomeMsgProxy::ReqActivityDoCheckIn(int32_t rPlanID, int32_t rTargetCount) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_DO_CHECK_IN);
    msg::ReqDoCheckIn* body = node.WriteMessageBody().mutable_docheckin();
    body->set_planid(rPlanID);
    body->set_targetcount(rTargetCount);
    Send(node);
}
// Ids are appended in the caller's order, duplicates included. An empty list still sends the
// request, with the sub-message present and no ids in it.
void HomeMsgProxy::ReqBattlePassReward(const std::vector<int32_t>& rReceiveId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_BATTLE_PASS_REWARD);
    msg::BltPassReward* body = node.WriteMessageBody().mutable_reqbltpassreward();
    for (int32_t id : rReceiveId) body->add_receiveid(id);
    Send(node);
}
void HomeMsgProxy::ReqSeasonEval(int32_t nSeasonId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_SEASON_EVAL);
    node.WriteMessageBody().mutable_seasoneval()->set_season(nSeasonId);
    Send(node);
}
void HomeMsgProxy::ReqSeasonAwardInfo() {
    Send(Net::MsgNode::CreateFromReq(msg::REQ_SEASON_AWARD_INFO));
}
void HomeMsgProxy::ReqTakeSeasonAward(int32_t nRankId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_TAKE_SEASON_AWARD);
    node.WriteMessageBody().mutable_takeseasonaward()->set_rankid(nRankId);
    Send(node);
}
void HomeMsgProxy::ReqTempBuyVIPCard(int32_t nVIPId) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_TEMP_BUY_VIP_CARD);
    node.WriteMessageBody().mutable_reqbuyvipcard()->set_id(nVIPId);
    Send(node);
}

// ---- handlers: matchmaking and decks
// -------------------------------------------------------------

void HomeMsgProxy::OnMatchCallback(const Net::MsgNode& node) {
    // The three known codes are told apart here instead of through Succeeded, because two of the
    // refusals have a tip of their own and none of them writes an error line.
    switch (node.ReadMessageBody().errcode()) {
        case msg::SUCCESS:
            screens().OpenMatchWait();
            return;
        case msg::MATCH_DECK:
            // Passes one action that does nothing, so the tip opens with one action instead of
            // none.
            OpenTip(kTipMatchDeck, {[] {}});
            return;
        case msg::NOT_MATCH_SVR:
            OpenTip(kTipNoMatchServer);
            return;
        default:
            return;  // other refusals are the server's business: nothing shown
    }
}

// The result code is not looked at: the arrival of this message is itself the news that a match
// was found, and its body goes along as the battle state's user data.
void HomeMsgProxy::OnMatchSuccessCallback(const Net::MsgNode& node) {
    Game::GameRoot* root = Game::GameRoot::s_instance();
    if (!root) return;
    root->EnterState(Game::StateType::BATTLE,
                     Game::BattleStateUserData{node.ReadMessageBody().rspmatchsuccess()});
}

// A refused cancellation is silent and leaves the waiting screen open, since the player is then
// still queued for a match as far as the client knows.
void HomeMsgProxy::OnMatchCancelCallback(const Net::MsgNode& node) {
    if (Succeeded(node)) screens().CloseMatchWait();
}

void HomeMsgProxy::OnGetDeckCallback(const Net::MsgNode& node) {
    if (Succeeded(node)) screens().DecksFromS2CDecks(node.ReadMessageBody().rspdecks());
}

// A refused name is handled before the general test because it needs both a tip and a mark on the
// card book's name. Other refusals return without a tip or a log line, and the name is synced only
// after success.
void HomeMsgProxy::OnSetDeckCallback(const Net::MsgNode& node) {
    const msg::RESULT code = node.ReadMessageBody().errcode();
    if (code == msg::DECK_NAME) {
        OpenTip(kTipInvalidName);
        screens().BookDeckNameError();
        return;
    }
    if (code != msg::SUCCESS) return;
    screens().SyncCurrBookDeckName();
    Qk::GLog::Log("配卡成功");
}

// ---- handlers: developer console
// -----------------------------------------------------------------

void HomeMsgProxy::OnGetGMListCallback(const Net::MsgNode& node) {
    if (Succeeded(node)) screens().GMConmmandsInit(node.ReadMessageBody().rspsyncgmlist());
}

// The outcome is visible in the log alone; no screen is told whether the command worked.
void HomeMsgProxy::OnSendGMCallback(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "GM指令执行失败")) Qk::GLog::Log("GM指令执行成功");
}

// ---- handlers: mail ----------------------------------------------------------------------------

void HomeMsgProxy::OnMailDetailCallBack(const Net::MsgNode& node) {
    if (!SucceededOrLog(node, "邮件详细内容获取失败")) return;
    Qk::GLog::Log("RSP_MAIL_LIST");
    screens().MailListFromSer(node.ReadMessageBody().rspmaillist());
}
// A refusal here is dropped without an error line, unlike the other answers to mail requests.
void HomeMsgProxy::OnMailReadCallBack(const Net::MsgNode& node) {
    if (Succeeded(node)) screens().MailReadSerCallback();
}
void HomeMsgProxy::OnMailReceiveCallBack(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "邮件附件领取失败"))
        screens().MailReceiveSerCallback(node.ReadMessageBody().rspmailreceive());
}
// Reads the same rspmailreceive field as the single-mail answer; the separate receiver call is
// what tells the screen that all mails were meant.
void HomeMsgProxy::OnMailReceiveAllCallBack(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "所有邮件附件领取失败"))
        screens().MailReceiveAllSerCallback(node.ReadMessageBody().rspmailreceive());
}
void HomeMsgProxy::OnMailDeleteCallBack(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "邮件删除失败")) screens().MailDeleteSerCallback();
}
void HomeMsgProxy::OnMailDeleteAllCallBack(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "删除所有邮件失败"))
        screens().MailDeleteAllSerCallback(node.ReadMessageBody().rspmaildeleteall());
}
// Also silent on a refusal. The deletion is passed to its own receiver call, apart from the
// answers to ReqMailDelete and ReqMailDeleteAll.
void HomeMsgProxy::OnSerDelMail(const Net::MsgNode& node) {
    if (Succeeded(node)) screens().SerDelMail(node.ReadMessageBody().rspsyncdelmail());
}

// ---- handlers: items, names, ornaments, packs
// ----------------------------------------------------

void HomeMsgProxy::OnUseItemCallBack(const Net::MsgNode& node) {
    (void)SucceededOrLog(node, "使用道具失败");
}

// Refusals share one error line, and DIRTY_WORD adds the tip, since that is the one the player can
// cure by choosing another name.
void HomeMsgProxy::OnChangeNameCallback(const Net::MsgNode& node) {
    const msg::CSRspBody& body = node.ReadMessageBody();
    if (body.errcode() != msg::SUCCESS) {
        if (body.errcode() == msg::DIRTY_WORD) OpenTip(kTipInvalidName);
        Qk::GLog::LogError("改名失败");
        return;
    }
    Qk::GLog::Log("改名成功");
    // The change time is stored before the screens are called, so a screen that reads the record
    // during its callback finds the new value. The calls then run in a fixed order: show the new
    // name, report success, close the rename window.
    if (LogicData::PlayerData* player = MainPlayer())
        player->lastChangeNameTime = body.rspchangename().changetime();
    screens().ChangeRoleNameSuccess(body.rspchangename().name());
    screens().OnChangeNameSuccess();
    screens().CloseRoleNameUI();
}

void HomeMsgProxy::OnRspChangeOrnament(const Net::MsgNode& node) {
    if (!SucceededOrLog(node, "修改头像信息失败")) return;
    const msg::OrnamentInfo& info = node.ReadMessageBody().changeornament().info();
    // Stores the values the server sent back, not those that were requested.
    // ChangeOrnamentInfoSuccess takes no argument, so the record has to be up to date before it is
    // called.
    if (LogicData::PlayerData* player = MainPlayer()) {
        player->ornamentInfo.headId = info.head();
        player->ornamentInfo.headFrameId = info.headframe();
        player->ornamentInfo.signBoardId = info.kanban();
    }
    screens().ChangeOrnamentInfoSuccess();
}

void HomeMsgProxy::OnDragCardPackgeCallBack(const Net::MsgNode& node) {
    // Besides the log line, the screen is told of the refusal, so it can leave the state it
    // entered when the pack was requested.
    if (!SucceededOrLog(node, "使用道具失败")) {
        screens().DrawCardPackageRefused();
        return;
    }
    // The effect is started before the result is handed over; the receivers get the two calls in
    // this order.
    screens().ShowEffect();
    screens().ShowCardResult(node.ReadMessageBody().drawcardpackage());
}

void HomeMsgProxy::OnUpGradeCard(const Net::MsgNode& node) {
    // A refused upgrade must not play the level-up as if it had happened.
    if (SucceededOrLog(node, "卡牌升级失败")) screens().OnCardLevelUpSuccess();
}

// ---- handlers: shop and payment
// ------------------------------------------------------------------

void HomeMsgProxy::OnShopListCallBack(const Net::MsgNode& node) {
    if (!SucceededOrLog(node, "获取商品列表失败")) return;
    // One list feeds two screens, the shop first and then the gift page.
    screens().ShopListFromSer(node.ReadMessageBody().rspshoplist());
    screens().InitGiftPage(node.ReadMessageBody().rspshoplist());
}

void HomeMsgProxy::OnRspShopBuy(const Net::MsgNode& node) {
    const msg::CSRspBody& body = node.ReadMessageBody();
    // Held as an int so that it can be compared as a number against both ends of a range of codes.
    const int code = body.errcode();
    if (code != msg::SUCCESS) {
        // Both ends are included, and the test relies on the shop refusals having consecutive
        // numbers: 2070001 and 2070006 open the tip, while 2070007 writes the log line alone. A
        // code added between the ends gets the tip without any change here.
        if (code >= msg::SHOP_GOODS_NOT_OPEN && code <= msg::SHOP_CONSUME_LIMIT)
            OpenTip(kTipShopRefused);
        Qk::GLog::LogError("购买商品失败");
        return;
    }
    // Both buying screens get the goods before the popup opens, whichever of them made the
    // purchase.
    screens().SetBuyGoodsItem(body.rspbuygoods());
    screens().OnGiftBuyCB(body.rspbuygoods());
    ShowRewards(body.rspbuygoods().items());
}

// The order id goes to the payment manager and not to a screen; it continues the purchase that
// asked for it.
void HomeMsgProxy::OnRspOrderID(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取商品订单失败"))
        Game::PayManager::Instance().OnGetOrderId(node.ReadMessageBody().rsporderid());
}

// Writes the same error text as OnRspShopBuy, so that log line alone does not tell which of the
// two answers failed.
void HomeMsgProxy::OnRspParResult(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "购买商品失败"))
        ShowRewards(node.ReadMessageBody().payresult().items());
}

// The rewards sit in a field called awards here and items in the shop answers; both hold
// msg::Item, so ShowRewards takes either.
void HomeMsgProxy::OnTempBuyVipCard(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "购买月卡失败"))
        ShowRewards(node.ReadMessageBody().rspbuyvipcard().awards());
}

// ---- handlers: activities, check-in, pass, season
// ------------------------------------------------

void HomeMsgProxy::OnRspActState(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取活动状态失败"))
        screens().SetActState(node.ReadMessageBody().rspactstate());
}
// The award goes to the activity screen, which shows it; the shared reward popup is not opened.
void HomeMsgProxy::OnRspActBoxRecv(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取每日宝箱奖励失败"))
        screens().SetBoxNewAward(node.ReadMessageBody().rspactboxaward());
}
void HomeMsgProxy::OnRspCheckInData(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取签到信息失败"))
        screens().SetCheckInData(node.ReadMessageBody().checkindata());
}
void HomeMsgProxy::OnRspDoCheckIn(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "执行签到失败"))
        screens().OnDoCheckInCallBack(node.ReadMessageBody().docheckin());
}
// Level and experience arrive together in one message and are passed on as a whole.
void HomeMsgProxy::OnUpBattlePassLv(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取通行证等级失败"))
        screens().RefreshLvExpFromSer(node.ReadMessageBody().rspbltpasslvandexp());
}
// Opens the popup and tells no pass screen; the level display is fed by OnUpBattlePassLv.
void HomeMsgProxy::OnBattlePassReward(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取通行证奖励失败"))
        ShowRewards(node.ReadMessageBody().rspbltpassaward().awards());
}
// A success needs no action, so the one visible effect of this handler is the error line of a
// refusal.
void HomeMsgProxy::OnSeaonEval(const Net::MsgNode& node) {
    (void)SucceededOrLog(node, "获取赛季结算失败");
}
// Brings the list of rewards to the screen. Taking one is a separate request, answered in
// OnTakeSeasonAward.
void HomeMsgProxy::OnSeasonAwardInfo(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取赛季奖励信息失败"))
        screens().RefreshAwardFromSer(node.ReadMessageBody().seasonawardinfo());
}
void HomeMsgProxy::OnTakeSeasonAward(const Net::MsgNode& node) {
    if (SucceededOrLog(node, "获取领取赛季奖励失败"))
        ShowRewards(node.ReadMessageBody().takeseasonaward().awards());
}

// ---- handlers: account
// ---------------------------------------------------------------------------

void HomeMsgProxy::OnCancelAccount(const Net::MsgNode& node) {
    // A refused cancellation keeps the player signed in.
    if (!SucceededOrLog(node, "注销账号失败")) return;
    // The SDK account is logged out before the login state is requested. The two steps do not
    // depend on each other: without an SDK the game still returns to login, and without a root the
    // logout still happens.
    if (Game::SDKInterface* sdk = Game::SDKManager::Instance()) sdk->Logout({});
    if (Game::GameRoot* root = Game::GameRoot::s_instance())
        root->EnterState(Game::StateType::LOGIN,
                         Game::LoginStateParameter{Game::LoginStateParameter::Type::RESTART_GAME});
}

}  // namespace Lobby
