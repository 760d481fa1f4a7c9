// The connection logic against the scripted game server: drops and reconnection with their tips,
// the re-login and the way back into the right state, and the login elsewhere.
#include "shell/proxies/GameConnectLogic.h"

#include <gtest/gtest.h>

#include "shell/ShellFixtures_testutil.h"

namespace Game {
namespace {

using Login::Data::LoginData;
using Testing::ClientHarness;
using Testing::Log;
using ::Testing::ScriptedGameServer;
using ::Testing::ServerReply;

// The pointer form of any_cast yields null for a missing or different parameter instead of
// throwing, so a wrong parameter shows up as NONE in the comparison.
LoginStateParameter::Type LoginType(const Testing::RecordingState& s) {
    const auto* p = std::any_cast<LoginStateParameter>(&s.lastParameter);
    return p ? p->type : LoginStateParameter::Type::NONE;
}

class GameConnectLogicTest : public ::testing::Test {
  protected:
    // The harness is still in the login state when it connects, so the logic reports this first
    // connection to the login flow and sends no re-login.
    void SetUp() override {
        ASSERT_TRUE(h.StartToLogin());
        ASSERT_TRUE(h.ConnectTo(server));
    }
    // Returns once no change is queued and the newest log entry is an "entered:" one; an empty
    // queue alone would not show that the state has finished entering. A failed ASSERT leaves only
    // this helper, and the calling test runs on.
    void Enter(StateType state, std::any parameter = {}) {
        h.root->EnterState(state, std::move(parameter));
        ASSERT_TRUE(h.TickUntil([&] {
            return h.root->pendingStateChanges() == 0 && h.log.back().rfind("entered:", 0) == 0;
        }));
    }
    // The cast is unchecked and relies on the harness's connector having been made with
    // GameConnectLogic's factory.
    GameConnectLogic& logic() {
        return *static_cast<GameConnectLogic*>(h.root->connector()->connectMainLogic());
    }
    // Delivers an answer without the server, so a test decides exactly when it is handled.
    void Dispatch(msg::CSMsgID id, msg::CSRspBody body = {}) {
        h.root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(id, std::move(body)));
    }
    // Counts entries since the log was last cleared. The start-up already enters LOGIN once, so a
    // return to it in an uncleared log needs times = 2.
    bool WaitEntered(const std::string& state, size_t times = 1) {
        return h.PumpUntil([&] {
            return static_cast<size_t>(
                       std::count(h.log.begin(), h.log.end(), "entered:" + state)) >= times;
        });
    }
    // Drops the connection and runs frames until the connector has reconnected.
    bool DropAndReconnect() {
        // Counted before the drop, so that only a newer connection can satisfy the wait.
        const size_t before = server.connectionCount();
        server.DropConnection();
        // Waits for the pending re-login as well as for the connection. That flag is not raised in
        // the login state, so this helper works only outside it.
        return h.PumpUntil(
            [&] { return server.connectionCount() > before && logic().isProcessLogin(); }, 0.5);
    }
    // Held by pointer so that a test can destroy the server halfway; the reference below must not
    // be used after that. Declared ahead of the harness, it is destroyed after it.
    std::unique_ptr<ScriptedGameServer> owned = std::make_unique<ScriptedGameServer>();
    ScriptedGameServer& server = *owned;
    ClientHarness h;
};

TEST_F(GameConnectLogicTest, DropInHomeReconnectsLogsInAgainAndReentersHome) {
    Enter(StateType::HOME);
    LoginData::LoginUID = "uid-77";
    h.log.clear();
    // The answer is pushed only once the re-login is seen pending: an answer scripted ahead could
    // arrive before the reconnection is seen and clear the flag it waits for.
    ASSERT_TRUE(DropAndReconnect());
    // One drop with a quick return shows a single tip, numbered 1, and the retried connection
    // closes it.
    EXPECT_EQ(h.tips->formatsOf(GameConnectLogic::kTipReconnecting),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(h.tips->closed, 1);
    // The request has to have arrived before the list is read, as the next line takes its last
    // element.
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_LOGIN, 1));
    const msg::Login login = server.requests().back().body.login();
    EXPECT_EQ(login.uid(), "uid-77");
    EXPECT_TRUE(login.relogin());
    EXPECT_TRUE(login.isadult());
    EXPECT_FALSE(login.devid().empty());  // the device's own identifier
    server.Push(ServerReply::Of(msg::RSP_LOGIN));
    ASSERT_TRUE(WaitEntered("HOME"));
    // The home proxy sees the answer too; the logic then re-enters home.
    EXPECT_EQ(h.log, (Log{"HOME#1:5002", "exit:HOME", "enter:HOME", "entered:HOME"}));
    // The answer has used up the flag, so a second login answer would change nothing.
    EXPECT_FALSE(logic().isProcessLogin());
}

// After a lost connection the attempts are numbered from 1, so the tips run to 19 before the quit
// tip opens, and that tip must be the last one opened.
TEST_F(GameConnectLogicTest, AttemptsAgainstAGoneServerAreNumberedThenTheQuitTipOpens) {
    Enter(StateType::HOME);
    owned.reset();  // the port closes: every attempt fails
    ASSERT_TRUE(h.PumpUntil(
        [&] { return h.tips->formatsOf(GameConnectLogic::kTipReconnecting).size() >= 3; }, 1.0));
    EXPECT_EQ(h.tips->formatsOf(GameConnectLogic::kTipReconnecting),
              (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_TRUE(h.PumpUntil(
        [&] { return !h.tips->formatsOf(GameConnectLogic::kTipReconnectFailed).empty(); }, 1.0));
    EXPECT_EQ(h.tips->formatsOf(GameConnectLogic::kTipReconnecting).size(), 19u);
    const auto& quitTip = h.tips->opened.back();
    ASSERT_EQ(quitTip.actions.size(), 1u);
    // Runs the tip's only action as a press would, to show that it requests the quit.
    quitTip.actions[0]();
    EXPECT_TRUE(Platform::Application::isQuitRequested());
}

// The connector numbers the attempts after a failed first connection from 0 (and makes 20), after
// a lost connection from 1 (19): the tip counts from 1 either way.
TEST(GameConnectLogicTips, TheFirstAttemptReadsOneWhetherOrNotAConnectionEverCameUp) {
    ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    auto& logic = *static_cast<GameConnectLogic*>(h.root->connector()->connectMainLogic());
    // The events are called on the logic directly, without any connection, so only the numbering
    // is under test: 0 and 19 become 1 and 20.
    logic.OnReconnect(0);
    logic.OnReconnect(19);
    // Marks that a connection has come up; from here on the numbers 1 and 19 are shown as they
    // are. In the login state this call sends no request.
    logic.OnConnectOK(false);
    logic.OnReconnect(1);
    logic.OnReconnect(19);
    EXPECT_EQ(h.tips->formatsOf(GameConnectLogic::kTipReconnecting),
              (std::vector<std::string>{"1", "20", "1", "19"}));
}

TEST_F(GameConnectLogicTest, ReconnectionDuringLoginTellsTheLoginFlowAndSendsNoLogin) {
    EXPECT_TRUE(h.Contains("LOGIN#1:connect:ok"));  // the first connection, too
    // The first connection has logged the same entry, and without the clear the wait below would
    // succeed at once.
    h.log.clear();
    const size_t before = server.connectionCount();
    server.DropConnection();
    ASSERT_TRUE(h.PumpUntil([&] { return h.Contains("LOGIN#1:connect:ok"); }, 0.5));
    EXPECT_TRUE(server.WaitForConnections(before + 1));
    // One more frame before the absence checks, to give a wrongly sent login the chance to appear.
    h.Tick();
    EXPECT_EQ(server.requestCount(msg::REQ_LOGIN), 0u);
    EXPECT_FALSE(logic().isProcessLogin());
}

// In the battle state the re-login's answer arms the wait for the server's word on the match.
TEST_F(GameConnectLogicTest, ReloginInBattleFollowsTheServersWordOnTheMatch) {
    // One answer that can follow the re-login, and where it must lead. The reconnectEnable value
    // matters only to the row without a match, where it decides between home and the quit tip.
    struct Case {
        const char* name;
        msg::CSMsgID word;
        bool reconnectEnable;
        const char* nextState;  // nullptr: stays, with tip 10005
    };
    const Case cases[] = {
        {"match again", msg::RSP_MATCH_SUCCESS, false, "BATTLE"},
        {"no match, battle joined by reconnection", msg::RSP_RE_CONNECT_STATE, true, "HOME"},
        {"no match, other battle", msg::RSP_RE_CONNECT_STATE, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msg::CSRspBody match;
        match.mutable_rspmatchsuccess()->set_roomid("room-1");
        // Set before the battle is entered, and read by the logic when the server reports that
        // there is no match.
        h.state(StateType::BATTLE).reconnect = c.reconnectEnable;
        Enter(StateType::BATTLE, BattleStateUserData{});
        ASSERT_TRUE(DropAndReconnect());
        // The default body counts as success, so in battle the answer changes no state and only
        // arms the wait for the match.
        Dispatch(msg::RSP_LOGIN);
        EXPECT_TRUE(logic().isProcessMatchOK());
        // Cleared after the login answer, so that the checks below see only what the server's word
        // caused.
        h.log.clear();
        h.tips->opened.clear();
        Dispatch(c.word, match);
        EXPECT_FALSE(logic().isProcessMatchOK());
        // Two frames let an unwanted state change show in the log before the third row checks that
        // it is empty.
        h.Tick();
        h.Tick();
        if (c.nextState) {
            ASSERT_TRUE(
                h.TickUntil([&] { return h.Contains(std::string("entered:") + c.nextState); }));
            if (c.word == msg::RSP_MATCH_SUCCESS) {
                const auto* data =
                    std::any_cast<BattleStateUserData>(&h.state(StateType::BATTLE).lastParameter);
                ASSERT_NE(data, nullptr);
                // The room id shows that the match message itself is handed to the re-entered
                // battle state, not the empty data it was first entered with.
                EXPECT_EQ(data->msg.roomid(), "room-1");
            }
            EXPECT_TRUE(h.tips->formatsOf(GameConnectLogic::kTipNoMatchToReturnTo).empty());
        } else {
            EXPECT_TRUE(h.log.empty());
            ASSERT_EQ(h.tips->formatsOf(GameConnectLogic::kTipNoMatchToReturnTo).size(), 1u);
            EXPECT_EQ(h.tips->opened.back().actions.size(), 1u);
        }
        // Leaves the battle so that the next row enters it anew with its own reconnect setting.
        Enter(StateType::HOME);
    }
}

// A refused re-login returns to the login state, in the lobby and in a match.
TEST_F(GameConnectLogicTest, RefusedReloginReturnsToLoginWithRestart) {
    for (StateType state : {StateType::HOME, StateType::BATTLE}) {
        SCOPED_TRACE(StateTypeName(state));
        Enter(state);
        ASSERT_TRUE(DropAndReconnect());
        msg::CSRspBody refused;
        refused.set_errcode(msg::FAIL);
        h.log.clear();
        // Sent once from home and once from battle: the refusal is checked before the state
        // decides, so in battle it must not arm the wait for the match either.
        Dispatch(msg::RSP_LOGIN, refused);
        EXPECT_FALSE(logic().isProcessLogin());
        EXPECT_FALSE(logic().isProcessMatchOK());
        ASSERT_TRUE(h.TickUntil([&] { return h.Contains("entered:LOGIN"); }));
        EXPECT_EQ(LoginType(h.state(StateType::LOGIN)), LoginStateParameter::Type::RESTART_GAME);
    }
}

TEST_F(GameConnectLogicTest, AReloginAnsweredInAnotherStateOnlyClearsItsFlag) {
    Enter(StateType::HOME);
    ASSERT_TRUE(DropAndReconnect());
    // Changing the state does not clear the pending flag; only the answer does.
    Enter(StateType::EMPTY);
    h.log.clear();
    Dispatch(msg::RSP_LOGIN);
    EXPECT_FALSE(logic().isProcessLogin());
    EXPECT_FALSE(logic().isProcessMatchOK());
    h.Tick();
    h.Tick();
    EXPECT_EQ(h.root->pendingStateChanges(), 0u);
    // The single entry is the current state's proxy seeing the message; the logic itself has
    // queued no change.
    EXPECT_EQ(h.log, (Log{"EMPTY#1:" + std::to_string(msg::RSP_LOGIN)}));
}

// The only connection was made in the login state, so neither flag was ever set and the three
// answers must pass without a state change or a tip.
TEST_F(GameConnectLogicTest, AnswersWithoutTheirFlagChangeNothing) {
    Enter(StateType::HOME);
    h.log.clear();
    for (auto id : {msg::RSP_LOGIN, msg::RSP_MATCH_SUCCESS, msg::RSP_RE_CONNECT_STATE})
        Dispatch(id);
    h.Tick();
    h.Tick();
    EXPECT_EQ(h.log, (Log{"HOME#1:" + std::to_string(msg::RSP_LOGIN)}));  // the state proxy's own
    EXPECT_TRUE(h.tips->opened.empty());
}

TEST_F(GameConnectLogicTest, LoginElsewhereReturnsToLoginFromAMatch) {
    Enter(StateType::BATTLE, BattleStateUserData{});
    // Pushed through the server, so the message takes the real way in, and no flag has to be set
    // beforehand.
    server.Push(ServerReply::Of(msg::RSP_SELF_REPEAT));
    // The second entry is the return; the first dates from the start-up.
    ASSERT_TRUE(WaitEntered("LOGIN", 2));
    EXPECT_EQ(LoginType(h.state(StateType::LOGIN)), LoginStateParameter::Type::RESTART_GAME);
}

}  // namespace
}  // namespace Game
