/*
 * Declares two view models that hold display state for list cells, with the list types built from
 * them. A cost cell is filled by SetCardID or SetItemID and then given its need through
 * SetNeedItemNum, while a star cell holds only visibility and scale.
 */
#pragma once
// The cells of the card panel's level-up tab: one cost (a card or an item with the number owned
// and the number needed) and one level star.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

// A forward declaration is enough for the shared pointer; the constructor, which creates the
// object, is defined where the type is complete.
class ItemModel;

// After SetCardID or SetItemID exactly one of IsCard and IsItem is true; a new cell has both
// false.
class CardLevelUpConsumeItem : public Framework::Core::ViewModel {
  public:
    CardLevelUpConsumeItem();

    bool IsCard() const { return isCard_; }
    void SetIsCard(bool v);
    int32_t CardID() const { return cardId_; }
    // Stores the id alone, without touching the flags; SetCardID is the call that turns the cell
    // into a card.
    void SetCardIDValue(int32_t v);
    bool IsItem() const { return isItem_; }
    void SetIsItem(bool v);
    int32_t ItemID() const { return itemId_; }
    void SetItemIDValue(int32_t v);
    int32_t ItemNum() const { return itemNum_; }
    void SetItemNum(int32_t v);
    int32_t NeedItemNum() const { return needItemNum_; }
    // Stores the need without capping the owned count, unlike SetNeedItemNum.
    void SetNeedItemNumValue(int32_t v);
    const std::string& ItemBaseImage() const { return itemBaseImage_; }
    void SetItemBaseImage(std::string v);
    const std::string& ItemQualityImage() const { return itemQualityImage_; }
    void SetItemQualityImage(std::string v);
    int32_t ItemIconImage() const { return itemIconImage_; }
    void SetItemIconImage(int32_t v);
    // Equality counts as enough. A new cell, with 0 owned and 0 needed, therefore reports true.
    bool IsEnough() const { return itemNum_ >= needItemNum_; }

    void SetCardID(int32_t card, int32_t count);
    void SetItemID(int32_t item, int32_t count);
    // The shown number never exceeds the need.
    void SetNeedItemNum(int32_t need);
    void SetItemInfo();

    const std::shared_ptr<ItemModel>& ItemInfo() const { return itemInfo_; }

  private:
    bool isCard_ = false, isItem_ = false;
    int32_t cardId_ = 0, itemId_ = 0, itemNum_ = 0, needItemNum_ = 0, itemIconImage_ = 0;
    std::string itemBaseImage_, itemQualityImage_;
    // Shared with callers through ItemInfo(); it keeps the item data last set by SetItemInfo.
    std::shared_ptr<ItemModel> itemInfo_;
};

class CardLevelStarItem : public Framework::Core::ViewModel {
  public:
    bool IsShow() const { return isShow_; }
    void SetIsShow(bool v);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 v);

  private:
    bool isShow_ = false;
    // Starts at half size in x and y, with z left at 1.
    glm::vec3 localScale_{0.5f, 0.5f, 1.0f};
};

using CardLevelUpConsumeItemPtr = std::shared_ptr<CardLevelUpConsumeItem>;
using CardLevelStarItemPtr = std::shared_ptr<CardLevelStarItem>;
using ConsumeItemList = Framework::Core::ObservableList<CardLevelUpConsumeItemPtr>;
using StarItemList = Framework::Core::ObservableList<CardLevelStarItemPtr>;

}  // namespace Lobby
