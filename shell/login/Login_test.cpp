// The login road end to end: the login state with its window against the scripted game server and
// the loopback content and notice server, from the gate list through the content update, the
// patch, the notice, the channel login and the login request to the home state; refusals, address
// jumps and the window's texts.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "data/player/GameEventCenterSystem.h"
#include "platform/content/Resources.h"
#include "shell/login/LoginFixture_testutil.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/utility/PlayerPrefsKey.h"
#include "testing/ContentServerPatchSigner.h"

namespace Login {
namespace {

using ::Testing::ServerReply;
using TestSupport::LoginRoadFixture;

msg::CSRspBody LoginAnswer() {
    msg::CSRspBody body;
    auto* r = body.mutable_loginresp();
    r->set_userid("u-1");
    r->set_playerid("p-1");
    r->set_nickname("Ann");
    r->set_lv(3);
    return body;
}

msg::CSRspBody Refusal(msg::RESULT code) {
    msg::CSRspBody body;
    body.set_errcode(code);
    return body;
}

msg::CSRspBody Jump(const std::string& addr, int port) {
    msg::CSRspBody body = Refusal(msg::VERSION_JUMP_ADDR);
    auto* to = body.mutable_loginresp()->mutable_loginfailed();
    to->set_addr(addr);
    to->set_port(port);
    return body;
}

// Records the tutorial's login event as it reaches the global event centre's handlers.
struct EventRecorder : Qk::IEventHandler<GameEvents::SingleParaEvent<int>> {
    std::vector<int> seen;
    void OnRun(GameEvents::SingleParaEvent<int> e) override {
        if (e.eEventType == GameEvents::EEventType::USER_LOGIN_COMPLETE)
            seen.push_back(static_cast<int>(e.eEventType));
    }
};

// ---------------------------------------------------------------------------------------------
// The whole road, once with a signed patch and once with an unsigned one.

class LoginRoadEndToEnd : public LoginRoadFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LoginRoadEndToEnd, FromTheGateListThroughTheContentUpdateAndTheLoginToTheHomeState) {
    const bool signedPatch = GetParam();
    ::Testing::PatchSigner signer;
    Platform::Settings::Set("hotfix.publicKey", signer.PublicKey());
    const std::string patch = R"({"version":"7","values":{"login.greeting":"hello"}})";
    std::map<std::string, std::string> files{{"Patch/patch.json", patch}};
    if (signedPatch) files["Patch/patch.json.sig"] = signer.Sign(patch);
    Publish(files);
    content->SetFile("notice/gameout.json", R"({"title":"Maintenance","content":"None planned."})");
    PrimeCache();  // the catalogue is current: nothing to download
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::ServiceToggle(), 1);
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle(), 1);
    msg::CSRspBody guides;
    guides.mutable_rspguidelist();
    server.OnRequest(msg::REQ_LOGIN, {ServerReply::Of(msg::RSP_LOGIN, LoginAnswer()),
                                      ServerReply::Of(msg::RSP_SYNC_GUIDE, guides),
                                      ServerReply::Of(msg::RSP_RE_CONNECT_STATE)});
    Game::Testing::RecordingTutorial* tutorial = nullptr;
    Game::ShellHooks::SetTutorialFactory([&] {
        auto t = std::make_unique<Game::Testing::RecordingTutorial>(&client.log);
        t->idle = false;  // a tutorial action runs until the test ends it
        tutorial = t.get();
        return t;
    });

    // Start-up, the gate list, the toggles and the content update (its panel up at least 2 s).
    client.Create();
    double panelShown = -1, panelHidden = -1;
    ASSERT_TRUE(Pump([&] {
        auto* w = Window();
        if (w && w->uiResUpdateWindow->activeSelf() && panelShown < 0) panelShown = Now();
        if (LoginPanelShown() && panelHidden < 0) panelHidden = Now();
        return panelHidden >= 0 && Window()->Notice[1]->text() != "";
    }));
    LoginWindow* w = Window();
    EXPECT_GE(panelHidden - panelShown, 2.0);
    EXPECT_TRUE(log.Contains("Start download resources complete totalSize 0"));
    EXPECT_FALSE(log.Contains("content download failed"));
    EXPECT_GE(content->requestCount("catalogue.hash"), 2)
        << "checked at start-up and by the update";
    const auto gateText = Platform::Resources::LoadText("server_default_gate");
    ASSERT_TRUE(gateText.has_value());
    auto gate = nlohmann::json::parse(*gateText);
    const auto& first = gate["ServerTypeList"][0]["ServerList"][0];
    EXPECT_EQ(Data::LoginData::ServerIP, first["ServerIP"].get<std::string>());
    EXPECT_EQ(Data::LoginData::ServerPort, first["ServerPort"].get<int>());
    EXPECT_TRUE(w->ServiceToggle->isOn());
    EXPECT_TRUE(w->PrivacyToggle->isOn());
    if (signedPatch) {
        EXPECT_EQ(Platform::HotfixRuntime::appliedVersion(), "7");
        EXPECT_EQ(Platform::HotfixRuntime::Value("login.greeting"), "hello");
    } else {
        EXPECT_EQ(Platform::HotfixRuntime::appliedVersion(), "");
        EXPECT_TRUE(log.Contains("hot-fix patch refused: it is not signed"));
    }
    EXPECT_EQ(w->Notice[0]->text(), "Maintenance");
    EXPECT_EQ(w->Notice[1]->text(), "None planned.");

    // The player picks the scripted server from the list and presses start.
    w->ServerList.push_back({server.ip(), server.port(), "Scripted"});
    w->OnSetSerClick(static_cast<int>(w->ServerList.size()) - 1);
    EXPECT_EQ(w->ServerText->text(), "Scripted");
    EventRecorder events;
    LogicData::GameEventCenterSystem::s_instance->dispatcher()
        .AddEventHandler<GameEvents::SingleParaEvent<int>>(&events);
    w->StartGameButton->onClick.Invoke();
    EXPECT_TRUE(client.tips->opened.empty()) << "the stored toggles are on: no agreement tip";
    ASSERT_FALSE(host->methods().empty());
    EXPECT_EQ(host->methods().back(), "doLogin");

    // Callback, connect, REQ_LOGIN with the session, RSP_LOGIN, the task list, the user report.
    ASSERT_TRUE(Pump([&] { return server.requestCount(msg::REQ_TASK_LIST) == 1; }));
    EXPECT_EQ(Data::LoginData::LoginSession, "tok-9");
    const auto requests = server.requests();
    auto login = std::find_if(requests.begin(), requests.end(),
                              [](const auto& r) { return r.id() == msg::REQ_LOGIN; });
    ASSERT_NE(login, requests.end());
    EXPECT_EQ(login->body.login().authsdkcode().at("session"), "tok-9");
    EXPECT_EQ(LogicData::LogicDataManager::s_instance->mainPlayer().nickName, "Ann");
    ASSERT_TRUE(Pump([&] { return !events.seen.empty(); }));
    const auto& report = host->calls();
    auto user = std::find_if(report.begin(), report.end(),
                             [](const auto& c) { return c.method == "doReportUserInfo"; });
    ASSERT_NE(user, report.end());
    EXPECT_EQ(user->args.at(0), R"({"uid":"u-1","userName":"Ann","serverId":"1"})");

    // RSP_RE_CONNECT_STATE: the tutorial's login event, its wait, then HOME.
    EXPECT_EQ(events.seen, std::vector<int>{201001});
    ASSERT_NE(tutorial, nullptr);
    for (int i = 0; i < 30; ++i) client.Tick(0.05);
    EXPECT_FALSE(client.Contains("entered:HOME")) << "held while the tutorial runs";
    tutorial->idle = true;
    ASSERT_TRUE(Pump([&] { return client.Contains("entered:HOME"); }));
    EXPECT_FALSE(log.Contains("tok-9"));
    LogicData::GameEventCenterSystem::s_instance->dispatcher()
        .Remove<GameEvents::SingleParaEvent<int>>(&events);
}

INSTANTIATE_TEST_SUITE_P(Patch, LoginRoadEndToEnd, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Signed" : "Unsigned"; });

// ---------------------------------------------------------------------------------------------
// Agreements, refusals and address jumps

using LoginRoad = LoginRoadFixture;

TEST_F(LoginRoad, AgreementsMustBeAcceptedFirstAndEveryRefusalOpensItsTip) {
    server.OnRequest(msg::REQ_LOGIN, {ServerReply::Of(msg::RSP_LOGIN, Refusal(msg::FORBID))});
    UseScriptedServer();
    ASSERT_TRUE(ReachWindow());
    EXPECT_EQ(Platform::Content::ContentSystem::bundles(), nullptr) << "no content server named";
    EXPECT_TRUE(log.Contains("Start download resources complete totalSize 0"));
    LoginWindow* w = Window();
    w->StartGameButton->onClick.Invoke();  // toggles stored off: tip 10010, no login
    ASSERT_FALSE(client.tips->opened.empty());
    EXPECT_EQ(client.tips->opened.back().id, 10010);
    EXPECT_TRUE(host->methods().empty() || host->methods().back() != "doLogin");
    client.tips->opened.back().actions.at(0)();  // its button switches both on and stores them
    EXPECT_TRUE(w->ServiceToggle->isOn());
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle()), 1);
    w->StartGameButton->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return server.requestCount(msg::REQ_LOGIN) == 1; }));
    ASSERT_TRUE(Pump([&] { return client.tips->opened.back().id == 10002; }));

    // The connection stays; each refusal code opens its tip (only the version check quits).
    struct Case {
        msg::RESULT code;
        int tip;
        size_t actions;
    } cases[] = {{msg::ERR_SDK_VERIFY, 10001, 0},
                 {msg::REPEATED_LOGIN, 10001, 0},
                 {msg::FORBID, 10002, 0},
                 {msg::MAX_LOGIN_LIMIT, 10003, 0},
                 {msg::WHITELIST_LIMIT, 10004, 0},
                 {msg::MULTIPLE_LOGIN, 10001, 0},
                 {msg::CHECK_VERSION_FAILED, 10007, 1}};
    for (const Case& c : cases) {
        const size_t before = client.tips->opened.size();
        server.Push(ServerReply::Of(msg::RSP_LOGIN, Refusal(c.code)));
        ASSERT_TRUE(Pump([&] { return client.tips->opened.size() == before + 1; })) << c.code;
        EXPECT_EQ(client.tips->opened.back().id, c.tip) << c.code;
        EXPECT_EQ(client.tips->opened.back().actions.size(), c.actions) << c.code;
    }
    EXPECT_EQ(client.root->connector()->currentState(), Net::ProtoBufConnector::State::CONNECTED);
    EXPECT_EQ(server.connectionCount(), 1u);
    EXPECT_FALSE(client.Contains("entered:HOME"));
    client.tips->opened.back().actions.at(0)();
    EXPECT_TRUE(Platform::Application::isQuitRequested()) << "the version tip's button quits";
}

TEST_F(LoginRoad, AnAddressJumpIsFollowedOnlyToAValidAddressAndBecomesTheReconnectionAddress) {
    ::Testing::ScriptedGameServer other;
    other.OnRequest(msg::REQ_LOGIN, {ServerReply::Of(msg::RSP_LOGIN, LoginAnswer()),
                                     ServerReply::Of(msg::RSP_RE_CONNECT_STATE)});
    server.OnRequest(msg::REQ_LOGIN,
                     {ServerReply::Of(msg::RSP_LOGIN, Refusal(msg::FORBID))});  // stays
    UseScriptedServer();
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::ServiceToggle(), 1);
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle(), 1);
    ASSERT_TRUE(ReachWindow());
    Window()->StartGameButton->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return !client.tips->opened.empty(); }));

    // Names, out-of-range ports and a missing port are refused: the client stays where it is.
    const std::pair<std::string, int> bad[] = {
        {"localhost", other.port()}, {"evil.example", 443}, {"127.0.0.1", 0},
        {"127.0.0.1", 65536},        {"127.0.0.1 ", 80},    {"", other.port()}};
    for (const auto& [addr, port] : bad) {
        log.Clear();
        server.Push(ServerReply::Of(msg::RSP_LOGIN, Jump(addr, port)));
        ASSERT_TRUE(Pump([&] { return log.Contains("refused address jump"); })) << addr << port;
    }
    EXPECT_EQ(client.root->connector()->connectedPort(), server.port());
    EXPECT_EQ(other.connectionCount(), 0u);

    // A numeric address and a port in range: reconnect there, log in again, go home.
    server.Push(ServerReply::Of(msg::RSP_LOGIN, Jump(other.ip(), other.port())));
    ASSERT_TRUE(Pump([&] { return client.Contains("entered:HOME"); }));
    EXPECT_EQ(other.requestCount(msg::REQ_LOGIN), 1u);
    EXPECT_EQ(Data::LoginData::ServerPort, other.port());
    EXPECT_EQ(client.root->connector()->connectedPort(), other.port());
    // A dropped connection comes back to the new address.
    other.DropConnection();
    ASSERT_TRUE(Pump([&] { return other.connectionCount() == 2; }));
    EXPECT_EQ(server.connectionCount(), 1u);
}

TEST_F(LoginRoad, TwoServersSendingTheClientToEachOtherStopAfterTheBoundedNumberOfJumps) {
    ::Testing::ScriptedGameServer other;
    server.OnRequest(msg::REQ_LOGIN,
                     {ServerReply::Of(msg::RSP_LOGIN, Jump(other.ip(), other.port()))});
    other.OnRequest(msg::REQ_LOGIN,
                    {ServerReply::Of(msg::RSP_LOGIN, Jump(server.ip(), server.port()))});
    UseScriptedServer();
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::ServiceToggle(), 1);
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle(), 1);
    ASSERT_TRUE(ReachWindow());
    Window()->StartGameButton->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return log.Contains("too many address jumps"); }));
    for (int i = 0; i < 40; ++i) client.Tick(0.05);
    const size_t logins = server.requestCount(msg::REQ_LOGIN) + other.requestCount(msg::REQ_LOGIN);
    EXPECT_EQ(logins, size_t(LoginMsgProxy::kMaxAddressJumps + 1)) << "the first and one per jump";
    EXPECT_EQ(server.connectionCount() + other.connectionCount(),
              size_t(LoginMsgProxy::kMaxAddressJumps + 1));
}

// A gate list the reader refuses leaves the login going: the stored toggles come back and the
// start button signs in.
TEST_F(LoginRoad, AFaultyGateListStillLeadsToAWorkingLoginWindow) {
    Platform::TempFolder resources{"faulty-gate"};
    std::ofstream(resources.path() / "server_default_gate.json")
        << R"({"ServerTypeList":[{"TypeName":7,"ServerList":[]}]})";
    Platform::Resources::SetRoot(resources.path());
    UseScriptedServer();
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::ServiceToggle(), 1);
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle(), 1);
    ASSERT_TRUE(ReachWindow());
    EXPECT_TRUE(log.Contains("json parse failed:"));
    LoginWindow* w = Window();
    EXPECT_TRUE(w->ServiceToggle->isOn());
    EXPECT_TRUE(w->PrivacyToggle->isOn());
    w->StartGameButton->onClick.Invoke();
    ASSERT_FALSE(host->methods().empty());
    EXPECT_EQ(host->methods().back(), "doLogin");
    ASSERT_TRUE(Pump([&] { return server.requestCount(msg::REQ_LOGIN) == 1; }));
}

// The bar names the server the login goes to, and the list offers it: the gate list's first one,
// or in a test package the marker file's server, which then heads the list.
TEST_F(LoginRoad, TheServerBarAndTheListNameTheServerTheLoginGoesTo) {
    UseScriptedServer();
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::ServiceToggle(), 1);
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle(), 1);
    ASSERT_TRUE(ReachWindow());
    LoginWindow* w = Window();
    const std::string name = "测试服 " + server.ip() + ":" + std::to_string(server.port());
    ASSERT_GE(w->ServerList.size(), 2u);
    EXPECT_EQ(w->ServerList[0].ServerIP, server.ip());
    EXPECT_EQ(w->ServerList[0].ServerPort, server.port());
    EXPECT_EQ(w->ServerList[0].ServerName, name);
    EXPECT_EQ(w->ServerList[1].ServerName, "本地测试服");  // the gate list's, after it
    EXPECT_EQ(w->ServerText->text(), name);
    // Choosing the gate's server and then the marker's again goes back to it.
    w->OnSetSerClick(1);
    EXPECT_EQ(Data::LoginData::ServerPort, 18600);
    w->OnSetSerClick(0);
    EXPECT_EQ(w->ServerText->text(), name);
    EXPECT_EQ(Data::LoginData::ServerIP, server.ip());
    EXPECT_EQ(Data::LoginData::ServerPort, server.port());
    w->StartGameButton->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return server.requestCount(msg::REQ_LOGIN) == 1; }));
}

TEST_F(LoginRoad, WithoutATestPackageTheBarNamesTheGateListsFirstServer) {
    ASSERT_TRUE(ReachWindow());
    LoginWindow* w = Window();
    ASSERT_EQ(w->ServerList.size(), 1u);
    EXPECT_EQ(w->ServerText->text(), w->ServerList[0].ServerName);
    EXPECT_EQ(Data::LoginData::ServerIP, w->ServerList[0].ServerIP);
}

// ---------------------------------------------------------------------------------------------
// Texts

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

// A faulty gate list is read whole before it is used: it logs the two "json parse failed:" lines
// (the reader's complaint, then the text) and leaves the servers in use as they were, even when
// its first entries are sound.
TEST(LoginWindowText, AFaultyGateListIsLoggedAndLeavesTheServerListWhole) {
    const std::string good = R"({"TypeName":"Gate_PLATFORM_SERVER_CHN","ServerList":[)"
                             R"({"ServerIP":"10.9.9.9","ServerPort":9,"ServerName":"half"}]})";
    const auto list = [](const std::string& types) {
        return R"({"ServerTypeList":[)" + types + "]}";
    };
    const auto server = [&](const std::string& members) {
        return list(R"({"TypeName":"Gate_PLATFORM_SERVER_CHN","ServerList":[{)" + members + "}]}");
    };
    const std::string faulty[] = {
        list(R"({"TypeName":7,"ServerList":[]})"),
        server(R"("ServerIP":7,"ServerPort":1,"ServerName":"a")"),
        server(R"("ServerIP":"10.0.0.1","ServerPort":"18600","ServerName":"a")"),
        server(R"("ServerIP":"10.0.0.1","ServerPort":1.5,"ServerName":"a")"),
        server(R"("ServerIP":"10.0.0.1","ServerPort":4294967296,"ServerName":"a")"),
        server(R"("ServerIP":"10.0.0.1","ServerPort":1,"ServerName":["a"])"),
        list(R"({"TypeName":"Gate_PLATFORM_SERVER_CHN","ServerList":{"ServerIP":"10.0.0.1"}})"),
        list(R"({"TypeName":"Gate_PLATFORM_SERVER_CHN","ServerList":[3]})"),
        list(R"("Gate_PLATFORM_SERVER_CHN")"),
        list(good + R"(,{"TypeName":false})"),
        list(good + R"(,{"TypeName":"Gate_PLATFORM_SERVER_CHN","ServerList":[)"
                    R"({"ServerIP":"10.0.0.2","ServerPort":true}]})"),
        R"({"ServerTypeList":"Gate_PLATFORM_SERVER_CHN"})",
        R"([{"TypeName":"Gate_PLATFORM_SERVER_CHN"}])",
        "{oops",
    };
    Platform::Engine engine;
    auto* w = Platform::GameObject::Create("w")->AddComponent<LoginWindow>();
    const std::vector<Data::LoginServerInfo> before{{"127.0.0.5", 5, "kept"}};
    for (const std::string& text : faulty) {
        Platform::LogCapture log;
        w->ServerList = before;
        EXPECT_NO_THROW(w->AddGateHostInfo(text)) << text;
        ASSERT_EQ(w->ServerList.size(), 1u) << text;
        EXPECT_EQ(w->ServerList[0].ServerName, "kept") << text;
        std::vector<std::string> failures;
        for (const auto& e : log.entries())
            if (e.level == Platform::LogLevel::Error && e.text.starts_with("json parse failed:"))
                failures.push_back(e.text);
        ASSERT_EQ(failures.size(), 2u) << text;
        EXPECT_GT(failures[0].size(), std::string("json parse failed:").size()) << text;
        EXPECT_EQ(failures[1], "json parse failed:" + text);
    }
    // No list at all: one line with the text, the servers kept.
    for (const std::string text : {"null", "{}", R"({"ServerTypeList":null})"}) {
        Platform::LogCapture log;
        w->ServerList = before;
        w->AddGateHostInfo(text);
        EXPECT_EQ(w->ServerList.size(), 1u) << text;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u) << text;
        EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "json parse failed:" + text)) << text;
    }
    // Missing and null members are defaults, not faults.
    w->AddGateHostInfo(server(R"("ServerIP":"10.0.0.3","ServerName":null)"));
    ASSERT_EQ(w->ServerList.size(), 1u);
    EXPECT_EQ(w->ServerList[0].ServerIP, "10.0.0.3");
    EXPECT_EQ(w->ServerList[0].ServerPort, 0);
    EXPECT_EQ(w->ServerList[0].ServerName, "");
}

}  // namespace
}  // namespace Login
