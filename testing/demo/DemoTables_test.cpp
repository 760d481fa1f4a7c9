// The demo server's table rows are the sample tables' rows: a price, an award or a gift box's
// contents that drifted from the tables would show the player one thing and pay another.
#include <gtest/gtest.h>

#include <map>

#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/BonusShowManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/ShopTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "testing/demo/DemoTables.h"
#include "testing/demo/DemoTables_testutil.h"

namespace Testing::Demo {
namespace {

using Counts = std::map<int32_t, int32_t>;
// Adds up counts that share an item id, so two lists compare equal whatever their order or
// splitting: {5, 1}, {7, 2}, {5, 3} becomes {5: 4, 7: 2}.
Counts Summed(const ItemCounts& list) {
    Counts out;
    for (auto [id, count] : list) out[id] += count;
    return out;
}

TEST(DemoTables, EveryRowIsTheSampleTablesRow) {
    // Has to come before the instance() calls and live to the end of the test: its constructor
    // loads the tables and its destructor unloads them.
    const SampleTables tables;
    const auto* goods = Config::GoodsTemplateManager::instance();
    const auto* checkIn = Config::ActivityCheckInManager::instance();
    const auto* ranks = Config::RankRewardManager::instance();
    const auto* tasks = Config::TaskItemTemplateManager::instance();
    const auto* pass = Config::BattlePassLvRewardManager::instance();
    const auto* vip = Config::ActivityVipCardManager::instance();
    const auto* items = Config::ItemTemplateManager::instance();
    const auto* bonus = Config::BonusShowManager::instance();
    // Fatal, because the loops below dereference these pointers. The same holds for the row and
    // award assertions, while the EXPECT lines let one run report several drifted values.
    ASSERT_TRUE(goods && checkIn && ranks && tasks && pass && vip && items && bonus);

    // Walks the demo's goods and looks each up in the table, so a table row that the demo does not
    // list is not reported here.
    for (const Tables::Goods& g : Tables::AllGoods()) {
        const Config::GoodsConfig* row = goods->dataIdMap().Find(g.id);
        ASSERT_NE(row, nullptr) << "goods " << g.id;
        EXPECT_EQ(row->ShopID, g.shopId) << g.id;
        EXPECT_EQ(row->ObjectID, g.objectId) << g.id;
        EXPECT_EQ(row->StackCount, g.stackCount) << g.id;
        EXPECT_EQ(row->ConsumeType, g.consumeType) << g.id;
        EXPECT_EQ(row->ConsumeID, g.consumeId) << g.id;
        EXPECT_EQ(row->ConsumeCount, g.consumeCount) << g.id;
    }
    // Walks the table instead, so a day of the plan that the demo lacks fails at the assertion
    // below.
    for (const auto& [key, row] : checkIn->dataIdMap()) {
        const auto day = Tables::CheckInDay(row.PlanID, row.CheckInTimes);
        if (row.PlanID != 201) continue;  // the plan the demo runs
        ASSERT_TRUE(day) << "check-in row " << key;
        EXPECT_EQ(day->itemId, row.RewardItem_1_Id) << key;
        EXPECT_EQ(day->count, row.RewardItem_1_Count) << key;
    }
    for (const auto& [key, row] : ranks->dataIdMap()) {
        // Awards of other seasons are not compared.
        if (row.SeasonID != 1) continue;
        const auto award = Tables::RankAward(row.SeasonID, row.RankID);
        ASSERT_TRUE(award) << "rank reward row " << key;
        EXPECT_EQ(award->itemId, row.Reward_1_Id) << key;
        EXPECT_EQ(award->count, row.Reward_1_Count) << key;
    }
    // Written out by hand from the demo's task list, without its 3001xx to 3003xx pass tasks; a
    // task added there is checked once its id is added here too.
    for (int32_t id : {100101, 100102, 100201, 100301, 100401, 200101, 200102, 200103, 200104,
                       400101, 400102, 500101, 500102, 500103}) {
        const Config::TaskItemConfig* row = tasks->dataIdMap().Find(id);
        ASSERT_NE(row, nullptr) << "task " << id;
        ItemCounts expected;
        // The three reward columns become one list in column order, leaving out unused slots: (11,
        // 100), (0, 0), (12, 5) gives {11, 100}, {12, 5}. The comparison below is by position, so
        // TaskAwards must keep that order.
        for (auto [item, count] : {std::pair{row->Reward_1_ItemID, row->Reward_1_ItemCount},
                                   {row->Reward_2_ItemID, row->Reward_2_ItemCount},
                                   {row->Reward_3_ItemID, row->Reward_3_ItemCount}})
            if (item != 0 && count > 0) expected.emplace_back(item, count);
        EXPECT_EQ(Tables::TaskAwards(id), expected) << "task " << id;
    }
    for (int32_t id = 41; id <= 52; ++id) {
        const Config::BattlePassLvRewardConfig* row = pass->dataIdMap().Find(id);
        ASSERT_NE(row, nullptr) << "pass reward " << id;
        const auto award = Tables::PassAward(id);
        ASSERT_TRUE(award) << id;
        EXPECT_EQ(award->award.itemId, row->RewardItemID) << id;
        EXPECT_EQ(award->award.count, row->RewardItemCount) << id;
        // The demo server refuses a claim by this flag, so a wrong value would give away a paid
        // award or withhold a free one.
        EXPECT_EQ(award->paid, row->IsPayReward == 1) << id;
    }
    for (int32_t id : {1, 2}) {
        const Config::VipCardConfig* row = vip->dataIdMap().Find(id);
        ASSERT_NE(row, nullptr) << "vip card " << id;
        ItemCounts expected;
        // Keeps the order of PurchaseRewards, which VipCardAwards must return as well.
        for (const auto& reward : row->PurchaseRewards())
            expected.emplace_back(reward.id, reward.count);
        EXPECT_EQ(Tables::VipCardAwards(id), expected) << "vip card " << id;
    }
    // Gift boxes open into their bonus rows; every other item is itself.
    for (const auto& [id, row] : items->dataIdMap()) {
        if (row.ItemEffectID != 1) {
            // Asks for two, so that a count fixed at one would fail.
            EXPECT_EQ(Tables::Contents(id, 2), (ItemCounts{{id, 2}})) << "item " << id;
            continue;
        }
        // For a gift box the first effect parameter is the id of its bonus row.
        const Config::BonusShowConfig* box = bonus->dataIdMap().Find(row.ItemEffectPara_1);
        ASSERT_NE(box, nullptr) << "bonus row of " << id;
        Counts expected;
        // Both sides are summed by item, so neither the order nor a repeated item matters here.
        for (auto [item, count] : box->MustBonusMap) expected[item] += count;
        EXPECT_EQ(Summed(Tables::Contents(id, 1)), expected) << "gift box " << id;
    }
}

}  // namespace
}  // namespace Testing::Demo
