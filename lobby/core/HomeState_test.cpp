// The lobby state over the state machine and the scripted server: the requests of the first
// entry after a login and of later entries, the hold on the tutorial, the exit's second of game
// time, and a proxy that lives exactly as long as the lobby is current.
#include "lobby/core/HomeState.h"

#include <gtest/gtest.h>

#include "lobby/LobbyFixtures_testutil.h"
#include "lobby/LobbyInstall.h"
#include "platform/log/Log.h"
#include "shell/sdk/PayManager.h"
#include "shell/sdk/SDKInterface.h"

namespace Lobby {
namespace {

using Game::StateType;
using Platform::LogCapture;
using Testing::Log;

class HomeStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game::ShellHooks::SetTutorialFactory([this] {
            auto t = std::make_unique<Game::Testing::RecordingTutorial>(&tutorialLog);
            tutorial = t.get();
            return t;
        });
        ASSERT_TRUE(h().StartToLogin());
        h().root->CreateTutorialSystem();
        data = LogicData::LogicDataManager::Create();
        // No answers at all: nothing is decoded on the socket thread while the process ends.
        server.SetAnswerHeartbeat(false);
        ASSERT_TRUE(h().ConnectTo(server));
    }
    Game::Testing::ClientHarness& h() { return l.h; }
    // Requests the state and runs frames until its enter routine has ended: the recording
    // states log their end; the lobby's last step before the tutorial hold is the season check,
    // after which an idle tutorial releases it within three frames.
    bool Enter(StateType type) {
        const auto count = [&](const Log& log, const std::string& entry) {
            return std::count(log.begin(), log.end(), entry);
        };
        if (type != StateType::HOME) {
            const std::string entry = "entered:" + std::string(Game::StateTypeName(type));
            const auto before = count(h().log, entry);
            h().root->EnterState(type);
            return h().TickUntil([&] { return count(h().log, entry) > before; });
        }
        const auto before = count(l.receivers->log, "season-eval");
        h().root->EnterState(type);
        if (!h().TickUntil([&] { return count(l.receivers->log, "season-eval") > before; }))
            return false;
        for (int i = 0; i < 3; ++i) h().Tick(0.1);
        return true;
    }
    std::vector<msg::CSMsgID> RequestIds() const { return server.requestIds(); }
    bool WaitForRequests(size_t count) {
        return h().PumpUntil([&] { return RequestIds().size() >= count; });
    }

    Testing::LobbyHarness l;
    ::Testing::ScriptedGameServer server;
    Log tutorialLog;
    Game::Testing::RecordingTutorial* tutorial = nullptr;
    LogicData::LogicDataManager* data = nullptr;
};

TEST_F(HomeStateTest, FirstEntryAfterLoginSendsTheLobbyDataRequestsOnceThenOnlyTheCommandList) {
    data->mainPlayer().isInitData = true;
    LogCapture log;
    ASSERT_TRUE(Enter(StateType::HOME));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "client: home state entered"));
    ASSERT_TRUE(WaitForRequests(4));
    EXPECT_EQ(RequestIds(),
              (std::vector<msg::CSMsgID>{msg::REQ_OUTSIDE_GM_LIST, msg::REQ_EXTRA_DATAS,
                                         msg::REQ_GET_DECKS, msg::REQ_ACT_STATE}));
    EXPECT_EQ(l.receivers->log, (Log{"init:currency", "init:pass", "init:tasks", "init:rank",
                                     "init:shop", "init:red-points", "season-eval"}));
    EXPECT_FALSE(data->mainPlayer().isInitData);
    ASSERT_NE(HomeState::instance(), nullptr);
    EXPECT_NE(HomeState::instance()->homeManager(), nullptr);

    // A match and back: the command list only.
    l.receivers->log.clear();
    ASSERT_TRUE(Enter(StateType::BATTLE));
    EXPECT_EQ(HomeState::instance(), nullptr);
    ASSERT_TRUE(Enter(StateType::HOME));
    ASSERT_TRUE(WaitForRequests(5));
    EXPECT_EQ(RequestIds().back(), msg::REQ_OUTSIDE_GM_LIST);
    EXPECT_EQ(RequestIds().size(), 5u);
    EXPECT_EQ(l.receivers->log, (Log{"season-eval"}));
}

TEST_F(HomeStateTest, TheDeveloperConsoleOpensOnlyWithItsFlagInATestPackage) {
    struct Case {
        bool flag, testPackage, opens;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.flag) + std::to_string(c.testPackage));
        l.receivers->log.clear();
        l.receivers->gmEnable = c.flag;
        Game::GameRoot::mIsInternalUpdate = c.testPackage;
        ASSERT_TRUE(Enter(StateType::HOME));
        const bool opened = std::find(l.receivers->log.begin(), l.receivers->log.end(),
                                      "gm-tool:open") != l.receivers->log.end();
        EXPECT_EQ(opened, c.opens);
        ASSERT_TRUE(Enter(StateType::LOGIN));
    }
    Game::GameRoot::mIsInternalUpdate = false;
}

TEST_F(HomeStateTest, EntryHoldsUntilTheTutorialIsIdleAndAChangeAskedMeanwhileWaits) {
    ASSERT_NE(tutorial, nullptr);
    tutorial->idle = false;
    h().root->EnterState(StateType::HOME);
    for (int i = 0; i < 30; ++i) h().Tick(0.1);
    EXPECT_EQ(HomeState::instance(), h().root->GetCurrentState<HomeState>());
    h().root->EnterState(StateType::BATTLE);
    for (int i = 0; i < 10; ++i) h().Tick(0.1);
    EXPECT_FALSE(h().Contains("enter:BATTLE"));
    EXPECT_EQ(h().root->currentStateType(), StateType::HOME);

    tutorial->idle = true;
    ASSERT_TRUE(h().TickUntil([&] { return h().Contains("entered:BATTLE"); }));
}

TEST_F(HomeStateTest, LeavingDisposesTheProxyFirstAndWaitsOneSecondOfGameTime) {
    ASSERT_TRUE(Enter(StateType::HOME));
    ASSERT_NE(Game::GameRoot::GetProxy<HomeMsgProxy>(), nullptr);
    h().root->EnterState(StateType::LOGIN);
    h().Tick(0.1);  // the exit routine starts: the proxy is gone
    EXPECT_EQ(Game::GameRoot::GetProxy<HomeMsgProxy>(), nullptr);
    const size_t before = h().log.size();
    // 1 s at 0.1 s a frame, then the base's frame: the login state is not entered before.
    for (int i = 0; i < 9; ++i) h().Tick(0.1);
    EXPECT_EQ(h().log.size(), before);
    ASSERT_TRUE(h().TickUntil([&] { return h().Contains("entered:LOGIN"); }, 5));

    // An answer after the lobby was left reaches no lobby handler.
    l.receivers->log.clear();
    h().root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(msg::RSP_DECKS));
    h().root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(msg::RSP_MATCH));
    EXPECT_TRUE(l.receivers->log.empty());
}

TEST_F(HomeStateTest, PaymentOrdersGoOutThroughTheLobbyProxyOnly) {
    InstallLobby();
    Game::ShellHooks::SetTips(l.h.tips);  // keep the recording tips of the harness
    auto& pay = Game::PayManager::Instance();
    {
        LogCapture log;
        pay.GetOrderId([](const msg::OrderId&) {});  // in the login state: refused with a line
        EXPECT_TRUE(log.Contains("outside the lobby"));
    }
    ASSERT_TRUE(Enter(StateType::HOME));
    pay.GetOrderId([](const msg::OrderId&) {});
    const auto orders = [&] { return server.requestCount(msg::REQ_ORDER_ID); };
    ASSERT_TRUE(h().PumpUntil([&] { return orders() >= 1; }));
    EXPECT_EQ(orders(), 1u);  // the one from the login state was never sent
    for (const auto& request : server.requests())
        if (request.id() == msg::REQ_ORDER_ID)
            EXPECT_EQ(request.body.reqorderid().channeltype(), Game::SDKManager::Channel());
    pay.sendOrderRequest = nullptr;
    LogicData::LobbySeams::SetRedPoints(nullptr);
    LogicData::LobbySeams::SetViewModels(nullptr);
}

}  // namespace
}  // namespace Lobby
