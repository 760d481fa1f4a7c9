// The shop screen in the lobby: card goods open the card panel, item goods the buy dialog (its
// template clicked through the event system), sold-out goods only a tip; the card panel buys one
// unit, refuses without the price, buys free cards, sends nothing in preview mode; return and
// close.
#include "lobby/shop/ShopView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/tables/ShopTemplateManager.h"
#include "lobby/LobbyFixtures_testutil.h"
#include "lobby/dialogs/CommonTipModel.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/redpoint/RedPointBinding.h"
#include "lobby/redpoint/RedPointManager.h"
#include "lobby/shop/CommonBuyModel.h"
#include "lobby/shop/PackShopTables_testutil.h"
#include "lobby/shop/ShopCardInfo.h"
#include "lobby/shop/ShopModel.h"
#include "platform/ui/controls/Button.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Tables = Testing::PackShopTestTables;

// Most tests call the handlers of a controller that belongs to no window, then look at the
// windows, tips and requests that result. Tests of the shop window itself open it and fetch its
// own controller through ControllerOf.
class ShopScreen : public ::testing::Test {
  protected:
    // The tables follow the login, and the test tip panels are set before the view can raise a
    // tip. The card model is fetched from the shared manager, so it is the same object the card
    // panel reads.
    void SetUp() override {
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        tables = std::make_unique<Tables>();
        CommonTipsOpenManager::Instance().SetPanels(std::make_shared<Testing::NoTipPanels>());
        cardInfo = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopCardInfoModel>();
        view.Initialize();
    }
    // The tip manager is a process-wide singleton, so the panels set for this test are taken out
    // again.
    void TearDown() override { CommonTipsOpenManager::Instance().SetPanels(nullptr); }
    void Own(int32_t id, int32_t count) { Testing::Own(*lobby.data, id, count); }
    // Goods of shop 1001 giving `itemId` for `price` gems; card goods give a card item.
    static GoodItemPtr Goods(int32_t goodsId, bool card, int32_t price, int32_t bought = 0) {
        auto g = std::make_shared<GoodItem>();
        g->ShopID = 1001;
        g->GoodID = goodsId;
        g->GoodName = "goods";
        // This word makes the goods a card; an empty icon leaves it an item. It decides which
        // window a press opens.
        g->Icon = card ? "card" : "";
        g->ItemID = card ? Tables::kPurpleItem : Tables::kBasicPack;
        g->StackCount = 1;
        g->ConsumeType = 1;
        g->ConsumeID = Tables::kGem;
        g->ConsumeCount = price;
        // Up to 5 in one purchase and 3 in total, so a test passes bought = 3 to get sold-out
        // goods.
        g->BuyInBulkLimited = 5;
        g->BuyCountLimited = 3;
        g->SetBuyLimit(bought);
        // Comes last because it works from the fields filled above, and the card panel is looked
        // up by the card id, not the item id.
        g->SetCardID();
        return g;
    }
    static GoodItemList ListOf(std::initializer_list<GoodItemPtr> goods) {
        GoodItemList list;
        for (const GoodItemPtr& g : goods) list.Add(g);
        return list;
    }
    // Null when no such window is open, which is how the tests check that a window has closed or
    // never opened.
    static UI::DoTweenMode* Window(const char* name) {
        return dynamic_cast<UI::DoTweenMode*>(UI::UIRoot::FindWindow(name));
    }
    template <typename V>
    static V* ControllerOf(const char* name) {
        // Gives null for a closed window and also for a controller of another type. Get it again
        // after reopening, since the pointer belongs to the window.
        UI::DoTweenMode* window = Window(name);
        return window ? dynamic_cast<V*>(window->viewController()) : nullptr;
    }
    void Open(const char* className) {
        UI::FixedUIManager::Instance()->AddCurrentShow(className);
        // Opening is not finished within the call, so the frames let the window appear before a
        // test looks for it.
        lobby.Frames(10);
    }
    // A button of an open window, pressed (fixed windows carry no raycaster of their own).
    void Press(const std::string& path) {
        Platform::GameObject* go = ::Testing::LobbyFixture::Find(path);
        // A failed assertion here leaves only Press; the calling test goes on with its next line.
        ASSERT_NE(go, nullptr) << path;
        // Runs the button's listeners directly, so this does not prove that a pointer could reach
        // the button.
        go->GetComponent<Platform::Button>()->onClick.Invoke();
        lobby.Frames(1);
    }
    // Settles first so that a request still on its way is counted. The result is the total since
    // the login, so loops must compare it with a running sum.
    size_t Buys() {
        EXPECT_TRUE(lobby.Settle());
        return lobby.server.requestCount(msg::REQ_SHOP_BUY);
    }
    // Ids in the order the tips were raised, repeats included.
    std::vector<int> Tips() const { return Testing::TipIds(*lobby.h.tips); }

    ::Testing::LobbyFixture lobby;
    std::unique_ptr<Tables> tables;
    std::shared_ptr<ShopCardInfoModel> cardInfo;
    ShopView view;
};

TEST_F(ShopScreen, SoldOutGoodsOnlyGiveTheTip) {
    // Both goods have 3 bought of a limit of 3. One is a card and one an item, because their cells
    // react differently.
    const GoodItemList list = ListOf({Goods(1, true, 100, 3), Goods(2, false, 100, 3)});
    view.GoodItemBtn(list, 0);  // card goods
    EXPECT_EQ(Tips(), std::vector<int>{2090002});
    EXPECT_TRUE(lobby.log.Has(Platform::LogLevel::Error, "商品已售罄"));
    // Pressing the cell of item goods does nothing, sold out or not relevant here; the buy button
    // is what leads to the dialog or the tip.
    view.GoodItemBtn(list, 1);  // an item goods cell: nothing
    view.GoodItemBtn(list, 2);  // outside the list: nothing
    view.GoodItemBtn(list, -1);
    EXPECT_EQ(Tips().size(), 1u);
    view.BuyGoodBtn(list, 1);  // its buy button: the tip
    EXPECT_EQ(Tips(), (std::vector<int>{2090002, 2090002}));
    // A window opened by mistake would need some frames to appear, so the check waits for them.
    lobby.Frames(10);
    EXPECT_EQ(Window("Lobby.ShopCardInfoUI"), nullptr);
    EXPECT_EQ(Window("Lobby.CommonBuyUI"), nullptr);
}

TEST_F(ShopScreen, TheCardPanelBuysOneUnitOnlyWhenThePriceIsThere) {
    struct Case {
        int32_t price, owned;
        // One gem short, exactly enough, and free with nothing owned: the boundary of the price
        // check and the zero price that must still send.
        bool sends;
    } cases[] = {{100, 99, false}, {100, 100, true}, {0, 0, true}};
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " of " + std::to_string(c.price));
        Own(Tables::kGem, c.owned);
        const GoodItemList list = ListOf({Goods(7, true, c.price)});
        view.BuyGoodBtn(list, 0);
        lobby.Frames(10);
        // The goods hold the card's item, but the panel shows the card that item stands for.
        EXPECT_EQ(cardInfo->ShowCardID(), Tables::kPurpleCard);
        EXPECT_EQ(cardInfo->UnitPrice(), c.price);
        EXPECT_FALSE(cardInfo->IsPreviewShow());
        auto* panel = ControllerOf<ShopCardInfoView>("Lobby.ShopCardInfoUI");
        ASSERT_NE(panel, nullptr);
        panel->OnBuyCardBtn_Click({});
        lobby.Frames(10);
        EXPECT_EQ(Window("Lobby.ShopCardInfoUI"), nullptr);  // closed either way
        // Buys counts over all passes, so the expected total grows only in passes that send: 0, 1,
        // 2.
        if (c.sends) ++sent;
        ASSERT_EQ(Buys(), sent);
        if (c.sends) {
            // Earlier passes left their requests in the list, so the newest one is read.
            const auto body = lobby.Bodies(msg::REQ_SHOP_BUY).back().reqbuygoods();
            EXPECT_EQ(body.shopid(), 1001);
            EXPECT_EQ(body.goodsid(), 7);
            // The panel has no count to choose, so it sends 1 although the goods allow 5 at a
            // time.
            EXPECT_EQ(body.num(), 1);
        } else {
            // The log gives the item id, while the tip below shows the player its name.
            EXPECT_TRUE(lobby.log.Has(Platform::LogLevel::Error, "物品9901数量不足"));
            auto tip = Framework::Core::ViewModelManager::Instance().GetViewModel<CommonTipModel>();
            EXPECT_EQ(tip->CommonContent(), "钻石不足");
        }
    }
}

TEST_F(ShopScreen, APreviewSellsNothingAndCardGoodsAfterItTurnItOff) {
    // 500 gems cover the price of 100, so when nothing is sent later, lack of gems cannot be the
    // reason.
    Own(Tables::kGem, 500);
    const GoodItemList list = ListOf({Goods(7, true, 100)});
    // Opens the panel on real goods first, so that the model remembers goods 7 when the preview
    // replaces the shown card.
    view.GoodItemBtn(list, 0);
    lobby.Frames(10);
    ControllerOf<ShopCardInfoView>("Lobby.ShopCardInfoUI")->OnCloseBtn_Click({});
    lobby.Frames(10);

    // A card item tapped in a reward previews its card in the same panel.
    CommonItemManager::Instance().ShowCommonItemInfo(Tables::kGoldItem, 1, true);
    lobby.Frames(10);
    EXPECT_TRUE(cardInfo->IsPreviewShow());
    EXPECT_EQ(cardInfo->ShowCardID(), Tables::kGoldCard);
    auto* panel = ControllerOf<ShopCardInfoView>("Lobby.ShopCardInfoUI");
    ASSERT_NE(panel, nullptr);
    panel->OnBuyCardBtn_Click({});  // the goods remembered are not this card: nothing is sent
    lobby.Frames(10);
    EXPECT_EQ(Buys(), 0u);
    EXPECT_EQ(Window("Lobby.ShopCardInfoUI"), nullptr);

    // Preview mode lives in the shared model and would block real purchases if it stayed on. It is
    // checked without running frames, so the handler itself must clear it.
    view.GoodItemBtn(list, 0);
    EXPECT_FALSE(cardInfo->IsPreviewShow());
    EXPECT_EQ(cardInfo->ShowCardID(), Tables::kPurpleCard);

    // Card goods whose card has no row open nothing.
    GoodItemPtr unknown = Goods(8, true, 100);
    // Overwrites the id SetCardID derived, giving goods that are a card by icon but have no card
    // row.
    unknown->CardID = 4242;
    lobby.Frames(10);
    // The panel is open from the call above and has to be closed first, otherwise the final check
    // would find that old window.
    ControllerOf<ShopCardInfoView>("Lobby.ShopCardInfoUI")->OnBackBtn_Click({});
    lobby.Frames(10);
    view.GoodItemBtn(ListOf({unknown}), 0);
    lobby.Frames(10);
    EXPECT_EQ(Window("Lobby.ShopCardInfoUI"), nullptr);
}

TEST_F(ShopScreen, ItemGoodsOpenTheBuyDialogWhoseButtonsBuyTheChosenCount) {
    // 250 gems at 100 each pay for 2. The bulk limit of 5 and the remaining limit of 3 would both
    // allow more, so the balance is what stops the count.
    Own(Tables::kGem, 250);
    const GoodItemList list = ListOf({Goods(2, false, 100)});
    view.BuyGoodBtn(list, 0);
    lobby.Frames(10);
    ASSERT_NE(Window("Lobby.CommonBuyUI"), nullptr);
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.CommonBuyUI/GoodName"), "goods");
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.CommonBuyUI/Quantity/CurrSelectNum"), "1");
    Press("#Lobby.CommonBuyUI/Quantity/BtnAdd");
    // The first press raises the count from 1 to 2; this one would need 300 gems and leaves it at
    // 2.
    Press("#Lobby.CommonBuyUI/Quantity/BtnAdd");  // 250 gems pay for 2
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.CommonBuyUI/Quantity/CurrSelectNum"), "2");
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.CommonBuyUI/TotalPrice"), "200");
    Press("#Lobby.CommonBuyUI/BtnConfirm");
    lobby.Frames(10);
    EXPECT_EQ(Window("Lobby.CommonBuyUI"), nullptr);
    ASSERT_EQ(Buys(), 1u);
    EXPECT_EQ(lobby.Bodies(msg::REQ_SHOP_BUY)[0].reqbuygoods().num(), 2);
}

TEST_F(ShopScreen, ReturnClosesTheShopOnlyAndCloseEveryFixedWindow) {
    // A second fixed window is needed to tell the two buttons apart: return must leave it open,
    // close must not.
    Open("Lobby.ShopUI");
    Open("Lobby.CardPackOpenUI");
    auto* shop = ControllerOf<ShopView>("Lobby.ShopUI");
    ASSERT_NE(shop, nullptr);
    shop->OnShopReturn_Click({});
    lobby.Frames(10);
    EXPECT_EQ(Window("Lobby.ShopUI"), nullptr);
    EXPECT_NE(Window("Lobby.CardPackOpenUI"), nullptr);
    // Return closed the shop, so it is opened again and its new controller is fetched.
    Open("Lobby.ShopUI");
    ControllerOf<ShopView>("Lobby.ShopUI")->OnShopClose_Click({});
    lobby.Frames(10);
    EXPECT_EQ(Window("Lobby.ShopUI"), nullptr);
    EXPECT_EQ(Window("Lobby.CardPackOpenUI"), nullptr);
}

TEST_F(ShopScreen, TheClientsShopsSellFreeLimitedCardItemAndRealMoneyGoods) {
    // Reads a real client table whole, in binary so that line ends and Chinese text arrive
    // unchanged. A file that cannot be opened gives an empty string, which then shows as failed
    // expectations below.
    auto table = [](const char* file) {
        std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/Config/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    Config::ShopTemplateManager shops;
    shops.ProcessCSV(table("商店模板表ShopTemplate.csv"));
    Config::GoodsTemplateManager goods;
    goods.ProcessCSV(table("商品模板表GoodsTemplate.csv"));
    Config::ChargeTemplateManager charges;
    charges.ProcessCSV(table("充值模板表ChargeTemplate.csv"));
    // A real channel makes the charge rows match by channel instead of through the desktop
    // fallback.
    struct ChannelSdk : Game::SDKInterface {
        Game::ChannelName GetChannel() const override { return Game::ChannelName::harbrook; }
    };
    // Must come before ShopDataInit, which picks the charge rows by the channel at that moment.
    Game::SDKManager::SetInstance(std::make_unique<ChannelSdk>());
    auto shop = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopModel>();
    shop->ShopDataInit();
    // Each flag turns true once at least one listed good is of that kind; the test needs every
    // kind, not particular ids.
    bool free = false, limited = false, card = false, item = false, money = false;
    for (int slot = 1; slot <= ShopModel::kSlots; ++slot) {
        EXPECT_TRUE(shop->SlotAt(slot)->ShopIsOpen) << slot;
        const GoodItemList& list = *shop->SlotAt(slot)->ShopItemList;
        for (int i = 0; i < list.Count(); ++i) {
            const GoodItem& g = *list[i];
            // Real-money goods are kept out of the free and item kinds so that they cannot stand
            // in for them.
            free |= g.IsFree() && !g.ConsumeIsCharge;
            limited |= g.IsLimit();
            card |= g.IsCard;
            item |= g.IsItem && !g.ConsumeIsCharge;
            money |= g.ConsumeIsCharge;
            if (g.IsFree() && !g.ConsumeIsCharge)
                EXPECT_EQ(RedPoint::RedPointManager::Instance().GetCount(
                              RedPoint::RedPointManager::CombineSuffix("HomeMain/Shop/GoodsFree",
                                                                       std::to_string(g.GoodID))),
                          1);
        }
    }
    // The SDK instance is process-wide. The checks in the loop do not end the test, so this line
    // is reached even when some fail.
    Game::SDKManager::SetInstance(nullptr);
    EXPECT_TRUE(free);
    EXPECT_TRUE(limited);
    EXPECT_TRUE(card);
    EXPECT_TRUE(item);
    EXPECT_TRUE(money);
}

TEST_F(ShopScreen, TheShopWindowListsEachShopsGoodsAndItsCellsReachTheController) {
    Config::ShopTemplateManager shops;
    // Shops 1003 and 8888 have state 0 and start closed, which hides their parts of the window.
    shops.ProcessCSV(
        "ID\tName\tActivateState\tRefreshTime\n1001\tshop_name_1001\t1\t0\n"
        "1002\tshop_name_1002\t1\t0\n1003\tshop_name_1003\t0\t0\n"
        "1004\tshop_name_1004\t1\t0\n8888\tshop_name_8888\t0\t0\n");
    Config::GoodsTemplateManager goods;
    // Goods 12 comes second in the table but has Slot 1, so it must be shown before goods 11.
    goods.ProcessCSV(
        "ID\tShopID\tObjectID\tStackCount\tBuyInBulkLimited\tBuyCountLimited\tConsumeType\t"
        "ConsumeID\tConsumeCount\tSlot\tName\tIcon\tActivateState\n"
        "11\t1001\t30101\t1\t5\t0\t1\t9901\t100\t2\tgoods_11\t\t1\n"
        "12\t1001\t101041\t1\t1\t1\t1\t9901\t300\t1\tgoods_12\tcard\t1\n"
        "21\t1002\t30102\t1\t5\t0\t1\t9901\t50\t1\tgoods_21\t\t1\n");
    auto shop = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopModel>();
    shop->ShopDataInit();
    msg::CSRspBody list;
    (*list.mutable_rspshoplist()->mutable_shops())[1001] = msg::ShopInfo();
    (*list.mutable_rspshoplist()->mutable_shops())[1002] = msg::ShopInfo();
    // Sent before the window opens, because this answer is what puts the goods in Slot order.
    lobby.Answer(msg::RSP_SHOP_LIST, list);
    Open("Lobby.ShopUI");
    ASSERT_NE(Window("Lobby.ShopUI"), nullptr);
    // Sorted by slot: the card goods first; the closed shops are hidden.
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.ShopUI/Shop1/GoodsList/Item1/Price"), "300");
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.ShopUI/Shop1/GoodsList/Item2/Price"), "100");
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.ShopUI/Shop2/GoodsList/Item1/Price"), "50");
    EXPECT_TRUE(::Testing::LobbyFixture::Shown("#Lobby.ShopUI/Shop1"));
    EXPECT_FALSE(::Testing::LobbyFixture::Shown("#Lobby.ShopUI/Shop3"));
    Own(Tables::kGem, 1000);
    // For card goods the cell itself opens the card panel; item goods further down need their
    // BtnBuy.
    Press("#Lobby.ShopUI/Shop1/GoodsList/Item1");  // the card goods cell
    lobby.Frames(10);
    EXPECT_NE(Window("Lobby.ShopCardInfoUI"), nullptr);
    EXPECT_EQ(cardInfo->UnitPrice(), 300);
    Press("#Lobby.ShopCardInfoUI/BuyRoot/BtnBuy");
    lobby.Frames(10);
    EXPECT_EQ(Window("Lobby.ShopCardInfoUI"), nullptr);
    Press("#Lobby.ShopUI/Shop2/GoodsList/Item1/BtnBuy");  // item goods: the buy dialog
    lobby.Frames(10);
    EXPECT_NE(Window("Lobby.CommonBuyUI"), nullptr);
    // Only the card purchase counts: the dialog is open but not confirmed.
    ASSERT_EQ(Buys(), 1u);
    EXPECT_EQ(lobby.Bodies(msg::REQ_SHOP_BUY)[0].reqbuygoods().goodsid(), 12);
}

// A free good's cell shows its red point (the free-goods leaf joined with its id) until it is
// sold out; a priced good's cell none.
TEST_F(ShopScreen, AFreeGoodsCellShowsItsRedPointUntilSoldOut) {
    // Counts are shared by the whole process, so points left by other tests are cleared before
    // ShopDataInit sets new ones.
    RedPoint::RedPointManager::Instance().ResetForTests();
    Config::ShopTemplateManager shops;
    shops.ProcessCSV("ID\tName\tActivateState\tRefreshTime\n1001\tshop_name_1001\t1\t0\n");
    Config::GoodsTemplateManager goods;
    goods.ProcessCSV(
        "ID\tShopID\tObjectID\tStackCount\tBuyInBulkLimited\tBuyCountLimited\tConsumeType\t"
        "ConsumeID\tConsumeCount\tSlot\tName\tIcon\tActivateState\n"
        "11\t1001\t30101\t1\t1\t1\t1\t9901\t0\t1\tgoods_11\t\t1\n"
        "12\t1001\t30102\t1\t5\t0\t1\t9901\t100\t2\tgoods_12\t\t1\n");
    auto shop = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopModel>();
    shop->ShopDataInit();
    msg::CSRspBody list;
    (*list.mutable_rspshoplist()->mutable_shops())[1001] = msg::ShopInfo();
    lobby.Answer(msg::RSP_SHOP_LIST, list);
    Open("Lobby.ShopUI");
    // Looks for a red point object under the cell. A cell that is not found also gives false.
    const auto dot = [](const std::string& cell) {
        Platform::GameObject* go =
            ::Testing::LobbyFixture::Find("#Lobby.ShopUI/Shop1/GoodsList/" + cell);
        return go && go->GetComponentInChildren<RedPoint::RedPointTemplate>();
    };
    EXPECT_TRUE(dot("Item1"));
    EXPECT_FALSE(dot("Item2"));
    msg::CSRspBody sold;
    msg::ShopInfo taken;
    (*taken.mutable_buylimit())[11] = 1;
    (*sold.mutable_rspshoplist()->mutable_shops())[1001] = taken;
    // Count 1 reaches goods 11's limit of 1. The window stays open, so this checks that a shown
    // cell follows the model.
    lobby.Answer(msg::RSP_SHOP_LIST, sold);
    // The cell drops its point over the following frames, not within the answer.
    lobby.Frames(4);
    EXPECT_FALSE(dot("Item1"));
    // Clears the points this test made, so the next one starts without them.
    RedPoint::RedPointManager::Instance().ResetForTests();
}

// The dialog shows the balance the records hold beside the price; a purchase by pointer that the
// balance cannot pay shows tip 2090006, sends nothing and closes the dialog as a confirm does.
TEST_F(ShopScreen, TheBuyDialogShowsTheBalanceAndARefusedBuyByPointerGivesTheTip) {
    // 80 gems against a price of 100: not even one unit can be paid.
    Own(Tables::kGem, 80);
    const GoodItemList list = ListOf({Goods(2, false, 100)});
    // The dialog opens even though the balance is too low; the price is checked on confirm.
    view.BuyGoodBtn(list, 0);
    lobby.Frames(10);
    ASSERT_NE(Window("Lobby.CommonBuyUI"), nullptr);
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.CommonBuyUI/Owned"), "80");
    EXPECT_EQ(::Testing::LobbyFixture::Text("#Lobby.CommonBuyUI/UnitPrice"), "100");
    // Goes through the pointer, unlike Press, so the button must really be reachable on screen.
    ASSERT_TRUE(lobby.Click("#Lobby.CommonBuyUI/BtnConfirm"));
    lobby.Frames(10);
    EXPECT_EQ(Window("Lobby.CommonBuyUI"), nullptr);
    EXPECT_EQ(Buys(), 0u);
    EXPECT_TRUE(lobby.log.Has(Platform::LogLevel::Error, "物品9901数量不足"));
    EXPECT_TRUE(CommonTipsOpenManager::Instance().IsShowTip());
    EXPECT_EQ(Framework::Core::ViewModelManager::Instance()
                  .GetViewModel<CommonTipModel>()
                  ->CommonContent(),
              "钻石不足");
}

}  // namespace
}  // namespace Lobby
