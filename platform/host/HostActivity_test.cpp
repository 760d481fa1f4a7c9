// The host bridge: calls out by name, answers delivered to named receivers on a later frame.
#include "platform/host/HostActivity.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/core/Engine.h"

namespace Platform {
namespace {

// The bridge, the settings and the quit request are reached through static calls and outlive a
// test, so the fixture clears the bridge on both sides of each test and the other two afterwards.
// The engine is a member: it exists before SetUp runs and is still there during TearDown.
struct Host : ::testing::Test {
    Engine engine;
    std::vector<std::string> heard;
    void SetUp() override { HostBridge::ResetForTests(); }
    void TearDown() override {
        HostBridge::ResetForTests();
        Settings::Clear();
        Application::ResetForTests();
    }
};

TEST_F(Host, AnswersArriveAtTheStartOfTheNextFrameAtTheNamedReceiverOnly) {
    auto host = std::make_shared<ScriptedHost>();
    // One call gives two answers, the second for a name that no one registered. It must vanish
    // without reaching SDKMain, which is why a single entry is expected below.
    host->OnCall("doLogin", [](const HostCall&) {
        return std::vector<HostMessage>{{"SDKMain", "OnLogin", R"({"msg":"success"})"},
                                        {"Nobody", "OnLogin", "{}"}};
    });
    HostBridge::SetCurrent(host);
    auto token = HostBridge::Register("SDKMain", [&](const std::string& m, const std::string& t) {
        heard.push_back(m + ":" + t);
    });
    HostBridge::Current().Call("doLogin", {"msg"});
    EXPECT_TRUE(heard.empty());  // never inside the call
    engine.Tick(0.016);
    EXPECT_EQ(heard, (std::vector<std::string>{R"(OnLogin:{"msg":"success"})"}));
    EXPECT_EQ(host->calls().at(0).args, (std::vector<std::string>{"msg"}));
    HostBridge::Unregister(token);
    // The receiver has gone by now, so this message must not reach it and the count stays at 1.
    HostBridge::Post({"SDKMain", "OnPay", "{}"});
    engine.Tick(0.016);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Host, TheDesktopHostSignsInWithTheConfiguredAccountAndQuitsOnExit) {
    Settings::Set("host.account", "tester-7");
    DesktopHost desktop;
    auto token = HostBridge::Register("SDKMain", [&](const std::string& m, const std::string& t) {
        heard.push_back(m + ":" + t);
    });
    desktop.Call("doLogin", {"msg"});
    desktop.Call("doPay", {R"({"amount":"6","orderId":"O-1"})"});
    // An argument that is not JSON still gets a success answer, with empty content where the order
    // id would be.
    desktop.Call("doPay", {"not json"});
    engine.Tick(0.016);
    EXPECT_EQ(heard, (std::vector<std::string>{R"(OnLogin:{"msg":"success","content":"tester-7"})",
                                               R"(OnPay:{"msg":"success","content":"O-1"})",
                                               R"(OnPay:{"msg":"success","content":""})"}));
    EXPECT_FALSE(Application::isQuitRequested());
    // No tick follows: the quit request is visible as soon as the call returns, unlike the answers
    // above.
    desktop.Call("doExit", {""});
    EXPECT_TRUE(Application::isQuitRequested());
    HostBridge::Unregister(token);
}

}  // namespace
}  // namespace Platform
