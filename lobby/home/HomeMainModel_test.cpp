// The home header's model over small level, rank and season tables: the login refreshes, the
// level-up push that raises its game event one refresh late, the unchanged MMR push, and
// progress with no row found.
#include "lobby/home/HomeMainModel.h"

#include <gtest/gtest.h>

#include "data/player/GameEventCenterSystem.h"
#include "data/player/GameEvents.h"
#include "data/player/LogicDataManager.h"
#include "data/player/fixtures/RecordingLobbySeams.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "platform/core/Engine.h"
#include "shell/framework/EventManager.h"

namespace Lobby {
namespace {

using GameEvents::EEventType;
using Event = GameEvents::SingleParaEvent<int>;

// Each test drives the model through the real player record and tables. Two recorders watch the
// outcome: bus holds the lobby event codes in the order they were distributed, and events holds
// the queued game events, which appear only after an engine tick.
class HomeMainModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Framework::Core::EventManager::Instance().Initialize();
        // The code is captured by value because the bus handler receives only an argument, not the
        // number it was bound to.
        for (int code : {GameEvent::kEventRefreshLvAndExp, GameEvent::kEventRefreshMatchTiers,
                         GameEvent::kEventRefreshSeason})
            Framework::Core::EventManager::Instance().Binding(
                code, [this, code](const Framework::Core::EventArg&) { bus.push_back(code); });
        root = LogicData::LogicDataManager::Create();
        events.Attach();
    }
    // The recorder is a fixture member, so it is detached before the fixture is destroyed.
    void TearDown() override { events.Detach(); }
    // Level 1 needs 100 experience and level 2 needs 200; the two tiers meet at a score of 300.
    // The season row names a language key, so the language table is needed to resolve its text.
    void WithTables() {
        language.ProcessCSV("ID\tKey\tText\n1\tseason_1\t第一赛季\n");
        levels.ProcessCSV("ID\tLevel\tLevelExp\n1\t1\t100\n2\t2\t200\n");
        ranks.ProcessCSV(
            "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\tIcon\n"
            "1\t1\t0\t300\tr\tIII\ti\n2\t2\t300\t600\tr\tII\ti\n");
        seasons.ProcessCSV("ID\tName\n1\tseason_1\n");
    }
    // The game events delivered so far (the centre delivers at its next update).
    std::vector<std::pair<EEventType, int>> Delivered() {
        // One tick is needed to flush the queue; without it the list would be empty even after an
        // event was raised.
        engine.Tick(0.02);
        std::vector<std::pair<EEventType, int>> out;
        for (const auto& d : events.deliveries)
            out.push_back({d.value.eEventType, d.value.eventPara});
        // Clearing makes each call report only what was raised since the one before.
        events.deliveries.clear();
        return out;
    }
    LogicData::PlayerData& player() { return root->mainPlayer(); }

    Platform::Engine engine;
    LogicData::LogicDataManager* root = nullptr;
    LogicData::Fixtures::EventRecorder<Event> events;
    std::vector<int> bus;
    Config::ZhCNLanguageTemplate language;
    Config::RoleLevelTemplateManager levels;
    Config::RankTemplateManager ranks;
    Config::SeasonTemplateManager seasons;
    HomeMainModel model;
};

TEST_F(HomeMainModelTest, LoginRefreshesMakeOldValuesEqualNewOnesAndRaiseOnlyTheMmrEvent) {
    WithTables();
    player().currLv = 2;
    player().currLvExp = 50;
    player().statInfo.mmr = 450;
    player().SeasonId = 1;
    model.RefreshLvAndExp();
    model.RefreshMatchTiers();
    model.RefreshSeason();
    EXPECT_EQ(model.PlayerLv(), 2);
    EXPECT_EQ(model.OldPlayerLv(), 2);
    EXPECT_EQ(model.OldPlayerExp(), 50);
    // 50 of the 200 that level 2 needs. The old value is the same because the first refresh copies
    // the new values over the initial zeros.
    EXPECT_FLOAT_EQ(model.ExpProgress(), 0.25f);
    EXPECT_FLOAT_EQ(model.OldExpProgress(), 0.25f);
    EXPECT_EQ(model.MatchTiers(), 2);
    EXPECT_EQ(model.OldMatchTiers(), 2);
    EXPECT_EQ(model.OldMatchScore(), 450);
    EXPECT_EQ(model.RankID, 2);
    EXPECT_EQ(model.OldRankID, 2);
    // A score of 450 lies in the second tier: (450 - 300) / (600 - 300) = 0.5.
    EXPECT_FLOAT_EQ(model.RankProgress(), 0.5f);
    EXPECT_FLOAT_EQ(model.OldRankProgress(), 0.5f);
    EXPECT_EQ(model.SeasonName(), "第一赛季");
    EXPECT_EQ(bus, (std::vector<int>{20005, 20006, 20010}));
    // No level event is expected although the level went from 0 to 2, as the model's first fill
    // does not count as a change.
    EXPECT_EQ(Delivered(),
              (std::vector<std::pair<EEventType, int>>{{EEventType::MMR_CHANGED, 450}}));
}

TEST_F(HomeMainModelTest, ALevelUpKeepsTheOldLevelAndRaisesItsEventAtTheNextRefreshOnly) {
    WithTables();
    player().currLv = 1;
    player().currLvExp = 80;
    model.RefreshLvAndExp();
    player().currLv = 2;  // the match's level-up push
    player().currLvExp = 20;
    model.RefreshLvAndExp();
    EXPECT_EQ(model.OldPlayerLv(), 1);
    EXPECT_EQ(model.PlayerLv(), 2);
    EXPECT_EQ(model.OldPlayerExp(), 80);
    // The old progress is 80 / 100 under level 1; the new one is 20 / 200 under level 2, so each
    // is measured against its own level's total.
    EXPECT_FLOAT_EQ(model.OldExpProgress(), 0.8f);
    EXPECT_FLOAT_EQ(model.ExpProgress(), 0.1f);
    EXPECT_TRUE(Delivered().empty());

    // The record is unchanged here. The event comes from the difference between old and current
    // level that the previous refresh left behind.
    model.RefreshLvAndExp();  // the next refresh: raised with the new level
    EXPECT_EQ(Delivered(),
              (std::vector<std::pair<EEventType, int>>{{EEventType::PLAYER_LEVEL_CHANGED, 2}}));
    EXPECT_EQ(model.OldPlayerLv(), 2);
    model.RefreshLvAndExp();  // same level again: nothing
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(HomeMainModelTest, AnUnchangedMmrPushStillAnnouncesAndKeepsEveryOldRankValue) {
    WithTables();
    player().statInfo.mmr = 100;
    model.RefreshMatchTiers();
    // The score moves from the first tier into the second, so the old score, tier and rank id can
    // each be told apart from the new ones.
    player().statInfo.mmr = 350;
    model.RefreshMatchTiers();
    EXPECT_EQ(model.OldMatchScore(), 100);
    EXPECT_EQ(model.OldMatchTiers(), 1);
    EXPECT_EQ(model.OldRankID, 1);
    (void)Delivered();
    // Both recorders are emptied, so what follows belongs to the third refresh alone.
    bus.clear();
    model.RefreshMatchTiers();  // unchanged
    EXPECT_EQ(bus, (std::vector<int>{20006}));
    EXPECT_EQ(Delivered(),
              (std::vector<std::pair<EEventType, int>>{{EEventType::MMR_CHANGED, 350}}));
    // The unchanged refresh still shifts the values: old now holds 350 and tier 2, not the 100 and
    // tier 1 it held before.
    EXPECT_EQ(model.OldMatchScore(), 350);
    EXPECT_EQ(model.OldMatchTiers(), 2);
    EXPECT_EQ(model.OldRankID, 2);
    EXPECT_FLOAT_EQ(model.OldRankProgress(), model.RankProgress());
}

TEST_F(HomeMainModelTest, NoLevelRowAndNoCoveringTierGiveNoProgressInsteadOfADivisionByZero) {
    // No tables at all: CurrLvTotalExp and both tier bounds stay 0.
    player().currLv = 5;
    // Experience and score are above 0 on purpose, so the divisions would be 30 / 0 and 700 / 0
    // without the guard in Ratio.
    player().currLvExp = 30;
    player().statInfo.mmr = 700;
    model.RefreshLvAndExp();
    model.RefreshMatchTiers();
    EXPECT_EQ(model.ExpProgress(), 0.0f);
    EXPECT_EQ(model.RankProgress(), 0.0f);
    EXPECT_EQ(model.CurrRankConfig, nullptr);
    // The score comes straight from the player record, so it is set even when no tier is found.
    EXPECT_EQ(model.MatchScore(), 700);
}

}  // namespace
}  // namespace Lobby
