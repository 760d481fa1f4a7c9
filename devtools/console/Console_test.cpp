// The console over the connector and the scripted server: the panel at the lobby entry only with
// the login's rights in a test package, the command lists of the lobby and of a match, and the
// command line sent as typed to the service of the current state (never logged).
#include <gtest/gtest.h>

#include <atomic>

#include "battle/logic/BattlePorts.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "devtools/console/ConsoleInstall.h"
#include "devtools/console/GmToolModel.h"
#include "devtools/console/GmToolView.h"
#include "lobby/LobbyFixtures_testutil.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/log/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ShellHooks.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/UIRoot.h"

namespace DevTools {
namespace {

using Game::StateType;
using Platform::LogCapture;
using Platform::LogLevel;
using ::Testing::ServerReply;

// Builds the body of a command-list answer with just the command set in each entry. The order
// given here is the server's order, so the tests can pass it unsorted and see the model sort it.
msg::CSRspBody ListBody(std::initializer_list<const char*> commands) {
    msg::CSRspBody body;
    for (const char* c : commands) body.mutable_rspsyncgmlist()->add_list()->set_cmd(c);
    return body;
}

// Copies the commands of the rows on show, in display order, from the registry's model. The filter
// is already applied, so the result can be shorter than the server's list.
std::vector<std::string> Shown() {
    std::vector<std::string> out;
    const auto& list = *GmToolModel::Get()->ShowCommandList();
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]->Command());
    return out;
}

// Runs a whole client against a scripted server, so each test drives real state changes and checks
// the model, the panel and the requests received.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Battle::Testing::InstallBattleState();
        // The ports go in before `InstallConsole`, which wraps whatever is installed at that
        // moment.
        Battle::BattlePorts::Install(std::make_shared<Battle::Testing::RecordingBattlePorts>());
        Platform::InstallEngineServices(h().engine);
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
        UI::UIRoot::Create();
        ASSERT_TRUE(h().StartToLogin());
        // Passing services here puts the wrapper in the start-up slot, so a test can grant the
        // rights through `SetConsoleEnabled` without a login answer.
        InstallConsole(std::make_shared<Game::IStartupServices>());
        LogicData::LogicDataManager::Create();
        // The commands are sent out of order: "additem" comes before "AddCard", while the rows
        // must show them the other way round.
        server.OnRequest(msg::REQ_OUTSIDE_GM_LIST, [](const ::Testing::ReceivedRequest&) {
            return std::vector<ServerReply>{
                ServerReply::Of(msg::RSP_SYNC_GM_List, ListBody({"additem", "AddCard", "level"}))};
        });
        // The match has a different, one-entry list, so the rows alone tell which of the two lists
        // arrived.
        server.OnRequest(msg::REQ_INSIDE_GM_LIST, [](const ::Testing::ReceivedRequest&) {
            return std::vector<ServerReply>{
                ServerReply::Of(msg::RSP_SYNC_GM_List, ListBody({"getwin"}))};
        });
        // The result code is read when a request comes in, not when the handler is registered, so
        // a test can turn later answers into failures.
        const auto answer = [this](const ::Testing::ReceivedRequest&) {
            msg::CSRspBody body;
            body.set_errcode(static_cast<msg::RESULT>(debugCode.load()));
            return std::vector<ServerReply>{ServerReply::Of(msg::RSP_DEBUG_GM, body)};
        };
        server.OnRequest(msg::REQ_OUTSIDE_DEBUG_GM, answer);
        server.OnRequest(msg::REQ_INSIDE_DEBUG_GM, answer);
        // The client connects after the handlers are registered, so even its first request finds
        // an answer.
        ASSERT_TRUE(h().ConnectTo(server));
    }
    void TearDown() override {
        // The hooks, the ports and the test-package flag are not owned by the fixture. Left in
        // place they would carry over into the next test.
        UninstallConsole();
        Battle::BattlePorts::Reset();
        Game::GameRoot::mIsInternalUpdate = false;
    }
    Game::Testing::ClientHarness& h() { return l.h; }
    // Enters the lobby and waits until its command list has arrived. The request count is taken
    // first, because on a second visit the three rows of the earlier visit may still be on show
    // and would end the wait too soon.
    bool EnterHome() {
        const size_t before = server.requestCount(msg::REQ_OUTSIDE_GM_LIST);
        h().root->EnterState(StateType::HOME);
        return h().PumpUntil([&] {
            return server.requestCount(msg::REQ_OUTSIDE_GM_LIST) > before &&
                   h().root->pendingStateChanges() == 0 && Shown().size() == 3;
        });
    }
    // Waits for the queue of state changes to drain as well as for the state itself, so the next
    // `EnterState` starts from a settled client.
    bool EnterLogin() {
        h().root->EnterState(StateType::LOGIN);
        return h().TickUntil([&] {
            return h().root->currentStateType() == StateType::LOGIN &&
                   h().root->pendingStateChanges() == 0;
        });
    }
    // Gives null while there is no popup manager, so callers can poll it from the first frame on.
    UI::SimpleModeUI* Panel() {
        auto* popups = UI::PopupUIManager::Instance();
        return popups ? popups->GetUI("DevTools.GmToolUI") : nullptr;
    }
    // Copies the requests with this id in the order the server lists them, so both their number
    // and their content can be checked.
    std::vector<::Testing::ReceivedRequest> Sent(msg::CSMsgID id) {
        std::vector<::Testing::ReceivedRequest> out;
        for (const auto& r : server.requests())
            if (r.id() == id) out.push_back(r);
        return out;
    }

    Lobby::Testing::LobbyHarness l;
    Battle::Testing::BattleTables tables;
    ::Testing::ScriptedGameServer server;
    // The result code of the debug-command answers: 0 leads to the success log, 1 to the failure
    // log.
    std::atomic<int> debugCode{0};
};

// Goes through rights alone, test package alone, and both. The case that shows the panel comes
// last, so no panel from an earlier round can satisfy the first two.
TEST_F(ConsoleTest, PanelOpensAtTheLobbyEntryOnlyWithTheLoginRightsInATestPackage) {
    struct Case {
        bool rights, testPackage, shows;
    };
    for (const Case c :
         {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.rights) + std::to_string(c.testPackage));
        // What the login proxy calls with the login answer's flag.
        Game::ShellHooks::startup().SetConsoleEnabled(c.rights);
        // Both conditions are set before the lobby is entered, because the panel is opened during
        // that entry.
        Game::GameRoot::mIsInternalUpdate = c.testPackage;
        ASSERT_TRUE(EnterHome());
        // The result is dropped on purpose: in two of the cases this wait must run out, and the
        // next line judges the outcome.
        h().TickUntil([&] { return Panel() != nullptr; }, 30);
        EXPECT_EQ(Panel() != nullptr, c.shows);
        // Going back to login makes the next round a new lobby entry instead of a stay in the same
        // state.
        ASSERT_TRUE(EnterLogin());
    }
    // The last round granted the rights, and leaving the lobby must not take them away.
    EXPECT_TRUE(GmToolModel::Get()->GMEnable());
}

// Follows one model through lobby, login and match, so it also shows that text and list are
// replaced correctly when the state changes.
TEST_F(ConsoleTest, ListsOfLobbyAndMatchAndTheLineSentToTheCurrentService) {
    LogCapture log;
    ASSERT_TRUE(EnterHome());
    // "AddCard" precedes "additem" because their first folded difference is 'c' against 'i' at
    // index 3.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"AddCard", "additem", "level"}));
    auto model = GmToolModel::Get();
    model->SetGmChangeText("ADD");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"AddCard", "additem"}));

    GmToolView view;
    // The text panel starts hidden, so one click on the button shows it.
    view.OnGMBtn_Click();
    EXPECT_TRUE(model->GMTextEnable());
    // An empty line: the panel closes, nothing goes out.
    model->SetGmChangeText("");
    view.OnSendGMBtn_Click();
    EXPECT_FALSE(model->GMTextEnable());

    // The leading, double and trailing spaces would reveal trimming or splitting on the way to the
    // server.
    const std::string line = "  additem 1001  5 ";
    model->SetGmChangeText(line);
    view.OnSendGMBtn_Click();
    // Sending clears the text at once, before any answer. Clearing also runs the empty filter, so
    // all three rows are back.
    EXPECT_EQ(model->GmChangeText(), "");
    EXPECT_EQ(Shown().size(), 3u);
    // This log line comes with the server's answer, so the request is surely recorded once the
    // wait ends.
    ASSERT_TRUE(h().PumpUntil([&] { return log.Has(LogLevel::Info, "GM指令执行成功"); }));
    auto home = Sent(msg::REQ_OUTSIDE_DEBUG_GM);
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0].body.reqdegbugm().value(), line);
    // The typed command must not appear in the log, whatever the level.
    EXPECT_FALSE(log.Contains("additem 1001"));

    // The login state: nothing is sent, the text is cleared.
    ASSERT_TRUE(EnterLogin());
    // The count of lobby requests at the end of the test proves that this line never went out.
    model->SetGmChangeText("level 3");
    view.OnSendGMBtn_Click();
    EXPECT_EQ(model->GmChangeText(), "");

    // A match: its own list, and the line goes to the battle service.
    debugCode = 1;
    msg::SCRspMatchSuccess match;
    match.set_roomid("room-1");
    match.set_mapid(1);
    for (int32_t id : {1001, 1002}) match.add_cardids(id);
    h().root->EnterState(StateType::BATTLE, Game::BattleStateUserData{match});
    // The battle holds its messages until its playback releases them: release them each frame.
    const auto released = [&](const std::function<bool()>& done) {
        // The proxy is looked up again each frame and may be null while the battle is still being
        // entered. Messages are released before `done` is asked, so their effect counts in the
        // same frame.
        return h().PumpUntil([&] {
            if (auto* proxy = Game::GameRoot::GetProxy<Battle::BattleMsgProxy>())
                proxy->DispatchMsg();
            return done();
        });
    };
    // The match's list replaces the lobby's three rows and is not added to them.
    ASSERT_TRUE(released([&] { return Shown() == std::vector<std::string>{"getwin"}; }));
    EXPECT_TRUE(log.Has(LogLevel::Info, "GM列表获取成功"));
    model->SetGmChangeText("getwin");
    view.OnSendGMBtn_Click();
    // The result code is 1 by now, so the same kind of answer is logged as an error.
    ASSERT_TRUE(released([&] { return log.Has(LogLevel::Error, "GM指令执行失败"); }));
    auto battle = Sent(msg::REQ_INSIDE_DEBUG_GM);
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_EQ(battle[0].body.reqdegbugm().value(), "getwin");
    // Still the single request from the lobby: neither the login line nor the match line went to
    // the lobby service.
    EXPECT_EQ(Sent(msg::REQ_OUTSIDE_DEBUG_GM).size(), 1u);
}

// The panel's template: the command rows follow the filter, the text panel follows its flag.
TEST_F(ConsoleTest, ThePanelsRowsFollowTheFilterAndItsTextPanelTheGmButton) {
    // The panel is created only with both conditions met, and this test needs its real object
    // tree.
    Game::ShellHooks::startup().SetConsoleEnabled(true);
    Game::GameRoot::mIsInternalUpdate = true;
    ASSERT_TRUE(EnterHome());
    ASSERT_TRUE(h().TickUntil([&] { return Panel() != nullptr; }, 30));
    Platform::Transform* panel = Panel()->transform();
    // Reads the rows from the scene, not from the model. Inactive rows and rows waiting to be
    // destroyed are skipped, since they can still be children of the list after a filter change.
    auto rows = [&] {
        std::vector<std::string> out;
        Platform::Transform* list = panel->Find("TextPanel/CommandList");
        for (Platform::Transform* row :
             list ? list->children() : std::vector<Platform::Transform*>{})
            if (row->gameObject()->activeSelf() && !row->gameObject()->isPendingDestroy())
                out.push_back(
                    row->Find("Command")->gameObject()->GetComponent<Platform::Text>()->text());
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"AddCard", "additem", "level"}));
    GmToolModel::Get()->SetGmChangeText("ADD");
    // The rows are compared after a frame has passed, not straight after the model changed.
    h().Tick(0.05);
    EXPECT_EQ(rows(), (std::vector<std::string>{"AddCard", "additem"}));

    // The text field and the model's text follow each other.
    auto* field =
        panel->Find("TextPanel/Input")->gameObject()->GetComponent<Platform::InputField>();
    ASSERT_NE(field, nullptr);
    // This checks the way from model to field; the next two lines check the way back, where "lev"
    // leaves just "level".
    EXPECT_EQ(field->text(), "ADD");
    field->SetText("lev");
    EXPECT_EQ(GmToolModel::Get()->GmChangeText(), "lev");
    h().Tick(0.05);
    EXPECT_EQ(rows(), (std::vector<std::string>{"level"}));

    Platform::GameObject* text = panel->Find("TextPanel")->gameObject();
    // The state before the click is read, not assumed, so the test checks the toggle itself and
    // then its agreement with the model.
    const bool before = text->activeSelf();
    panel->Find("btn_gm")->gameObject()->GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_NE(text->activeSelf(), before);
    EXPECT_EQ(text->activeSelf(), GmToolModel::Get()->GMTextEnable());
    Game::GameRoot::mIsInternalUpdate = false;
}

// Without start-up services to wrap (the app), the rights come from the login answer itself.
TEST_F(ConsoleTest, WithoutWrappedServicesTheRightsComeFromTheLoginAnswer) {
    // Removes the fixture's wrapper first. With plain services in the slot and null passed to
    // `InstallConsole`, the rights must come from the connector.
    UninstallConsole();
    Game::ShellHooks::SetStartup(std::make_shared<Game::IStartupServices>());
    InstallConsole();
    // Starting from false means that a later true can only come from the dispatched answer.
    GmToolModel::Get()->SetGMEnable(false);
    h().Tick(0.05);  // the listener joins the root's connector
    // A refused login carries an error code and yet has the flag set. The flag must be ignored, or
    // a failed login would grant the rights.
    msg::CSRspBody refused;
    refused.set_errcode(static_cast<msg::RESULT>(1));
    refused.mutable_loginresp()->set_gmenable(true);
    h().root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(msg::RSP_LOGIN, refused));
    EXPECT_FALSE(GmToolModel::Get()->GMEnable());
    // No error code is set here, so the same flag now counts.
    msg::CSRspBody body;
    body.mutable_loginresp()->set_gmenable(true);
    h().root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(msg::RSP_LOGIN, body));
    EXPECT_TRUE(GmToolModel::Get()->GMEnable());
}

// The client's road: its login road installs its services wrapped, so the login proxy's answer
// reaches the model through the start-up hook and no connector listener is added.
TEST_F(ConsoleTest, WrappedServicesTakeTheRightsFromTheLoginProxysHook) {
    // The slot gets the wrapper before `InstallConsole` runs, which must recognise it and leave
    // the connector alone.
    UninstallConsole();
    Game::ShellHooks::SetStartup(
        std::make_shared<ConsoleStartupServices>(std::make_shared<Game::IStartupServices>()));
    InstallConsole();
    GmToolModel::Get()->SetGMEnable(false);
    // The same frame in which a listener would join in the test above, so its absence afterwards
    // means something.
    h().Tick(0.05);
    msg::CSRspBody body;
    body.mutable_loginresp()->set_gmenable(true);
    // On the connector alone nothing listens for the answer any more...
    h().root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(msg::RSP_LOGIN, body));
    EXPECT_FALSE(GmToolModel::Get()->GMEnable());
    // ...the login state's proxy hands it over.
    Login::LoginMsgProxy proxy;
    proxy.OnLoginSuccessful(Net::MsgNode::CreateFromRsp(msg::RSP_LOGIN, body));
    EXPECT_TRUE(GmToolModel::Get()->GMEnable());
    // The hook must carry a withdrawal as well: a later answer without the rights turns them off
    // again.
    body.mutable_loginresp()->set_gmenable(false);
    proxy.OnLoginSuccessful(Net::MsgNode::CreateFromRsp(msg::RSP_LOGIN, body));
    EXPECT_FALSE(GmToolModel::Get()->GMEnable());
}

}  // namespace
}  // namespace DevTools
