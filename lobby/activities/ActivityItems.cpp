/*
 * Implements the setters of the activity window's three cell types and registers their properties
 * by name for data binding. A setter stores its value and then announces the change under the
 * registered name, while a write to a plain public field announces nothing. Computed properties
 * that depend on a setter's value name their sources in a related mark, so they follow those
 * announcements.
 */
#include "lobby/activities/ActivityItems.h"

#include "data/tables/ItemTemplateManager.h"

namespace Lobby {

// The string given to PropChanged has to match the name registered below, and the compiler cannot
// check this. There is no comparison with the old value, so setting an equal one announces it
// again.
void ActivityGiftItem::SetIsOpen(bool v) {
    isOpen_ = v;
    PropChanged("IsOpen");
}
void ActivityGiftItem::SetBuyLimit(int32_t v) {
    buyLimit_ = v;
    PropChanged("BuyLimit");
}
// Derived from ConsumeID at each read, so there is no stored icon that could fall out of step with
// the price item.
int32_t ActivityGiftItem::ConsumeIcon() const {
    return ConsumeIconOf(ConsumeID);
}

void ActivityVipCardItem::SetIsBought(bool v) {
    isBought_ = v;
    PropChanged("IsBought");
}
void ActivityVipCardItem::SetLeftTimeStr(std::string v) {
    leftTimeStr_ = std::move(v);
    PropChanged("LeftTimeStr");
}
int32_t ActivityVipCardItem::ConsumeIcon() const {
    return ConsumeIconOf(ConsumeID);
}

void ActivityCollectionItem::SetItemName(std::string v) {
    itemName_ = std::move(v);
    PropChanged("ItemName");
}
void ActivityCollectionItem::SetIsDone(bool v) {
    isDone_ = v;
    PropChanged("IsDone");
}
void ActivityCollectionItem::SetIsReceived(bool v) {
    isReceived_ = v;
    PropChanged("IsReceived");
}
void ActivityCollectionItem::SetIsFirst(bool v) {
    isFirst_ = v;
    PropChanged("IsFirst");
}

namespace {
// Turns a pointer to a data member into a read-only getter that returns a copy. Overloads exist
// for strings and 32-bit integers, which is why the bool ConsumeIsCharge is registered with a
// written-out lambda.
template <typename M>
auto Field(std::string M::*f) {
    return [f](const M& m) { return m.*f; };
}
template <typename M>
auto Field(int32_t M::*f) {
    return [f](const M& m) { return m.*f; };
}
}  // namespace

CLIENT_CLASS(ActivityGiftItem, "Lobby.ActivityGiftItem", Framework::Core::ViewModel) {
    using M = ActivityGiftItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    const DataBindingAttribute b{};
    c.Property("ShopName", Field(&M::ShopName)).Mark(b);
    c.Property("IsOpen", &M::IsOpen, &M::SetIsOpen).Mark(b);
    c.Property("ArtResource", Field(&M::ArtResource)).Mark(b);
    c.Property("DisplaySort", Field(&M::DisplaySort)).Mark(b);
    c.Property("ShopID", Field(&M::ShopID)).Mark(b);
    c.Property("GoodID", Field(&M::GoodID)).Mark(b);
    c.Property("GoodName", Field(&M::GoodName)).Mark(b);
    c.Property("ItemID", Field(&M::ItemID)).Mark(b);
    c.Property("ConsumeType", Field(&M::ConsumeType)).Mark(b);
    c.Property("ConsumeID", Field(&M::ConsumeID)).Mark(b);
    c.Property("ConsumeCount", Field(&M::ConsumeCount)).Mark(b);
    c.Property("BuyInBulkLimited", Field(&M::BuyInBulkLimited)).Mark(b);
    c.Property("BuyCountLimited", Field(&M::BuyCountLimited)).Mark(b);
    c.Property("BuyLimit", &M::BuyLimit, &M::SetBuyLimit).Mark(b);
    // The lambda returns a copy of the shared pointer, not of the list, so the binding sees the
    // cell's own rewards.
    c.Property("RewardList", [](const M& m) { return m.RewardList(); }).Mark(b);
    c.Property("ConsumeIsCharge", [](const M& m) { return m.ConsumeIsCharge; }).Mark(b);
    c.Property("ChargeKey", Field(&M::ChargeKey)).Mark(b);
    c.Property("IsGift_1", &M::IsGift_1).Mark(b);
    c.Property("IsGift_2", &M::IsGift_2).Mark(b);
    c.Property("IsGift_3", &M::IsGift_3).Mark(b);
    // BuyLimit holds the count already bought and BuyCountLimited the cap: with a cap of 3, a
    // count of 2 is still on sale and 3 is sold out. A cap of 0 means no limit. The mark makes
    // SetBuyLimit refresh this property too.
    c.Property("IsSellOut", &M::IsSellOut).Mark(DataBindingRelatedAttribute{"BuyLimit"});
    c.Property("IsFree", &M::IsFree).Mark(b);
    c.Property("IsLimit", &M::IsLimit).Mark(b);
    c.Property("ConsumeIcon", &M::ConsumeIcon).Mark(b);
}

CLIENT_CLASS(ActivityVipCardItem, "Lobby.ActivityVipCardItem", Framework::Core::ViewModel) {
    using M = ActivityVipCardItem;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("CardName", Field(&M::CardName)).Mark(b);
    c.Property("CardDesc", Field(&M::CardDesc)).Mark(b);
    c.Property("ArtResource", Field(&M::ArtResource)).Mark(b);
    c.Property("IsBought", &M::IsBought, &M::SetIsBought).Mark(b);
    c.Property(
         "LeftTimeStr", [](const M& m) { return m.LeftTimeStr(); }, &M::SetLeftTimeStr)
        .Mark(b);
    c.Property("DailyRewardItems", [](const M& m) { return m.DailyRewardItems(); }).Mark(b);
    c.Property("BuyRewardItems", [](const M& m) { return m.BuyRewardItems(); }).Mark(b);
    c.Property("ConsumeID", Field(&M::ConsumeID)).Mark(b);
    c.Property("ConsumeCount", Field(&M::ConsumeCount)).Mark(b);
    c.Property("Currency", Field(&M::Currency)).Mark(b);
    c.Property("Price", Field(&M::Price)).Mark(b);
    c.Property("ConsumeIsCharge", [](const M& m) { return m.ConsumeIsCharge; }).Mark(b);
    c.Property("IsCard_1", &M::IsCard_1).Mark(b);
    c.Property("IsCard_2", &M::IsCard_2).Mark(b);
    c.Property("ConsumeIcon", &M::ConsumeIcon).Mark(b);
}

// Names BaseTaskItem as its parent, unlike the two cells above, which derive from ViewModel
// directly.
CLIENT_CLASS(ActivityCollectionItem, "Lobby.ActivityCollectionItem", BaseTaskItem) {
    using M = ActivityCollectionItem;
    using Framework::Core::DataBindingAttribute;
    const DataBindingAttribute b{};
    c.Property(
         "ItemName", [](const M& m) { return m.ItemName(); }, &M::SetItemName)
        .Mark(b);
    c.Property("IsDone", &M::IsDone, &M::SetIsDone).Mark(b);
    c.Property("IsReceived", &M::IsReceived, &M::SetIsReceived).Mark(b);
    c.Property("IsFirst", &M::IsFirst, &M::SetIsFirst).Mark(b);
    // True between finishing a task and collecting its prize. Both sources are listed because a
    // change of either one can flip the result.
    c.Property("CanReceive", &M::CanReceive)
        .Mark(Framework::Core::DataBindingRelatedAttribute{"IsDone,IsReceived"});
}

}  // namespace Lobby
