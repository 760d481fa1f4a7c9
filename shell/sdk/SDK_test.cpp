// The channel SDK bridge: calls to the host by name, its answers a frame later, the login token
// kept out of the log, and the two legs of a purchase.
#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "shell/login/LoginData.h"
#include "shell/sdk/PayManager.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/sdk/SDKMain.h"

namespace Game {
namespace {

// Gives each test a new scripted host, reset global state and one SDKMain object under the name
// that the scripted answers are addressed to. `connects` counts how often a login went on to the
// game server.
struct Bridge : ::testing::Test {
    Platform::Engine engine;
    Platform::LogCapture log;
    std::shared_ptr<Platform::ScriptedHost> host = std::make_shared<Platform::ScriptedHost>();
    int connects = 0;

    // The bridge is reset before the object is created; the other way round, the reset would wipe
    // the object's registration.
    void SetUp() override {
        Platform::HostBridge::ResetForTests();
        Platform::HostBridge::SetCurrent(host);
        Platform::Analytics::ResetForTests();
        Login::Data::LoginData::ResetForTests();
        SDKMain::connectToServer = [this] { ++connects; };
        Platform::GameObject::Create(SDKMain::kObjectName)->AddComponent<SDKMain>();
    }
    void TearDown() override {
        SDKManager::SetInstance(nullptr);
        // The hook is static but its lambda captures this fixture, so it must not outlive the
        // test.
        SDKMain::connectToServer = nullptr;
        Platform::HostBridge::ResetForTests();
        Platform::Settings::Clear();
        Platform::Application::ResetForTests();
        Platform::Analytics::ResetForTests();
    }
    // Scripts the host's reply to doLogin. The text is captured by value because the handler runs
    // after this function has returned.
    void AnswerLogin(std::string answer) {
        host->OnCall("doLogin", [answer](const Platform::HostCall&) {
            return std::vector<Platform::HostMessage>{{SDKMain::kObjectName, "OnLogin", answer}};
        });
    }
};

TEST_F(Bridge, StartUpInitialisesTheHostAndStartsAnalyticsWithTheChannelName) {
    Platform::Settings::Set("analytics.appId", "a1b2c3d4e5f6g7h8");
    Platform::Settings::Set("analytics.secretKey", "s3cr3tv4lu3");
    SDKManager::Initialize();
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"doSDKInit"}));
    EXPECT_EQ(host->calls()[0].args, (std::vector<std::string>{"msg"}));
    EXPECT_TRUE(Platform::Analytics::started());
    // The channel name is fixed at start-up, before the identifier below is set; Channel() then
    // answers for the new identifier.
    EXPECT_EQ(Platform::Analytics::channel(), "editor");  // an identifier outside the table
    EXPECT_FALSE(log.Contains("a1b2c3d4e5f6g7h8"));
    EXPECT_FALSE(log.Contains("s3cr3tv4lu3"));
    Platform::Application::SetIdentifier("com.vorlan.game");
    EXPECT_EQ(SDKManager::Channel(), 13);
}

// The whole identifier has to match: adding ".x" to a known package falls back to editor, as does
// an empty one.
TEST_F(Bridge, PackageIdentifiersMapToTheirChannels) {
    struct Case {
        const char* package;
        ChannelName channel;
    } cases[] = {
        {"com.vorlan.harbrook", ChannelName::harbrook},
        {"com.vorlan.mi", ChannelName::xiaomi},
        {"com.vorlan.oppo.nearme.gamecenter", ChannelName::oppo},
        {"com.tencent.tmgp.vorlan", ChannelName::yingyongbao},
        {"com.vorlan.hykb", ChannelName::hykb},
        {"com.vorlan.harbrook.x", ChannelName::editor},
        {"", ChannelName::editor},
    };
    for (const Case& c : cases) EXPECT_EQ(ChannelOfPackage(c.package), c.channel) << c.package;
}

TEST_F(Bridge, ASuccessfulChannelLoginStoresTheSessionConnectsAndNeverLogsTheToken) {
    AnswerLogin(R"({"msg":"success","content":"tok-SECRET-42"})");
    SDKManager::SetInstance(std::make_unique<SDKInterface_Android>());
    SDKManager::Instance()->Login({"harbrook"});
    // The test never asks for doSDKInit itself; it precedes doLogin once the Android interface is
    // in use.
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"doSDKInit", "doLogin"}));
    // The answer is still waiting at this point; the tick below delivers it.
    EXPECT_EQ(connects, 0);
    engine.Tick(0.016);
    EXPECT_EQ(Login::Data::LoginData::LoginSession, "tok-SECRET-42");
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "GameSDKMain DoLogin calling..."));
    EXPECT_TRUE(log.Contains("OnLogin calling...data:"));
    EXPECT_FALSE(log.Contains("tok-SECRET-42"));
}

// The four answers take different ways out: a reported failure, text that does not parse, an
// object without "msg", and a msg that matches neither branch.
TEST_F(Bridge, AFailedOrUnreadableLoginAnswerChangesNothing) {
    const char* answers[] = {R"({"msg":"failed","content":"why"})", "not json",
                             R"({"content":"x"})", R"({"msg":"later"})"};
    SDKManager::SetInstance(std::make_unique<SDKInterface_Android>());
    for (const char* answer : answers) {
        *host = Platform::ScriptedHost();
        // The host was just replaced in place, which drops its scripted handlers, so each round
        // has to script its answer again.
        AnswerLogin(answer);
        SDKManager::Instance()->Login({});
        engine.Tick(0.016);
    }
    EXPECT_EQ(connects, 0);
    EXPECT_TRUE(Login::Data::LoginData::LoginSession.empty());
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "登录失败"));
}

TEST_F(Bridge, TheUserReportAndThePayTextKeepTheirMemberOrder) {
    SDKMain::DoLoginSuccess("u1", "Ann", "7");
    EXPECT_EQ(host->calls().back().method, "doReportUserInfo");
    EXPECT_EQ(host->calls().back().args[0], R"({"uid":"u1","userName":"Ann","serverId":"7"})");
    // PayData is filled by position, and its order is not that of the JSON: userName is fourth
    // here but seventh in the text, after productId.
    PayData d{"6", "O-9", "u1", "Ann", "https://pay.example/cb", "60 diamonds", "g888801", "CNY"};
    EXPECT_EQ(
        PayManager::PayJson(d),
        R"({"amount":"6","orderId":"O-9","userId":"u1","notifyUri":"https://pay.example/cb",)"
        R"("productName":"60 diamonds","productId":"g888801","userName":"Ann","currencyCode":"CNY"})");
}

// Follows both legs: GetOrderId sends a request through the hook, and the order that comes back is
// passed to Pay, which calls the host.
TEST_F(Bridge, APurchaseAsksForAnOrderThenHandsTheOrderToTheHost) {
    auto& pay = PayManager::Instance();
    pay.Pay({});  // no SDK interface yet: nothing
    EXPECT_TRUE(host->calls().empty());
    SDKManager::SetInstance(std::make_unique<SDKInterface_Android>());
    std::vector<int> requests;
    pay.sendOrderRequest = [&](int channel) { requests.push_back(channel); };
    std::vector<std::string> first, second;
    pay.GetOrderId([&](const msg::OrderId& o) { first.push_back(o.orderid()); });
    // Asking again replaces the waiting callback but still sends its own request, hence two
    // requests and an empty `first`.
    pay.GetOrderId([&](const msg::OrderId& o) {
        second.push_back(o.orderid());
        pay.Pay({"6", o.orderid(), "u1", "Ann", o.callback(), "gems", "g1", "CNY"});
    });
    msg::OrderId a, b;
    a.set_orderid("A");
    b.set_orderid("B");
    pay.OnGetOrderId(a);
    // The callback stays in place after an answer, so order B reaches it too and causes a second
    // doPay.
    pay.OnGetOrderId(b);
    EXPECT_EQ(requests, (std::vector<int>{-1, -1}));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"doSDKInit", "doPay", "doPay"}));
    SDKManager::Instance()->Pay({});  // an empty argument list calls nothing
    // Still the three calls from before: doSDKInit and two doPay.
    EXPECT_EQ(host->calls().size(), 3u);
    // The hook captures the local `requests` and the manager is shared, so it is cleared before
    // the test ends. The request that follows has no sender and must simply return.
    pay.sendOrderRequest = nullptr;
    pay.GetOrderId(nullptr);
}

}  // namespace
}  // namespace Game
