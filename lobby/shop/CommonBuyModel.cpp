/*
 * Backs the purchase dialog for one shop item: it copies the item's display and price fields,
 * limits the quantity and sends the purchase. SetCurrGoodItem has to run first, as it decides
 * between the two ways to pay. In-game currency is checked against the inventory and goes to the
 * shop request; real money first fetches an order and then hands it to the payment manager. Since
 * most fields are plain members, each change is announced with PropChanged.
 */
#include "lobby/shop/CommonBuyModel.h"

#include <algorithm>

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "lobby/shop/GoodItem.h"
#include "shell/sdk/PayManager.h"

namespace Lobby {

namespace {

constexpr int32_t kNotEnoughTip = 2090006;

// May be null, so callers check it and fall back to an empty inventory or blank user data.
LogicData::LogicDataManager* Root() {
    return LogicData::LogicDataManager::s_instance;
}

}  // namespace

// Returns true when the cost is covered. Otherwise it tells the player and returns false, also
// when there is no player data at all. A zero cost passes without looking at the inventory.
bool CanPayOrTell(int32_t itemId, int32_t count) {
    if (count == 0) return true;
    auto* root = Root();
    if (root && root->itemDataManager().ItemIsHas(itemId, count)) return true;
    const auto* items = Config::ItemTemplateManager::instance();
    // The tip needs the item's name, so an item without a table row is only logged.
    if (const auto* row = items ? items->dataIdMap().Find(itemId) : nullptr)
        CommonTipsOpenManager::Instance().Open(
            kNotEnoughTip, Config::GameUtility::GetLanguageByKey(row->Name), {});
    Qk::GLog::LogErrorFormat("物品{0}数量不足", itemId);
    return false;
}

void CommonBuyModel::SetCurrSelectNum(int32_t v) {
    selectNum_ = v;
    PropChanged("CurrSelectNum");
    // TotalPrice has no setter to announce it, so it is announced along with the number.
    PropChanged("TotalPrice");
}

void CommonBuyModel::SetGoodMaxLimited(int32_t v) {
    maxLimited_ = v;
    PropChanged("GoodMaxLimited");
    // GoodIsBulkBuy is read-only as well and is announced with the limit.
    PropChanged("GoodIsBulkBuy");
}

void CommonBuyModel::SetCurrGoodItem(std::shared_ptr<GoodItem> goods) {
    mGoodItem = std::move(goods);
    // With null goods the displayed fields keep their old values, but BuyItem refuses to act.
    if (!mGoodItem) return;
    const GoodItem& g = *mGoodItem;
    GoodName = g.GoodName;
    GoodIcon = g.ItemIconImage;
    GoodQuality = g.ItemQualityImage;
    GoodDesc = g.GoodDesc;
    CurrencyImage = g.ConsumeIcon();
    UnitPrice = g.ConsumeCount;
    ConsumeID = g.ConsumeID;
    ConsumeType = g.ConsumeType;
    ChargeKey = g.ChargeKey;
    for (const char* name : {"GoodName", "GoodIcon", "GoodQuality", "GoodDesc", "CurrencyImage",
                             "UnitPrice", "ConsumeID", "ConsumeType", "ChargeKey"})
        PropChanged(name);
    ConsumeIsCharge = ConsumeType == kRealMoney;
    PropChanged("ConsumeIsCharge");
    // Real money is not held in the inventory, so this path leaves before the owned count is read.
    if (ConsumeIsCharge) {
        // One unit per payment: the order's amount is the price of one unit.
        SetGoodMaxLimited(1);
        return;
    }
    auto* root = Root();
    const int32_t owned = root ? root->itemDataManager().GetItemCount(ConsumeID) : 0;
    OwnedCount = owned;
    PropChanged("OwnedCount");
    // The limit is what the player can afford, capped by the item's bulk limit: 250 owned at a
    // price of 100 with a bulk limit of 10 gives min(2, 10) = 2, and 50 owned gives 0. A free item
    // takes the bulk limit directly, which also avoids dividing by zero.
    SetGoodMaxLimited(UnitPrice == 0 ? g.BuyInBulkLimited
                                     : std::min(owned / UnitPrice, g.BuyInBulkLimited));
}

void CommonBuyModel::ChangeCurrNum(int32_t delta) {
    // With a limit of 5, going from 4 by +10 gives 5, and from 2 by -10 gives 1.
    int32_t n = selectNum_ + delta;
    if (n < 1)
        n = 1;
    else if (n > maxLimited_)
        n = maxLimited_;
    SetCurrSelectNum(n);
}

void CommonBuyModel::CurrMaxNum() {
    // The limit can be 0 when not even one unit is affordable; BuyItem then stops at its check for
    // a number below 1.
    SetCurrSelectNum(maxLimited_);
}

void CommonBuyModel::BuyItem() {
    if (selectNum_ < 1 || !mGoodItem) return;
    // Real money skips the inventory check and the shop request; the payment manager takes over.
    if (ConsumeIsCharge) {
        SerGetPayInfo();
        return;
    }
    // Checked locally first, so a purchase known to be unaffordable gives a tip instead of a
    // request.
    if (!CanPayOrTell(ConsumeID, TotalPrice())) return;
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("CommonBuyModel.BuyItem"))
        proxy->ReqShopBuy(GoodItemRef{mGoodItem->ShopID, mGoodItem->GoodID}, selectNum_);
}

// First half of a real-money purchase: it only asks for the order, and BuyPayItem continues when
// the answer arrives.
void CommonBuyModel::SerGetPayInfo() {
    // The order may come after a return to login: it goes to the registry's model of that time.
    Game::PayManager::Instance().GetOrderId([](const msg::OrderId& order) {
        Framework::Core::ViewModelManager::Instance().GetViewModel<CommonBuyModel>()->BuyPayItem(
            order);
    });
}

void CommonBuyModel::BuyPayItem(const msg::OrderId& order) {
    Game::PayData data;
    // The price of a single unit is the full amount, because SetCurrGoodItem limits real-money
    // goods to one.
    data.Amount = std::to_string(UnitPrice);
    data.OrderId = order.orderid();
    if (auto* root = Root()) {
        data.UserId = root->mainPlayer().userId;
        data.UserName = root->mainPlayer().nickName;
    }
    // The notification address comes from the order answer, like the order id, while product name
    // and key come from the selected goods.
    data.NotifyUri = order.callback();
    data.ProductName = GoodName;
    data.ProductId = ChargeKey;
    data.CurrencyCode = "CNY";
    Game::PayManager::Instance().Pay(data);
}

}  // namespace Lobby

namespace Lobby {

// The strings passed to PropChanged above are these property names, so a rename has to change both
// places.
CLIENT_CLASS(CommonBuyModel, "Lobby.CommonBuyModel", Framework::Core::ViewModel) {
    using M = CommonBuyModel;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("GoodName", BoundField(&M::GoodName)).Mark(b);
    c.Property("GoodIcon", BoundField(&M::GoodIcon)).Mark(b);
    c.Property("GoodQuality", BoundField(&M::GoodQuality)).Mark(b);
    c.Property("GoodDesc", BoundField(&M::GoodDesc)).Mark(b);
    c.Property("GoodMaxLimited", &M::GoodMaxLimited).Mark(b);
    c.Property("CurrSelectNum", &M::CurrSelectNum, &M::SetCurrSelectNum).Mark(b);
    c.Property("ConsumeType", BoundField(&M::ConsumeType)).Mark(b);
    c.Property("ConsumeID", BoundField(&M::ConsumeID)).Mark(b);
    c.Property("UnitPrice", BoundField(&M::UnitPrice)).Mark(b);
    c.Property("CurrencyImage", BoundField(&M::CurrencyImage)).Mark(b);
    c.Property("ConsumeIsCharge", BoundField(&M::ConsumeIsCharge)).Mark(b);
    c.Property("ChargeKey", BoundField(&M::ChargeKey)).Mark(b);
    c.Property("GoodIsBulkBuy", &M::GoodIsBulkBuy).Mark(b);
    c.Property("TotalPrice", &M::TotalPrice).Mark(b);
    c.Property("OwnedCount", BoundField(&M::OwnedCount)).Mark(b);
}

}  // namespace Lobby
