// The client's own tables hold what the pass, task, mail and activity screens need: a 30-level
// pass with key and paid rewards and six week series that have tasks, tasks of the four kinds,
// a template mail with item attachments, the two VIP card activities with their prices, and a
// collection plan whose tasks exist.
#include <gtest/gtest.h>

#include <set>

#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/MailTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/core/ContentTables_testutil.h"
#include "platform/log/Log.h"

namespace Lobby {
namespace {

std::string Table(const char* file) {
    return Testing::ContentTable(file);
}

// GoogleTest builds a new fixture for each test, so both tests load their own copy of the tables
// and cannot affect each other.
class ActivityContent : public ::testing::Test {
  protected:
    void SetUp() override {
        // The capture has to exist before the first table is read, so that lines logged during
        // loading are collected.
        Platform::LogCapture log;
        language.ProcessCSV(Table("语言中文简体表LanguageZhCN.csv"));
        items.ProcessCSV(Table("物品模板表ItemTemplate.csv"));
        tasks.ProcessCSV(Table("任务模板表TaskTemplate.csv"));
        passes.ProcessCSV(Table("通行证模板表BattlePassTemplate.csv"));
        rewards.ProcessCSV(Table("通行证等级奖励表BattlePassLvReward.csv"));
        mails.ProcessCSV(Table("邮件模板表MailTemplate.csv"));
        activities.ProcessCSV(Table("活动模板表ActivityTemplate.csv"));
        vipCards.ProcessCSV(Table("活动-VIP卡表ActivityVipCard.csv"));
        plans.ProcessCSV(Table("活动-收集表ActivityCollection.csv"));
        parameters.ProcessCSV(Table("全局参数表PublicGlobalPara.csv"));
        tips.ProcessCSV(Table("通用提示表CommonTip.csv"));
        // Any line logged while loading counts as a failure, so a table that complains about a row
        // fails the test even if no check below looks at that row.
        for (const auto& e : log.entries()) ADD_FAILURE() << e.text;
    }
    bool HasText(std::string_view key) { return language.GetTextByKey(key) != nullptr; }

    Config::ZhCNLanguageTemplate language;
    Config::ItemTemplateManager items;
    Config::TaskItemTemplateManager tasks;
    Config::BattlePassTemplateManager passes;
    Config::BattlePassLvRewardManager rewards;
    Config::MailTemplateManager mails;
    Config::ActivityTemplateManager activities;
    Config::ActivityVipCardManager vipCards;
    Config::CollectionManager plans;
    Config::PublicGlobalParaManager parameters;
    Config::CommonTipManager tips;
};

TEST_F(ActivityContent, APassOfThirtyLevelsWithKeyAndPaidRewardsAndSixWeeksOfTasks) {
    const Config::BattlePassConfig* pass = passes.dataIdMap().Find(3);
    // Stops the test here, because the pass is dereferenced from the next step on.
    ASSERT_NE(pass, nullptr);
    std::set<int32_t> levels;
    int keys = 0, paid = 0;
    for (const auto* row : rewards.GetPlanRewards(pass->LvRewardPlanID)) {
        // A level can have several reward rows, so the set counts distinct levels while the two
        // counters count rows. Each comparison adds 1 or 0.
        levels.insert(row->Level);
        keys += row->IsKeyReward == 1;
        paid += row->IsPayReward == 1;
        // The row's id is printed on failure, which points to the reward whose item is missing.
        EXPECT_NE(items.dataIdMap().Find(row->RewardItemID), nullptr) << row->ID;
    }
    EXPECT_EQ(levels.size(), 30u);
    EXPECT_EQ(*levels.rbegin(), 30);
    EXPECT_GT(keys, 0);
    // Exactly thirty paid rows are expected over the whole plan, but this does not check that they
    // fall one on each level. For key rewards, one is enough.
    EXPECT_EQ(paid, 30);
    for (int week = 1; week <= 6; ++week) {
        SCOPED_TRACE(week);
        int found = 0;
        // The pass itself decides which week a task's Class2 belongs to, so the count follows the
        // pass's own series. A week without a single pass task fails, and the trace above names
        // that week.
        for (const auto& e : tasks.dataIdMap())
            if (e.row.Class1 == Config::TaskItemConfig::PERMIT_TASK &&
                pass->WeekOfTask(e.row.Class2) == week)
                ++found;
        EXPECT_GT(found, 0);
    }
    EXPECT_TRUE(HasText(pass->Name));
    EXPECT_TRUE(HasText(pass->TaskSeries_6_Name));
}

TEST_F(ActivityContent, TasksOfTheFourKindsATemplateMailVipCardsAndACollectionPlan) {
    std::set<int32_t> kinds;
    for (const auto& e : tasks.dataIdMap()) kinds.insert(e.row.Class1);
    // Further kinds in the table are allowed; the check is that 1 to 4 each occur at least once.
    for (int kind = 1; kind <= 4; ++kind) EXPECT_TRUE(kinds.count(kind)) << kind;

    // The mail is built from its template row, so this covers the reading of attachments as well
    // as the presence of the row.
    const auto mail = mails.BuildMail(12);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->attachments.size(), 2u);  // slots 1 and 3; slot 2 is no item
    EXPECT_TRUE(HasText("mail_title_12"));

    for (const int32_t id : {3001, 3002}) {
        const Config::ActivityConfig* act = activities.Find(id);
        ASSERT_NE(act, nullptr) << id;
        EXPECT_EQ(act->ActivityContentID, Config::ActivityConfig::kVipCardContent);
        // The meaning of ActivityContentPara depends on the content kind: here it is the id of a
        // VIP card row, and for the collection activities below it is a plan id. The kind is
        // therefore checked first.
        EXPECT_NE(vipCards.dataIdMap().Find(act->ActivityContentPara), nullptr) << id;
    }
    for (const int32_t parameter : {211001, 211002, 211003, 211004})
        EXPECT_TRUE(parameters.GetInt(parameter)) << parameter;
    EXPECT_NE(tips.dataIdMap().Find(2090006), nullptr);

    // Without this count the loop would pass silently if the table held no collection activity at
    // all. The check for empty steps guards the inner loop in the same way.
    int collections = 0;
    for (const auto& e : activities.dataIdMap()) {
        if (e.row.ActivityContentID != Config::ActivityConfig::kCollectionContent) continue;
        ++collections;
        const auto steps = plans.GetPlanSteps(e.row.ActivityContentPara);
        EXPECT_FALSE(steps.empty());
        for (const auto* step : steps) EXPECT_NE(tasks.dataIdMap().Find(step->TaskID), nullptr);
    }
    EXPECT_GT(collections, 0);
}

}  // namespace
}  // namespace Lobby
