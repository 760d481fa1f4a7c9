#pragma once
// The lobby's message proxy: the one sender of every lobby request and the receiver of their
// answers while the lobby state is current. Each handler checks the answer's result code, opens
// the tip or writes the log line of the codes it expects and changes nothing on a failure; on
// success it hands the body to the waiting screen (HomeReceivers) or to the records. A new proxy
// is made for every entry into the lobby; its handlers are unregistered when the lobby is left.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/Messages.h"
#include "shell/net/MsgNode.h"
#include "shell/states/StateMsgProxy.h"

namespace LogicData {
struct OrnamentInfo;
}

namespace Lobby {

// What ReqShopBuy reads of a shop goods entry.
struct GoodItemRef {
    int32_t ShopID = 0;
    int32_t GoodID = 0;
};

class HomeMsgProxy : public Net::MsgHandler<HomeMsgProxy, Game::StateMsgProxy> {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers();

    // ---- senders ----
    void ReqMatch(int64_t deckid);
    void ReqMatchCancel();
    void ReqGetDecks();
    void ReqPlayerBaseInfo();
    void ReqSetDecks(int64_t index, const msg::Deck& deckInfo);
    void ReqDelDecks(int64_t index);
    void ReqGetHomeGmList();
    void ReqSendHomeGm(const std::string& GmStr);
    void ReqMailDetail(const std::string& mailID);
    void ReqMailRead(const std::string& mailID);
    void ReqMailReceive(const std::string& mailID);
    void ReqMailDelete(const std::string& mailID);
    void ReqMailReceiveAll();
    void ReqMailDeleteAll();
    // Needs no proxy: sends through the root's game connector.
    static void ReqChangeRoleName(const std::string& name);
    void ReqUseItem(int32_t nItemID, int32_t nItemCount, int32_t nItemType);
    void ReqDragCardPackge(int32_t nItemID, int32_t nItemCount);
    void ReqGetShopList();
    void ReqShopBuy(const GoodItemRef& rGoodItem, int32_t nNum);
    void ReqShopBuy(int32_t nShopID, int32_t nGoodID, int32_t nNum);
    // The order request with the channel number the SDK reports.
    void ReqOrderID();
    void ReqOrderID(int32_t channelType);
    void ReqGetActState();
    void ReqGetActBoxInfo();
    void ReqGetActBoxReceive(int32_t nId);
    void ReqChangeOrnament(const LogicData::OrnamentInfo& ornamentInfo);
    void ReqCancelAccount();
    void ReqUpGradeCard(int32_t rItemId);
    void ReqGetBattlePassInfo();
    void ReqActivityCheckInData();
    void ReqActivityDoCheckIn(int32_t rPlanID, int32_t rTargetCount);
    void ReqBattlePassReward(const std::vector<int32_t>& rReceiveId);
    void ReqSeasonEval(int32_t nSeasonId);
    void ReqSeasonAwardInfo();
    void ReqTakeSeasonAward(int32_t nRankId);
    void ReqTempBuyVIPCard(int32_t nVIPId);

    // ---- handlers ----
    void OnMatchCallback(const Net::MsgNode& node);
    void OnMatchSuccessCallback(const Net::MsgNode& node);
    void OnMatchCancelCallback(const Net::MsgNode& node);
    void OnGetDeckCallback(const Net::MsgNode& node);
    void OnSetDeckCallback(const Net::MsgNode& node);
    void OnGetGMListCallback(const Net::MsgNode& node);
    void OnSendGMCallback(const Net::MsgNode& node);
    void OnMailDetailCallBack(const Net::MsgNode& node);
    void OnMailReadCallBack(const Net::MsgNode& node);
    void OnMailReceiveCallBack(const Net::MsgNode& node);
    void OnMailReceiveAllCallBack(const Net::MsgNode& node);
    void OnMailDeleteCallBack(const Net::MsgNode& node);
    void OnMailDeleteAllCallBack(const Net::MsgNode& node);
    void OnSerDelMail(const Net::MsgNode& node);
    void OnUseItemCallBack(const Net::MsgNode& node);
    void OnChangeNameCallback(const Net::MsgNode& node);
    void OnDragCardPackgeCallBack(const Net::MsgNode& node);
    void OnShopListCallBack(const Net::MsgNode& node);
    void OnRspShopBuy(const Net::MsgNode& node);
    void OnRspOrderID(const Net::MsgNode& node);
    void OnRspParResult(const Net::MsgNode& node);
    void OnRspActState(const Net::MsgNode& node);
    void OnRspActBoxRecv(const Net::MsgNode& node);
    void OnRspChangeOrnament(const Net::MsgNode& node);
    void OnCancelAccount(const Net::MsgNode& node);
    void OnUpGradeCard(const Net::MsgNode& node);
    void OnRspCheckInData(const Net::MsgNode& node);
    void OnRspDoCheckIn(const Net::MsgNode& node);
    void OnUpBattlePassLv(const Net::MsgNode& node);
    void OnBattlePassReward(const Net::MsgNode& node);
    void OnSeaonEval(const Net::MsgNode& node);
    void OnSeasonAwardInfo(const Net::MsgNode& node);
    void OnTakeSeasonAward(const Net::MsgNode& node);
    void OnTempBuyVipCard(const Net::MsgNode& node);

    // While a list is given, requests the connection could not send (it was down) are kept in
    // it, so that they can be sent again once the connection is back.
    void KeepUnsentIn(std::vector<Net::MsgNode>* unsent) { unsent_ = unsent; }
    void SendAgain(const std::vector<Net::MsgNode>& nodes);

  private:
    void Send(const Net::MsgNode& node);

    std::vector<Net::MsgNode>* unsent_ = nullptr;
};

}  // namespace Lobby
