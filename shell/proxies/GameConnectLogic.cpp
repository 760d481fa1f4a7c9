/*
 * Turns connection events and login answers into tips, requests and state changes. After a retried
 * connection outside the login state it sends a re-login and sets isProcessLogin_; the answer uses
 * up that flag and leads to home again, to a restart at login, or, in battle, to isProcessMatchOK_
 * and a wait for the server's word on the match. Both flags are also cleared by every new
 * connection, and the login and match answers are ignored while their flag is down. In the login
 * state the login flow is told of the connection instead.
 */
#include "shell/proxies/GameConnectLogic.h"

#include <string>

#include "containers/GLog.h"
#include "platform/app/Application.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/login/LoginData.h"
#include "shell/states/StateParameters.h"
#include "shell/utility/GameUtility.h"

namespace Game {

namespace {

// COUNT stands for "no root" and equals none of the states compared here, so callers take their
// path for other states.
StateType CurrentState() {
    GameRoot* root = GameRoot::s_instance();
    return root ? root->currentStateType() : StateType::COUNT;
}

void Enter(StateType state, std::any parameter = {}) {
    if (GameRoot* root = GameRoot::s_instance()) root->EnterState(state, std::move(parameter));
}

void RestartGame() {
    Enter(StateType::LOGIN, LoginStateParameter{LoginStateParameter::Type::RESTART_GAME});
}

// Does nothing when no proxy that implements the listener is found.
void TellLoginFlow(bool isOK) {
    if (auto* listener = GameRoot::GetProxy<ILoginConnectListener>())
        listener->OnConnectCallback(isOK);
}

void OpenQuitTip(int tipId) {
    ShellHooks::tips().Open(tipId, "", {[] { Platform::Application::Quit(); }});
}

}  // namespace

// Only a plain pointer to the connector is kept, so the connector must outlive this object.
GameConnectLogic::GameConnectLogic(Net::GameConnector& connector) : connector_(&connector) {
    connector.RegisterMsgDispatcher(this);
}

Net::GameConnector::LogicFactory GameConnectLogic::Factory() {
    return [](Net::GameConnector& connector) -> std::unique_ptr<Net::IGameConnectLogic> {
        return std::make_unique<GameConnectLogic>(connector);
    };
}

Net::MsgHandlerTable GameConnectLogic::BuildMsgHandlers() {
    return Net::MsgHandlerTable()
        .On(msg::RSP_LOGIN, &GameConnectLogic::OnLoginCallback)
        .On(msg::RSP_MATCH_SUCCESS, &GameConnectLogic::OnMatchSuccess)
        .On(msg::RSP_RE_CONNECT_STATE, &GameConnectLogic::OnNoneReconnectCallback)
        .On(msg::RSP_SELF_REPEAT, &GameConnectLogic::OnRspSelfLoginRepeat);
}

void GameConnectLogic::OnConnectOK(bool isRetry) {
    hasConnected_ = true;
    if (isRetry) ShellHooks::tips().CloseTip();
    // Whatever was awaited on the previous connection is given up; a retry outside login raises
    // the login flag again below.
    isProcessLogin_ = false;
    isProcessMatchOK_ = false;
    if (CurrentState() == StateType::LOGIN) {
        TellLoginFlow(true);
        return;
    }
    if (isRetry) {
        UtilitySet::GameUtility::Login(*connector_, Login::Data::LoginData::LoginUID, true, true,
                                       "");
        isProcessLogin_ = true;
    }
}

void GameConnectLogic::OnReconnect(int tryIndex) {
    // The connector counts the attempts after a failed first connection from 0, after a lost
    // connection from 1; the player reads the first attempt as the first either way.
    const int shown = hasConnected_ ? tryIndex : tryIndex + 1;
    ShellHooks::tips().Open(kTipReconnecting, std::to_string(shown), {});
}

void GameConnectLogic::OnReconnectedCompleteError() {
    OpenQuitTip(kTipReconnectFailed);
}

void GameConnectLogic::OnDisConnect() {
    ShellHooks::tips().Open(kTipReconnecting, "1", {});
    if (CurrentState() == StateType::LOGIN) TellLoginFlow(false);
}

// A refused re-login goes back to the login state instead of carrying on as signed in.
void GameConnectLogic::OnLoginCallback(const Net::MsgNode& node) {
    if (!isProcessLogin_) return;
    // Cleared before the state is looked at, so an answer that arrives in another state is used up
    // too.
    isProcessLogin_ = false;
    const StateType state = CurrentState();
    if (state != StateType::HOME && state != StateType::BATTLE) return;
    const auto result = node.ReadMessageBody().errcode();
    if (result != msg::SUCCESS) {
        Qk::GLog::LogErrorFormat("re-login refused (result {0}); back to the login state",
                                 static_cast<int>(result));
        RestartGame();
        return;
    }
    // Home is entered anew although it is current; a battle stays as it is until the match answer
    // comes.
    if (state == StateType::HOME)
        Enter(StateType::HOME);
    else
        isProcessMatchOK_ = true;
}

void GameConnectLogic::OnMatchSuccess(const Net::MsgNode& node) {
    if (!isProcessMatchOK_) return;
    isProcessMatchOK_ = false;
    Enter(StateType::BATTLE, BattleStateUserData{node.ReadMessageBody().rspmatchsuccess()});
}

void GameConnectLogic::OnNoneReconnectCallback(const Net::MsgNode&) {
    if (!isProcessMatchOK_) return;
    isProcessMatchOK_ = false;
    GameRoot* root = GameRoot::s_instance();
    // Null without a root or when the current state gives no battle information; both cases end in
    // the quit tip.
    const auto* battle = root ? root->GetCurrentState<IBattleStateInfo>() : nullptr;
    if (battle && battle->reconnectEnable())
        Enter(StateType::HOME);
    else
        OpenQuitTip(kTipNoMatchToReturnTo);
}

// Depends on no flag: this message restarts the game from whatever state is current.
void GameConnectLogic::OnRspSelfLoginRepeat(const Net::MsgNode&) {
    RestartGame();
}

}  // namespace Game
