/*
 * Applies server pushes to the client's state: a handler table ties message ids to member
 * functions, which read the message body and pass it to the player-data root, the lobby models or
 * the tutorial system. Where a push touches both player data and models, the data is written first
 * and the models are refreshed afterwards. Some pushes carry no full data and instead trigger a
 * request through the connector. The lobby models are cached and fetched again when their
 * registry's generation changes.
 */
#include "shell/proxies/CommonMsgProxy.h"

#include "containers/GLog.h"
#include "shell/GameRoot.h"

namespace Game {

namespace {

bool Succeeded(const Net::MsgNode& node) {
    return node.ReadMessageBody().errcode() == msg::SUCCESS;
}

// The player-data root that a sync push feeds: none when the push failed (it changes nothing) or
// when no root exists (logged, as the push is then lost).
IPlayerData* SyncTarget(const Net::MsgNode& node, const char* handler) {
    // The result code is tested before the root, so a failed push returns silently and the warning
    // below means that a successful one was lost.
    if (!Succeeded(node)) return nullptr;
    IPlayerData* data = GameRoot::PlayerDataRoot();
    if (!data) Qk::GLog::LogWarningFormat("{0}: no player-data root; the push is skipped", handler);
    return data;
}

// A result other than success is logged with the handler's error text; the push then changes
// nothing.
bool SucceededOrLog(const Net::MsgNode& node, const char* errorText) {
    if (Succeeded(node)) return true;
    Qk::GLog::LogError(errorText);
    return false;
}

}  // namespace

// Binds message ids to handlers. The sync and update ids of items, cards and kings have separate
// handlers that read the same body field and differ only in the flag they pass on: false for a
// sync, true for an update.
Net::MsgHandlerTable CommonMsgProxy::BuildMsgHandlers() {
    using C = CommonMsgProxy;
    return Net::MsgHandlerTable()
        .On(msg::RSP_SYNC_ITEMS, &C::OnSyncItems)
        .On(msg::RSP_UPDATE_ITEMS, &C::OnSyncUpdateItems)
        .On(msg::RSP_SYNC_CARDS, &C::OnSyncCards)
        .On(msg::RSP_UPDATE_CARDS, &C::OnSyncUpdateCards)
        .On(msg::RSP_SYNC_KING, &C::OnSyncKings)
        .On(msg::RSP_UPDATE_KING, &C::OnSyncUpdateKings)
        .On(msg::RSP_SYNC_LV_AND_EXP, &C::OnRspLvAndExp)
        .On(msg::RSP_SYNC_MMR, &C::OnRsMmr)
        .On(msg::RSP_SEASON_CHANGE, &C::OnSeasonChange)
        .On(msg::RSP_MAIL_READY, &C::OnMailReady)
        .On(msg::RSP_MAIL_PROFILE, &C::OnMailProfileCallBack)
        .On(msg::RSP_MAIL_NEW_MAIL, &C::OnNewMailCallBack)
        .On(msg::RSP_NOTICE_INFO, &C::OnRspNoticeInfos)
        .On(msg::RSP_ACT_CHANGE_STATE, &C::OnRspActChangeState)
        .On(msg::RSP_ACT_BOX_INFO, &C::OnRspActBoxInfo)
        .On(msg::RSP_REFRESH_SHOP, &C::OnRspRefreshShop)
        .On(msg::RSP_VIP_CARD_INFO, &C::OnRspGetVipCardInfo)
        .On(msg::RSP_SYNC_BLT_PASS_INFO, &C::OnBattlePassInfo)
        .On(msg::RSP_SYNC_ADD_GUIDE, &C::OnSyncAddGuide);
}

void CommonMsgProxy::OnInit(Net::GameConnector* connector) {
    // The base class gets the connector first; SendEmpty depends on connector() being set.
    StateMsgProxy::OnInit(connector);
    // Called for its side effect: it fills the model cache now instead of on the first push.
    models();
}

// Returns the current lobby models, never null. The cache is refetched when it is empty or when
// the registry's generation has moved: with 3 remembered and 4 reported, the old pointer is
// replaced. That drops this object's share of the old models, so don't keep the returned reference
// beyond the handler that asked for it.
ILobbyModels& CommonMsgProxy::models() {
    ILobbyModelRegistry& registry = ShellHooks::lobbyModels();
    if (!models_ || modelsGeneration_ != registry.generation()) {
        modelsGeneration_ = registry.generation();
        models_ = registry.Fetch();
        // When the registry has nothing to give, a plain ILobbyModels stands in, so handlers need
        // no null check. It stays cached until the generation changes, as a non-null pointer alone
        // doesn't cause another fetch.
        if (!models_) models_ = std::make_shared<ILobbyModels>();
    }
    return *models_;
}

void CommonMsgProxy::SendEmpty(msg::CSMsgID id) {
    // Without a connector the request is logged and dropped; it is not queued for later.
    if (!connector()) {
        Qk::GLog::LogWarningFormat("CommonMsgProxy: no connector; request {0} not sent",
                                   static_cast<int>(id));
        return;
    }
    connector()->Send(Net::MsgNode::CreateFromReq(id));
}

void CommonMsgProxy::ReqMailProfile() {
    SendEmpty(msg::REQ_MAIL_PROFILE);
}
void CommonMsgProxy::ReqGetShopList() {
    SendEmpty(msg::REQ_SHOP_LIST);
}
void CommonMsgProxy::ReqGetVipCardInfo() {
    SendEmpty(msg::REQ_VIP_CARD_INFO);
}

// ---- items, cards, kings ----------------------------------------------------------------------

void CommonMsgProxy::OnSyncItems(const Net::MsgNode& node) {
    if (IPlayerData* data = SyncTarget(node, "OnSyncItems"))
        data->ParseItems(node.ReadMessageBody().rspitems(), false);
}

void CommonMsgProxy::OnSyncUpdateItems(const Net::MsgNode& node) {
    if (IPlayerData* data = SyncTarget(node, "OnSyncUpdateItems"))
        data->ParseItems(node.ReadMessageBody().rspitems(), true);
}

void CommonMsgProxy::SyncCards(const Net::MsgNode& node, bool isUpdate) {
    // The flag picks the handler name only for the warning text; the same flag goes to ParseCards
    // below.
    IPlayerData* data = SyncTarget(node, isUpdate ? "OnSyncUpdateCards" : "OnSyncCards");
    if (!data) return;
    data->ParseCards(node.ReadMessageBody().rspcards(), isUpdate);
    // The card bag is rebuilt and the count taken only after ParseCards, so that both follow the
    // player data as this push left it.
    models().CardBagItemFromS2CItem();
    data->SetUnlockCardNum(data->MaxLevelCardCount());
}

void CommonMsgProxy::OnSyncCards(const Net::MsgNode& node) {
    SyncCards(node, false);
}
void CommonMsgProxy::OnSyncUpdateCards(const Net::MsgNode& node) {
    SyncCards(node, true);
}

void CommonMsgProxy::OnSyncKings(const Net::MsgNode& node) {
    if (IPlayerData* data = SyncTarget(node, "OnSyncKings"))
        data->ParseKings(node.ReadMessageBody().rspsyncking(), false);
}

void CommonMsgProxy::OnSyncUpdateKings(const Net::MsgNode& node) {
    if (IPlayerData* data = SyncTarget(node, "OnSyncUpdateKings"))
        data->ParseKings(node.ReadMessageBody().rspsyncking(), true);
}

// ---- level, rank score, season ----------------------------------------------------------------

void CommonMsgProxy::OnRspLvAndExp(const Net::MsgNode& node) {
    // Unlike the handlers that use SyncTarget, this one doesn't look at the result code, and a
    // missing root ends it without a warning.
    IPlayerData* data = GameRoot::PlayerDataRoot();
    if (!data) return;
    const auto& sync = node.ReadMessageBody().rsplvandexp();
    data->SetLvAndExp(sync.lv(), sync.exp());
    models().RefreshLvAndExp();
}

void CommonMsgProxy::OnRsMmr(const Net::MsgNode& node) {
    IPlayerData* data = GameRoot::PlayerDataRoot();
    if (!data) return;
    const int32_t mmr = node.ReadMessageBody().rspmmr().mmr();
    data->SetMmr(mmr);
    // The maximum only ever rises here: with a maximum of 1500, a score of 1480 leaves it alone
    // and 1520 replaces it. Both values are stored before the match tiers refresh.
    if (mmr > data->maxMmr()) data->SetMaxMmr(mmr);
    models().RefreshMatchTiers();
}

void CommonMsgProxy::OnSeasonChange(const Net::MsgNode& node) {
    const auto& change = node.ReadMessageBody().seasonchange();
    // The new season id must be stored before RefreshSeason; without a root both steps are
    // skipped.
    if (IPlayerData* data = GameRoot::PlayerDataRoot()) {
        data->SetSeasonId(change.newseason());
        models().RefreshSeason();
    }
    // Runs even without a player-data root, so the models still hear of the change.
    models().SeasonChange(change);
}

// ---- mail and notices -------------------------------------------------------------------------

void CommonMsgProxy::OnMailReady(const Net::MsgNode&) {
    Qk::GLog::Log("RSP_MAIL_READY");
    // The push only announces that mail is available; the profile is requested here and applied in
    // OnMailProfileCallBack.
    ReqMailProfile();
}

void CommonMsgProxy::OnMailProfileCallBack(const Net::MsgNode& node) {
    // A failed answer returns before SetMailReady, so mail isn't marked ready without a profile.
    if (!SucceededOrLog(node, "邮件基础信息获取失败")) return;
    Qk::GLog::Log("RSP_MAIL_PROFILE");
    // Held once so that the profile and the ready mark go to the same models object.
    ILobbyModels& m = models();
    m.MailProfileFromSer(node.ReadMessageBody().rspmailprofile(), false);
    m.SetMailReady();
}

void CommonMsgProxy::OnNewMailCallBack(const Net::MsgNode& node) {
    // Shares the profile parser with OnMailProfileCallBack, with true marking a new-mail push. A
    // failed push is ignored without a log line, and the ready mark is left untouched.
    if (Succeeded(node)) models().MailProfileFromSer(node.ReadMessageBody().rspmailprofile(), true);
}

void CommonMsgProxy::OnRspNoticeInfos(const Net::MsgNode& node) {
    if (!SucceededOrLog(node, "获取新闻失败")) return;
    models().RefreshNoticeList(node.ReadMessageBody().noticeinfo());
}

// ---- activities, shop, VIP cards, season pass ---------------------------------------------

void CommonMsgProxy::OnRspActChangeState(const Net::MsgNode& node) {
    models().SetActChangeState(node.ReadMessageBody().rspactchangestate());
}

void CommonMsgProxy::OnRspActBoxInfo(const Net::MsgNode& node) {
    if (!SucceededOrLog(node, "同步宝箱信息")) return;
    models().SetBoxInfo(node.ReadMessageBody().rspactboxinfo());
}

void CommonMsgProxy::OnRspRefreshShop(const Net::MsgNode& node) {
    // Asks for the full shop list first; the two refreshes below work from this push's own body
    // and don't wait for the answer.
    ReqGetShopList();
    ILobbyModels& m = models();
    const auto& refresh = node.ReadMessageBody().rspshoprefresh();
    m.RefreshShopState(refresh);
    m.RefreshGiftShopState(refresh);
}

void CommonMsgProxy::OnRspGetVipCardInfo(const Net::MsgNode& node) {
    if (!SucceededOrLog(node, "获取月卡信息失败")) return;
    models().SetVipCardInfos(node.ReadMessageBody().vipcardinfo());
}

void CommonMsgProxy::OnBattlePassInfo(const Net::MsgNode& node) {
    if (!SucceededOrLog(node, "获取通行证信息失败")) return;
    models().RefreshDataFromSer(node.ReadMessageBody().rspbltpassinfo());
}

// ---- tutorial triggers ------------------------------------------------------------------------

void CommonMsgProxy::OnSyncAddGuide(const Net::MsgNode& node) {
    GameRoot* root = GameRoot::s_instance();
    // Either the root or its tutorial system may be absent; in both cases the push is dropped
    // silently.
    ITutorialSystem* tutorial = root ? root->tutorialSystem() : nullptr;
    if (!tutorial) return;
    const auto& sync = node.ReadMessageBody().rspsyncguide();
    for (const int32_t series : sync.list()) {
        // One type applies to the whole list: type 1 with series 3 and 7 opens both triggers, type
        // 0 closes both. An empty list changes nothing.
        if (sync.type() != 0)
            tutorial->OpenTrigger(series);
        else
            tutorial->CloseTrigger(series);
    }
}

}  // namespace Game
