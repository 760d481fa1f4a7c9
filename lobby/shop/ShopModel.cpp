/*
 * Builds the shop's five slots from the shop and goods tables, then updates them from server
 * messages. InitData resets the slots and asks for the shop list; the answer fills the random
 * shop, applies buy limits, sorts each slot and gathers the goods into one list. That list shares
 * its entries with the slots, so a buy answer applied through it shows in the slots as well.
 * Changes to a goods' limit also update the red point for free goods.
 */
#include "lobby/shop/ShopModel.h"

#include "containers/GLog.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ShopTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/redpoint/RedPointManager.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

constexpr std::string_view kFreeGoodsPath = "HomeMain/Shop/GoodsFree";

// Slots 3, 4 and 5 show the time left until their refresh.
bool HasRefreshText(int index) {
    // The index counts from 0, so index 2 is slot 3.
    return index >= 2;
}

// Turns a 0-based index into the property name of its slot: "ShopName" with index 0 gives
// "ShopName_1". The result must match the names registered for the class at the end, or bindings
// miss the change.
std::string Numbered(const char* name, int index) {
    return std::string(name) + "_" + std::to_string(index + 1);
}

}  // namespace

const ShopModel::Slot* ShopModel::SlotAt(int slot) const {
    // Slots count from 1 here but from 0 in the array, and a number outside 1 to 5 gives null.
    return slot >= 1 && slot <= kSlots ? &slots_[static_cast<size_t>(slot - 1)] : nullptr;
}

void ShopModel::InitData() {
    // The tables come first because the server's answer sets limits only on goods already listed;
    // outside the random shop it adds none. Without a proxy the slots keep just their table data.
    ShopDataInit();
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("ShopModel.InitData")) proxy->ReqGetShopList();
}

std::string ShopModel::RefreshText(int64_t s) {
    using Config::GameUtility;
    // Whole units are rounded down: 59 gives the text without a number, 60 gives 1 minute, 7300
    // gives 7300 / 3600 = 2 hours, and 86400 gives 1 day. The day test stands before the hour
    // text, which is thus left with 3600 to 86399. Negative times fall into the first case.
    if (s < 60) return GameUtility::GetLanguageByKey(std::string_view("sys_global_time_1"));
    if (s < 3600)
        return GameUtility::GetLanguageByKey(std::string_view("sys_global_time_2"), s / 60);
    if (s > 86399)
        return GameUtility::GetLanguageByKey(std::string_view("sys_global_time_4"), s / 86400);
    return GameUtility::GetLanguageByKey(std::string_view("sys_global_time_3"), s / 3600);
}

void ShopModel::ShopDataInit() {
    const auto* shops = Config::ShopTemplateManager::instance();
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[static_cast<size_t>(i)];
        slot.ShopID = kShopIds[static_cast<size_t>(i)];
        // Without a shop row the slot keeps its id but gets an empty name, no refresh text and a
        // closed state.
        slot.ShopConfig = shops ? shops->dataIdMap().Find(slot.ShopID) : nullptr;
        slot.ShopName =
            slot.ShopConfig ? Config::GameUtility::GetLanguageByKey(slot.ShopConfig->Name) : "";
        slot.ShopRefreshTime.clear();
        if (!slot.ShopConfig)
            Qk::GLog::LogWarningFormat("ShopModel: no shop row {0}; the shop stays closed",
                                       slot.ShopID);
        else if (HasRefreshText(i))
            slot.ShopRefreshTime = RefreshText(
                UtilitySet::TimeUtility::GetTimeStampToDayEnd(slot.ShopConfig->RefreshTime));
        // The list object is emptied, not replaced, so whoever holds it sees the new goods. That
        // is also why ShopItemList is not among the names announced below.
        slot.ShopItemList->Clear();
        for (const char* name :
             {"ShopID", "ShopConfig", "ShopName", "ShopRefreshType", "ShopRefreshTime"})
            PropChanged(Numbered(name, i));
        SetOpen(i, slot.ShopConfig && slot.ShopConfig->ActivateState == 1);
    }
    const auto* goods = Config::GoodsTemplateManager::instance();
    if (!goods) return;
    for (const auto& e : goods->dataIdMap()) {
        const Config::GoodsConfig& row = e.row;
        // Goods of the random shop are left out because the server decides which of them are on
        // offer; ShopListFromSer adds them. Goods whose shop id matches no slot are not listed
        // either.
        if (row.ActivateState == 0 || row.ShopID == kRandomShop) continue;
        for (int i = 0; i < kSlots; ++i)
            if (slots_[static_cast<size_t>(i)].ShopID == row.ShopID)
                if (GoodItemPtr entry =
                        SetGoodsFromTable(row, *slots_[static_cast<size_t>(i)].ShopItemList))
                    entry->SetCardID();
    }
}

void ShopModel::SetOpen(int index, bool open) {
    slots_[static_cast<size_t>(index)].ShopIsOpen = open;
    PropChanged(Numbered("ShopIsOpen", index));
}

void ShopModel::SetFreeRedPoint(const GoodItem& goods) {
    // Real-money goods are paid at their charge row's price (their table price is 0).
    if (!goods.IsFree() || goods.ChargeConfig || goods.ConsumeIsCharge) return;
    // Each free goods has its own count under the path, keyed by its id: 1 while it can still be
    // taken, 0 once sold out. The caller must therefore set limit and charge row before coming
    // here.
    RedPoint::RedPointManager::Instance().UpdateCount(kFreeGoodsPath, std::to_string(goods.GoodID),
                                                      goods.IsSellOut() ? 0 : 1);
}

GoodItemPtr ShopModel::SetGoodsFromTable(const Config::GoodsConfig& row, GoodItemList& list) {
    GoodItemPtr entry;
    // An entry already listed is updated in place, so other holders of the same pointer see the
    // new data. The copy in entry also keeps the goods alive should it be removed from the list
    // below.
    if (const GoodItemPtr* found =
            list.Find([&](const GoodItemPtr& g) { return g->GoodID == row.ID; }))
        entry = *found;
    const Config::ChargeTemplateConfig* charge = nullptr;
    if (row.IsRealMoney()) {
        charge = ClientChargeRowOf(row.ObjectID, Game::SDKManager::Channel());
        if (!charge) {
            // Without a price on this channel the goods cannot be paid for: not listed.
            Qk::GLog::LogWarningFormat(
                "ShopModel: real-money goods {0} have no charge row on channel {1}; not sold",
                row.ID, Game::SDKManager::Channel());
            // Goods listed earlier have to go as well, or an entry that can no longer be paid for
            // would stay on sale.
            if (entry) list.Remove(entry);
            return nullptr;
        }
    }
    if (!entry) {
        entry = std::make_shared<GoodItem>();
        entry->SetGoodData(row);
        list.Add(entry);
    } else {
        entry->SetGoodData(row);
    }
    // Set for both new and reused entries, and null for goods not sold for real money, which
    // clears an older charge row. It has to precede the red point update, which reads it.
    entry->ChargeConfig = charge;
    SetFreeRedPoint(*entry);
    return entry;
}

void ShopModel::SetGoodsLimitFromSer(const msg::ShopInfo& info, GoodItemList& list) {
    // An empty map resets the limit of every goods in the list to 0. A filled map changes just the
    // goods it names, and the others keep their value; ids not in the list are skipped.
    if (info.buylimit().empty()) {
        for (const GoodItemPtr& g : list) {
            g->SetBuyLimit(0);
            SetFreeRedPoint(*g);
        }
        return;
    }
    for (const auto& [goodsId, count] : info.buylimit()) {
        const GoodItemPtr* found =
            list.Find([&, id = goodsId](const GoodItemPtr& g) { return g->GoodID == id; });
        if (!found) continue;
        (*found)->SetBuyLimit(count);
        SetFreeRedPoint(**found);
    }
}

void ShopModel::ListSort(GoodItemList& list) {
    if (list.Count() == 0) return;
    // The difference orders by ascending Slot: 2 - 5 = -3 puts slot 2 first. Slot values must be
    // close enough for the subtraction not to overflow.
    list.Sort([](const GoodItemPtr& a, const GoodItemPtr& b) { return a->Slot - b->Slot; });
    list.Refresh();
}

void ShopModel::ShopListFromSer(const msg::ShopList& list) {
    // The overall list is rebuilt from nothing on each answer. A shop the answer does not mention
    // keeps its goods and limits and is still gathered at the end.
    all_->Clear();
    const auto* goods = Config::GoodsTemplateManager::instance();
    for (const auto& [shopId, info] : list.shops()) {
        for (Slot& slot : slots_) {
            if (slot.ShopID != shopId) continue;
            if (shopId == kRandomShop) {
                // The offer can differ from one answer to the next, so the old goods are dropped
                // first. A goods id without a table row is skipped and the rest are still added.
                slot.ShopItemList->Clear();
                for (const auto& [goodsId, served] : info.randomgoods()) {
                    const Config::GoodsConfig* row =
                        goods ? goods->dataIdMap().Find(goodsId) : nullptr;
                    if (!row) {
                        Qk::GLog::LogWarningFormat("ShopModel: random goods {0} have no row",
                                                   goodsId);
                        continue;
                    }
                    if (GoodItemPtr entry = SetGoodsFromTable(*row, *slot.ShopItemList)) {
                        // The server's values go on after the table's, and the card id is set
                        // last, once both are in place.
                        entry->SetGoodDataFromSer(served);
                        entry->SetCardID();
                    }
                }
            }
            // Limits follow the random goods because they can only be applied to entries that
            // exist by now.
            SetGoodsLimitFromSer(info, *slot.ShopItemList);
        }
    }
    // Sorting comes before gathering, so the overall list runs shop by shop in slot order, with
    // each shop's goods already in order.
    for (Slot& slot : slots_) ListSort(*slot.ShopItemList);
    for (Slot& slot : slots_)
        for (const GoodItemPtr& g : *slot.ShopItemList) all_->Add(g);
}

void ShopModel::SetBuyGoodsItem(const msg::RspBuyGoods& bought) {
    for (const auto& [goodsId, count] : bought.buylimit()) {
        // The answer names goods without their shop, so they are looked up in the overall list.
        // That list is filled by the shop list answer; until then no entry is found and nothing
        // changes.
        const GoodItemPtr* found =
            all_->Find([&, id = goodsId](const GoodItemPtr& g) { return g->GoodID == id; });
        if (!found) continue;
        (*found)->SetBuyLimit(count);
        SetFreeRedPoint(**found);
    }
}

void ShopModel::RefreshShopState(const msg::ShopRefresh& refresh) {
    // State 1 opens the shop and other values close it; its goods and texts stay. An id that
    // belongs to no slot changes nothing.
    for (int i = 0; i < kSlots; ++i)
        if (slots_[static_cast<size_t>(i)].ShopID == refresh.shopid())
            SetOpen(i, refresh.state() == 1);
}

}  // namespace Lobby

namespace Lobby {

CLIENT_CLASS(ShopModel, "Lobby.ShopModel", Framework::Core::ViewModel) {
    using M = ShopModel;
    const Framework::Core::DataBindingAttribute b{};
    for (int slot = 1; slot <= M::kSlots; ++slot) {
        const std::string n = "_" + std::to_string(slot);
        // The slot number is captured by value because the getters outlive this loop. SlotAt can
        // be used unchecked, since the loop stays within 1 to 5.
        c.Property("ShopID" + n, [slot](const M& m) { return m.SlotAt(slot)->ShopID; }).Mark(b);
        c.Property("ShopName" + n, [slot](const M& m) { return m.SlotAt(slot)->ShopName; }).Mark(b);
        c.Property("ShopIsOpen" + n, [slot](const M& m) {
             return m.SlotAt(slot)->ShopIsOpen;
         }).Mark(b);
        c.Property("ShopRefreshType" + n, [slot](const M& m) {
             return m.SlotAt(slot)->ShopRefreshType;
         }).Mark(b);
        c.Property("ShopRefreshTime" + n, [slot](const M& m) {
             return m.SlotAt(slot)->ShopRefreshTime;
         }).Mark(b);
        c.Property("ShopItemList" + n, [slot](const M& m) {
             return m.SlotAt(slot)->ShopItemList;
         }).Mark(b);
    }
    c.Property("ShopItemList_6", [](const M& m) { return m.ShopItemList_6(); }).Mark(b);
}

}  // namespace Lobby
