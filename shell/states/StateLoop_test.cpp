// The queued state loop against the scripted game server: what reaches which proxy during a
// change, changes requested inside an enter routine, re-entering a state, COUNT, and faults in a
// state's routines or proxy.
#include <gtest/gtest.h>

#include "shell/ShellFixtures_testutil.h"
#include "shell/states/EmptyState.h"

namespace Game {
namespace {

using Testing::ClientHarness;
using Testing::Log;
using Testing::RecordingState;
using ::Testing::ScriptedGameServer;
using ::Testing::ServerReply;

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so an entry
// without a login parameter reads as NONE.
LoginStateParameter::Type LoginType(const RecordingState& s) {
    const auto* p = std::any_cast<LoginStateParameter>(&s.lastParameter);
    return p ? p->type : LoginStateParameter::Type::NONE;
}

// Home is current when the change to battle is requested, and both pushes arrive before home has
// been left. Neither may show up under HOME in the log.
TEST(StateLoop, MessagesHeldDuringAChangeReachTheNewProxyAndTheAlwaysOnOneNeverTheOld) {
    ClientHarness h;
    ScriptedGameServer server;
    ASSERT_TRUE(h.StartToLogin());
    ASSERT_TRUE(h.ConnectTo(server));
    h.root->EnterState(StateType::HOME);
    ASSERT_TRUE(h.TickUntil([&] { return h.Contains("entered:HOME"); }));
    // Home is left only once the pushes sent after the request are held by the connector.
    Net::GameConnector* connector = h.root->connector();
    // Without this wait home could exit before the pushes arrive, and the test would no longer
    // cover messages held during a change.
    h.state(StateType::HOME).exitWaitsFor = [&] { return connector->queuedCount() == 2; };
    h.log.clear();
    h.root->EnterState(StateType::BATTLE);
    // Dispatch is paused by the request itself, before a single tick has run.
    EXPECT_FALSE(connector->isDispatchEnabled());
    server.Push(ServerReply::Of(msg::RSP_ACT_CHANGE_STATE));
    server.Push(ServerReply::Of(msg::RSP_MATCH));
    ASSERT_TRUE(h.PumpUntil([&] { return h.Contains("entered:BATTLE"); }));
    // Held messages are delivered as dispatch resumes, before the enter routine starts.
    EXPECT_EQ(h.log, (Log{"exit:HOME", "BATTLE#1:6023", "BATTLE#1:5007", "enter:BATTLE",
                          "entered:BATTLE"}));
    EXPECT_EQ(h.models->log, (Log{"1:act-state"}));  // the always-on proxy had it too
    EXPECT_TRUE(connector->isDispatchEnabled());
}

// A handler that throws while the held messages are delivered loses only its own message.
TEST(StateLoop, AHandlerFaultDuringTheResumeLosesNoOtherHeldMessage) {
    ClientHarness h;
    ScriptedGameServer server;
    // The first and third pushes make the proxy throw, the second does not. The log still shows
    // 5007, 6023, 5007, so a throw neither drops the messages behind it nor stops the enter
    // routine.
    h.state(StateType::HOME).proxyThrowsOnMsg = msg::RSP_MATCH;
    ASSERT_TRUE(h.StartToLogin());
    ASSERT_TRUE(h.ConnectTo(server));
    Net::GameConnector* connector = h.root->connector();
    // Set only after login has been entered; it holds login's exit until the three pushes are
    // queued.
    h.state(StateType::LOGIN).exitWaitsFor = [&] { return connector->queuedCount() == 3; };
    h.log.clear();
    h.root->EnterState(StateType::HOME);
    server.Push(ServerReply::Of(msg::RSP_MATCH));
    server.Push(ServerReply::Of(msg::RSP_ACT_CHANGE_STATE));
    server.Push(ServerReply::Of(msg::RSP_MATCH));
    ASSERT_TRUE(h.PumpUntil([&] { return h.Contains("entered:HOME"); }));
    EXPECT_EQ(h.log, (Log{"exit:LOGIN", "HOME#1:5007", "HOME#1:6023", "HOME#1:5007", "enter:HOME",
                          "entered:HOME"}));
    EXPECT_TRUE(connector->isDispatchEnabled());
    EXPECT_EQ(connector->queuedCount(), 0u);
}

TEST(StateLoop, ChangeRequestedInsideAnEnterRoutineWaitsForItsEnd) {
    ClientHarness h;
    RecordingState* login = nullptr;
    bool pausedWhileEntering = true;
    // Several frames of entering leave time to see that the nested request waits and that dispatch
    // stays paused.
    h.state(StateType::LOGIN).enterFrames = 3;
    h.state(StateType::LOGIN).onEnter = [&](const std::any& p) {
        const auto* param = std::any_cast<LoginStateParameter>(&p);
        // Only the INIT entry asks for another change. Without this test the restarted entry would
        // request one too, and the states would never settle.
        if (param && param->type == LoginStateParameter::Type::INIT)
            h.root->EnterState(StateType::LOGIN,
                               LoginStateParameter{LoginStateParameter::Type::RESTART_GAME});
    };
    login = &h.state(StateType::LOGIN);
    // The handlers are set up before the client is created, because its first login entry is the
    // one under test.
    h.Create();
    ASSERT_TRUE(h.TickUntil([&] {
        // A log of one line means that "enter:LOGIN" is written and "entered:LOGIN" is not. The &=
        // keeps a single unpaused frame from being hidden by later ones.
        if (h.log.size() == 1) pausedWhileEntering &= !h.root->connector()->isDispatchEnabled();
        return h.log.size() >= 5;
    }));
    EXPECT_EQ(h.log,
              (Log{"enter:LOGIN", "entered:LOGIN", "exit:LOGIN", "enter:LOGIN", "entered:LOGIN"}));
    EXPECT_TRUE(pausedWhileEntering);
    // The last parameter seen is that of the nested request, so a queued change keeps its own
    // parameter.
    EXPECT_EQ(LoginType(*login), LoginStateParameter::Type::RESTART_GAME);
}

// Home is entered and left in full although battle is already waiting: a later request does not
// cancel or skip an earlier one.
TEST(StateLoop, ChangesQueuedTogetherAreAllCarriedOutInOrder) {
    ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    h.log.clear();
    h.root->EnterState(StateType::HOME);
    h.root->EnterState(StateType::BATTLE);
    ASSERT_TRUE(h.TickUntil([&] { return h.Contains("entered:BATTLE"); }));
    EXPECT_EQ(h.log, (Log{"exit:LOGIN", "enter:HOME", "entered:HOME", "exit:HOME", "enter:BATTLE",
                          "entered:BATTLE"}));
}

// A scene-backed home state that logs its scene load.
class SceneProxy : public Net::MsgHandler<SceneProxy, StateMsgProxy> {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers() { return {}; }
};

// Follows the rule for derived states: its enter routine awaits the base routine, so
// "home:entered" is logged only after the scene has loaded and one more frame has passed.
class HomeSceneState : public StateBase<SceneProxy, HomeSceneState> {
  public:
    explicit HomeSceneState(Log* log) : log_(log) {}
    Platform::Routine OnEnter(std::any p) override { return Enter(std::move(p)); }

  protected:
    std::string GetSceneRes() const override { return "HomeScene"; }
    void OnLoadingScene(float progress) override {
        // The cast cuts the fraction to a whole percent: 0.456 would be logged as "loading:45".
        log_->push_back("loading:" + std::to_string(static_cast<int>(progress * 100)));
    }

  private:
    Platform::Routine Enter(std::any p) {
        co_await StateBase::OnEnter(std::move(p));
        log_->push_back("home:entered");
    }
    Log* log_;
};

TEST(StateLoop, EnteringTheCurrentStateLeavesItAndLoadsItsSceneAgain) {
    ClientHarness h;
    Log homeLog;
    GameRoot::SetStateFactory(StateType::HOME,
                              [&] { return std::make_unique<HomeSceneState>(&homeLog); });
    ASSERT_TRUE(h.StartToLogin());
    // instance() is typed by the current state, so it stays null until home has been entered.
    EXPECT_EQ(HomeSceneState::instance(), nullptr);  // login is current
    h.root->EnterState(StateType::HOME);
    // One entry writes three lines: two progress steps and "home:entered". The second entry is
    // therefore complete at six.
    ASSERT_TRUE(h.TickUntil([&] { return homeLog.size() == 3; }));
    EXPECT_NE(HomeSceneState::instance(), nullptr);
    SceneProxy* first = GameRoot::GetProxy<SceneProxy>();
    ASSERT_NE(first, nullptr);
    // A proxy is found only under its own type; login's recording proxy is no longer current.
    EXPECT_EQ(GameRoot::GetProxy<Testing::RecordingProxy>(), nullptr);
    // Requesting the current state is not a no-op: it runs the enter routine again, which is why
    // HomeScene appears twice in sceneLoads.
    h.root->EnterState(StateType::HOME);
    ASSERT_TRUE(h.TickUntil([&] { return homeLog.size() == 6; }));
    EXPECT_EQ(homeLog, (Log{"loading:0", "loading:45", "home:entered", "loading:0", "loading:45",
                            "home:entered"}));
    EXPECT_EQ(h.sceneLoads, (Log{"LoginScene", "HomeScene", "HomeScene"}));
}

// COUNT has no state object behind it, so after login's exit there is nothing to enter and no
// proxy to receive messages. Dispatch stays paused until a real state is entered.
TEST(StateLoop, QueuedCountLeavesTheStateMakesNoProxyAndKeepsDispatchPaused) {
    ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    h.log.clear();
    h.root->EnterState(StateType::COUNT);
    ASSERT_TRUE(h.TickUntil(
        [&] { return h.root->pendingStateChanges() == 0 && h.Contains("exit:LOGIN"); }));
    // Two further frames show that the result is stable and that dispatch is not resumed late.
    h.Tick();
    h.Tick();
    EXPECT_EQ(h.root->currentStateType(), StateType::COUNT);
    EXPECT_EQ(GameRoot::GetProxy<StateMsgProxy>(), nullptr);
    EXPECT_EQ(h.root->GetCurrentState<IGameStateNode>(), nullptr);
    EXPECT_EQ(GameRoot::GetState<RecordingState>(), nullptr);
    EXPECT_FALSE(h.root->connector()->isDispatchEnabled());
    // The next change enters without an exit: no state was current.
    h.root->EnterState(StateType::HOME);
    ASSERT_TRUE(h.TickUntil([&] { return h.Contains("entered:HOME"); }));
    EXPECT_EQ(h.log, (Log{"exit:LOGIN", "enter:HOME", "entered:HOME"}));
    EXPECT_TRUE(h.root->connector()->isDispatchEnabled());
}

// A fault in a state's routine or proxy is logged; the loop goes on and dispatch resumes.
TEST(StateLoop, FaultsInRoutinesOrProxiesNeitherStopTheLoopNorLeaveDispatchPaused) {
    // One way of making home fail, applied to a fresh harness so that no fault carries over to the
    // next case.
    struct Case {
        const char* name;
        std::function<void(ClientHarness&)> arrange;
    };
    const Case cases[] = {
        {"enter throws",
         [](ClientHarness& h) {
             h.state(StateType::HOME).onEnter = [](const std::any&) {
                 throw std::runtime_error("enter failed");
             };
         }},
        {"exit throws", [](ClientHarness& h) { h.state(StateType::HOME).throwInExit = true; }},
        {"proxy init throws",
         [](ClientHarness& h) { h.state(StateType::HOME).proxyThrowsOnInit = true; }},
        {"proxy dispose throws",
         [](ClientHarness& h) { h.state(StateType::HOME).proxyThrowsOnDispose = true; }},
        {"no proxy", [](ClientHarness& h) { h.state(StateType::HOME).noProxy = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientHarness h;
        c.arrange(h);
        ASSERT_TRUE(h.StartToLogin());
        h.root->EnterState(StateType::HOME);
        // Battle is queued behind the faulty home state, so reaching it proves that the loop
        // survived home's entry, exit and proxy disposal.
        h.root->EnterState(StateType::BATTLE);
        ASSERT_TRUE(h.TickUntil([&] { return h.Contains("entered:BATTLE"); }));
        EXPECT_TRUE(h.root->connector()->isDispatchEnabled());
        EXPECT_EQ(h.root->currentStateType(), StateType::BATTLE);
        // Only the battle proxy (and no stale home proxy) receives from now on.
        h.log.clear();
        // The message is given straight to the connector, without a server. A home proxy left
        // registered, for instance after a throwing dispose, would add a second line to the log.
        h.root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(msg::RSP_MATCH));
        EXPECT_EQ(h.log, (Log{"BATTLE#1:5007"}));
    }
}

TEST(StateLoop, EmptyStateLoadsItsSceneAndHasNoHandlers) {
    ClientHarness h;
    GameRoot::SetStateFactory(StateType::EMPTY, [] { return std::make_unique<EmptyState>(); });
    ASSERT_TRUE(h.StartToLogin());
    h.root->EnterState(StateType::EMPTY);
    // EmptyState writes no log line to wait for, so the test waits until it is current with no
    // change pending, then lets a few more frames pass for the load.
    ASSERT_TRUE(h.TickUntil([&] {
        return GameRoot::GetState<EmptyState>() != nullptr && h.root->pendingStateChanges() == 0;
    }));
    h.Tick();
    h.Tick();
    h.Tick();
    EXPECT_NE(GameRoot::GetProxy<EmptyMsgPorxy>(), nullptr);
    EXPECT_EQ(h.sceneLoads.back(), "EmptyScene");
}

}  // namespace
}  // namespace Game

namespace Game {
namespace {

// A scene that has finished loading at the first check: no progress call, the routine ends one
// frame later; every entry's proxy passes through OnInitProxy.
TEST(StateBaseDefaults, ASceneLoadedAtOnceEndsTheEnterRoutineOneFrameLater) {
    // Returns an operation that is finished before the routine first looks at it, so the progress
    // loop is never entered.
    struct DoneScenes : IStartupServices {
        std::shared_ptr<Platform::AsyncOperation> LoadStateScene(const std::string&) override {
            auto op = std::make_shared<Testing::ManualOperation>();
            op->Finish();
            return op;
        }
    };
    struct Proxy : Net::MsgHandler<Proxy, StateMsgProxy> {
        static Net::MsgHandlerTable BuildMsgHandlers() { return {}; }
    };
    struct State : StateBase<Proxy, State> {
        int progressCalls = 0;
        int proxiesSeen = 0;
        std::string GetSceneRes() const override { return "AnyScene"; }
        void OnLoadingScene(float) override { ++progressCalls; }
        void OnInitProxy(Proxy&) override { ++proxiesSeen; }
    };
    Platform::Engine engine;
    ShellHooks::SetStartup(std::make_shared<DoneScenes>());
    // The state is declared before the routine host and so is destroyed after it; the routine
    // refers to the state's scene handle and its progress callback.
    State state;
    Platform::RoutineHost host;
    Platform::RoutineHandle enter = host.StartRoutine(state.OnEnter({}));
    // The routine is still running although the scene is loaded: the extra frame at its end is
    // outstanding, and the single tick below completes it.
    EXPECT_TRUE(enter.isRunning());
    engine.Tick(0.1);
    EXPECT_TRUE(enter.isDone());
    EXPECT_EQ(state.progressCalls, 0);
    // No state loop runs here, so the proxy is made by hand; OnInitProxy has seen it once by the
    // time it is returned.
    auto proxy = state.CreateMsgProxy();
    EXPECT_NE(dynamic_cast<Proxy*>(proxy.get()), nullptr);
    EXPECT_EQ(state.proxiesSeen, 1);
    // The start-up hook is global; resetting it keeps the finished scenes out of later tests.
    ShellHooks::Reset();
}

}  // namespace
}  // namespace Game
