/*
 * Feeds small tab-separated tables to the managers through ProcessCSV and checks what the rows and
 * queries give back. Besides the shop tables it covers mail, rank, function unlock, item,
 * parameter and activity tables. The rows are picked for edges: empty or "null" icons, duplicates
 * whose order decides, limits hit exactly and IDs that no row has. The string map is shared by the
 * whole process, so tests compare its count before and after a load instead of expecting a fixed
 * number.
 */
#include "data/tables/ShopTemplateManager.h"

#include <gtest/gtest.h>

#include "containers/StringMap.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/MailTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "platform/log/Log.h"

namespace Config {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// Turns a positive key back into its address; 0 and -1 come out as digits, so a failed check shows
// which one it was.
std::string Addr(int32_t key) {
    return key > 0 ? Qk::StringMap::instance().GetValue(key) : std::to_string(key);
}

TEST(ChargeTemplateManager, IconsAndGoodsLinks) {
    // Taken before the load, since earlier tests may already have interned texts.
    const int32_t before = Qk::StringMap::instance().count();
    ChargeTemplateManager charges;
    // Row 1 brings a stale index of 55, row 2 spells its missing icon as "null", and row 3 names
    // the number used below as the goods ID.
    charges.ProcessCSV(
        "ID\tChannelType\tChargeGoodsID\tPrice\tUnit\tIcon\tIconResourceIndex\n"
        "1\t1\t9901\t6\t0\t\t55\n"
        "2\t1\t9901\t30\t1\tnull\t\n"
        "3\t1\t888801\t1\t2\t\t\n");
    EXPECT_EQ(Qk::StringMap::instance().count(), before);  // empty icons intern nothing
    // The derived value wins over the 55 in the table.
    EXPECT_EQ(charges.dataIdMap().Find(1)->IconResourceIndex, -1);
    EXPECT_EQ(charges.dataIdMap().Find(2)->IconResourceIndex, -1);
    ChargeTemplateManager withIcons;
    withIcons.ProcessCSV("ID\tIcon\tIconResourceIndex\n1\tgem\t55\n2\tgem\t\n");
    EXPECT_EQ(Addr(withIcons.dataIdMap().Find(1)->IconResourceIndex), "Atalas/Home/Shop/gem.png");
    // Equal addresses share one key, so two rows with the icon "gem" get the same index.
    EXPECT_EQ(withIcons.dataIdMap().Find(2)->IconResourceIndex,
              withIcons.dataIdMap().Find(1)->IconResourceIndex);

    // ID and ObjectID differ on purpose: a lookup by the wrong one would return row 3.
    GoodsConfig goods;
    goods.ID = 888801;
    goods.ObjectID = 9901;
    const ChargeTemplateConfig* found = charges.FindChargeForGoods(goods, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ID, 2);  // the later row wins; row 3 names the goods ID, not its object
    // No row is on channel 13, and there is no fallback to another channel.
    EXPECT_EQ(charges.FindChargeForGoods(goods, 13), nullptr);
    EXPECT_EQ(ChargeTemplateManager::GetCurrencyCode(0), "CNY");
    EXPECT_EQ(ChargeTemplateManager::GetCurrencyCode(1), "USD");
    EXPECT_EQ(ChargeTemplateManager::GetCurrencyCode(2), "USD");
}

TEST(GoodsTemplateManager, OfferRules) {
    GoodsTemplateManager goods;
    // Rows 2 and 3 share a shop so that order matters, and "Card" differs from "card" by case
    // alone.
    goods.ProcessCSV(
        "ID\tShopID\tConsumeCount\tBuyCountLimited\tIcon\tActivateState\n"
        "1\t1001\t0\t0\tcard\t0\n"
        "2\t2001\t5\t3\tCard\t1\n"
        "3\t2001\t5\t3\t\t1\n");
    const GoodsConfig& free = *goods.dataIdMap().Find(1);
    EXPECT_TRUE(free.IsFree());
    // A limit of 0 means no limit, even after 1000 purchases.
    EXPECT_FALSE(free.IsSoldOut(1000));
    EXPECT_TRUE(free.IsCardOffer());
    EXPECT_FALSE(free.IsListed());
    const GoodsConfig& limited = *goods.dataIdMap().Find(2);
    EXPECT_FALSE(limited.IsCardOffer());
    // The limit is 3: two bought is still below it, three reaches it.
    EXPECT_FALSE(limited.IsSoldOut(2));
    EXPECT_TRUE(limited.IsSoldOut(3));
    EXPECT_EQ(goods.FirstGoodsOfShop(2001)->ID, 2);
    EXPECT_EQ(goods.FirstGoodsOfShop(9), nullptr);
    ShopTemplateManager shops;
    // ActivateState 2 is non-zero but not 1, which tells the shop's exact test from a mere
    // non-zero test.
    shops.ProcessCSV("ID\tActivateState\tShopPosition\n1001\t2\t2\n");
    EXPECT_FALSE(shops.dataIdMap().Find(1001)->IsOpenAtLoad());
    EXPECT_TRUE(shops.dataIdMap().Find(1001)->IsGiftPageShop());
}

TEST(MailTemplateManager, Templates) {
    ZhCNLanguageTemplate cn;
    // The mail texts resolve through this table and the current language, so both are set up
    // before a mail is built; "<-n>" marks a line break.
    cn.ProcessCSV("ID\tKey\tText\n1\tmt_title\t标题\n2\tmt_body\t正文<-n>第二行\n");
    GameUtility::SetCurrentLanguageIndex(LanguageIndex::CHINESE);
    MailTemplateManager mails;
    mails.ProcessCSV(
        "ID\tSender\tTitle\tContent\tAttachmentType_1\tAttachmentID_1\tAttachmentPara_"
        "1\tAttachmentType_2\t"
        "AttachmentID_2\tAttachmentPara_2\tAttachmentType_3\tAttachmentID_3\tAttachmentPara_3\n"
        "1\tmt_title\tmt_title\tmt_body\t0\t1\t1\t7\t2\t2\t20301\t3\t3\n"
        "2\tOps\tmt_missing\tmt_body\t20301\t1\t5\t20301\t2\t0\t20301\t3\t1\n");
    // No row has the ID 0, -1 or 3, and each gives an empty result instead of a blank mail.
    EXPECT_FALSE(mails.BuildMail(0));
    EXPECT_FALSE(mails.BuildMail(-1));
    EXPECT_FALSE(mails.BuildMail(3));
    auto one = mails.BuildMail(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->sender, "mt_title");  // not a language key
    EXPECT_EQ(one->title, "标题");
    EXPECT_EQ(one->body, "正文\n第二行");
    // Of the types 0, 7 and 20301 in row 1, only the slot with 20301 becomes an attachment.
    EXPECT_EQ(one->attachments, (std::vector<ItemCount>{{3, 3}}));
    LogCapture log;
    auto two = mails.BuildMail(2);
    // A title key without a text yields "undefined", and the mail is still built.
    EXPECT_EQ(two->title, "undefined");
    // A count of 0 does not drop an attachment: {2, 0} stays in its place.
    EXPECT_EQ(two->attachments, (std::vector<ItemCount>{{1, 5}, {2, 0}, {3, 1}}));
}

TEST(RankTemplateManager, RankByScoreAndIcons) {
    RankTemplateManager ranks;
    // The bands touch at 1000 and 2000, and row 3 ends before its icon cell.
    ranks.ProcessCSV(
        "ID\tMinScore\tMaxScore\tIcon\n1\t0\t1000\tR1\n2\t1000\t2000\tR1\n3\t2000\t99999\n");
    // Gives 0 for no rank, which can't be mistaken for a row since the IDs start at 1.
    auto rankOf = [&](int32_t score) {
        const RankConfig* r = ranks.GetRankConfigByScore(score);
        return r ? r->ID : 0;
    };
    EXPECT_EQ(rankOf(999), 1);
    // The lower bound belongs to the band and the upper one does not, so 1000 is rank 2 and not
    // rank 1.
    EXPECT_EQ(rankOf(1000), 2);
    EXPECT_EQ(rankOf(1999), 2);
    EXPECT_EQ(rankOf(2000), 3);
    // Equal to the last MaxScore and therefore outside every band.
    EXPECT_EQ(rankOf(99999), 0);
    EXPECT_EQ(rankOf(-5), 0);
    EXPECT_EQ(Addr(ranks.dataIdMap().Find(1)->iconResourceIndex), "UI/Common/Element/R1.prefab");
    EXPECT_EQ(ranks.dataIdMap().Find(2)->iconResourceIndex,
              ranks.dataIdMap().Find(1)->iconResourceIndex);
    // Without an icon the address is still joined and interned, unlike the -1 of the charge table.
    EXPECT_EQ(Addr(ranks.dataIdMap().Find(3)->iconResourceIndex), "UI/Common/Element/.prefab");
    RankTemplateManager overlapping;
    // 1200 lies in bands 1 and 2, 1700 only in band 2; row 3 runs from 5 to 5 and so can hold no
    // score.
    overlapping.ProcessCSV("ID\tMinScore\tMaxScore\n1\t0\t1500\n2\t1000\t2000\n3\t5\t5\n");
    EXPECT_EQ(overlapping.GetRankConfigByScore(1200)->ID, 1);
    EXPECT_EQ(overlapping.GetRankConfigByScore(1700)->ID, 2);
}

TEST(FunctionUnlockManager, DecidingRow) {
    FunctionUnlockManager unlocks;
    // Row 3 has the unhandled type 3 with a parameter of -100, which would pass if it were
    // compared with either the level or the score.
    unlocks.ProcessCSV(
        "ID\tFunctionID\tUnlockType\tUnlockPara\tLockType\tCommonTipID\n"
        "1\t20901\t0\t0\t1\t5\n"
        "2\t20901\t1\t10\t2\t0\n"
        "3\t21103\t3\t-100\t2\t0\n"
        "4\t21103\t2\t300\t2\t0\n"
        "5\t30301\t0\t0\t2\t0\n"
        "6\t30301\t0\t0\t2\t7\n");
    using State = FunctionUnlockManager::State;
    // Level 9 misses row 2's 10, so row 1 with LockType 1 decides and supplies tip 5.
    auto shop9 = unlocks.GetFunctionState(20901, 9, 0);
    EXPECT_EQ(shop9.state, State::Locked);
    EXPECT_EQ(shop9.tipId, 5);
    // At level 10 both rows hold and LockType 2 beats 1.
    auto shop10 = unlocks.GetFunctionState(20901, 10, 0);
    EXPECT_EQ(shop10.state, State::Open);
    EXPECT_EQ(shop10.tipId, 0);
    // 299 is one short of row 4's 300, which leaves no row met.
    EXPECT_EQ(unlocks.GetFunctionState(21103, 99, 299).state,
              State::Hidden);  // type 3 never takes part
    EXPECT_EQ(unlocks.GetFunctionState(21103, 1, 300).state, State::Open);
    EXPECT_EQ(unlocks.GetFunctionState(30301, 1, 0).row->ID, 5);  // tie: first in table order
    EXPECT_EQ(unlocks.GetFunctionState(12345, 99, 99999).state, State::Hidden);
}

TEST(ItemTemplateManager, IconsAndQueries) {
    const int32_t before = Qk::StringMap::instance().count();
    ItemTemplateManager items;
    items.ProcessCSV(
        "ID\tType1\tType2\tIcon\tIconResourceIndex\n1\t5\t601\t\t9\n2\t601\t601\tnull\t\n");
    EXPECT_EQ(Qk::StringMap::instance().count(), before);
    EXPECT_EQ(items.dataIdMap().Find(1)->IconResourceIndex, -1);
    // A second load replaces the first: items 1 and 2 would otherwise add to the query results
    // below.
    items.ProcessCSV(
        "ID\tType1\tType2\tIcon\tIconResourceIndex\n"
        "3\t5\t601\tic\t9\n4\t601\t601\tic\t\n5\t5\t1\tother\t\n");
    EXPECT_EQ(Addr(items.dataIdMap().Find(3)->IconResourceIndex), "Atalas/ItemIcon_L/ic.png");
    EXPECT_EQ(items.dataIdMap().Find(4)->IconResourceIndex,
              items.dataIdMap().Find(3)->IconResourceIndex);
    auto covers = items.GetItemConfigsByType1(5);
    ASSERT_EQ(covers.size(), 2u);
    EXPECT_EQ(covers[0]->ID, 3);
    EXPECT_EQ(covers[1]->ID, 5);
    EXPECT_EQ(items.GetItemConfigsByType2(601).size(), 2u);
    EXPECT_TRUE(items.GetItemConfigsByType2(777).empty());

    // Two rows share level 2 and the first one counts. The search goes by Level and not by ID, so
    // 3 finds nothing although a row has that ID.
    RoleLevelTemplateManager levels;
    levels.ProcessCSV("ID\tLevel\tLevelExp\n1\t1\t100\n2\t2\t150\n3\t2\t999\n");
    EXPECT_EQ(levels.FindLevelExp(2), 150);
    EXPECT_FALSE(levels.FindLevelExp(3));
}

TEST(PublicGlobalParaManager, Readers) {
    PublicGlobalParaManager params;
    // Covers a plain number, text that is no number, a number between spaces and an empty cell.
    params.ProcessCSV("ID\tData\n201104\t600\n208001\tabc\n208004\t 5 \n201001\t\n211003\t9901\n");
    EXPECT_EQ(params.GetInt(201104), 600);
    EXPECT_EQ(params.GetIntOr(208001, 0), 0);
    EXPECT_EQ(params.GetInt(208004), 5);
    EXPECT_EQ(params.GetInt(201001), 0);  // an empty text reads as 0
    // A row that is absent gives the caller's fallback, whereas the empty cell above gives 0.
    EXPECT_EQ(params.GetIntOr(201105, -1), -1);
    // VIP card prices: 3002 lacks its count, 3001 its rows, other activities have none.
    EXPECT_FALSE(ActivityTemplateManager::GetVipCardPrice(3001));
    EXPECT_FALSE(ActivityTemplateManager::GetVipCardPrice(3002));
    // The price of 3002 pairs the item from row 211003 with the count from 211004. Row 211003 is
    // repeated because a load replaces the table.
    params.ProcessCSV("ID\tData\n211003\t9901\n211004\t680\n");
    EXPECT_EQ(ActivityTemplateManager::GetVipCardPrice(3002), (ItemCount{9901, 680}));
    EXPECT_FALSE(ActivityTemplateManager::GetVipCardPrice(3003));
}

TEST(ActivityTables, BoxesCheckInAndVipCards) {
    ActivityDailyBoxManager boxes;
    // The IDs are out of order in the table, so the chain check below can tell sorting by ID from
    // table order.
    boxes.ProcessCSV(
        "ID\tNeedItemID\tNeedItemCount\tAwardBoxIcon\n3\t1\t0\tbox\n1\t1\t10\tnull\n2\t1\t20\tbox"
        "\n");
    EXPECT_EQ(boxes.dataIdMap().Find(1)->AwardBoxIconIndex, -1);
    EXPECT_EQ(Addr(boxes.dataIdMap().Find(2)->AwardBoxIconIndex), "Atalas/ItemIcon_L/box.png");
    EXPECT_EQ(boxes.dataIdMap().Find(3)->AwardBoxIconIndex,
              boxes.dataIdMap().Find(2)->AwardBoxIconIndex);
    // A box that needs 0 items reports no progress instead of dividing by zero.
    EXPECT_EQ(boxes.dataIdMap().Find(3)->Progress(1000), 0.0f);
    EXPECT_EQ(boxes.dataIdMap().Find(1)->Progress(10), 1.0f);
    auto chain = boxes.GetChain();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0]->ID, 1);
    EXPECT_EQ(chain[2]->ID, 3);

    ActivityCheckInManager checkIn;
    checkIn.ProcessCSV(
        "ID\tPlanID\tCheckInTimes\tRewardItem_1_Id\tRewardItem_1_Count\n"
        "9\t201\t3\t1\t10\n2\t202\t1\t2\t20\n5\t201\t1\t3\t30\n");
    // Table order is kept: the row for 3 check-ins comes before the one for 1, and plan 202 is
    // left out.
    EXPECT_EQ(checkIn.GetPlanDays(201), (std::vector<ItemCount>{{1, 10}, {3, 30}}));

    ActivityVipCardManager cards;
    cards.ProcessCSV(
        "ID\tBuyRewardItem_1_Id\tBuyRewardItem_1_Count\tBuyRewardItem_2_Id\tBuyRewardItem_2_Count\t"
        "DailyRewardItem_1_Id\tDailyRewardItem_1_Count\n1\t9901\t0\t9902\t5\t9903\t0\n");
    const VipCardConfig& card = *cards.dataIdMap().Find(1);
    // Purchase rewards skip an entry whose count is 0, while the daily reward is returned even
    // with a count of 0.
    EXPECT_EQ(card.PurchaseRewards(), (std::vector<ItemCount>{{9902, 5}}));
    EXPECT_EQ(card.DailyReward(), (ItemCount{9903, 0}));

    ActivityTemplateManager activities;
    activities.ProcessCSV("ID\tDisplaySort\tActivityContentID\n3001\t4\t3\n");
    EXPECT_EQ(activities.ContentKindOf(3001), 3);
    // An activity ID without a row reads as 0, for the content kind as well as for the sort value.
    EXPECT_EQ(activities.ContentKindOf(0), 0);
    EXPECT_EQ(activities.DisplaySortOf(77), 0);
}

}  // namespace
}  // namespace Config
