// The buy dialog in the lobby: the quantity allowed by the price currency, the buttons' clamp,
// the shop-buy request and its answers, the refusal for too little currency, and real-money goods
// bought one unit at a time through a payment order.
#include "lobby/shop/CommonBuyModel.h"

#include <gtest/gtest.h>

#include "data/player/LogicDataManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ShopTemplateManager.h"
#include "lobby/LobbyFixtures_testutil.h"
#include "lobby/dialogs/CommonTipModel.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "lobby/shop/GoodItem.h"
#include "lobby/shop/PackShopTables_testutil.h"
#include "lobby/shop/ShopModel.h"
#include "lobby/shop/ShopTables_testutil.h"
#include "shell/sdk/SDKInterface.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

// Goods() prices its goods in this item, and the refusal test expects the tip to show its name.
constexpr int32_t kCurrency = 9901;  // an item of the client's item table

// Gives each test a logged-in lobby at home, the shop tables, a recorder for the reward popup and
// the dialog's model. Tests set the owned currency with Own, open the dialog with Open and count
// the requests that reach the test server with Sent.
class BuyDialogTest : public ::testing::Test {
  protected:
    // A failed login or home entry returns from here at once and gtest skips the test body, so no
    // test runs with a null model. TearDown still runs then, and it does not touch the model.
    void SetUp() override {
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        tables = std::make_unique<Testing::ShopTestTables>();
        LogicData::LobbySeams::SetRewardDialog(&rewards);
        CommonTipsOpenManager::Instance().SetPanels(std::make_shared<Testing::NoTipPanels>());
        model = Framework::Core::ViewModelManager::Instance().GetViewModel<CommonBuyModel>();
    }
    void TearDown() override {
        // The tip manager lives for the process: a tip left open would greet the next test.
        CommonTipsOpenManager::Instance().CloseTip();
        CommonTipsOpenManager::Instance().SetPanels(nullptr);
        // The recorder is a member of this fixture and was handed over by address, so it is
        // withdrawn before the fixture is destroyed.
        LogicData::LobbySeams::SetRewardDialog(nullptr);
    }
    void Own(int32_t id, int32_t count) { Testing::Own(*lobby.data, id, count); }
    // Shop 1001 and goods 2 are also the ids in the tables and the request of the confirm test, so
    // change them together. The default type gives item-priced goods; kRealMoney switches to the
    // payment order path.
    static std::shared_ptr<GoodItem> Goods(int32_t price, int32_t bulk, int32_t type = 1) {
        auto g = std::make_shared<GoodItem>();
        g->ShopID = 1001;
        g->GoodID = 2;
        g->GoodName = "goods";
        g->ConsumeID = kCurrency;
        g->ConsumeCount = price;
        g->ConsumeType = type;
        g->BuyInBulkLimited = bulk;
        return g;
    }
    // Opens the dialog for `goods` as the shop screen does: the goods, then the view's start.
    void Open(std::shared_ptr<GoodItem> goods) {
        // The goods go in first; the 1 then replaces a quantity left by an earlier Open in the
        // same test.
        model->SetCurrGoodItem(std::move(goods));
        model->SetCurrSelectNum(1);
    }
    // Settles first, so that a request still on its way is counted. The count keeps growing over
    // the test, which is why callers compare it before and after an action.
    size_t Sent(msg::CSMsgID id) {
        EXPECT_TRUE(lobby.Settle());
        return lobby.server.requestCount(id);
    }

    ::Testing::LobbyFixture lobby;
    // Declared after the lobby, so the tables are destroyed before it.
    std::unique_ptr<Testing::ShopTestTables> tables;
    Testing::RecordingRewards rewards;
    std::shared_ptr<CommonBuyModel> model;
};

// The maximum is the smaller of the bulk limit and owned / price rounded down: 250 / 100 gives 2,
// 99 / 100 gives 0, and 1000 / 100 gives 10, which the limit cuts to 5. A price of 0 leaves the
// bulk limit alone, whatever is owned.
TEST_F(BuyDialogTest, TheCurrencyAndTheBulkLimitBoundTheQuantity) {
    struct Case {
        int32_t owned, price, bulk, max;
    } cases[] = {
        {250, 100, 5, 2}, {250, 0, 5, 5}, {0, 0, 3, 3}, {99, 100, 5, 0}, {1000, 100, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " / " + std::to_string(c.price));
        // Set before Open, so that the goods are filled in against this count.
        Own(kCurrency, c.owned);
        Open(Goods(c.price, c.bulk));
        EXPECT_EQ(model->GoodMaxLimited(), c.max);
        EXPECT_EQ(model->GoodIsBulkBuy(), c.max > 0);
    }
}

// Owning 250 at a price of 100 allows 2 units, so the first add reaches 2 with a total of 200 and
// the second changes nothing.
TEST_F(BuyDialogTest, ButtonsClampTheQuantityAndTheTotalFollows) {
    Own(kCurrency, 250);
    Open(Goods(100, 5));
    model->ChangeCurrNum(1);
    EXPECT_EQ(model->CurrSelectNum(), 2);
    EXPECT_EQ(model->TotalPrice(), 200);
    model->ChangeCurrNum(1);
    EXPECT_EQ(model->CurrSelectNum(), 2);
    // 2 - 5 is -3, which is raised to 1: a large step down stops at one unit.
    model->ChangeCurrNum(-5);
    EXPECT_EQ(model->CurrSelectNum(), 1);
    EXPECT_EQ(model->TotalPrice(), 100);

    // Less than one unit's price: add gives 0 (the maximum), subtract gives 1; 0 buys nothing.
    Own(kCurrency, 50);
    Open(Goods(100, 5));
    model->ChangeCurrNum(1);
    EXPECT_EQ(model->CurrSelectNum(), 0);
    // Taken after settling, so the comparison below sees only what BuyItem itself sends.
    const size_t before = Sent(msg::REQ_SHOP_BUY);
    model->BuyItem();
    EXPECT_EQ(Sent(msg::REQ_SHOP_BUY), before);
    model->ChangeCurrNum(-1);
    EXPECT_EQ(model->CurrSelectNum(), 1);
}

// Follows one purchase from the request through the accepted answer to a later refused one,
// checking after each answer what the shop's goods and the popup received.
TEST_F(BuyDialogTest, ConfirmSendsTheShopBuyAndTheAnswersReachTheShopAndThePopup) {
    Own(kCurrency, 250);
    Open(Goods(100, 5));
    model->BuyItem();
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_SHOP_BUY, 1));
    const auto bodies = lobby.Bodies(msg::REQ_SHOP_BUY);
    ASSERT_EQ(bodies.size(), 1u);
    // Comparing the whole serialised body also catches a field that should not have been sent, not
    // just a wrong value.
    EXPECT_EQ(bodies[0].SerializeAsString(),
              std::string("\x92\x01\x07\x08\xE9\x07\x10\x02\x18\x01", 10));

    // The answer sets the bought counts of the shop's goods and opens the reward popup.
    Config::ShopTemplateManager shops;
    // The rows reuse the ids of Goods(), so the shop list built below holds the same goods the
    // dialog has just bought.
    shops.ProcessCSV("ID\tName\tActivateState\n1001\tshop_name_1001\t1\n");
    Config::GoodsTemplateManager goods;
    goods.ProcessCSV(
        "ID\tShopID\tObjectID\tStackCount\tBuyInBulkLimited\tConsumeType\tConsumeID\t"
        "ConsumeCount\tSlot\tActivateState\n"
        "2\t1001\t30101\t1\t5\t1\t9901\t100\t1\t1\n");
    auto shop = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopModel>();
    shop->ShopDataInit();
    msg::CSRspBody list;
    (*list.mutable_rspshoplist()->mutable_shops())[1001] = msg::ShopInfo();
    lobby.Answer(msg::RSP_SHOP_LIST, list);
    // The answer's entry for shop 1001 is empty, so the single goods listed comes from the table
    // row above.
    ASSERT_EQ(shop->AllShopItemList()->Count(), 1);
    // Held across the answers below, so the checks see whether this very object is updated.
    const GoodItemPtr first = (*shop->AllShopItemList())[0];
    msg::CSRspBody ok;
    (*ok.mutable_rspbuygoods()->mutable_buylimit())[first->GoodID] = 1;
    msg::Item* got = ok.mutable_rspbuygoods()->add_items();
    got->set_id(30101);
    got->set_count(1);
    lobby.Answer(msg::RSP_SHOP_BUY, ok);
    EXPECT_EQ(first->BuyLimit(), 1);
    ASSERT_EQ(rewards.opened.size(), 1u);
    EXPECT_EQ(rewards.opened[0][0].id(), 30101);

    // A refusal: tip 2090002 and the log line; nothing changes.
    lobby.h.tips->opened.clear();
    lobby.Answer(msg::RSP_SHOP_BUY, ::Testing::LobbyFixture::WithCode(2070003));
    ASSERT_EQ(lobby.h.tips->opened.size(), 1u);
    EXPECT_EQ(lobby.h.tips->opened[0].id, 2090002);
    EXPECT_TRUE(lobby.log.Has(Platform::LogLevel::Error, "购买商品失败"));
    // Still the one popup and the bought count of 1 that the accepted answer left behind.
    EXPECT_EQ(rewards.opened.size(), 1u);
    EXPECT_EQ(first->BuyLimit(), 1);
}

// The dialog opens with 250 owned, so two units at 100 are allowed. The count then falls to 150,
// below the total of 200, and the purchase must be refused by the count held at confirm time, not
// by the maximum worked out earlier.
TEST_F(BuyDialogTest, TooLittleCurrencyNamesTheItemLogsAndSendsNothing) {
    Own(kCurrency, 250);
    Open(Goods(100, 5));
    model->CurrMaxNum();  // 2
    Own(kCurrency, 150);  // spent elsewhere meanwhile
    const size_t before = Sent(msg::REQ_SHOP_BUY);
    model->BuyItem();
    EXPECT_EQ(Sent(msg::REQ_SHOP_BUY), before);
    // The log names the item by its id, while the tip shows its name.
    EXPECT_TRUE(lobby.log.Has(Platform::LogLevel::Error, "物品9901数量不足"));
    EXPECT_TRUE(CommonTipsOpenManager::Instance().IsShowTip());
    auto tip = Framework::Core::ViewModelManager::Instance().GetViewModel<CommonTipModel>();
    EXPECT_EQ(tip->CommonContent(), "钻石不足");
}

// The total is 0 x 1 = 0, and a price count of 0 is payable with nothing owned, so exactly one
// request goes out.
TEST_F(BuyDialogTest, AFreeTotalBuysWithoutTheCurrency) {
    Own(kCurrency, 0);
    Open(Goods(0, 3));
    const size_t before = Sent(msg::REQ_SHOP_BUY);
    model->BuyItem();
    EXPECT_EQ(Sent(msg::REQ_SHOP_BUY), before + 1);
}

// Stands in for the platform SDK and writes into a vector owned by the test. SDKManager owns this
// object, so the recorded payments have to live outside it to be readable after it is replaced.
struct RecordingSdk : Game::SDKInterface {
    std::vector<std::vector<std::string>>* pays;
    explicit RecordingSdk(std::vector<std::vector<std::string>>* p) : pays(p) {}
    void Pay(const std::vector<std::string>& params) override { pays->push_back(params); }
    Game::ChannelName GetChannel() const override { return Game::ChannelName::harbrook; }
};

// No currency is set here: real-money goods do not depend on an owned item. The bulk limit of 5 is
// overruled, so the maximum is 1 and adding 3 still leaves one unit.
TEST_F(BuyDialogTest, RealMoneyGoodsAreBoughtOneAtATimeThroughAnOrder) {
    std::vector<std::vector<std::string>> pays;
    Game::SDKManager::SetInstance(std::make_unique<RecordingSdk>(&pays));
    auto goods = Goods(30, 5, CommonBuyModel::kRealMoney);
    goods->ChargeKey = "product.300";
    Open(goods);
    EXPECT_TRUE(model->ConsumeIsCharge);
    EXPECT_EQ(model->GoodMaxLimited(), 1);
    model->ChangeCurrNum(3);
    EXPECT_EQ(model->CurrSelectNum(), 1);
    const size_t buys = Sent(msg::REQ_SHOP_BUY);
    model->BuyItem();
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_ORDER_ID, 1));
    EXPECT_EQ(lobby.Bodies(msg::REQ_ORDER_ID)[0].reqorderid().channeltype(), 1);
    // Confirming asks for an order instead of sending the shop-buy request, so that count must not
    // move.
    EXPECT_EQ(Sent(msg::REQ_SHOP_BUY), buys);

    // A refused order pays nothing.
    lobby.Answer(msg::RSP_ORDER_ID, ::Testing::LobbyFixture::WithCode(1));
    EXPECT_TRUE(lobby.log.Has(Platform::LogLevel::Error, "获取商品订单失败"));
    EXPECT_TRUE(pays.empty());

    msg::CSRspBody order;
    order.mutable_rsporderid()->set_orderid("order-7");
    order.mutable_rsporderid()->set_callback("https://pay.example/cb");
    lobby.Answer(msg::RSP_ORDER_ID, order);
    // Withdrawn before the fatal checks below, since one of them could leave the test early with
    // an SDK still pointing at the local vector.
    Game::SDKManager::SetInstance(nullptr);
    ASSERT_EQ(pays.size(), 1u);
    ASSERT_EQ(pays[0].size(), 1u);
    const std::string& json = pays[0][0];
    // Each search starts at the previous hit, so the members must appear in the listed order as
    // well as be present.
    size_t at = 0;
    for (const char* part :
         {"\"amount\":\"30\"", "\"orderId\":\"order-7\"", "\"userId\":\"10001\"",
          "\"notifyUri\":\"https://pay.example/cb\"", "\"productName\":\"goods\"",
          "\"productId\":\"product.300\"", "\"userName\":\"Tester\"", "\"currencyCode\":\"CNY\""}) {
        const size_t found = json.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " in " << json;
        at = found;
    }
    EXPECT_TRUE(json.ends_with("\"currencyCode\":\"CNY\"}")) << json;  // the last member

    // The server's payment result shows what was bought.
    msg::CSRspBody paid;
    msg::Item* item = paid.mutable_payresult()->add_items();
    item->set_id(kCurrency);
    item->set_count(300);
    lobby.Answer(msg::RSP_PAR_RESULT, paid);
    // Exactly one popup in total: it belongs to the payment result, and neither the order answer
    // nor the payment call opened one of its own.
    ASSERT_EQ(rewards.opened.size(), 1u);
    EXPECT_EQ(rewards.opened[0][0].id(), kCurrency);
    EXPECT_EQ(rewards.opened[0][0].count(), 300);
}

}  // namespace
}  // namespace Lobby
