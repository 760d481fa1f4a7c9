#pragma once
// The item cell of every list of rewards, goods and attachments: an item identifier with a count
// and a few display flags; name, description, icon and quality addresses follow from the item
// table on every read.
#include <cstdint>
#include <string>

#include "protocol/Messages.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct ItemConfig;
}

namespace Lobby {

class ItemModel : public Framework::Core::ViewModel {
  public:
    // Fills the cell when the item table holds the identifier (identifier, then count); an
    // unknown identifier leaves the cell as it was.
    void SetItemData(int32_t nItemId, int32_t nNum);
    void SetItemFromSer(const msg::Item& rItem) { SetItemData(rItem.id(), rItem.count()); }

    // ---- stored ----
    int32_t SortId() const { return sortId_; }
    void SetSortId(int32_t v);
    int32_t ItemId() const { return itemId_; }
    void SetItemId(int32_t v);
    int32_t ItemNum() const { return itemNum_; }
    void SetItemNum(int32_t v);
    const std::string& BaseImage() const { return baseImage_; }
    void SetBaseImage(std::string v);
    bool IsHaveUse() const { return isHaveUse_; }
    void SetIsHaveUse(bool v);
    bool IsLock() const { return isLock_; }
    void SetIsLock(bool v);
    bool IsKeyItem() const { return isKeyItem_; }
    void SetIsKeyItem(bool v);
    bool IsCustom_0() const { return isCustom0_; }
    void SetIsCustom_0(bool v);
    bool IsCustom_1() const { return isCustom1_; }
    void SetIsCustom_1(bool v);
    int32_t CustomId_0() const { return customId0_; }
    void SetCustomId_0(int32_t v);

    // ---- derived ----
    const Config::ItemConfig* ItemConfig() const;
    int32_t Quality() const;
    std::string ItemName() const;
    std::string ItemDesc() const;
    int32_t IconImage() const;
    std::string QualityImage() const;
    std::string QualityImage_Collection() const;
    std::string QualityEffect() const;
    std::string QualityEffectImage() const;
    bool IsCard() const;
    int32_t CardID() const;
    bool IsCanUse() const { return !isLock_ && !isHaveUse_; }

  private:
    int32_t sortId_ = 0, itemId_ = 0, itemNum_ = 0, customId0_ = 0;
    std::string baseImage_;
    bool isHaveUse_ = false, isLock_ = false, isKeyItem_ = false, isCustom0_ = false,
         isCustom1_ = false;
};

// The icon key of an item row, or the id itself without a row.
[[nodiscard]] int32_t ConsumeIconOf(int32_t itemId);

}  // namespace Lobby
