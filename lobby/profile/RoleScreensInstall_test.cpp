// These screens inside the running lobby, over the state machine and the scripted server: their
// steps of the first entry after a login (the award status after the lobby core's requests), the
// season evaluation of every later entry once a change is pending, and logout from the settings.
#include "lobby/profile/RoleScreensInstall.h"

#include <gtest/gtest.h>

#include "lobby/LobbyFixtures_testutil.h"
#include "lobby/profile/SettingModel.h"
#include "lobby/ranks/RankModel.h"
#include "shell/sdk/SDKInterface.h"

namespace Lobby {
namespace {

using Game::StateType;

// Counts sign-outs through a pointer to the test's own integer. A call with parameters is not
// counted, so an expected count of 1 also checks that the settings window passes none.
struct RecordingSdk : Game::SDKInterface {
    int* logouts;
    explicit RecordingSdk(int* l) : logouts(l) {}
    void Logout(const std::vector<std::string>& params) override {
        if (params.empty()) ++*logouts;
    }
};

class RoleScreensInLobbyTest : public ::testing::Test {
  protected:
    // The order matters: the player data and a cleared view-model registry come before
    // InstallRoleScreens, and the connection comes last, so the receiver is in place before the
    // server can answer anything.
    void SetUp() override {
        ASSERT_TRUE(l.h.StartToLogin());
        l.h.root->CreateTutorialSystem();
        data = LogicData::LogicDataManager::Create();
        Framework::Core::ViewModelManager::Instance().Initialize();  // no model of an earlier test
        InstallRoleScreens();
        server.SetAnswerHeartbeat(false);
        ASSERT_TRUE(l.h.ConnectTo(server));
    }
    void TearDown() override {
        UninstallRoleScreens();
        Game::SDKManager::SetInstance(nullptr);
    }
    // Enters home and waits until the entry has logged its season evaluation step, then runs three
    // more ticks of 0.1 s. Returns false if that step does not come.
    bool EnterHome() {
        const auto evals = [&] {
            return std::count(l.receivers->log.begin(), l.receivers->log.end(), "season-eval");
        };
        // The log keeps the steps of earlier entries, so the wait compares with the count taken
        // before this entry; on a second entry, a count of 1 must become 2.
        const auto before = evals();
        l.h.root->EnterState(StateType::HOME);
        if (!l.h.TickUntil([&] { return evals() > before; })) return false;
        for (int i = 0; i < 3; ++i) l.h.Tick(0.1);
        return true;
    }
    bool EnterBattle() {
        l.h.root->EnterState(StateType::BATTLE);
        return l.h.TickUntil([&] { return l.h.log.back() == "entered:BATTLE"; });
    }
    std::vector<msg::CSMsgID> RequestIds() const { return server.requestIds(); }
    bool WaitForRequests(size_t count) {
        return l.h.PumpUntil([&] { return RequestIds().size() >= count; });
    }

    Testing::LobbyHarness l;
    ::Testing::ScriptedGameServer server;
    LogicData::LogicDataManager* data = nullptr;
};

TEST_F(RoleScreensInLobbyTest, FirstEntryAsksForTheAwardsAndAPendingSeasonIsEvaluatedAtEachEntry) {
    data->mainPlayer().isInitData = true;
    data->mainPlayer().SeasonId = 3;
    ASSERT_TRUE(EnterHome());
    ASSERT_TRUE(WaitForRequests(5));
    EXPECT_EQ(RequestIds(), (std::vector<msg::CSMsgID>{
                                msg::REQ_OUTSIDE_GM_LIST, msg::REQ_EXTRA_DATAS, msg::REQ_GET_DECKS,
                                msg::REQ_ACT_STATE, msg::REQ_SEASON_AWARD_INFO}));
    // The season-change push reaches the ladder through the always-on proxy.
    msg::CSRspBody push;
    // The old season equals the player's SeasonId of 3 set above, and it is the one the evaluation
    // requests must name.
    push.mutable_seasonchange()->set_oldseason(3);
    push.mutable_seasonchange()->set_newseason(4);
    server.Push(::Testing::ServerReply::Of(msg::RSP_SEASON_CHANGE, push));
    auto rank = Framework::Core::ViewModelManager::Instance().GetViewModel<RankModel>();
    ASSERT_TRUE(l.h.PumpUntil([&] { return rank->IsSeasonChange; }));
    EXPECT_EQ(rank->OldSeasonId, 3);
    // Going through battle makes each pass a fresh entry into home, with the season change still
    // pending both times.
    for (int entry = 0; entry < 2; ++entry) {
        ASSERT_TRUE(EnterBattle());
        ASSERT_TRUE(EnterHome());
    }
    // Five requests of the first entry plus two for each of the two later entries: 5 + 2 * 2 = 9.
    ASSERT_TRUE(WaitForRequests(9));
    const auto ids = RequestIds();
    // Skips the first five ids. A later entry sends the command list and the evaluation, without
    // repeating the first entry's other requests.
    EXPECT_EQ(std::vector<msg::CSMsgID>(ids.begin() + 5, ids.end()),
              (std::vector<msg::CSMsgID>{msg::REQ_OUTSIDE_GM_LIST, msg::REQ_SEASON_EVAL,
                                         msg::REQ_OUTSIDE_GM_LIST, msg::REQ_SEASON_EVAL}));
    for (const auto& r : server.requests())
        if (r.id() == msg::REQ_SEASON_EVAL) EXPECT_EQ(r.body.seasoneval().season(), 3);
}

TEST_F(RoleScreensInLobbyTest, LogoutSignsOutAndReturnsToLoginWithoutARequest) {
    int logouts = 0;
    Game::SDKManager::SetInstance(std::make_unique<RecordingSdk>(&logouts));
    ASSERT_TRUE(EnterHome());
    // Without this wait the entry's own request could arrive after the count is taken and pass for
    // one sent by the logout.
    ASSERT_TRUE(WaitForRequests(1));  // the entry's command list has arrived
    const size_t before = RequestIds().size();
    auto view = Framework::Core::CreateViewController("Lobby.SettingView");
    static_cast<SettingView&>(*view).OnBtnLogout_Clicked({});
    ASSERT_TRUE(l.h.TickUntil([&] { return l.h.log.back() == "entered:LOGIN"; }));
    EXPECT_EQ(logouts, 1);
    // The pointer form of any_cast gives null for another parameter type instead of throwing,
    // which the assertion below turns into a plain failure.
    const auto* login =
        std::any_cast<Game::LoginStateParameter>(&l.h.state(StateType::LOGIN).lastParameter);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->type, Game::LoginStateParameter::Type::RESTART_GAME);
    // Leaves time for a request sent during the logout to reach the server before the ids are
    // compared.
    for (int i = 0; i < 5; ++i) l.h.Tick(0.05);
    const auto ids = RequestIds();
    EXPECT_EQ(ids.size(), before) << ids.back();
}

}  // namespace
}  // namespace Lobby
