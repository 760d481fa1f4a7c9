#pragma once
// The always-on message proxy: registered from start-up to quit beside whichever state proxy is
// current, it applies the pushes that matter in every state to the player records and to the
// lobby's view models (through the model seam). Its model set is taken from the registry in
// OnInit and again whenever the registry has renewed its instances (a restart of the game).
#include <cstdint>
#include <memory>

#include "shell/ShellHooks.h"
#include "shell/net/MsgNode.h"
#include "shell/states/StateMsgProxy.h"

namespace Game {

class CommonMsgProxy : public Net::MsgHandler<CommonMsgProxy, StateMsgProxy> {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers();

    void OnInit(Net::GameConnector* connector) override;

    // Requests with an empty body.
    void ReqMailProfile();
    void ReqGetShopList();
    void ReqGetVipCardInfo();

    // Handlers.
    void OnSyncItems(const Net::MsgNode& node);
    void OnSyncUpdateItems(const Net::MsgNode& node);
    void OnSyncCards(const Net::MsgNode& node);
    void OnSyncUpdateCards(const Net::MsgNode& node);
    void OnSyncKings(const Net::MsgNode& node);
    void OnSyncUpdateKings(const Net::MsgNode& node);
    void OnRspLvAndExp(const Net::MsgNode& node);
    void OnRsMmr(const Net::MsgNode& node);
    void OnSeasonChange(const Net::MsgNode& node);
    void OnMailReady(const Net::MsgNode& node);
    void OnMailProfileCallBack(const Net::MsgNode& node);
    void OnNewMailCallBack(const Net::MsgNode& node);
    void OnRspNoticeInfos(const Net::MsgNode& node);
    void OnRspActChangeState(const Net::MsgNode& node);
    void OnRspActBoxInfo(const Net::MsgNode& node);
    void OnRspRefreshShop(const Net::MsgNode& node);
    void OnRspGetVipCardInfo(const Net::MsgNode& node);
    void OnBattlePassInfo(const Net::MsgNode& node);
    void OnSyncAddGuide(const Net::MsgNode& node);

  private:
    // The registry's current instances (taken anew after a renewal).
    ILobbyModels& models();
    void SendEmpty(msg::CSMsgID id);
    void SyncCards(const Net::MsgNode& node, bool isUpdate);

    std::shared_ptr<ILobbyModels> models_;
    uint64_t modelsGeneration_ = 0;
};

}  // namespace Game
