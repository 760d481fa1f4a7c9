/*
 * Implements the level-up cells as bindable view models: a setter stores its value and then
 * announces the property by name. SetCardID and SetItemID build on these setters to turn a cost
 * cell into a card or an item, and item cells also pull their pictures from an owned ItemModel.
 * SetNeedItemNum comes after either of them, because it caps the count they stored.
 */
#include "lobby/cards/CardLevelItems.h"

#include "lobby/core/ItemModel.h"

namespace Lobby {

// The item model is created with the cell, so SetItemInfo can use it without a null check.
CardLevelUpConsumeItem::CardLevelUpConsumeItem() : itemInfo_(std::make_shared<ItemModel>()) {}

// The field is written before the announcement, so a listener that reads the getter gets the new
// value. Equal values are announced again, since nothing is compared.
void CardLevelUpConsumeItem::SetIsCard(bool v) {
    isCard_ = v;
    PropChanged("IsCard");
}
void CardLevelUpConsumeItem::SetCardIDValue(int32_t v) {
    cardId_ = v;
    PropChanged("CardID");
}
void CardLevelUpConsumeItem::SetIsItem(bool v) {
    isItem_ = v;
    PropChanged("IsItem");
}
void CardLevelUpConsumeItem::SetItemIDValue(int32_t v) {
    itemId_ = v;
    PropChanged("ItemID");
}
void CardLevelUpConsumeItem::SetItemNum(int32_t v) {
    itemNum_ = v;
    PropChanged("ItemNum");
}
void CardLevelUpConsumeItem::SetNeedItemNumValue(int32_t v) {
    needItemNum_ = v;
    PropChanged("NeedItemNum");
}
void CardLevelUpConsumeItem::SetItemBaseImage(std::string v) {
    itemBaseImage_ = std::move(v);
    PropChanged("ItemBaseImage");
}
void CardLevelUpConsumeItem::SetItemQualityImage(std::string v) {
    itemQualityImage_ = std::move(v);
    PropChanged("ItemQualityImage");
}
void CardLevelUpConsumeItem::SetItemIconImage(int32_t v) {
    itemIconImage_ = v;
    PropChanged("ItemIconImage");
}

// Leaves the item id and the pictures as they were; the IsCard and IsItem flags tell a reader
// which half of the cell applies.
void CardLevelUpConsumeItem::SetCardID(int32_t card, int32_t count) {
    SetCardIDValue(card);
    SetItemNum(count);
    SetIsCard(true);
    SetIsItem(false);
}

void CardLevelUpConsumeItem::SetItemID(int32_t item, int32_t count) {
    SetItemIDValue(item);
    SetItemNum(count);
    SetIsItem(true);
    SetIsCard(false);
    // Must come last, because it reads the item id and count stored above.
    SetItemInfo();
}

void CardLevelUpConsumeItem::SetNeedItemNum(int32_t need) {
    // With 7 owned and 5 needed, ItemNum becomes 5 and IsEnough stays true; with 3 owned it stays
    // 3 and IsEnough is false. A count set later is not capped until this runs again.
    if (need < itemNum_) SetItemNum(need);
    SetNeedItemNumValue(need);
}

void CardLevelUpConsumeItem::SetItemInfo() {
    itemInfo_->SetItemData(itemId_, itemNum_);
    SetItemBaseImage(itemInfo_->BaseImage());
    // Takes the count back from the item model, so the cell shows the number the model reports for
    // this item.
    SetItemNum(itemInfo_->ItemNum());
    SetItemQualityImage(itemInfo_->QualityImage());
    SetItemIconImage(itemInfo_->IconImage());
}

void CardLevelStarItem::SetIsShow(bool v) {
    isShow_ = v;
    PropChanged("IsShow");
}
void CardLevelStarItem::SetLocalScale(glm::vec3 v) {
    localScale_ = v;
    PropChanged("LocalScale");
}

CLIENT_CLASS(CardLevelUpConsumeItem, "Lobby.CardLevelUpConsumeItem", Framework::Core::ViewModel) {
    using M = CardLevelUpConsumeItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    // The setters bound here store single values; the switching and capping logic of SetCardID,
    // SetItemID and SetNeedItemNum is not reached through these properties.
    c.Property("IsCard", &M::IsCard, &M::SetIsCard).Mark(DataBindingAttribute{});
    c.Property("CardID", &M::CardID, &M::SetCardIDValue).Mark(DataBindingAttribute{});
    c.Property("IsItem", &M::IsItem, &M::SetIsItem).Mark(DataBindingAttribute{});
    c.Property("ItemID", &M::ItemID, &M::SetItemIDValue).Mark(DataBindingAttribute{});
    c.Property("ItemNum", &M::ItemNum, &M::SetItemNum).Mark(DataBindingAttribute{});
    c.Property("NeedItemNum", &M::NeedItemNum, &M::SetNeedItemNumValue)
        .Mark(DataBindingAttribute{});
    c.Property("ItemBaseImage", &M::ItemBaseImage, &M::SetItemBaseImage)
        .Mark(DataBindingAttribute{});
    c.Property("ItemQualityImage", &M::ItemQualityImage, &M::SetItemQualityImage)
        .Mark(DataBindingAttribute{});
    c.Property("ItemIconImage", &M::ItemIconImage, &M::SetItemIconImage)
        .Mark(DataBindingAttribute{});
    // Has no setter and no announcement of its own. The two related marks tie it to the counts it
    // is computed from, so a new input to IsEnough needs a mark here too.
    c.Property("IsEnough", &M::IsEnough)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"ItemNum"})
        .Mark(DataBindingRelatedAttribute{"NeedItemNum"});
}

CLIENT_CLASS(CardLevelStarItem, "Lobby.CardLevelStarItem", Framework::Core::ViewModel) {
    using M = CardLevelStarItem;
    using Framework::Core::DataBindingAttribute;
    c.Property("IsShow", &M::IsShow, &M::SetIsShow).Mark(DataBindingAttribute{});
}

}  // namespace Lobby
