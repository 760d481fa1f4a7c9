/*
 * Turns the server's answers during login into changes of the client. BuildMsgHandlers binds four
 * message ids to handlers that fill the player data, show refusal tips, reconnect to another
 * address, start the tutorial, enter a match or queue the move home. The outcome of connecting
 * takes another road: RaiseVersionCheck dispatches it as an event in the login world, and the
 * login window answers it with the login request. Singletons and the connector are looked up on
 * each call and may be null, in which case the work that needs them is skipped.
 */
#include "shell/login/LoginMsgProxy.h"

#include <arpa/inet.h>

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/player/PlayerData.h"
#include "platform/app/Application.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/login/LoginData.h"
#include "shell/login/LoginState.h"
#include "shell/sdk/SDKMain.h"

namespace Login {

using Qk::GLog;

Net::MsgHandlerTable LoginMsgProxy::BuildMsgHandlers() {
    using C = LoginMsgProxy;
    return Net::MsgHandlerTable()
        .On(msg::RSP_LOGIN, &C::OnLoginSuccessful)
        .On(msg::RSP_MATCH_SUCCESS, &C::OnMatchSuccessCallback)
        .On(msg::RSP_SYNC_GUIDE, &C::OnTurialListReceived)
        .On(msg::RSP_RE_CONNECT_STATE, &C::OnNoneReconnectCallback);
}

namespace {
bool IsNumericIPv4(const std::string& address) {
    in_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

void OpenTip(int tipId, bool quitButton) {
    std::vector<std::function<void()>> actions;
    if (quitButton) actions.push_back([] { Platform::Application::Quit(); });
    Game::ShellHooks::tips().Open(tipId, "", std::move(actions));
}
}  // namespace

void LoginMsgProxy::OnLoginSuccessful(const Net::MsgNode& node) {
    const msg::CSRspBody& body = node.ReadMessageBody();
    switch (body.errcode()) {
        case msg::SUCCESS: {
            auto* data = LogicData::LogicDataManager::s_instance;
            // Everything below relies on a filled player record. When the answer cannot be
            // applied, no model is refreshed and nothing is reported to the SDK.
            if (!data || !LogicData::ApplyLoginResponse(data->mainPlayer(), body)) return;
            auto models = Game::ShellHooks::lobbyModels().Fetch();
            if (models) {
                models->RefreshLvAndExp();
                models->RefreshMatchTiers();
                models->RefreshSeason();
            }
            Game::ShellHooks::startup().SetConsoleEnabled(body.loginresp().gmenable());
            if (connector()) data->taskItemManager().Init(*connector());
            // The player data is already in place here, so an exception from the SDK report is
            // logged and does not undo the login.
            try {
                const auto& player = data->mainPlayer();
                Game::SDKMain::DoLoginSuccess(player.userId, player.nickName, kServerId);
            } catch (const std::exception& e) {
                GLog::LogError("SDK玩家信息上报失败");
                GLog::LogError(e.what());
            }
            return;
        }
        case msg::ERR_SDK_VERIFY:
        case msg::REPEATED_LOGIN:
        case msg::MULTIPLE_LOGIN:
            OpenTip(10001, false);
            return;
        case msg::FORBID:
            OpenTip(10002, false);
            return;
        case msg::MAX_LOGIN_LIMIT:
            OpenTip(10003, false);
            return;
        case msg::WHITELIST_LIMIT:
            OpenTip(10004, false);
            return;
        case msg::CHECK_VERSION_FAILED:
            // Of the refusals here, only this one gives its tip a quit action.
            OpenTip(10007, true);
            return;
        case msg::VERSION_JUMP_ADDR: {
            if (!body.has_loginresp() || !body.loginresp().has_loginfailed()) return;
            const auto& to = body.loginresp().loginfailed();
            // Only a numeric address and a port in range, a bounded number of times per login.
            if (!IsNumericIPv4(to.addr()) || to.port() <= 0 || to.port() > 65535) {
                GLog::LogError("login: refused address jump to a bad address");
                return;
            }
            // The count rises before the test: with a limit of 3, jumps one to three are followed
            // and the fourth makes 4 > 3 and is refused. A bad address returns earlier and uses up
            // no jump.
            if (++s_addressJumps > kMaxAddressJumps) {
                GLog::LogError("login: too many address jumps, staying");
                return;
            }
            if (auto* c = connector()) {
                // The old connection is closed first, and LoginData gets the new address before
                // connecting starts, so it already names the new server when the connection opens
                // and the login request is sent again.
                c->CloseConnector();
                ::Login::Data::LoginData::ServerIP = to.addr();
                ::Login::Data::LoginData::ServerPort = to.port();
                c->StartConnect(to.addr(), to.port());
            }
            return;
        }
        default:
            return;
    }
}

void LoginMsgProxy::OnMatchSuccessCallback(const Net::MsgNode& node) {
    if (auto* data = LogicData::LogicDataManager::s_instance) data->mainPlayer().isInitData = true;
    Game::BattleStateUserData userData;
    userData.msg = node.ReadMessageBody().rspmatchsuccess();
    if (auto* root = Game::GameRoot::s_instance())
        root->EnterState(Game::StateType::BATTLE, userData);
}

void LoginMsgProxy::OnTurialListReceived(const Net::MsgNode& node) {
    auto* root = Game::GameRoot::s_instance();
    if (!root) return;
    // The tutorial system is created on first need and then fetched again, because only the second
    // lookup shows whether there is one to start.
    if (!root->tutorialSystem()) root->CreateTutorialSystem();
    if (auto* tutorial = root->tutorialSystem())
        tutorial->Start(node.ReadMessageBody().rspguidelist());
}

void LoginMsgProxy::OnNoneReconnectCallback(const Net::MsgNode&) {
    // Current() is null outside the LOGIN state, so a late answer changes nothing. ApplyLoginOK
    // only queues steps; LoginMain's routine performs them later.
    if (LoginMain* logic = LoginState::Current()) logic->ApplyLoginOK();
}

void LoginMsgProxy::RaiseVersionCheck(bool isOK) {
    if (auto* events = LoginWorld::GetSys<LogineEventSystem>())
        events->dispatcher.DispatchArgument(Data::VersionCheck{isOK});
}

void LoginMsgProxy::ReqGetGuideList() {
    if (auto* c = connector()) c->Send(Net::MsgNode::CreateFromReq(msg::REQ_GET_GUIDE));
}

}  // namespace Login
