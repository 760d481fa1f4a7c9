#pragma once
// The LOGIN state's message proxy: the login answer fills the player record, asks for the task
// list and reports the player to the channel SDK; refusals show their tips; the server may send
// the client to another address; the guide list starts the tutorial; then either the move to the
// home state is queued or a running match is entered.
#include "shell/net/MsgNode.h"
#include "shell/states/StateMsgProxy.h"
#include "shell/states/StateParameters.h"

namespace Login {

class LoginMsgProxy : public Net::MsgHandler<LoginMsgProxy, Game::StateMsgProxy>,
                      public Game::ILoginConnectListener {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers();

    // The server that the login answer names as the game server of the user report.
    static constexpr const char* kServerId = "1";
    // How many address jumps one login attempt follows before it gives up.
    static constexpr int kMaxAddressJumps = 3;

    void OnLoginSuccessful(const Net::MsgNode& node);
    void OnMatchSuccessCallback(const Net::MsgNode& node);
    void OnTurialListReceived(const Net::MsgNode& node);
    void OnNoneReconnectCallback(const Net::MsgNode& node);

    // The game connection opened (true) or closed for good (false): a VersionCheck event on the
    // login world, delivered at its next update; nothing while no login world exists.
    void OnConnectCallback(bool isOK) override { RaiseVersionCheck(isOK); }
    static void RaiseVersionCheck(bool isOK);
    void ReqGetGuideList();

    // Address jumps followed in this login attempt (reset when the start button starts one).
    static inline int s_addressJumps = 0;
};

}  // namespace Login
