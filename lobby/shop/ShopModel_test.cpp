// The shop model over small goods, shop and charge tables in the lobby: which goods each shop
// lists, the server's bought counts and random goods, the free-goods red point, refresh texts,
// open states, and real-money goods priced by their charge row.
#include "lobby/shop/ShopModel.h"

#include <gtest/gtest.h>

#include "data/tables/GameUtility.h"
#include "data/tables/ShopTemplateManager.h"
#include "lobby/redpoint/RedPointManager.h"
#include "lobby/shop/ShopTables_testutil.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/utility/TimeUtility.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Platform::LogLevel;

// 1,800,000,000 leaves 28,800 s after whole days of 86,400 s, which is 08:00, so 57,600 s remain
// until midnight. The RefreshTime values in SetUp are offsets from that midnight and have to
// change together with this constant.
constexpr int64_t kNow = 1'800'000'000;  // 08:00 universal time: next midnight in 57600 s

// Refresh texts depend on the current time, so the tests hold it still. A zero local offset makes
// local midnight and universal midnight the same, whatever zone the machine is in.
class FixedClock : public UtilitySet::ITimeSource {
  public:
    // Ticks are 100 ns units, 10,000,000 to the second.
    int64_t UtcNowTicks() const override { return kNow * 10'000'000; }
    int64_t LocalOffsetSeconds(int64_t) const override { return 0; }
};

// Builds the model from tables the tests control. The table managers are members and so exist
// before SetUp, but they hold no rows until SetUp parses the text into them.
class ShopModelTest : public ::testing::Test {
  protected:
    // Order matters here: the item and language tables come after the login, and the clock and all
    // rows must be in place before ShopDataInit, which computes names, prices and refresh texts
    // from them. A failed login or entry ends SetUp, and the test body is then not run.
    void SetUp() override {
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        tables = std::make_unique<Testing::ShopTestTables>();
        UtilitySet::TimeUtility::SetTimeSource(std::make_shared<FixedClock>());
        // Shop 1002 has no row; 1003 refreshes 10 s from now, 1004 in 7200 s, 8888 in 16 h.
        shops.ProcessCSV(
            "ID\tRefreshTime\tName\tActivateState\n"
            "1001\t0\tshop_name_1001\t1\n"
            "1003\t-57590\tshop_name_1003\t1\n"
            "1004\t-50400\tshop_name_1004\t2\n"
            "8888\t0\tshop_name_8888\t1\n");
        // The charge rows below are written for whatever channel this build reports, so they match
        // by channel and not through the desktop fallback tested further down.
        const std::string channel = std::to_string(Game::SDKManager::Channel());
        // Each row serves one case: 2 is free with a limit of one, 3 and 4 are inactive, 5 and 8
        // differ in the case of their icon word, and 6 and 7 are paid with real money. Goods 1 and
        // 2 have Slot values opposite to their row order so that sorting can be seen.
        goods.ProcessCSV(
            "ID\tShopID\tObjectID\tStackCount\tBuyInBulkLimited\tBuyCountLimited\tConsumeType\t"
            "ConsumeID\tConsumeCount\tSlot\tName\tIcon\tActivateState\n"
            "1\t1001\t30101\t1\t10\t0\t1\t9901\t100\t2\tgoods_name_100101\t\t1\n"
            "2\t1001\t30102\t1\t1\t1\t1\t9901\t0\t1\tgoods_name_100102\t\t1\n"
            "3\t1001\t30101\t1\t1\t0\t1\t9901\t10\t3\tgoods_name_100101\t\t0\n"
            "4\t1003\t30101\t5\t1\t1\t1\t9902\t0\t1\tgoods_name_100301\t\t0\n"
            "5\t1002\t101011\t1\t1\t1\t1\t9902\t1200\t1\tgoods_name_100202\tcard\t1\n"
            "6\t8888\t990102\t300\t5\t0\t209\t0\t0\t1\tgoods_name_888801\t\t1\n"
            "7\t8888\t777\t1\t1\t0\t209\t0\t0\t2\tgoods_name_888802\t\t1\n"
            "8\t1004\t30101\t1\t10\t0\t1\t9903\t10\t1\tgoods_name_100401\tCard\t1\n");
        // Rows 1 and 2 both name object 990102, the object of goods 6, which tests which row wins.
        // Row 3 names 6, the goods id itself, and would give a price of 1 if the lookup compared
        // goods ids.
        charges.ProcessCSV(
            "ID\tName\tChannelType\tChargeGoodsID\tChannelInfo\tPrice\tUnit\tObject_1_Count\t"
            "Object_2_Count\n"
            "1\tcharge_name_1\t" +
            channel +
            "\t990102\tproduct.old\t25\t0\t250\t0\n"
            "2\tcharge_name_2\t" +
            channel +
            "\t990102\tproduct.300\t30\t0\t300\t30\n"
            "3\tcharge_name_3\t" +
            channel + "\t6\tproduct.byGoodsId\t1\t0\t1\t0\n");
        // The home was entered before these rows existed, so the lists have to be built again from
        // them.
        model = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopModel>();
        model->ShopDataInit();
    }
    // The time source is shared by the whole process, so the fixed clock must not outlive the
    // test.
    void TearDown() override { UtilitySet::TimeUtility::SetTimeSource(nullptr); }

    // Ids come back in list order, so a comparison checks the sorting as well as the content.
    // Slots count from 1.
    std::vector<int32_t> Ids(int slot) const {
        std::vector<int32_t> ids;
        for (const GoodItemPtr& g : *model->SlotAt(slot)->ShopItemList) ids.push_back(g->GoodID);
        return ids;
    }
    // The list of all goods runs slot by slot, so its ids are the slot lists joined in slot order.
    std::vector<int32_t> AllIds() const {
        std::vector<int32_t> ids;
        for (const GoodItemPtr& g : *model->AllShopItemList()) ids.push_back(g->GoodID);
        return ids;
    }
    // Gives null when the slot does not list the goods. The returned pointer shares ownership, so
    // it stays valid after a rebuild but may no longer be the listed object; fetch it again after
    // each server list.
    GoodItemPtr Goods(int slot, int32_t id) const {
        const GoodItemPtr* g = model->SlotAt(slot)->ShopItemList->Find(
            [&](const GoodItemPtr& e) { return e->GoodID == id; });
        return g ? *g : nullptr;
    }
    // Each free good has its own leaf, made by joining the common path with the goods id. A count
    // of 1 means lit, 0 means unlit or not there.
    static int32_t FreeDot(int32_t goodsId) {
        return RedPoint::RedPointManager::Instance().GetCount(
            RedPoint::RedPointManager::CombineSuffix("HomeMain/Shop/GoodsFree",
                                                     std::to_string(goodsId)));
    }
    // Maps goods id to the count already bought, as the server sends it for one shop. It carries
    // no random goods, so using it for shop 1003 would empty that shop.
    static msg::ShopInfo Bought(std::map<int32_t, int32_t> counts) {
        msg::ShopInfo info;
        for (auto [k, v] : counts) (*info.mutable_buylimit())[k] = v;
        return info;
    }

    ::Testing::LobbyFixture lobby;
    // Held by pointer because these tables must be made after the login, while plain members are
    // made before SetUp runs.
    std::unique_ptr<Testing::ShopTestTables> tables;
    Config::ShopTemplateManager shops;
    Config::GoodsTemplateManager goods;
    Config::ChargeTemplateManager charges;
    std::shared_ptr<ShopModel> model;
};

TEST_F(ShopModelTest, SetUpListsActiveGoodsOfTheFourTableShopsAndNamesEachSlot) {
    // Still in row order, 1 before 2, although their Slot values are 2 and 1: the sort is seen
    // only once a server list has arrived.
    EXPECT_EQ(Ids(1), (std::vector<int32_t>{1, 2}));  // row 3 is inactive
    EXPECT_EQ(Ids(2), (std::vector<int32_t>{5}));     // listed although shop 1002 has no row
    EXPECT_TRUE(Ids(3).empty());                      // random goods only from the server
    EXPECT_EQ(Ids(4), (std::vector<int32_t>{8}));
    EXPECT_EQ(Ids(5), (std::vector<int32_t>{6}));  // 7 has no charge row
    // Goods 7 gives object 777, which none of the three charge rows names, so it has no price and
    // is left out with a log entry.
    EXPECT_TRUE(lobby.log.Contains("real-money goods 7 have no charge row"));

    const auto* s1 = model->SlotAt(1);
    EXPECT_EQ(s1->ShopID, 1001);
    EXPECT_TRUE(s1->ShopIsOpen);
    EXPECT_EQ(s1->ShopName, Config::GameUtility::GetLanguageByKey("shop_name_1001"));
    EXPECT_TRUE(s1->ShopRefreshTime.empty());  // slots 1 and 2 show no refresh time
    // A slot keeps its fixed shop id even without a table row; it only stays closed and nameless.
    const auto* s2 = model->SlotAt(2);
    EXPECT_EQ(s2->ShopID, 1002);
    EXPECT_FALSE(s2->ShopIsOpen);
    EXPECT_TRUE(s2->ShopName.empty());
    EXPECT_FALSE(model->SlotAt(4)->ShopIsOpen);  // ActivateState 2 starts closed

    GoodItemPtr card = Goods(2, 5);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->IsCard);
    EXPECT_FALSE(card->IsItem);
    EXPECT_EQ(card->CardID, 1011);    // Type2 of item 101011
    GoodItemPtr upper = Goods(4, 8);  // "Card" is not "card"
    ASSERT_TRUE(upper);
    EXPECT_TRUE(upper->IsItem);
    EXPECT_FALSE(upper->IsCard);
    EXPECT_EQ(upper->ItemNum, 1);
    EXPECT_EQ(upper->GoodDesc, "基础卡包");  // the item's description
}

TEST_F(ShopModelTest, RealMoneyGoodsTakeTheLastChargeRowMatchingTheirObject) {
    GoodItemPtr money = Goods(5, 6);
    ASSERT_TRUE(money);
    EXPECT_TRUE(money->ConsumeIsCharge);
    // The price is the charge row's 30; the goods row itself says 0.
    EXPECT_EQ(money->ConsumeCount, 30);
    EXPECT_EQ(money->ChargeKey, "product.300");  // row 2 wins over row 1; row 3 names the id
    EXPECT_EQ(money->ItemNum, 300);
    // The bonus comes from Object_2_Count of the same charge row, so the price, key and both
    // amounts must be taken from one row.
    EXPECT_EQ(money->AddItemNum, 30);
    EXPECT_TRUE(money->IsAddItem);
    // The goods row allows 5 at a time, but the model overrides it for real-money goods.
    EXPECT_EQ(money->BuyInBulkLimited, 1);  // one unit per payment
    EXPECT_FALSE(money->IsFree());
}

// The desktop build runs on the editor channel (-1), which no charge row names: its shop shows
// the real-money goods with the price of the first row the table holds for them (it showed none).
TEST_F(ShopModelTest, OnTheDesktopRealMoneyGoodsTakeTheFirstChargeRowOfTheirObject) {
    // The fallback under test depends on this channel value, so the test stops here if the build
    // reports another.
    ASSERT_EQ(Game::SDKManager::Channel(), -1);
    // Object 777 has two rows, for channels 13 and 1, and neither is -1. The first one is taken,
    // so goods 7 costs 8 and not 6. This is the reverse of the channel match, where the last row
    // wins.
    charges.ProcessCSV(
        "ID\tName\tChannelType\tChargeGoodsID\tChannelInfo\tPrice\tUnit\tObject_1_Count\t"
        "Object_2_Count\n"
        "1\tcharge_name_1\t13\t777\tproduct.13\t8\t1\t1\t0\n"
        "2\tcharge_name_2\t1\t777\tproduct.1\t6\t0\t1\t0\n"
        "3\tcharge_name_3\t1\t990102\tproduct.300\t30\t0\t300\t30\n");
    model->ShopDataInit();
    EXPECT_EQ(Ids(5), (std::vector<int32_t>{6, 7}));
    GoodItemPtr money = Goods(5, 7);
    ASSERT_TRUE(money);
    EXPECT_TRUE(money->ConsumeIsCharge);
    EXPECT_EQ(money->ConsumeCount, 8);
    EXPECT_EQ(money->ChargeKey, "product.13");
    EXPECT_EQ(Goods(5, 6)->ChargeKey, "product.300");
}

TEST_F(ShopModelTest, FreeGoodsLightTheirRedPointUntilSoldOut) {
    // Goods 2 costs 0 and none of its limit of 1 is used, so its point is lit before any server
    // message.
    EXPECT_EQ(FreeDot(2), 1);
    EXPECT_EQ(FreeDot(1), 0);  // priced goods have none
    // Real-money goods carry no price in the goods table (theirs is the charge row's): not free.
    EXPECT_EQ(FreeDot(6), 0);
    EXPECT_EQ(FreeDot(7), 0);

    msg::ShopList list;
    (*list.mutable_shops())[1001] = Bought({{2, 1}, {99, 4}});  // 99 is not listed
    // One bought of a limit of one makes goods 2 sold out, and the red point is updated in the
    // same call. The unknown id 99 is passed over.
    model->ShopListFromSer(list);
    EXPECT_TRUE(Goods(1, 2)->IsSellOut());
    EXPECT_EQ(FreeDot(2), 0);

    // A new limit period: an empty map resets the shop's counts.
    msg::ShopList reset;
    (*reset.mutable_shops())[1001] = msg::ShopInfo();
    model->ShopListFromSer(reset);
    EXPECT_EQ(Goods(1, 2)->BuyLimit(), 0);
    EXPECT_EQ(FreeDot(2), 1);

    // A buy answer sets the count through the list of all goods.
    msg::RspBuyGoods buy;
    (*buy.mutable_buylimit())[2] = 1;
    // The answer names goods but no shop. The new count is visible through slot 1 because both
    // lists point to the same goods object.
    model->SetBuyGoodsItem(buy);
    EXPECT_EQ(Goods(1, 2)->BuyLimit(), 1);
    EXPECT_EQ(FreeDot(2), 0);
}

TEST_F(ShopModelTest, ShopListSortsBySlotKeepsUnnamedShopsAndReplacesTheRandomGoods) {
    msg::ShopList list;
    (*list.mutable_shops())[1001] = Bought({{1, 2}});
    // The map key is the goods id; the value supplies the object and price, which replace those of
    // the table row.
    msg::ShopInfo random;
    msg::Goods served;
    served.set_objectid(30102);
    served.set_consumetype(1);
    served.set_consumeid(9902);
    served.set_consumenum(77);
    (*random.mutable_randomgoods())[4] = served;  // inactive row: listed when the server names it
    (*random.mutable_randomgoods())[4242] = served;  // no row: skipped
    (*list.mutable_shops())[1003] = random;
    (*list.mutable_shops())[5555] = Bought({{1, 9}});  // no slot: ignored
    // One call sorts the slots, applies the counts, rebuilds the random goods and then the joined
    // list, all checked below.
    model->ShopListFromSer(list);

    EXPECT_EQ(Ids(1), (std::vector<int32_t>{2, 1}));  // by Slot
    EXPECT_EQ(Goods(1, 1)->BuyLimit(), 2);
    ASSERT_EQ(Ids(3), (std::vector<int32_t>{4}));
    GoodItemPtr r = Goods(3, 4);
    // The table row says object 30101 at price 0; the served values 30102 and 77 win.
    EXPECT_EQ(r->ItemID, 30102);
    EXPECT_EQ(r->ConsumeID, 9902);
    EXPECT_EQ(r->ConsumeCount, 77);
    EXPECT_EQ(AllIds(), (std::vector<int32_t>{2, 1, 5, 4, 8, 6}));

    // A list omitting shop 1001 leaves its counts; one without 1003's random goods empties it.
    msg::ShopList next;
    (*next.mutable_shops())[1003] = msg::ShopInfo();
    // A shop absent from the message keeps its state, while a shop present but empty is reset.
    // Here 1001 is absent and 1003 is empty.
    model->ShopListFromSer(next);
    EXPECT_EQ(Goods(1, 1)->BuyLimit(), 2);
    EXPECT_TRUE(Ids(3).empty());
    EXPECT_EQ(AllIds(), (std::vector<int32_t>{2, 1, 5, 8, 6}));
}

TEST_F(ShopModelTest, SoldOutOnlyWithALimitReached) {
    struct Case {
        // A limit of zero or less means unlimited. The last two cases would come out sold out if
        // only bought >= limit were tested, since 5 >= 0 and 0 >= -1.
        int32_t limit, bought;
        bool soldOut;
    } cases[] = {{3, 3, true}, {3, 2, false}, {3, 4, true}, {0, 5, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        GoodItem g;
        g.BuyCountLimited = c.limit;
        g.SetBuyLimit(c.bought);
        EXPECT_EQ(g.IsSellOut(), c.soldOut) << c.limit << " " << c.bought;
        EXPECT_EQ(g.IsLimit(), c.limit > 0);
    }
}

TEST_F(ShopModelTest, RefreshTextsOfTheLastThreeSlotsAndTheirThresholds) {
    using Config::GameUtility;
    // Slot 3 refreshes in 10 s, under a minute, so its text takes no number. Slot 4 has 7200 /
    // 3600 = 2 hours and slot 5 has 57600 / 3600 = 16.
    EXPECT_EQ(model->SlotAt(3)->ShopRefreshTime,
              GameUtility::GetLanguageByKey(std::string_view("sys_global_time_1")));
    EXPECT_EQ(model->SlotAt(4)->ShopRefreshTime,
              GameUtility::GetLanguageByKey(std::string_view("sys_global_time_3"), 2));
    EXPECT_EQ(model->SlotAt(5)->ShopRefreshTime,
              GameUtility::GetLanguageByKey(std::string_view("sys_global_time_3"), 16));
    // Pairs sit on either side of each unit's limit, and division rounds down: 3599 s is 59
    // minutes and 86399 s is 23 hours. An n of 0 marks the text without a number.
    struct Case {
        int64_t s;
        const char* key;
        int64_t n;
    } cases[] = {{59, "sys_global_time_1", 0},     {60, "sys_global_time_2", 1},
                 {3599, "sys_global_time_2", 59},  {3600, "sys_global_time_3", 1},
                 {86399, "sys_global_time_3", 23}, {86400, "sys_global_time_4", 1}};
    for (const Case& c : cases) {
        const std::string want = c.n ? GameUtility::GetLanguageByKey(std::string_view(c.key), c.n)
                                     : GameUtility::GetLanguageByKey(std::string_view(c.key));
        EXPECT_EQ(ShopModel::RefreshText(c.s), want) << c.s;
    }
}

TEST_F(ShopModelTest, RefreshPushSetsTheNamedShopsOpenState) {
    msg::CSRspBody body;
    body.mutable_rspshoprefresh()->set_shopid(1004);
    body.mutable_rspshoprefresh()->set_state(1);
    // The push names the shop by id, not by slot. Shop 1004 starts closed, so state 1 makes a
    // visible change.
    lobby.Answer(msg::RSP_REFRESH_SHOP, body);
    EXPECT_TRUE(model->SlotAt(4)->ShopIsOpen);
    body.mutable_rspshoprefresh()->set_state(0);
    lobby.Answer(msg::RSP_REFRESH_SHOP, body);
    EXPECT_FALSE(model->SlotAt(4)->ShopIsOpen);
    // State 1 is sent on purpose: if an unknown id fell through to slot 4, that slot would open
    // and the last check would fail.
    body.mutable_rspshoprefresh()->set_shopid(4321);  // no slot: nothing changes
    body.mutable_rspshoprefresh()->set_state(1);
    lobby.Answer(msg::RSP_REFRESH_SHOP, body);
    EXPECT_FALSE(model->SlotAt(4)->ShopIsOpen);
}

// Unlike the fixture, this test fills the tables between login and home entry and never calls
// ShopDataInit, so whatever the model holds was built by the entry itself. The clock is not fixed
// here, so no refresh text is checked.
TEST(ShopFirstLogin, TheFirstEntryBuildsTheShopsAndAsksForTheShopList) {
    ::Testing::LobbyFixture lobby;
    ASSERT_TRUE(lobby.Login());
    Testing::ShopTestTables tables;
    Config::ShopTemplateManager shops;
    shops.ProcessCSV("ID\tRefreshTime\tName\tActivateState\n1001\t0\tshop_name_1001\t1\n");
    Config::GoodsTemplateManager goods;
    goods.ProcessCSV(
        "ID\tShopID\tObjectID\tStackCount\tConsumeType\tConsumeID\tConsumeCount\tSlot\t"
        "ActivateState\n"
        "2\t1001\t30101\t1\t1\t9901\t100\t1\t1\n");
    ASSERT_TRUE(lobby.EnterHome());
    // Waits until the server has seen the request before answering it.
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_SHOP_LIST, 1));
    auto model = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopModel>();
    EXPECT_EQ(model->SlotAt(1)->ShopName, "道具商店");
    ASSERT_EQ(model->SlotAt(1)->ShopItemList->Count(), 1);

    // The server's list reaches the model through the lobby proxy.
    msg::CSRspBody body;
    (*(*body.mutable_rspshoplist()->mutable_shops())[1001].mutable_buylimit())[2] = 4;
    lobby.Answer(msg::RSP_SHOP_LIST, body);
    // Only one goods row exists, so the joined list over all slots has exactly one entry.
    ASSERT_EQ(model->AllShopItemList()->Count(), 1);
    EXPECT_EQ((*model->AllShopItemList())[0]->BuyLimit(), 4);
}

}  // namespace
}  // namespace Lobby
