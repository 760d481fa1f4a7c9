// The login road end to end: the login state with its window against the scripted game server,
// from the start button through the channel login and the login request to the home state.
#include <gtest/gtest.h>

#include "data/player/LogicDataManager.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/host/HostActivity.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "shell/ShellTestFixtures.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/login/LoginState.h"
#include "shell/login/LoginWindow.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/sdk/SDKMain.h"
#include "shell/utility/PlayerPrefsKey.h"
#include "testing/ScriptedGameServer.h"

namespace Login {
namespace {

using Game::Testing::ClientHarness;
using ::Testing::ServerReply;

// A login scene with just the widgets the window drives.
void BuildScene(Platform::Scene&) {
    auto* canvas = Platform::GameObject::CreateUI("Canvas");
    canvas->AddComponent<Platform::Canvas>();
    auto* go = Platform::GameObject::CreateUI("LoginWindow");
    go->transform()->SetParent(canvas->transform(), false);
    auto* w = go->AddComponent<LoginWindow>();
    auto child = [&](const char* name) {
        auto* c = Platform::GameObject::CreateUI(name);
        c->transform()->SetParent(go->transform(), false);
        return c;
    };
    w->ServiceToggle = child("Service")->AddComponent<Platform::Toggle>();
    w->PrivacyToggle = child("Privacy")->AddComponent<Platform::Toggle>();
    w->StartGameButton = child("Start")->AddComponent<Platform::Button>();
    w->StartText = child("StartText")->AddComponent<Platform::Text>();
    w->uiLoginWindow = child("LoginPanel");
    w->uiResUpdateWindow = child("UpdatePanel");
    w->ServerListObj = child("ServerList");
}

msg::CSRspBody LoginAnswer() {
    msg::CSRspBody body;
    auto* r = body.mutable_loginresp();
    r->set_userid("u-1");
    r->set_playerid("p-1");
    r->set_nickname("Ann");
    r->set_lv(3);
    return body;
}

struct LoginRoad : ::testing::Test {
    ClientHarness client;
    ::Testing::ScriptedGameServer server;
    std::shared_ptr<Platform::ScriptedHost> host = std::make_shared<Platform::ScriptedHost>();
    Platform::LogCapture log;

    void SetUp() override {
        Platform::HostBridge::ResetForTests();
        Platform::HostBridge::SetCurrent(host);
        host->OnCall("doLogin", [](const Platform::HostCall&) {
            return std::vector<Platform::HostMessage>{
                {Game::SDKMain::kObjectName, "OnLogin", R"({"msg":"success","content":"tok-9"})"}};
        });
        Platform::InstallEngineServices(client.engine);  // the content pump among them
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
        Game::GameRoot::SetStateFactory(Game::StateType::LOGIN,
                                        [] { return std::make_unique<LoginState>(); });
        client.engine.sceneManager().RegisterScene("LoginScene", BuildScene);
        Game::ShellHooks::SetPlayerData(nullptr);
        Platform::GameObject::Create(Game::SDKMain::kObjectName)->AddComponent<Game::SDKMain>();
        Game::SDKMain::connectToServer = [this] {
            client.root->connector()->StartConnect(Data::LoginData::ServerIP,
                                                   Data::LoginData::ServerPort);
        };
        Game::SDKManager::SetInstance(std::make_unique<Game::SDKInterface_Android>());
        if (!LogicData::LogicDataManager::s_instance) LogicData::LogicDataManager::Create();
    }
    void TearDown() override {
        Game::SDKManager::SetInstance(nullptr);
        Game::SDKMain::connectToServer = nullptr;
        Platform::HostBridge::ResetForTests();
    }
    LoginWindow* Window() { return LoginWindow::Find(); }
    // Start-up to the login state, then a RESTART entry whose scene holds the window.
    bool ReachWindow() {
        client.Create();
        return client.PumpUntil([&] {
            auto* w = Window();
            return w && w->uiLoginWindow && w->uiLoginWindow->activeSelf() &&
                   !w->uiResUpdateWindow->activeSelf();  // the content update is over
        });
    }
};

TEST_F(LoginRoad, TheStartButtonLeadsThroughTheChannelLoginAndTheLoginAnswerToTheHomeState) {
    server.OnRequest(msg::REQ_LOGIN, {ServerReply::Of(msg::RSP_LOGIN, LoginAnswer()),
                                      ServerReply::Of(msg::RSP_RE_CONNECT_STATE)});
    Data::LoginData::ServerIP = server.ip();
    Data::LoginData::ServerPort = server.port();
    Game::GameRoot::mIsInternalUpdate = true;  // keep this server, as the marker file would
    ASSERT_TRUE(ReachWindow());
    LoginWindow* w = Window();
    w->ServiceToggle->SetIsOn(true);
    w->PrivacyToggle->SetIsOn(true);
    w->StartGameButton->onClick.Invoke();
    EXPECT_EQ(host->methods().back(), "doLogin");
    ASSERT_TRUE(client.PumpUntil([&] { return client.Contains("entered:HOME"); }));
    EXPECT_EQ(Data::LoginData::LoginSession, "tok-9");
    EXPECT_EQ(LogicData::LogicDataManager::s_instance->mainPlayer().nickName, "Ann");
    EXPECT_TRUE(server.WaitForRequests(msg::REQ_TASK_LIST, 1));
    EXPECT_EQ(host->methods().back(), "doReportUserInfo");
    EXPECT_FALSE(log.Contains("tok-9"));
    Game::GameRoot::mIsInternalUpdate = false;
}

TEST_F(LoginRoad, AgreementsMustBeAcceptedFirstAndARefusalShowsItsTip) {
    msg::CSRspBody refused;
    refused.set_errcode(msg::FORBID);
    server.OnRequest(msg::REQ_LOGIN, {ServerReply::Of(msg::RSP_LOGIN, refused)});
    Data::LoginData::ServerIP = server.ip();
    Data::LoginData::ServerPort = server.port();
    Game::GameRoot::mIsInternalUpdate = true;
    ASSERT_TRUE(ReachWindow());
    LoginWindow* w = Window();
    w->StartGameButton->onClick.Invoke();  // toggles stored off: tip 10010, no login
    ASSERT_FALSE(client.tips->opened.empty());
    EXPECT_EQ(client.tips->opened.back().id, 10010);
    EXPECT_TRUE(host->methods().empty() || host->methods().back() != "doLogin");
    client.tips->opened.back().actions.at(0)();  // its button switches both on and stores them
    EXPECT_TRUE(w->ServiceToggle->isOn());
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle()), 1);
    w->StartGameButton->onClick.Invoke();
    ASSERT_TRUE(client.PumpUntil([&] { return server.requestCount(msg::REQ_LOGIN) == 1; }));
    ASSERT_TRUE(client.PumpUntil([&] { return client.tips->opened.back().id == 10002; }));
    EXPECT_EQ(client.root->connector()->currentState(), Net::ProtoBufConnector::State::CONNECTED);
    EXPECT_FALSE(client.Contains("entered:HOME"));
    Game::GameRoot::mIsInternalUpdate = false;
}

TEST(LoginWindowText, DownloadSizesAndTheGateList) {
    struct Case {
        int64_t size;
        const char* text;
    } cases[] = {
        {1023, "1023B"}, {1024, "1K"}, {1048575, "1023K"}, {1048576, "1M"}, {52428800, "50M"}};
    for (const Case& c : cases) EXPECT_EQ(LoginWindow::FormatDownloadSize(c.size), c.text);

    Platform::Engine engine;
    Platform::LogCapture log;
    auto* w = Platform::GameObject::Create("w")->AddComponent<LoginWindow>();
    w->AddGateHostInfo(R"({"ServerTypeList":[
        {"TypeName":"Gate_PLATFORM_SERVER_CHN","ServerList":[{"ServerIP":"10.0.0.1","ServerPort":1,"ServerName":"a"}]},
        {"TypeName":"Other","ServerList":[]},
        {"TypeName":"Gate_PLATFORM_SERVER_CHN","ServerList":[{"ServerIP":"127.0.0.2","ServerPort":2,"ServerName":"b"}]}]})");
    ASSERT_EQ(w->ServerList.size(), 1u);
    EXPECT_EQ(w->ServerList[0].ServerName, "b");  // the last entry of the type wins
    w->AddGateHostInfo("{oops");
    EXPECT_TRUE(log.Contains("json parse failed:"));
    EXPECT_EQ(w->ServerList.size(), 1u);
    w->AddGateHostInfo("");
    EXPECT_TRUE(log.Has(Platform::LogLevel::Warning, "Input GameInfo is empty or null!!"));
    w->OnSetSerClick(5);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "选择了一个错误的服务器地址"));
}

}  // namespace
}  // namespace Login
