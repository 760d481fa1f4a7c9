// The first battle under the guide, at the battle's logic level: the scripted two-round match on
// the shipped tables, with step players that raise the guide's events through the playback's
// waiting dispatch as the real ones do (the round-end check before the round-end request, the
// placed-card event after an own card reached its zone). The round end with nothing staged is
// held and vetoed; the dragged card's event chains the guide's server request while the step
// holds; the round ends then go out; the game result keeps the award screen.
#include <gtest/gtest.h>

#include "battle/logic/BattleState.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "battle/presentation/playback/PlaybackCommon.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/MapTemplateManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "shell/ShellFixtures_testutil.h"
#include "testing/match/FirstBattleScript.h"
#include "testing/match/StandInStepPlayer.h"
#include "tutorial/GuideContent_testutil.h"
#include "tutorial/GuideRun_testutil.h"
#include "tutorial/TutorialInstall.h"
#include "tutorial/TutorialSystem.h"

namespace Tutorial {
namespace {

using Battle::Data::BattleDataManager;
using Battle::Presentation::BattleModelSource;
using E = Config::TutorialTriggerConfig::EEventType;
using State = Battle::Data::BattleGameData::State;
namespace Helper = Battle::Presentation::BattleProcessorHelper;

using TestContent::ConfigText;

// The step players of the match: the shared stand-in (the round's entry, the end-round step)
// with the guide's round-end check before the request, the own card's move with its placed-card
// event (moves counted when done) and the game result's event.
struct GuidedSteps : ::Testing::Match::StandInStepPlayer {
    int moveStepsDone = 0;

  protected:
    Platform::Routine BeforeRoundEndRequest() override {
        return Helper::YieldDispatch(E::CLICK_ROUND_END_CHECK, 0);
    }
    Platform::Routine PlayOtherStep(StepType type, uint64_t handle) override {
        BattleDataManager* data = BattleModelSource::dataRoot();
        if (!data) co_return;
        if (type == StepType::CLIENT_MOVE_CARD) {
            const auto* card = data->FindCard(handle);
            if (card && card->playerOwner == 0 && card->warZoneIndex >= 0)
                co_await Helper::YieldDispatch(GameEvents::SingleParaEvent2<uint64_t, int>{
                    E::BATTLE_CARD_PLACE_WAR_ZONE, handle, card->warZoneIndex});
            ++moveStepsDone;
        } else if (type == StepType::GAME_END) {
            co_await Helper::YieldDispatch(E::BATTLE_GAME_RESULT_PLAY_COMPLETE, data->mapId());
        }
    }
};

class GuideFirstBattle : public ::testing::Test {
  protected:
    void SetUp() override {
        Battle::Testing::InstallBattleState();
        Battle::BattlePorts::Install(ports);
        Battle::Presentation::PresentationPorts::Install(steps);
        cards.ProcessCSV(ConfigText("卡牌模板表CardTemplate.csv"));
        kings.ProcessCSV(ConfigText("君主模板表KingTemplate.csv"));
        maps.ProcessCSV(ConfigText("地图模板表MapTemplate.csv"));
        zones.ProcessCSV(ConfigText("战区模板表WarZoneTemplate.csv"));
        skills.ProcessCSV(ConfigText("技能模板表SkillTemplate.csv"));
        triggers.ProcessCSV(ConfigText("教学触发表GuideTrigger.csv"));
        actions.ProcessCSV(ConfigText("教学动作表GuideAction.csv"));
        InstallTutorial();
        h.Create();
        ASSERT_TRUE(h.StartToLogin());
        h.root->isRunGuide = true;
        players = LogicData::LogicDataManager::Create();
        players->mainPlayer().playerId = script.ownId;
        script.Install(server);
        ASSERT_TRUE(h.ConnectTo(server));
        h.root->CreateTutorialSystem();
        msg::GuideList guides;
        guides.add_openlist(101);
        h.root->tutorialSystem()->Start(guides);
    }
    void TearDown() override {
        Battle::Presentation::PresentationPorts::Reset();
        Battle::BattlePorts::Reset();
        if (players) Platform::DestroyImmediate(players->gameObject());
    }
    BattleDataManager* data() { return BattleDataManager::Get(); }
    bool Idle() { return ::Testing::Match::PlaybackIdle() && Game::GameRoot::IsTutorialIdle(); }
    bool RoundOpen(int round) {
        BattleDataManager* d = data();
        return d && d->gameData && d->gameData->round == round &&
               d->gameData->currentState == State::ROUNDING && Idle() &&
               !d->handCardData->handAreaCards.empty();
    }
    void Drop(int32_t guid, int zone) {
        const uint64_t card = data()->FindRoleDataByInstanceId(guid);
        ASSERT_NE(card, 0u);
        ASSERT_TRUE(data()->inputData->TrySetCurrentHandle(card));
        EXPECT_EQ(data()->inputData->TryMoveToTargetZone(zone, true), 1);
    }
    size_t RoundEnds() { return server.requestCount(msg::REQ_PLAYER_ROUND_END); }
    std::vector<int> GuideActionIds() { return TestRun::GuideActionIds(server); }

    Game::Testing::ClientHarness h;
    ::Testing::ScriptedGameServer server;
    Config::CardTemplateManager cards;
    Config::KingTemplateManager kings;
    Config::MapTemplateManager maps;
    Config::WarZoneTemplateManager zones;
    Config::SkillTemplateManager skills;
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
    Testing::Match::MatchScript script = Testing::Match::FirstBattleMatch();
    std::shared_ptr<Battle::Testing::RecordingBattlePorts> ports =
        std::make_shared<Battle::Testing::RecordingBattlePorts>();
    std::shared_ptr<GuidedSteps> steps = std::make_shared<GuidedSteps>();
    LogicData::LogicDataManager* players = nullptr;
};

TEST_F(GuideFirstBattle, TheEmptyRoundEndIsVetoedAndThePlacedCardChainsTheGuidesRequest) {
    msg::SCRspMatchSuccess match;
    match.set_roomid(script.roomId);
    match.set_mapid(script.mapId);
    h.root->EnterState(Game::StateType::BATTLE, Game::BattleStateUserData{match});
    ASSERT_TRUE(h.PumpUntil([&] { return RoundOpen(1); }));
    h.Tick(0.05);

    // Round end with nothing staged: the mode-1 check fires, the request is vetoed.
    data()->ApplyRoundEnd();
    ASSERT_TRUE(h.TickUntil([&] { return steps->roundEndSteps == 1 && Idle(); }, 200, 0.05));
    ASSERT_TRUE(h.PumpUntil([&] { return Idle(); }));
    EXPECT_EQ(RoundEnds(), 0u);
    EXPECT_EQ(data()->gameData->currentState, State::ROUNDING);

    // The card dragged into zone 0: its move step holds while the guide plays (the hand hidden,
    // then half a second later the server request), and no next step runs meanwhile.
    Drop(101, 0);
    ASSERT_TRUE(h.TickUntil([] { return !Game::GameRoot::IsTutorialIdle(); }, 20, 0.05));
    EXPECT_EQ(steps->moveStepsDone, 0);
    ASSERT_TRUE(h.TickUntil([&] { return steps->moveStepsDone == 1; }, 100, 0.05));
    ASSERT_TRUE(h.PumpUntil([&] { return GuideActionIds().size() == 1; }));
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9001}));

    // Now the round ends.
    data()->ApplyRoundEnd();
    ASSERT_TRUE(h.PumpUntil([&] { return RoundEnds() >= 1u; }));

    // Round 2: the second card and the round end, not held (nothing staged is not the case).
    ASSERT_TRUE(h.PumpUntil([&] { return RoundOpen(2); }));
    h.Tick(0.05);
    Drop(102, 1);
    ASSERT_TRUE(h.TickUntil([&] { return steps->moveStepsDone == 2 && Idle(); }, 100, 0.05));
    data()->ApplyRoundEnd();
    ASSERT_TRUE(h.PumpUntil([&] { return RoundEnds() >= 2u; }));
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9001}));

    // The game result: the guide keeps the award screen (the first win's award is shown) and
    // opens the home trigger of the way back.
    auto* tutorial = static_cast<TutorialSystem*>(h.root->tutorialSystem());
    const auto homeTriggers = [&] {
        const auto* home = tutorial->triggerSystem().NodesOf(E::ENTER_HOME_STATE);
        return home ? home->size() : 0u;
    };
    ASSERT_TRUE(
        h.PumpUntil([&] { return homeTriggers() == 1u && Game::GameRoot::IsTutorialIdle(); }));
    EXPECT_TRUE(data()->isShowAwardUI);
}

}  // namespace
}  // namespace Tutorial
