#pragma once
// The lobby shop: five shops with fixed ids, each with its name, open state, refresh text and
// goods, and one list of all goods. Built from the shop and goods tables at the first lobby entry
// after a login, then kept in step with the server's shop list, buy answers and refresh pushes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/shop/GoodItem.h"
#include "protocol/Messages.h"

namespace Config {
struct ShopConfig;
}

namespace Lobby {

class ShopModel : public Framework::Core::ViewModel {
  public:
    static constexpr int kSlots = 5;
    static constexpr std::array<int32_t, kSlots> kShopIds = {1001, 1002, 1003, 1004, 8888};
    static constexpr int32_t kRandomShop = 1003;

    // One shop slot (1 to 5); the properties are announced as "<Name>_<slot>".
    struct Slot {
        int32_t ShopID = 0;
        const Config::ShopConfig* ShopConfig = nullptr;
        std::string ShopName;
        bool ShopIsOpen = false;
        int32_t ShopRefreshType = 0;
        std::string ShopRefreshTime;
        std::shared_ptr<GoodItemList> ShopItemList = std::make_shared<GoodItemList>();
    };

    // The slot 1 to 5, or none.
    [[nodiscard]] const Slot* SlotAt(int slot) const;
    const std::shared_ptr<GoodItemList>& ShopItemList_6() const { return list6_; }
    const std::shared_ptr<GoodItemList>& AllShopItemList() const { return all_; }

    // Set-up from the tables, then the shop list request.
    void InitData();
    void ShopDataInit();
    void ShopListFromSer(const msg::ShopList& list);
    void RefreshShopState(const msg::ShopRefresh& refresh);
    void SetBuyGoodsItem(const msg::RspBuyGoods& bought);

    // Finds or adds the goods of a row; none when the row cannot be sold (real-money goods
    // without a charge row on the running channel).
    GoodItemPtr SetGoodsFromTable(const Config::GoodsConfig& row, GoodItemList& list);
    void SetGoodsLimitFromSer(const msg::ShopInfo& info, GoodItemList& list);
    static void ListSort(GoodItemList& list);

    // The refresh text for a refresh `seconds` away.
    [[nodiscard]] static std::string RefreshText(int64_t seconds);

  private:
    void SetOpen(int index, bool open);
    static void SetFreeRedPoint(const GoodItem& goods);

    std::array<Slot, kSlots> slots_;
    std::shared_ptr<GoodItemList> list6_ = std::make_shared<GoodItemList>();
    std::shared_ptr<GoodItemList> all_ = std::make_shared<GoodItemList>();
};

}  // namespace Lobby
