// The season rank ladder over small rank, award and season tables: the bars of the tier-5
// example, the refill index, the top reached step, equal minimum scores, the award status and
// the red point, taking an award, locked and taken steps, the season change and a new login.
#include "lobby/ranks/RankModel.h"

#include "data/player/GameEvents.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/core/RoleFixtures_testutil.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/profile/RoleScreensInstall.h"
#include "lobby/redpoint/RedPointManager.h"

namespace Lobby {
namespace {

using Strings = std::vector<std::string>;

// Writes into a list that the fixture owns, through a plain pointer. The fixture has to remove
// this object from ItemWindows before the list goes away, which TearDown does.
struct RecordingItemWindows : IItemWindows {
    Strings* log;
    explicit RecordingItemWindows(Strings* l) : log(l) {}
    void ShowItemWindow() override {
        auto model =
            Framework::Core::ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
        log->push_back("item:" + std::to_string(model->ItemInfo()->ItemId()));
    }
    void ShowCardPreview(int32_t id, bool) override {
        log->push_back("card:" + std::to_string(id));
    }
};

class RankTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        RedPoint::RedPointManager::Instance().ClearAll();
        ItemWindows::Set(std::make_shared<RecordingItemWindows>(&windows));
        std::string rankRows = "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\n";
        // Tier n runs from (n - 1) * 100 to n * 100, so a score of 450 falls into tier 5, which
        // starts at 400 and ends at 500.
        for (int id = 1; id <= 10; ++id)
            rankRows += std::to_string(id) + "\t" + std::to_string(id) + "\t" +
                        std::to_string((id - 1) * 100) + "\t" + std::to_string(id * 100) +
                        "\tr\tL" + std::to_string(id) + "\n";
        ranks.ProcessCSV(rankRows);
        std::string awardRows = "ID\tSeasonID\tRankID\tReward_1_Id\tReward_1_Count\n";
        // Season 3 has an award row for each of the ten tiers, with 10 times the tier as its
        // count. Tier 4 gets the count 0 and serves as the step without an award.
        for (int id = 1; id <= 10; ++id)
            awardRows += std::to_string(id) + "\t3\t" + std::to_string(id) + "\t1\t" +
                         std::to_string(id == 4 ? 0 : 10 * id) + "\n";
        // Season 4 has just two steps, so the length of the ladder shows which season a model was
        // built for.
        awardRows += "11\t4\t1\t1\t5\n12\t4\t2\t1\t5\n";
        awards.ProcessCSV(awardRows);
        items.ProcessCSV("ID\tType1\tType2\tName\tQuality\n1\t99\t9902\tn_gold\t4\n");
        // The two times are written differently on purpose: one with dashes and a time of day, one
        // with slashes and no time. Both must come out as a date with slashes.
        seasons.ProcessCSV(
            "ID\tName\tOpenTime\tCloseTime\n3\ts3\t2026-01-01 00:00:00\t2026/03/31\n");
        player().SeasonId = 3;
    }
    void TearDown() override {
        ItemWindows::Set(nullptr);
        RoleScreenTest::TearDown();
    }
    // The score has to be in the player data before RankInitializeByView runs, because the ladder
    // is built from it there. The model comes from the manager, so a second call in one test
    // returns the same one unless the manager was initialized in between.
    std::shared_ptr<RankModel> SetUpAt(int32_t mmr) {
        player().statInfo.mmr = mmr;
        auto model = Model<RankModel>();
        RoleScreensReceiver().RankInitializeByView();
        return model;
    }
    std::vector<float> Bars(const RankModel& model) {
        std::vector<float> out;
        for (const auto& step : *model.RankList) out.push_back(step->LvProgress());
        return out;
    }
    static int32_t Dot() { return RedPoint::RedPointManager::Instance().GetCount("HomeMain/Rank"); }

    Strings windows;
    Config::RankTemplateManager ranks;
    Config::RankRewardManager awards;
    Config::ItemTemplateManager items;
    Config::SeasonTemplateManager seasons;
};

// The score 450 lies 50 points into the 100 of tier 5, so its own bar is 0.5, the four below are
// full and the five above are empty.
TEST_F(RankTest, TierFiveFillsTheLowerStepsAndHalfOfItsOwn) {
    auto model = SetUpAt(450);
    EXPECT_EQ(requests->sent, Strings{"144"});
    EXPECT_EQ(model->RankID(), 5);
    EXPECT_EQ(Bars(*model), (std::vector<float>{1, 1, 1, 1, 0.5f, 0, 0, 0, 0, 0}));
    // Tier 5 gives index 3, the last full bar. Tier 2 (score 150) gives 0, and so does tier 1
    // (score 0), where the index must not fall below 0.
    EXPECT_EQ(model->RefillCellIndex(), 3);
    EXPECT_TRUE((*model->RankList)[4]->IsUnLock());
    EXPECT_FALSE((*model->RankList)[5]->IsUnLock());
    EXPECT_TRUE((*model->RankList)[3]->IsGet());  // award count 0 starts taken
    EXPECT_EQ((*model->RankList)[4]->RankScore(), 400);
    EXPECT_EQ(model->OpenTime(), "2026/01/01");
    EXPECT_EQ(model->CloseTime(), "2026/03/31");
    for (int32_t mmr : {0, 150}) {
        // Drops the models made so far, so each score starts with a new ladder.
        Framework::Core::ViewModelManager::Instance().Initialize();
        EXPECT_EQ(SetUpAt(mmr)->RefillCellIndex(), 0);
    }
}

TEST_F(RankTest, TheTopReachedStepIsFullAndEqualMinimaStayInRange) {
    // 950 is only halfway from 900 to 1000, yet the last bar is expected full because no step
    // follows it.
    auto model = SetUpAt(950);  // tier 10, the last step
    EXPECT_EQ(Bars(*model).back(), 1.0f);
    // Tiers 5 and 6 with the same minimum score.
    std::string rows = "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\n";
    for (int id = 1; id <= 10; ++id) {
        // Rows 5 and 6 both start at 400, which leaves tier 5 a span of 0 points. Dividing by that
        // span would give no usable bar, so a score of 400 has to count as full.
        const int min = id == 6 ? 400 : (id - 1) * 100;
        rows += std::to_string(id) + "\t1\t" + std::to_string(min) + "\t" +
                std::to_string(id == 5 ? 400 : id * 100) + "\tr\tL\n";
    }
    ranks.ProcessCSV(rows);
    // Rank and score are set by hand, because the shared minimum makes a lookup by score ambiguous
    // between tiers 5 and 6.
    model->SetRankID(5);
    model->SetRankScore(400);
    model->GetProgress();
    EXPECT_EQ(Bars(*model), (std::vector<float>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    model->SetRankScore(390);  // below the shared minimum (a stale score): empty, not negative
    model->GetProgress();
    EXPECT_EQ(Bars(*model)[4], 0.0f);
}

TEST_F(RankTest, AwardStatusTakingAndTheRedPoint) {
    auto model = SetUpAt(450);
    model->RefreshRedPoint();
    EXPECT_EQ(Dot(), 4);  // tiers 1, 2, 3, 5 (4 has no award)
    msg::RspSeasonAwardInfo info;
    (*info.mutable_status())[1] = true;
    (*info.mutable_status())[4] = false;  // no award: stays taken
    (*info.mutable_status())[42] = true;  // no such step
    // Tier 1 is reported as taken, so the dot drops from 4 to 3. The false for tier 4 must not
    // reopen a step without an award, and the unknown step 42 must be ignored.
    RoleScreensReceiver().RefreshAwardFromSer(info);
    EXPECT_TRUE((*model->RankList)[0]->IsGet());
    EXPECT_TRUE((*model->RankList)[3]->IsGet());
    EXPECT_EQ(Dot(), 3);

    requests->sent.clear();
    // GetReward takes the list index, not the tier: index 1 sends a request for tier 2. The step
    // counts as taken and the dot drops at once, before any answer arrives.
    model->GetReward(1);
    EXPECT_EQ(requests->sent, Strings{"145:2"});
    EXPECT_TRUE((*model->RankList)[1]->IsGet());
    EXPECT_EQ(Dot(), 2);
    // Index 1 was just taken and index 7 is tier 8, still locked at 450. Both show the award item
    // 1 instead of sending a request.
    model->GetReward(1);   // taken: the item window
    model->GetReward(7);   // locked: the item window
    model->GetReward(10);  // beyond the ladder: nothing
    EXPECT_EQ(requests->sent.size(), 1u);
    EXPECT_EQ(windows, (Strings{"item:1", "item:1"}));
    // Indices 2 and 4 are tiers 3 and 5, the last open awards, so the dot ends at 0.
    model->GetReward(2);
    model->GetReward(4);
    EXPECT_EQ(Dot(), 0);
}

TEST_F(RankTest, TierAndScoreFollowTheRefreshEvent) {
    auto model = SetUpAt(450);
    // Changing the score alone does not move the ladder; the event makes the model read it again.
    // 650 is halfway through tier 7.
    player().statInfo.mmr = 650;
    Framework::Core::EventManager::Instance().Distribute(GameEvent::kEventRefreshMatchTiers);
    EXPECT_EQ(model->RankID(), 7);
    EXPECT_EQ(Bars(*model)[6], 0.5f);
    model->RefreshRedPoint();
    // Seven tiers are reached and tier 4 has no award, which leaves 6.
    EXPECT_EQ(Dot(), 6);
}

TEST_F(RankTest, ASeasonChangeIsEvaluatedAtEveryEntryUntilTheNextLogin) {
    auto model = SetUpAt(450);
    // A different receiver object from the temporary one that SetUpAt used. The season change must
    // be found all the same, so it cannot be kept in the receiver.
    RoleScreensReceiver receiver;
    receiver.SendSerSeasonEval();
    // Without a season change no evaluation is sent, and the log still holds just the request from
    // the setup.
    EXPECT_EQ(requests->sent, Strings{"144"});
    msg::RspSeasonChange change;
    change.set_oldseason(3);
    change.set_newseason(4);
    model->SeasonChange(change);
    player().SeasonId = 4;
    receiver.SendSerSeasonEval();
    receiver.SendSerSeasonEval();
    // Both calls send the old season 3, although the player data already says 4. One call does not
    // use up the change.
    EXPECT_EQ(requests->sent, (Strings{"144", "143:3", "143:3"}));
    EXPECT_EQ(model->SeasonID(), 3);  // the ladder keeps its season during the login
    EXPECT_EQ(model->RankList->Count(), 10);

    // Logout and a new login: fresh models.
    Framework::Core::ViewModelManager::Instance().Initialize();
    requests->sent.clear();
    auto next = SetUpAt(450);
    receiver.SendSerSeasonEval();
    EXPECT_EQ(requests->sent, Strings{"144"});
    // The new model takes season 4 from the player data, and no evaluation was sent because the
    // remembered change went away with the old model.
    EXPECT_EQ(next->SeasonID(), 4);
    EXPECT_EQ(next->RankList->Count(), 2);
}

}  // namespace
}  // namespace Lobby
