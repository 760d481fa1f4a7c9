// The season pass over the connector: the ladder from the tables with taken marks and the
// showcase, claims (sent and marked at once, refused beyond the level), level-ups, the guards
// (season 0, a pass without a row, a level without experience) and the taps of the window.
#include "lobby/tasks/BattlePassModel.h"

#include <gtest/gtest.h>

#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/activities/ActivityWorld_testutil.h"
#include "lobby/tasks/BattlePassView.h"

namespace Lobby {
namespace {

// Pass 7 with plan 70: levels 1..30 (row id 1000 + level, item 1 + level % 3, experience
// 100 × level but 0 at level 4), key rewards at levels 2, 5 and 10.
class BattlePass : public Testing::ActivityTestWorld {
  protected:
    BattlePass() { texts.items += "1\t99\t1\n2\t99\t2\n3\t99\t3\n"; }
    void SetUp() override {
        ActivityTestWorld::SetUp();
        passes.ProcessCSV(
            "ID\tName\tSeason\tLvRewardPlanID\tCloseTime\tArtResource\n"
            "7\tbp_name\t1\t70\t2099-01-01 00:00:00\tbp_art\n");
        std::string rows =
            "ID\tPlanID\tLevel\tLevelExp\tIsPayReward\tRewardItemID\tRewardItemCount\t"
            "IsKeyReward\n";
        for (int lv = 30; lv >= 1; --lv) {  // out of order: the ladder sorts by level
            const bool key = lv == 2 || lv == 5 || lv == 10;
            rows += std::to_string(1000 + lv) + "\t70\t" + std::to_string(lv) + "\t" +
                    std::to_string(lv == 4 ? 0 : 100 * lv) + "\t" + (lv % 2 ? "1" : "0") + "\t" +
                    std::to_string(1 + lv % 3) + "\t5\t" + (key ? "1" : "0") + "\n";
        }
        rows += "2001\t71\t1\t100\t0\t1\t1\t1\n";  // another plan's row
        rewards.ProcessCSV(rows);
        model = Model<BattlePassModel>();
    }
    void PassInfo(int season, int lv, std::vector<int> receive, int exp = 50) {
        msg::CSRspBody body;
        auto* info = body.mutable_rspbltpassinfo();
        info->set_season(season);
        info->set_lv(lv);
        info->set_exp(exp);
        for (int id : receive) info->add_receive(id);
        Dispatch(msg::RSP_SYNC_BLT_PASS_INFO, body);
    }
    void LevelUp(int lv, int exp = 0) {
        msg::CSRspBody body;
        body.mutable_rspbltpasslvandexp()->set_lv(lv);
        body.mutable_rspbltpasslvandexp()->set_exp(exp);
        Dispatch(msg::RSP_BLT_PASS_LV_UPDATE, body);
    }
    const ItemModel& At(int i) { return *(*model->CurrBPItemList())[i]; }
    int Showcase() {
        const auto& big = *model->CurrBPBigItem();
        return big.Count() == 1 ? big[0]->SortId() : -1;
    }
    std::vector<int> Claimable() {
        std::vector<int> out;
        for (int i = 0; i < model->CurrBPItemList()->Count(); ++i)
            if (At(i).IsCanUse()) out.push_back(i);
        return out;
    }

    Config::BattlePassTemplateManager passes;
    Config::BattlePassLvRewardManager rewards;
    std::shared_ptr<BattlePassModel> model;
};

TEST_F(BattlePass, PassInformationBuildsTheLadderWithTakenMarksAndTheShowcase) {
    int callbacks = 0;
    model->InitSerData([&] { ++callbacks; });
    ASSERT_EQ(Sent(msg::REQ_BATTLE_PASS_INFO, 1).size(), 1u);
    PassInfo(7, 3, {1001, 1003, 9999});
    const auto& ladder = *model->CurrBPItemList();
    ASSERT_EQ(ladder.Count(), 30);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(i).SortId(), i + 1);
        EXPECT_EQ(At(i).CustomId_0(), 1001 + i);
        EXPECT_EQ(At(i).ItemId(), 1 + (i + 1) % 3);
        EXPECT_EQ(At(i).IsLock(), i + 1 > 3);
        EXPECT_EQ(At(i).IsHaveUse(), i == 0 || i == 2);
        EXPECT_EQ(At(i).IsCustom_1(), i != 0);
        EXPECT_EQ(At(i).IsCustom_0(), (i + 1) % 2 == 1);
    }
    EXPECT_EQ(Showcase(), 5);  // the key reward at 2 is claimable, 5 is the lowest locked one
    EXPECT_EQ(model->CurrBPLvExp(), 300.0f);
    EXPECT_FLOAT_EQ(model->CurrBPExpProgress(), 50.0f / 300.0f);
    EXPECT_EQ(model->CurrBPObjName(), "bp_art");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(BattlePass, AClaimIsSentAndMarkedAtOnceAndNothingIsSentAtOrAboveTheLevel) {
    PassInfo(7, 3, {});
    model->GetReward(1);
    EXPECT_TRUE(At(1).IsHaveUse());  // before any answer
    const auto sent = Sent(msg::REQ_BATTLE_PASS_REWARD, 1);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].reqbltpassreward().receiveid_size(), 1);
    EXPECT_EQ(sent[0].reqbltpassreward().receiveid(0), 1002);
    model->GetReward(3);   // level 4
    model->GetReward(30);  // outside the ladder
    model->GetReward(-1);
    EXPECT_EQ(SentCount(msg::REQ_BATTLE_PASS_REWARD), 1u);
    EXPECT_FALSE(At(3).IsHaveUse());
}

// A plan with a free and a paid award at each level: every award up to the player's level can be
// taken (positions 2..5 of levels 2 and 3 were refused as if a position were a level).
TEST_F(BattlePass, WithTwoAwardsALevelEveryAwardUpToTheLevelCanBeClaimed) {
    std::string rows =
        "ID\tPlanID\tLevel\tLevelExp\tIsPayReward\tRewardItemID\tRewardItemCount\t"
        "IsKeyReward\n";
    for (int lv = 1; lv <= 4; ++lv)
        for (int paid = 0; paid < 2; ++paid)
            rows += std::to_string(2000 + 2 * lv + paid) + "\t70\t" + std::to_string(lv) +
                    "\t100\t" + std::to_string(paid) + "\t1\t5\t0\n";
    rewards.ProcessCSV(rows);
    PassInfo(7, 3, {});
    for (int i : {0, 1, 2, 3, 4, 5, 6}) model->GetReward(i);  // 6 is level 4: refused
    const auto sent = Sent(msg::REQ_BATTLE_PASS_REWARD, 6);
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[5].reqbltpassreward().receiveid(0), 2007);  // the paid award of level 3
    EXPECT_EQ(SentCount(msg::REQ_BATTLE_PASS_REWARD), 6u);
    EXPECT_TRUE(At(5).IsHaveUse());
    EXPECT_FALSE(At(6).IsHaveUse());
}

TEST_F(BattlePass, ALevelUpUnlocksAtOnceAndTheSameLevelKeepsTheShowcase) {
    PassInfo(7, 3, {1002});
    EXPECT_EQ(Showcase(), 5);  // chosen before the taken marks are applied
    LevelUp(7);
    EXPECT_EQ(Claimable(), (std::vector<int>{0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Showcase(), 2);  // a new level: the taken key reward at 2 is the lowest
    EXPECT_EQ(model->CurrBPLvExp(), 700.0f);
    // Claiming the key reward at 5 and repeating the level keeps the showcase as it was.
    PassInfo(7, 7, {});
    EXPECT_EQ(Showcase(), 10);
    model->GetReward(4);
    LevelUp(7, 10);
    EXPECT_EQ(Showcase(), 10);
    EXPECT_EQ(model->CurrBPExp(), 10);
}

TEST_F(BattlePass, GuardsForSeasonZeroAMissingPassRowAndALevelWithoutExperience) {
    int callbacks = 0;
    model->InitSerData([&] { ++callbacks; });
    PassInfo(0, 9, {1001});
    EXPECT_EQ(model->CurrBPID(), 0);
    EXPECT_EQ(model->CurrBPItemList()->Count(), 0);
    EXPECT_EQ(callbacks, 0);

    Platform::LogCapture log;
    PassInfo(8, 3, {});  // no row for pass 8
    EXPECT_TRUE(log.Contains("no pass row 8"));
    EXPECT_EQ(model->CurrBPItemList()->Count(), 0);
    EXPECT_EQ(model->CurrBPName(), "");
    EXPECT_EQ(callbacks, 1);

    PassInfo(7, 4, {}, 70);
    EXPECT_EQ(model->CurrBPLvExp(), 0.0f);
    EXPECT_EQ(model->CurrBPExpProgress(), 0.0f);
    // When every key reward is at or below the level and untaken, the showcase is an empty cell.
    LevelUp(12);
    ASSERT_EQ(model->CurrBPBigItem()->Count(), 1);
    EXPECT_EQ((*model->CurrBPBigItem())[0]->ItemId(), 0);
}

TEST_F(BattlePass, TheWindowClaimsAClaimableRewardAndShowsALockedOne) {
    PassInfo(7, 3, {});
    BattlePassView view;
    view.Initialize();
    EXPECT_EQ(Sent(msg::REQ_BATTLE_PASS_INFO, 1).size(), 1u);  // the window asks again
    EXPECT_FALSE(model->HasAction());
    view.OnRewardItem_Click(5, {});  // locked: its item window
    EXPECT_EQ(windows->opened,
              (std::vector<std::string>{"item:" + std::to_string(At(5).ItemId())}));
    view.OnRewardItem_Click(0, {});  // claimable: claimed
    EXPECT_TRUE(At(0).IsHaveUse());
    EXPECT_EQ(Sent(msg::REQ_BATTLE_PASS_REWARD, 1)[0].reqbltpassreward().receiveid(0), 1001);
    view.OnRewardItem_Click(0, {});  // taken now: its item window
    EXPECT_EQ(windows->opened.size(), 2u);
    // The claim answer shows its awards.
    msg::CSRspBody body;
    auto* award = body.mutable_rspbltpassaward()->add_awards();
    award->set_id(2);
    award->set_count(3);
    Dispatch(msg::RSP_BLT_PASS_REWARD, body);
    ASSERT_EQ(rewardDialog.opened.size(), 1u);
    EXPECT_EQ(rewardDialog.opened[0], (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
}

}  // namespace
}  // namespace Lobby
