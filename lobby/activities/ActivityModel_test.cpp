// The activity window over the connector: gift cells from the gift shops with their buy counts,
// open flags and purchases; VIP card cells with their prices, days left, purchase and refresh;
// the collection page's current task, claims, clamping and the closed tab.
#include "lobby/activities/ActivityModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "lobby/activities/AllActsModel.h"

#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/BonusShowManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/ShopTemplateManager.h"
#include "lobby/activities/ActivityView.h"
#include "lobby/activities/ActivityWorld_testutil.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Button.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {
namespace {

constexpr int64_t kNow = 1'800'000'000;  // the fixed clock, Unix seconds

// Pins the time the model counts days from, so an end time written as kNow plus some seconds
// always gives the same text. The zero local offset keeps local days equal to UTC days on any
// machine.
class FixedClock : public UtilitySet::ITimeSource {
  public:
    // A tick is 100 nanoseconds, ten million to the second. The product is 1.8e16, well inside
    // int64_t.
    int64_t UtcNowTicks() const override { return kNow * 10'000'000; }
    int64_t LocalOffsetSeconds(int64_t) const override { return 0; }
};

// Gives each test the same small set of tables, a fixed clock and 60 of item 1. The numbers the
// tests expect are worked out from these rows, so changing a row here changes results in several
// tests.
class Activity : public Testing::ActivityTestWorld {
  protected:
    Activity() {
        // Item 4 is a pack: its effect parameter 900 is the ID of the bonus row loaded in SetUp.
        // Goods 50 sells item 4, so its gift cell lists the contents of that bonus row instead of
        // the pack itself.
        texts.items =
            "ID\tType1\tType2\tName\tItemEffectID\tItemEffectPara_1\n"
            "1\t99\t1\tn_gold\t0\t0\n"
            "2\t99\t2\tn_gem\t0\t0\n"
            "3\t99\t3\tn_luck\t0\t0\n"
            "4\t99\t4\tn_pack\t1\t900\n";
        // The rows are out of ID order, and 602 has neither a target nor a reward, which covers
        // the zero cases of the progress bar and the award cell.
        texts.tasks =
            "ID\tClass1\tGoalPara\tReward_1_ItemID\tReward_1_ItemCount\n"
            "603\t5\t5\t3\t1\n"
            "601\t5\t5\t2\t4\n"
            "602\t5\t0\t0\t0\n";
        // Each listed key is its own text, so a name looked up through the language table comes
        // back as the key.
        for (const char* key : {"s_a", "s_b", "s_c", "g_a", "g_a2", "g_c", "n_gold", "n_gem",
                                "n_luck", "n_pack", "vip1", "vip1d", "vip2", "vip2d", "collect"})
            languageTexts.emplace_back(key, key);
    }
    // The base world is set up first, then the clock, the tables and the owned items. The model is
    // fetched last, so it finds all of them in place.
    void SetUp() override {
        ActivityTestWorld::SetUp();
        UtilitySet::TimeUtility::SetTimeSource(std::make_shared<FixedClock>());
        // DisplaySort puts the gift cells in the order 2002, 2003, 2001, which is what the indexes
        // 0, 1 and 2 mean in the tests. Shop 1001, at ShopPosition 1, gets no gift cell, while
        // 2002 gets one although its ActivateState is 0.
        shops.ProcessCSV(
            "ID\tDisplaySort\tName\tArtResource\tActivateState\tShopPosition\n"
            "1001\t0\ts_main\tshop\t1\t1\n"
            "2001\t3\ts_a\tshop_gift_1\t1\t2\n"
            "2002\t1\ts_b\tshop_gift_2\t0\t2\n"
            "2003\t2\ts_c\tshop_gift_3\t1\t2\n");
        // Shop 2001 has two goods and its cell takes the first, 50. Shop 2002 has none, so its
        // cell keeps goods id 0. Goods 60 costs 0 and counts as free.
        goods.ProcessCSV(
            "ID\tShopID\tObjectID\tBuyCountLimited\tConsumeType\tConsumeID\tConsumeCount\tName\n"
            "50\t2001\t4\t2\t1\t1\t30\tg_a\n"
            "51\t2001\t1\t0\t1\t1\t1\tg_a2\n"
            "60\t2003\t1\t0\t1\t1\t0\tg_c\n");
        // Entries are split by semicolons and start with item and count, so this row gives 3 of
        // item 2 and then 1 of item 3.
        bonus.ProcessCSV("ID\tMustBonus\n900\t2,3,0;3,1,0\n");
        // ActivityContentPara points into another table: 31 and 32 are VIP card rows and 60 is a
        // collection plan. 39 has no card row, so activity 3003 is logged and gets no cell.
        activities.ProcessCSV(
            "ID\tDisplaySort\tActivityContentID\tActivityContentPara\tName\tDesc\tArtResource\n"
            "3001\t1\t3\t31\tvip1\tvip1d\tobj_Card_1\n"
            "3002\t2\t3\t32\tvip2\tvip2d\tobj_Card_2\n"
            "3003\t3\t3\t39\tvip3\tvip3d\tobj_Card_3\n"
            "4001\t4\t4\t60\tcollect\tcollectd\tart\n");
        // The zero counts mark a difference between the two lists: a buy reward with count 0 is
        // left out (item 2 of card 31), but a daily reward with count 0 is still listed (item 1 of
        // card 32).
        vipCards.ProcessCSV(
            "ID\tDuration\tBuyRewardItem_1_Id\tBuyRewardItem_1_Count\tBuyRewardItem_2_Id\t"
            "BuyRewardItem_2_Count\tDailyRewardItem_1_Id\tDailyRewardItem_1_Count\n"
            "31\t30\t1\t100\t2\t0\t2\t10\n"
            "32\t7\t2\t5\t3\t6\t1\t0\n");
        // Plan 60 lists 603 first, yet the cells come out as 601, 602, 603. A cell's name keeps
        // the place in this table, so 603 is called "1" though it stands last. The row of plan 61
        // must not add a fourth cell.
        plans.ProcessCSV("ID\tPlanID\tTaskID\n1\t60\t603\n2\t60\t601\n3\t60\t602\n4\t61\t601\n");
        // These become the card prices: 50 of item 1 for the first card and 80 of item 2 for the
        // second.
        parameters.ProcessCSV("ID\tData\n211001\t1\n211002\t50\n211003\t2\n211004\t80\n");
        // 60 of item 1 pays for the gift at 30 and the card at 50, but not for a gift at 61. No
        // item 2 is owned, so the second card can't be paid for.
        msg::Items owned;
        auto* gold = owned.add_items();
        gold->set_id(1);
        gold->set_count(60);
        items().ParseItems(owned, false);
        model = Model<ActivityModel>();
    }
    // The time source is set through a static call, so it would outlast this fixture if it were
    // not taken out here.
    void TearDown() override {
        UtilitySet::TimeUtility::SetTimeSource(nullptr);
        ActivityTestWorld::TearDown();
    }
    // The activity states answer (activity id, state).
    void Acts(std::vector<std::pair<int32_t, int32_t>> acts) {
        // Goes straight into the registry's AllActsModel, without a server message. An id given
        // twice keeps its last state.
        msg::ActState state;
        for (auto [id, open] : acts) (*state.mutable_states())[id] = open;
        Model<AllActsModel>()->SetActState(state);
    }
    // A VIP card state (the push raises the refresh event).
    void VipCard(int32_t id, bool active, int64_t endTime) {
        // The end time is in Unix seconds, like kNow.
        msg::RspVipCardInfo info;
        auto* card = info.add_infos();
        card->set_id(id);
        card->set_active(active);
        card->set_endtime(endTime);
        Model<AllActsModel>()->SetVipCardInfos(info);
    }
    // Maps shop id to goods id to the count already bought. With an empty map the loop never
    // touches the shop list field, so it stays unset and reads as a list without shops.
    msg::CSRspBody ShopList(std::map<int32_t, std::map<int32_t, int32_t>> bought) {
        msg::CSRspBody body;
        for (const auto& [shop, counts] : bought) {
            auto& info = (*body.mutable_rspshoplist()->mutable_shops())[shop];
            for (const auto& [goodsId, n] : counts) (*info.mutable_buylimit())[goodsId] = n;
        }
        return body;
    }
    // Looks the cell up again on each call, so a check made after a new shop list doesn't hold on
    // to an earlier cell.
    const ActivityGiftItem& Gift(int i) { return *(*model->ActivityGiftItems())[i]; }
    // Gives shop, goods and number for each buy request, in the order sent. Wait for the expected
    // number of requests before calling it.
    std::vector<std::tuple<int, int, int>> Buys() {
        std::vector<std::tuple<int, int, int>> out;
        for (const auto& b : Sent(msg::REQ_SHOP_BUY, 0)) {
            const auto& g = b.reqbuygoods();
            out.emplace_back(g.shopid(), g.goodsid(), g.num());
        }
        return out;
    }
    void TaskList(std::vector<std::tuple<int, int, int, bool>> list) {
        msg::CSRspBody body;
        for (auto [id, cur, max, prize] : list) {
            auto* t = body.mutable_rsptaskinfo()->add_tasks();
            t->set_taskid(id);
            t->set_curval(cur);
            t->set_maxval(max);
            t->set_isprize(prize);
        }
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Deliver(msg::RSP_TASK_LIST, body));
        Frames(1);
    }

    // The tables are members so that a test can load other rows midway, as the purchase test does
    // with the goods.
    Config::ShopTemplateManager shops;
    Config::GoodsTemplateManager goods;
    Config::BonusShowManager bonus;
    Config::ActivityTemplateManager activities;
    Config::ActivityVipCardManager vipCards;
    Config::CollectionManager plans;
    Config::PublicGlobalParaManager parameters;
    std::shared_ptr<ActivityModel> model;
};

TEST_F(Activity, GiftCellsFollowTheShopListPurchasesAndShopPushes) {
    // Goods 77 and shop 9999 are in no table; they must neither add a cell nor disturb the others.
    // Two of goods 50 bought against a limit of 2 makes that cell sold out.
    Dispatch(msg::RSP_SHOP_LIST, ShopList({{2001, {{50, 2}, {77, 9}}}, {9999, {{1, 1}}}}));
    const auto& gifts = *model->ActivityGiftItems();
    ASSERT_EQ(gifts.Count(), 3);
    EXPECT_EQ(Gift(0).ArtResource, "shop_gift_2");
    EXPECT_EQ(Gift(0).GoodID, 0);  // a shop without goods
    EXPECT_EQ(Gift(1).GoodID, 60);
    EXPECT_TRUE(Gift(1).IsFree());
    EXPECT_EQ(Gift(2).GoodID, 50);  // the first goods row of the shop
    EXPECT_EQ(Gift(2).BuyLimit(), 2);
    EXPECT_TRUE(Gift(2).IsSellOut());
    EXPECT_FALSE(Gift(1).IsSellOut());            // no limit, whatever was bought
    ASSERT_EQ(Gift(2).RewardList()->Count(), 2);  // the bonus pool's guaranteed items
    EXPECT_EQ((*Gift(2).RewardList())[0]->ItemId(), 2);
    EXPECT_EQ((*Gift(2).RewardList())[0]->ItemNum(), 3);

    // The reply updates the cell that sells goods 60 and passes over 88, which no cell sells.
    msg::CSRspBody bought;
    (*bought.mutable_rspbuygoods()->mutable_buylimit())[60] = 1;
    (*bought.mutable_rspbuygoods()->mutable_buylimit())[88] = 4;
    Dispatch(msg::RSP_SHOP_BUY, bought);
    EXPECT_EQ(Gift(1).BuyLimit(), 1);

    msg::CSRspBody pushed;
    pushed.mutable_rspshoprefresh()->set_shopid(2003);
    pushed.mutable_rspshoprefresh()->set_state(0);
    Dispatch(msg::RSP_REFRESH_SHOP, pushed);
    EXPECT_FALSE(Gift(1).IsOpen());
    EXPECT_EQ(Sent(msg::REQ_SHOP_LIST, 1).size(), 1u);  // the always-on proxy asks again
    // An empty list also resets the counts: the 2 bought of goods 50 fall back to 0.
    Dispatch(msg::RSP_SHOP_LIST, ShopList({}));
    EXPECT_TRUE(Gift(1).IsOpen());  // the list takes the shop row's state again
    EXPECT_EQ(Gift(2).BuyLimit(), 0);
}

TEST_F(Activity, GiftPurchasesTestOwnershipOnlyForAPrice) {
    Dispatch(msg::RSP_SHOP_LIST, ShopList({}));
    model->OnClickGiftBuyBtn(0);  // no goods: goods id 0
    model->OnClickGiftBuyBtn(1);  // free
    model->OnClickGiftBuyBtn(2);  // 30 of item 1, 60 owned
    model->OnClickGiftBuyBtn(3);  // outside the list
    // The requests reach the server with a delay, so the test waits for all three before comparing
    // them.
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_SHOP_BUY, 3));
    EXPECT_EQ(Buys(),
              (std::vector<std::tuple<int, int, int>>{{0, 0, 1}, {2003, 60, 1}, {2001, 50, 1}}));
    Platform::LogCapture log;
    // The price is now 61 against 60 owned, short by one. The cells take it up with the shop list
    // dispatched next, and the purchase then ends in a log line saying there is not enough of item
    // 1.
    goods.ProcessCSV(
        "ID\tShopID\tObjectID\tBuyCountLimited\tConsumeType\tConsumeID\tConsumeCount\tName\n"
        "50\t2001\t4\t2\t1\t1\t61\tg_a\n");
    Dispatch(msg::RSP_SHOP_LIST, ShopList({}));
    model->OnClickGiftBuyBtn(2);
    EXPECT_TRUE(log.Contains("物品1数量不足"));
    EXPECT_EQ(SentCount(msg::REQ_SHOP_BUY), 3u);
}

TEST_F(Activity, VipCardCellsCarryPricesDaysLeftAndPurchases) {
    // Activity 3002 has state 0 and still gets a card cell.
    Acts({{3001, 1}, {3002, 0}, {3003, 1}, {4001, 0}});
    Platform::LogCapture log;
    model->Init();
    model->ShowVipCardPage();
    EXPECT_TRUE(log.Contains("VIP card activity 3003 names no VIP card row 39"));
    EXPECT_TRUE(model->IsShowVipCardPage());
    const auto& cards = *model->VipCardItems();
    ASSERT_EQ(cards.Count(), 2);
    // This reference is kept across the later state pushes, so the checks below rely on the cell
    // being updated in place and not replaced.
    const ActivityVipCardItem& one = *cards[0];
    EXPECT_TRUE(one.IsCard_1());
    EXPECT_EQ(one.ConsumeID, 1);
    EXPECT_EQ(one.ConsumeCount, 50);
    EXPECT_EQ(cards[1]->ConsumeID, 2);
    EXPECT_EQ(cards[1]->ConsumeCount, 80);
    // With no state from the server, the card shows the Duration of its row, 30 days.
    EXPECT_EQ(one.LeftTimeStr(), "30 d");
    EXPECT_FALSE(one.IsBought());
    EXPECT_EQ(one.DailyRewardItems()->Count(), 1);
    EXPECT_EQ(one.BuyRewardItems()->Count(), 1);          // slot 2 has count 0
    EXPECT_EQ(cards[1]->DailyRewardItems()->Count(), 1);  // listed also with count 0
    EXPECT_EQ(cards[1]->BuyRewardItems()->Count(), 2);

    // Days are cut toward zero: 86399 seconds is one short of a day and gives 0, while -86400
    // gives -1. The card counts as bought by its active flag, even when its end time has passed.
    for (const auto& [left, text] : std::vector<std::pair<int64_t, std::string>>{
             {86399, "0 d"}, {86400, "1 d"}, {-86400, "-1 d"}}) {
        SCOPED_TRACE(left);
        VipCard(31, true, kNow + left);
        EXPECT_TRUE(one.IsBought());
        EXPECT_EQ(one.LeftTimeStr(), text);
    }

    // A card that is already active can be bought again. Index 2 lies past the two cells and sends
    // nothing.
    model->OnClickVipCardBuyBtn(0);
    model->OnClickVipCardBuyBtn(1);  // 80 of item 2: none owned
    model->OnClickVipCardBuyBtn(2);
    const auto sent = Sent(msg::REQ_TEMP_BUY_VIP_CARD, 1);
    EXPECT_EQ(sent[0].reqbuyvipcard().id(), 31);
    EXPECT_TRUE(log.Contains("物品2数量不足"));
    EXPECT_EQ(SentCount(msg::REQ_TEMP_BUY_VIP_CARD), 1u);
}

TEST_F(Activity, TheCollectionShowsTheFirstUnclaimedTaskAndAClaimMovesItOn) {
    // 601 reports more progress than its target, 603 is unfinished and 602 is missing from the
    // server's list.
    TaskList({{601, 7, 5, false}, {603, 1, 5, false}});
    model->Init();
    model->ShowCollectionPage();  // no collection activity open: nothing happens
    EXPECT_TRUE(model->IsShowGiftPage());
    EXPECT_FALSE(model->IsShowCollectionPage());

    Acts({{4001, 1}});
    model->Init();
    ActivityView view;
    view.Initialize();
    view.OnToggleChanged_Collection(Framework::Core::EventArg(true));
    EXPECT_TRUE(model->IsShowCollectionPage());
    const auto& cells = *model->CollectionTaskItems();
    ASSERT_EQ(cells.Count(), 3);
    EXPECT_EQ(cells[0]->TaskConfig()->ID, 601);
    EXPECT_EQ(cells[2]->ItemName(), "1");  // the running number follows the table
    EXPECT_EQ(model->ScllIndex(), 0);
    EXPECT_EQ(model->TxtCollectionSliderProgress(), "5/5");  // seven of five
    EXPECT_FLOAT_EQ(model->SliderCollectionProgress(), 1.0f);
    EXPECT_TRUE(model->CanReceiveCollectionTaskAward());
    ASSERT_TRUE(model->ItemModel());
    EXPECT_EQ(model->ItemModel()->ItemId(), 2);

    view.OnGetCollectionAward_Click({});
    EXPECT_EQ(Sent(msg::REQ_TASK_REWARD, 1)[0].reqtaskreward().taskid(), 601);
    // The reply body names no task, yet the page moves on from 601, the task asked for just
    // before.
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REWARD, {}));
    Frames(1);
    EXPECT_EQ(model->ScllIndex(), 1);  // 602: no server task, target 0
    EXPECT_EQ(model->TxtCollectionSliderProgress(), "0/0");
    EXPECT_EQ(model->SliderCollectionProgress(), 0.0f);
    EXPECT_FALSE(model->CanReceiveCollectionTaskAward());
    EXPECT_EQ(model->ItemModel()->ItemId(), 2);  // a task without reward keeps the last award
    view.OnGetCollectionAward_Click({});
    EXPECT_EQ(SentCount(msg::REQ_TASK_REWARD), 1u);

    // With every task claimed there is no unclaimed one to show, so the page rests on the last
    // cell, 603.
    TaskList({{601, 5, 5, true}, {602, 0, 0, true}, {603, 5, 5, true}});
    EXPECT_TRUE(model->CollectionAllTaskDone());
    EXPECT_EQ(model->ScllIndex(), 2);
    EXPECT_EQ(model->CurrentCollectionItem()->TaskConfig()->ID, 603);
}

TEST_F(Activity, RewardCellsOpenTheirItemsAndOutOfRangeTapsDoNothing) {
    // Only 3001 has a state here, so the second card has no cell at all, unlike a card whose state
    // is 0.
    Acts({{3001, 1}});
    ActivityView view;
    view.Initialize();
    model->ShowVipCardPage();
    view.OnVipCard1RewardItem1_Clicked(0, {});
    view.OnVipCard1RewardItem2_Clicked(0, {});
    // Card 1 lists a single buy reward, so index 4 is past its end.
    view.OnVipCard1RewardItem1_Clicked(4, {});
    view.OnVipCard2RewardItem1_Clicked(0, {});  // no second card
    view.OnCollectionPreviewAward_Click({});    // no collection
    EXPECT_EQ(windows->opened, (std::vector<std::string>{"item:1", "item:2"}));
}

// Loads the window's real prefab and taps its buttons, so it also covers the names and bindings in
// the layout, which the tests calling the view directly don't reach.
TEST_F(Activity, TheWindowsVipRewardCellsShowTheirItemsByTap) {
    Acts({{3001, 1}, {3002, 1}});
    const std::string address = "UI/Home/Activity/ActivityUI.prefab";
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/" + address, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto tmpl = UI::ObjectTemplate::Parse(address, text.str(), error);
    ASSERT_TRUE(tmpl) << error;
    Platform::GameObject* panel = tmpl->Instantiate();
    auto* ui = panel->GetComponent<UI::DoTweenMode>();
    ASSERT_NE(ui, nullptr);
    auto show = ui->StartRoutine(ui->OnShow({}));
    Frames(5);
    // The page is opened once the panel is running, and the frames after it give the bindings time
    // to fill the cells.
    model->ShowVipCardPage();
    Frames(2);
    // Card 1 (31): buys item 1, item 2 daily; card 2 (32): buys items 2 and 3, item 1 daily.
    struct Case {
        const char* cell;
        const char* expected;
    };
    const Case cases[] = {
        {"Item1/BuyRewards/Item1", "item:1"},
        {"Item1/DailyRewards/Item1", "item:2"},
        {"Item2/BuyRewards2/Item2", "item:3"},
        {"Item2/DailyRewards2/Item1", "item:1"},
    };
    Platform::Transform* list = nullptr;
    // Passing true includes inactive objects, so the list is found even while its page is hidden.
    for (Platform::Transform* t : panel->GetComponentsInChildren<Platform::Transform>(true))
        if (t->gameObject()->name() == "VipList") list = t;
    ASSERT_NE(list, nullptr);
    Platform::Transform* content = list->Find("Viewport/Content");
    if (!content) content = list->Find("Content");
    ASSERT_NE(content, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Platform::Transform* cell = content->Find(c.cell);
        ASSERT_NE(cell, nullptr);
        // Checks the parents too: a cell that is active itself but sits in a hidden group would
        // fail here.
        EXPECT_TRUE(cell->gameObject()->activeInHierarchy());
        // Cleared for each case, so the comparison sees only the window opened by this tap.
        windows->opened.clear();
        cell->gameObject()->GetComponent<Platform::Button>()->onClick.Invoke();
        EXPECT_EQ(windows->opened, (std::vector<std::string>{c.expected}));
    }
    // A card shows its own rewards only.
    EXPECT_FALSE(content->Find("Item1/BuyRewards2")->gameObject()->activeSelf());
    EXPECT_FALSE(content->Find("Item2/DailyRewards")->gameObject()->activeSelf());
    Platform::DestroyImmediate(panel);
}

}  // namespace
}  // namespace Lobby
