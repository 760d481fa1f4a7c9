#pragma once
// What the client does when the game connection comes and goes, and when the server answers a
// re-login: the connection tips, the quit when reconnection has failed for good, the re-login
// after a reconnection outside the login state, and the way back into the right state. Made by
// the game connector (one per connector); registered with it for the whole process.
#include "shell/net/GameConnector.h"
#include "shell/net/MsgHandler.h"
#include "shell/net/MsgNode.h"

namespace Game {

class GameConnectLogic final : public Net::MsgHandler<GameConnectLogic>,
                               public Net::IGameConnectLogic {
  public:
    static constexpr int kTipReconnecting = 10008;
    static constexpr int kTipReconnectFailed = 10006;
    static constexpr int kTipNoMatchToReturnTo = 10005;

    explicit GameConnectLogic(Net::GameConnector& connector);
    // What the game connector is made with.
    static Net::GameConnector::LogicFactory Factory();
    static Net::MsgHandlerTable BuildMsgHandlers();

    // Connection events.
    void OnConnectOK(bool isRetry) override;
    void OnReconnect(int tryIndex) override;
    void OnReconnectedCompleteError() override;
    void OnDisConnect() override;

    // Handlers.
    void OnLoginCallback(const Net::MsgNode& node);
    void OnMatchSuccess(const Net::MsgNode& node);
    void OnNoneReconnectCallback(const Net::MsgNode& node);
    void OnRspSelfLoginRepeat(const Net::MsgNode& node);

    bool isProcessLogin() const { return isProcessLogin_; }
    bool isProcessMatchOK() const { return isProcessMatchOK_; }

  private:
    bool isProcessLogin_ = false;
    bool isProcessMatchOK_ = false;
    bool hasConnected_ = false;  // a connection of this process has come up
    Net::GameConnector* connector_;
};

}  // namespace Game
