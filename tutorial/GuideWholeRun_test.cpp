// A new player's whole guided run, headless, in one script: the client's login road (login
// state, login window, channel login, login request), the real lobby, the real battle state,
// scene, battle screen and step players, through the real connector against the scripted server
// answering the logins and playing the two-round first battle, with the shipped tables; taps and
// drags go by pointer through the event system (the settings window's logout button excepted, see
// there). Checkpoints, in order: the login's guide list over the wire opens both series; the login
// event's action before home; the home series points at the battle button and a tap chains into
// the match; in the battle each raising step holds while its action plays; the game start's
// bubbles show then hide after their seconds; the drawn card gets the guide hand toward zone 0;
// the empty round end is vetoed; the card dragged into zone 0 chains the guide's request and the
// round end goes out; the award screen shows and its close goes home; the way-back home event
// switches exactly the named groups of the home screen; a guide sync pushed by the server closes
// a series; a logout from the settings window and a new login: only the new login's tutorial
// fires; each analytics record in order; every error line of the log.
//
// Sections: fixture - login - home - game start - round 1 - round 2 - the result - guide sync -
// logout - a new login - analytics and the log
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/logic/BattlePorts.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSceneLoader.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "data/tables/ConfigLoader.h"
#include "platform/core/Engine.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/ui/kit/DefWidgets.h"
#include "testing/LobbyBattleSetup.h"
#include "testing/LobbyFixture.h"
#include "testing/match/FirstBattleScript.h"
#include "tutorial/GuideLoginRoad_testutil.h"
#include "tutorial/GuideRun_testutil.h"
#include "tutorial/TutorialInstall.h"

namespace Tutorial {
namespace {

using Battle::Data::BattleDataManager;
using Battle::Presentation::BattleMainScene;
using Battle::Presentation::BattleModelSource;
using E = Config::TutorialTriggerConfig::EEventType;
using State = Battle::Data::BattleGameData::State;

constexpr double kDt = 0.05;

// ---- fixture ------------------------------------------------------------------------------------

class GuideWholeRun : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Analytics::ResetForTests();
        Platform::Analytics::Start("guide-test", "key", "secret", "test", "");
        Testing::InstallBattleForLobby();
        InstallTutorial();
        // A new player's first login opens the first battle's and the login-and-home series;
        // the later login gets the login-and-home series again.
        road.ServeLogins(script.ownId, {{101, 102}, {102}});
        Testing::ServeMatch(script, f.server);
        f.server.SetAnswerHeartbeat(true);  // the run outlasts the heartbeat time-out
        ASSERT_TRUE(road.StartUp());        // the login state's first entry loads the tables
        f.h.root->isRunGuide = true;        // the scene's guide switch
        ASSERT_TRUE(RegisterBattleScene());
        f.log.Clear();  // from here on, the guide's run
    }
    void TearDown() override {
        f.server.SetAnswerHeartbeat(false);  // no late packets while the process ends
        Battle::Presentation::PresentationPorts::Reset();
        Battle::BattlePorts::Reset();
        Config::ConfigLoader::Unload();
        Platform::Analytics::ResetForTests();
    }

    bool RegisterBattleScene() {
        Platform::RoutineHost host;
        auto registered = std::make_shared<bool>(false);
        auto scene = host.StartRoutine(Battle::Presentation::RegisterBattleSceneFromContent(
            Battle::Presentation::kBattleSceneAddress, registered));
        for (int i = 0; i < 200 && !scene.isDone(); ++i) f.Frames(1);
        return *registered;
    }
    // Whether each child of the home screen is switched on, by name.
    static std::map<std::string, bool> HomeNodes() {
        std::map<std::string, bool> out;
        if (Platform::GameObject* home = Testing::LobbyFixture::Find("HomeCanvas/HomeMainUI"))
            for (Platform::Transform* c : home->transform()->children())
                out[c->gameObject()->name()] = c->gameObject()->activeSelf();
        return out;
    }
    bool HomeEntered() {
        return f.h.root->currentStateType() == Game::StateType::HOME &&
               f.h.root->pendingStateChanges() == 0 && f.Find("HomeCanvas/HomeMainUI");
    }
    TutorialSystem* tutorial() { return TestRun::CurrentTutorial(f.h.root); }
    size_t Opened(E type) {
        const auto* nodes = tutorial() ? tutorial()->triggerSystem().NodesOf(type) : nullptr;
        return nodes ? nodes->size() : 0;
    }
    static bool GuideIdle() { return Game::GameRoot::IsTutorialIdle(); }
    std::vector<int> GuideActionIds() { return TestRun::GuideActionIds(f.server); }
    bool Pump(const std::function<bool()>& done, int seconds = 20) {
        return ::Testing::PumpUntil([&] { f.h.Tick(kDt); }, done,
                                    std::chrono::milliseconds(seconds * 1000));
    }
    // Frames of kDt until `done` holds (at most `frames`); -1 when it never did.
    int FramesUntil(const std::function<bool()>& done, int frames = 200) {
        for (int i = 0; i <= frames; ++i) {
            if (done()) return i;
            f.h.Tick(kDt);
        }
        return -1;
    }

    static BattleDataManager* data() { return BattleModelSource::dataRoot(); }
    static bool BattleIdle() {
        auto* proxy = BattleModelSource::proxy();
        BattleDataManager* d = data();
        return proxy && d && proxy->heldCount() == 0 && d->commandManager->commandQueue.empty() &&
               !d->commandManager->isBusy;
    }
    static bool RoundOpen(int32_t round) {
        BattleDataManager* d = data();
        return d && d->gameData->round == round && d->gameData->currentState == State::ROUNDING &&
               BattleIdle() && GuideIdle();
    }
    // A node of the live battle screen by name.
    static Platform::GameObject* Screen(const char* name) {
        BattleMainScene* scene = BattleMainScene::Current();
        if (!scene || !scene->mainUI) return nullptr;
        Platform::Transform* t =
            Platform::SceneObjectExtension::FindChildDeep(scene->mainUI->transform(), name);
        return t ? t->gameObject() : nullptr;
    }
    // The shown result panel of the battle, none before it shows.
    static Battle::Presentation::BattleResultUI* ResultPanel() {
        Platform::Engine* engine = Platform::Engine::TryCurrent();
        for (Platform::Scene* scene :
             engine ? engine->sceneManager().SearchOrder() : std::vector<Platform::Scene*>{})
            for (Platform::GameObject* root :
                 scene ? scene->GetRootGameObjects() : std::vector<Platform::GameObject*>{})
                if (auto* panel =
                        root->GetComponentInChildren<Battle::Presentation::BattleResultUI>())
                    return panel;
        return nullptr;
    }
    static bool ScreenShown(const char* name) {
        Platform::GameObject* go = Screen(name);
        return go && go->activeSelf();
    }
    // The card dragged by pointer from its place in the hand onto the zone, as the player does;
    // then it lies in the zone.
    void Drag(int32_t guid, int zone) {
        BattleDataManager* d = data();
        const auto* card = d->FindCard(d->FindRoleDataByInstanceId(guid));
        auto* performer = Battle::Presentation::BattleSceneContext::performer();
        ASSERT_TRUE(card && performer &&
                    performer->previewCardArray->Exists(card->performerHandle));
        Platform::Transform* from = Battle::Presentation::CardPreview::FromKey(
                                        performer->previewCardArray->Get(card->performerHandle))
                                        ->transform();
        Platform::Transform* to = BattleMainScene::Current()->zone(zone)->transform();
        const glm::vec2 start(Platform::Camera::main()->WorldToScreenPoint(from->position()));
        const glm::vec2 end(Platform::Camera::main()->WorldToScreenPoint(to->position()));
        f.DragOnScreen(start, end);
        EXPECT_TRUE(Pump([&] { return card->warZoneIndex == zone; }, 2)) << "card " << guid;
    }
    size_t RoundEnds() { return f.server.requestCount(msg::REQ_PLAYER_ROUND_END); }

    Testing::Match::MatchScript script = Testing::Match::FirstBattleMatch();
    Testing::LobbyFixture f;
    TestRun::LoginRoad road{f};
};

TEST_F(GuideWholeRun, ANewPlayersFirstLoginBattleAndWayHome) {
    // ---- login: the server's guide list opens both series ------------------------------------
    EXPECT_EQ(tutorial(), nullptr);  // none before the login's guide list
    ASSERT_TRUE(road.PressStart());
    ASSERT_TRUE(Pump([&] { return tutorial() != nullptr; }));
    EXPECT_EQ(f.server.requestCount(msg::REQ_LOGIN), 1u);
    EXPECT_EQ(f.data->mainPlayer().playerId, script.ownId);  // the login answer came first
    EXPECT_EQ(f.h.root->currentStateType(), Game::StateType::LOGIN);
    EXPECT_TRUE(tutorial()->triggerSystem().subscribed());
    EXPECT_EQ(Opened(E::BATTLE_START), 1u);         // the first battle's series
    EXPECT_EQ(Opened(E::USER_LOGIN_COMPLETE), 1u);  // the login-and-home series

    // "No match to resume": the login event's action and its half-second chain run to their
    // end before the login logic asks for the home state.
    bool chainedInLogin = false, busyInLogin = false;
    ASSERT_TRUE(Pump([&] {
        const bool login = f.h.root->currentStateType() == Game::StateType::LOGIN &&
                           f.h.root->pendingStateChanges() == 0;
        busyInLogin = busyInLogin || (login && !GuideIdle());
        chainedInLogin = chainedInLogin || (login && Opened(E::PLAYER_LEVEL_CHANGED) == 1u);
        return HomeEntered();
    }));
    EXPECT_TRUE(busyInLogin);
    EXPECT_TRUE(chainedInLogin);  // opened by id by the chained action, still in the login state
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000}));
    // The home state entered after the guide request went out.
    const auto requests = f.Requests();
    const auto at = [&](msg::CSMsgID id) {
        return std::find(requests.begin(), requests.end(), id) - requests.begin();
    };
    EXPECT_LT(at(msg::REQ_LOGIN), at(msg::REQ_GUIDE_ACTION));

    // ---- home: the series points at the battle button; a tap chains into the match ----------
    ASSERT_TRUE(Pump([&] {
        return f.Find("HomeCanvas/HomeMainUI/ShopGroup") &&
               !f.Shown("HomeCanvas/HomeMainUI/ShopGroup");
    }));
    EXPECT_FALSE(f.Shown("HomeCanvas/HomeMainUI/TaskGroup"));
    EXPECT_FALSE(f.Shown("HomeCanvas/HomeMainUI/MailGroup"));
    EXPECT_TRUE(f.Shown("HomeCanvas/HomeMainUI/MatchBtn"));
    Platform::GameObject* battleButton = f.Find("HomeCanvas/HomeMainUI/MatchBtn");
    ASSERT_NE(battleButton, nullptr);
    EXPECT_NE(battleButton->GetComponent<Framework::UI::DefButton>(), nullptr);
    const auto guidedHome = HomeNodes();
    f.Frames(10);
    EXPECT_FALSE(GuideIdle());  // waiting for the tap
    ASSERT_TRUE(f.Click("HomeCanvas/HomeMainUI/MatchBtn"));
    ASSERT_TRUE(Pump([&] {
        return f.h.root->currentStateType() == Game::StateType::BATTLE && data() != nullptr;
    }));
    EXPECT_EQ(f.server.requestCount(msg::REQ_MATCH), 1u);
    EXPECT_EQ(Opened(E::ENTER_HOME_STATE), 0u);  // the chain closed the home trigger

    // ---- game start: the two bubbles hold the raising step for their seconds ----------------
    ASSERT_TRUE(Pump([&] { return ScreenShown("obj_chat_player"); }));
    EXPECT_FALSE(ScreenShown("Escape"));  // the loading hid the escape and snap buttons
    EXPECT_FALSE(ScreenShown("Snap"));
    const int shown = FramesUntil([&] {
        EXPECT_LT(data()->gameData->round, 1) << "a message was taken while the step held";
        return !ScreenShown("obj_chat_player");
    });
    EXPECT_GE(shown, 28);
    EXPECT_LE(shown, 32);
    const int gap = FramesUntil([&] { return ScreenShown("obj_chat_player_enemy"); }, 40);
    EXPECT_GE(gap, 8);
    EXPECT_LE(gap, 12);
    const int answered = FramesUntil([&] {
        EXPECT_LT(data()->gameData->round, 1) << "a message was taken while the step held";
        return !ScreenShown("obj_chat_player_enemy");
    });
    EXPECT_GE(answered, 18);
    EXPECT_LE(answered, 22);

    // ---- round 1: the drawn card gets the guide hand moving to zone 0 -----------------------
    ASSERT_TRUE(Pump([&] { return RoundOpen(1); }));
    f.Frames(2);
    EXPECT_TRUE(ScreenShown("obj_guide_hand"));
    const auto& guideHand = tutorial()->actionSystem().contextData().cmwzGuideContext;
    ASSERT_NE(guideHand, nullptr);
    ASSERT_NE(guideHand->runner->currentTween(), nullptr);
    EXPECT_EQ(guideHand->runner->currentTween()->loops(), -1);
    Platform::Transform* zone0 = BattleMainScene::Current()->zonePreviewArray[0]->downEffect();
    EXPECT_NEAR(
        glm::distance(guideHand->runner->currentTween()->endValue(),
                      TutorialActionSystem::ComputeUIWorldPosition(zone0, guideHand->sourceZ)),
        0.0f, 1e-3f);  // toward the own side of zone 0

    // Round end with nothing staged: the mode-1 check fires and the request is vetoed.
    data()->ApplyRoundEnd();
    ASSERT_TRUE(Pump([&] { return f.log.Contains("run action BATTLE_PLAYER_CHAT 32008"); }));
    ASSERT_TRUE(Pump([&] { return BattleIdle() && GuideIdle(); }));
    f.Frames(10);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(RoundEnds(), 0u);
    EXPECT_EQ(data()->gameData->currentState, State::ROUNDING);

    // The card dragged into zone 0: the placed-card step holds while the hand is hidden and, half
    // a second later, the guide's request goes out; then the round end goes out.
    Drag(101, 0);
    ASSERT_TRUE(Pump([&] { return !ScreenShown("obj_guide_hand"); }));
    EXPECT_EQ(guideHand->runner->currentTween(), nullptr);
    EXPECT_FALSE(GuideIdle());                    // the half-second chain plays
    EXPECT_TRUE(data()->commandManager->isBusy);  // and the step is held
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000}));
    ASSERT_TRUE(Pump([&] { return GuideActionIds().size() == 2; }));
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000, 9001}));
    ASSERT_TRUE(Pump([&] { return BattleIdle() && GuideIdle(); }));
    data()->ApplyRoundEnd();
    ASSERT_TRUE(Pump([&] { return RoundEnds() == 1u; }));

    // ---- round 2: nothing of the guide; the second card and the round end -------------------
    ASSERT_TRUE(Pump([&] { return RoundOpen(2); }));
    f.Frames(2);
    Drag(102, 1);
    ASSERT_TRUE(Pump([&] { return BattleIdle() && GuideIdle(); }));
    data()->ApplyRoundEnd();
    ASSERT_TRUE(Pump([&] { return RoundEnds() == 2u; }));

    // ---- the result: the first win's award screen is shown, its close goes home -------------
    ASSERT_TRUE(Pump([&] {
        return data() && data()->gameData->isReceiveAward > 0 && BattleIdle() && GuideIdle();
    }));
    EXPECT_TRUE(data()->isShowAwardUI);
    EXPECT_EQ(Opened(E::ENTER_HOME_STATE), 1u);  // the way-back trigger, opened by id
    // The result panel: a tap on it shows the leave window; the leave tap goes home.
    ASSERT_TRUE(Pump([&] { return ResultPanel() != nullptr; }));
    f.TapAt(glm::vec2(
        Platform::Camera::main()->WorldToScreenPoint(ResultPanel()->transform()->position())));
    ASSERT_TRUE(Pump([&] { return Screen("Leave") && Screen("Leave")->activeInHierarchy(); }));
    ASSERT_TRUE(f.Click(Screen("Leave")));  // the leave button, tapped by pointer
    ASSERT_TRUE(Pump([&] {
        UI::SimpleModeUI* over = UI::UIRoot::FindWindow("Battle.BattleOverUI");
        Platform::Transform* close = over ? over->transform()->Find("BtnClose") : nullptr;
        return close && close->gameObject()->activeInHierarchy();
    }));
    ASSERT_TRUE(f.Click(UI::UIRoot::FindWindow("Battle.BattleOverUI")
                            ->transform()
                            ->Find("BtnClose")
                            ->gameObject()));  // the award screen's close button
    ASSERT_TRUE(Pump([&] {
        return f.h.root->currentStateType() == Game::StateType::HOME &&
               f.h.root->pendingStateChanges() == 0;
    }));
    EXPECT_EQ(UI::UIRoot::FindWindow("Battle.BattleOverUI"), nullptr);

    // The way-back home event: the home screen's groups are switched back on.
    ASSERT_TRUE(
        Pump([&] { return f.log.Contains("run action SET_HOME_MAIN 32026") && GuideIdle(); }));
    f.Frames(5);
    // Exactly the named nodes of the home screen were switched back on, nothing else.
    auto expectedHome = guidedHome;
    for (const char* group : {"ShopGroup", "TaskGroup", "MailGroup"}) {
        ASSERT_TRUE(expectedHome.count(group)) << group;
        EXPECT_FALSE(expectedHome[group]) << group;
        expectedHome[group] = true;
    }
    EXPECT_EQ(HomeNodes(), expectedHome);

    // ---- guide sync: the server's push closes the login series; its event then fires nothing --
    f.server.Push(
        Testing::ServerReply::Of(msg::RSP_SYNC_ADD_GUIDE, TestRun::GuideSyncBody(0, {102})));
    ASSERT_TRUE(Pump([&] { return Opened(E::USER_LOGIN_COMPLETE) == 0u; }));
    TestRun::QueueLoginComplete();
    f.Frames(10);
    EXPECT_TRUE(GuideIdle());
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000, 9001}));

    // ---- logout: from the settings window back to the login window ----------------------------
    ASSERT_TRUE(f.Click("HomeCanvas/HomeMainUI/Header/SettingBtn"));
    ASSERT_TRUE(Pump([&] { return f.Shown("#Lobby.SettingUI/Panel/Account/BtnLogout"); }));
    ASSERT_TRUE(f.Click(
        "#Lobby.SettingUI/Panel/Account/BtnLogout"));  // the logout button, tapped by pointer
    ASSERT_TRUE(Pump([&] { return TestRun::LoginRoad::PanelShown(); }));
    EXPECT_EQ(tutorial(), nullptr);  // the restart dropped the tutorial system
    EXPECT_TRUE(GuideIdle());
    EXPECT_EQ(f.data->mainPlayer().playerId, "");  // and the player record
    // The dropped tutorial hears nothing.
    TestRun::QueueLoginComplete();
    f.Frames(10);
    EXPECT_TRUE(GuideIdle());

    // ---- a new login over the wire: the new tutorial system fires alone -----------------------
    ASSERT_TRUE(road.PressStart());
    ASSERT_TRUE(Pump([&] { return HomeEntered(); }));
    EXPECT_EQ(f.server.requestCount(msg::REQ_LOGIN), 2u);
    EXPECT_EQ(f.server.connectionCount(), 2u);
    ASSERT_NE(tutorial(), nullptr);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000, 9001, 9000}));
    size_t loginActions = 0;  // the login event's action ran once per login
    for (const auto& entry : f.log.entries())
        loginActions += entry.text == "run action REQ_SERVER_RUN 32020" ? 1 : 0;
    EXPECT_EQ(loginActions, 2u);

    // ---- analytics and the log ---------------------------------------------------------------
    EXPECT_EQ(TestRun::GuideSequences(),
              (std::vector<std::string>{"32020", "32023", "32002", "32003", "32009", "32014",
                                        "32026", "32020"}));
    // Each record names its step, the step before it and the player of its login.
    std::vector<std::string> records;
    for (const auto& e : Platform::Analytics::recorded()) {
        if (e.name != "guide") continue;
        const auto json = nlohmann::json::parse(e.properties, nullptr, false);
        ASSERT_TRUE(json.is_object()) << e.properties;
        records.push_back(json.value("guideName", "?") + " after " +
                          json.value("lastSequence", "?") + " by " + json.value("playerId", "?"));
    }
    const std::string by = " by " + script.ownId;
    EXPECT_EQ(records, (std::vector<std::string>{
                           "login after 0" + by, "home_battle after 32020" + by,
                           "battle_intro after 0" + by, "battle_reply after 32002" + by,
                           "first_card after 32003" + by, "first_battle_end after 32009" + by,
                           "home_again after 32014" + by, "login after 0" + by}));
    for (const char* line : {"run event ", "run trigger ", "run action ", "OpenTrigger ",
                             "Check Click Object ", "打点数据: "})
        EXPECT_TRUE(f.log.Contains(line)) << line;
    // Besides them only the other layers' error-level traces: each login's connection, the
    // second login's content update and its look for a hot-fix patch the shipped content does
    // not have; and the battle's lines on this content: art the content lacks, a text key the
    // language table lacks, and the ready request's trace.
    TestRun::ExpectOnlyProgressErrors(
        f.log,
        {"socket connect Success", "CheckForCatalogUpdates ",
         "Start download resources complete totalSize 0", "Download resources complete",
         "Content: cannot load \"Patch/patch.json\": no such file",
         "Content: cannot load \"WarZoneInfoPic/", "Content: cannot load \"Atalas/KingBattle/",
         "多语言表找不到对应的内容,key:UI_BattleMain_", "req room ready withReconnectEnable"});
}

}  // namespace
}  // namespace Tutorial
