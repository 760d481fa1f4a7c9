/*
 * Fills one shop entry with the values its bound views show. SetGoodData comes first, because it
 * clears what an earlier charge row left; SetGoodDataFromSer can then replace the item and its
 * price. SetCardID comes last: it derives the card or item display from Icon and ItemID, then
 * applies ChargeConfig, which therefore has to be assigned between the two. The free functions at
 * the end pick the charge row for an item.
 */
#include "lobby/shop/GoodItem.h"

#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/ShopTemplateManager.h"

namespace Lobby {

// Stored before it is announced, so a view that reads it back on the signal gets the new count.
void GoodItem::SetBuyLimit(int32_t v) {
    buyLimit_ = v;
    PropChanged("BuyLimit");
}

int32_t GoodItem::ConsumeIcon() const {
    return ConsumeIconOf(ConsumeID);
}

// BuyLimit is not in this list; SetBuyLimit announces it by itself. A newly added filled field
// needs its name here for bound views to redraw.
void GoodItem::AnnounceAll() {
    for (const char* name :
         {"ShopID",           "GoodID",          "GoodName",    "GoodDesc",
          "ItemID",           "IsCard",          "CardID",      "IsItem",
          "ItemBaseImage",    "ItemNum",         "IsAddItem",   "AddItemNum",
          "ItemQualityImage", "ItemIconImage",   "ConsumeType", "ConsumeID",
          "ConsumeCount",     "ConsumeIsCharge", "ChargeKey",   "BuyInBulkLimited",
          "BuyCountLimited",  "StackCount",      "Icon",        "Slot"})
        PropChanged(name);
}

// The bought count is not touched, so filling the entry again keeps it.
void GoodItem::SetGoodData(const Config::GoodsConfig& row) {
    ShopID = row.ShopID;
    GoodID = row.ID;
    GoodName = Config::GameUtility::GetLanguageByKey(row.Name);
    ItemID = row.ObjectID;
    ConsumeType = row.ConsumeType;
    ConsumeID = row.ConsumeID;
    ConsumeCount = row.ConsumeCount;
    BuyInBulkLimited = row.BuyInBulkLimited;
    BuyCountLimited = row.BuyCountLimited;
    StackCount = row.StackCount;
    Icon = std::string(row.Icon);
    Slot = row.Slot;
    // An entry that is filled again must not keep the real-money state of its previous goods.
    ConsumeIsCharge = false;
    IsAddItem = false;
    ChargeConfig = nullptr;
    AnnounceAll();
}

// Replaces only the item sold and its price. The ids, name, limits, stack count and icon stay as
// the goods row set them, so that row has to be applied before.
void GoodItem::SetGoodDataFromSer(const msg::Goods& goods) {
    ItemID = goods.objectid();
    ConsumeID = goods.consumeid();
    ConsumeType = goods.consumetype();
    ConsumeCount = goods.consumenum();
    AnnounceAll();
}

void GoodItem::SetCardID() {
    // The icon key decides between the two displays, so Icon must be filled in before this runs.
    if (Icon == "card") {
        IsCard = true;
        IsItem = false;
        const auto* items = Config::ItemTemplateManager::instance();
        // Without an item row, CardID and GoodDesc keep their earlier values.
        if (const auto* row = items ? items->dataIdMap().Find(ItemID) : nullptr) {
            CardID = row->Type2;
            GoodDesc = Config::GameUtility::GetLanguageByKey(row->Desc);
        }
    } else {
        IsCard = false;
        IsItem = true;
        SetItemInfo();
    }
    // Must follow SetItemInfo, which writes ItemNum from the stack count; the charge row's count
    // then replaces it.
    if (ChargeConfig) SetChargeData(*ChargeConfig);
    AnnounceAll();
}

// Uses ItemInfo to work out the display values and copies them into this entry's own fields, so
// ItemID and StackCount must be current.
void GoodItem::SetItemInfo() {
    ItemInfo->SetItemData(ItemID, StackCount);
    ItemBaseImage = ItemInfo->BaseImage();
    ItemNum = ItemInfo->ItemNum();
    ItemQualityImage = ItemInfo->QualityImage();
    ItemIconImage = ItemInfo->IconImage();
    GoodDesc = ItemInfo->ItemDesc();
}

// A row with price 30 and counts 300 and 20 gives ConsumeCount 30, ItemNum 300 and AddItemNum 20
// with IsAddItem true. A second count of 0 or less gives AddItemNum 0 and IsAddItem false.
void GoodItem::SetChargeData(const Config::ChargeTemplateConfig& charge) {
    ConsumeIsCharge = true;
    ConsumeCount = charge.Price;
    ChargeKey = std::string(charge.ChannelInfo);
    ItemNum = charge.Object_1_Count;
    AddItemNum = charge.Object_2_Count > 0 ? charge.Object_2_Count : 0;
    IsAddItem = AddItemNum > 0;
    // One unit per payment: the amount paid is the price of one unit.
    BuyInBulkLimited = 1;
    AnnounceAll();
}

// The loop does not stop at a match, so the last of several matching rows wins. The result points
// into the charge table and is valid only while the table keeps its rows.
const Config::ChargeTemplateConfig* ChargeRowOf(int32_t objectId, int32_t channel) {
    const auto* charges = Config::ChargeTemplateManager::instance();
    const Config::ChargeTemplateConfig* found = nullptr;
    if (charges)
        for (const auto& c : charges->dataIdMap())
            if (c.row.ChannelType == channel && c.row.ChargeGoodsID == objectId) found = &c.row;
    return found;
}

const Config::ChargeTemplateConfig* ClientChargeRowOf(int32_t objectId, int32_t channel) {
    constexpr int32_t kEditorChannel = -1;
    const Config::ChargeTemplateConfig* own = ChargeRowOf(objectId, channel);
    // A row naming the channel itself wins. On a real channel a missing row gives null rather than
    // another channel's price; only -1 goes on to the search below.
    if (own || channel != kEditorChannel) return own;
    const auto* charges = Config::ChargeTemplateManager::instance();
    if (charges)
        for (const auto& c : charges->dataIdMap())
            if (c.row.ChargeGoodsID == objectId) return &c.row;
    // Reached when there is no charge table or it has no row for the object.
    return nullptr;
}

}  // namespace Lobby

namespace Lobby {

// Makes the properties bindable by name. The strings match those passed to PropChanged, so a
// renamed property has to change in both places.
CLIENT_CLASS(GoodItem, "Lobby.GoodItem", Framework::Core::ViewModel) {
    using M = GoodItem;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("ShopID", BoundField(&M::ShopID)).Mark(b);
    c.Property("GoodID", BoundField(&M::GoodID)).Mark(b);
    c.Property("GoodName", BoundField(&M::GoodName)).Mark(b);
    c.Property("GoodDesc", BoundField(&M::GoodDesc)).Mark(b);
    c.Property("ItemID", BoundField(&M::ItemID)).Mark(b);
    c.Property("IsCard", BoundField(&M::IsCard)).Mark(b);
    c.Property("CardID", BoundField(&M::CardID)).Mark(b);
    c.Property("IsItem", BoundField(&M::IsItem)).Mark(b);
    c.Property("ItemBaseImage", BoundField(&M::ItemBaseImage)).Mark(b);
    c.Property("ItemNum", BoundField(&M::ItemNum)).Mark(b);
    c.Property("IsAddItem", BoundField(&M::IsAddItem)).Mark(b);
    c.Property("AddItemNum", BoundField(&M::AddItemNum)).Mark(b);
    c.Property("ItemQualityImage", BoundField(&M::ItemQualityImage)).Mark(b);
    c.Property("ItemIconImage", BoundField(&M::ItemIconImage)).Mark(b);
    c.Property("ConsumeType", BoundField(&M::ConsumeType)).Mark(b);
    c.Property("ConsumeID", BoundField(&M::ConsumeID)).Mark(b);
    c.Property("ConsumeCount", BoundField(&M::ConsumeCount)).Mark(b);
    c.Property("ConsumeIsCharge", BoundField(&M::ConsumeIsCharge)).Mark(b);
    c.Property("ChargeKey", BoundField(&M::ChargeKey)).Mark(b);
    c.Property("BuyInBulkLimited", BoundField(&M::BuyInBulkLimited)).Mark(b);
    c.Property("BuyCountLimited", BoundField(&M::BuyCountLimited)).Mark(b);
    // Registered with its setter, so a write by name is announced too; the BoundField properties
    // have only a getter.
    c.Property("BuyLimit", &M::BuyLimit, &M::SetBuyLimit).Mark(b);
    c.Property("StackCount", BoundField(&M::StackCount)).Mark(b);
    c.Property("Icon", BoundField(&M::Icon)).Mark(b);
    c.Property("Slot", BoundField(&M::Slot)).Mark(b);
    // These last four are computed from other fields each time they are read.
    c.Property("IsSellOut", &M::IsSellOut).Mark(b);
    c.Property("IsFree", &M::IsFree).Mark(b);
    c.Property("IsLimit", &M::IsLimit).Mark(b);
    c.Property("ConsumeIcon", &M::ConsumeIcon).Mark(b);
}

}  // namespace Lobby
