/*
 * Three row types and their managers form a chain: a shop's ID is looked up in
 * GoodsConfig::ShopID, and a goods row's ObjectID, paired with a channel, leads to its charge row.
 * Columns() ties header names to fields for loading, after which ChargeTemplateManager derives the
 * icon key, so IconResourceIndex means something only once a table is loaded. The predicates on
 * the rows test loaded values and take player state, such as a bought count, as an argument.
 */
#pragma once
// The shop table, the goods table (offers that the shops sell) and the charge table (real-money
// offers per distribution channel), with the links the shop screens follow between them.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

// The text fields are views, so copying a row copies no text and the viewed bytes must outlive the
// row.
struct ShopConfig {
    int32_t ID = 0;
    int32_t Type = 0;
    // Both times stay as the table's text; IsOpenAtLoad reads ActivateState alone and does not
    // look at them.
    std::string_view OpenTime;
    std::string_view CloseTime;
    int32_t RefreshType = 0;
    int32_t RefreshTime = 0;
    int32_t DisplaySort = 0;
    std::string_view Name;
    std::string_view ArtResource;
    int32_t ActivateState = 0;
    int32_t ShopPosition = 0;

    // Exactly 1 counts as open, so a state of 2 does not; GoodsConfig::IsListed differs, as it
    // accepts any non-zero state.
    bool IsOpenAtLoad() const { return ActivateState == 1; }
    // Independent of ActivateState: a row with state 2 and position 2 is the gift page's shop and
    // yet not open at load.
    bool IsGiftPageShop() const { return ShopPosition == 2; }

    // A new column needs a field above and an entry here; the string is the header name in the
    // table, the member pointer says where the value goes.
    static const ColumnTable<ShopConfig>& Columns() {
        using R = ShopConfig;
        // Built on the first call and shared by every row, which works because member pointers are
        // not bound to one object.
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("Type", &R::Type)
                                            .Text("OpenTime", &R::OpenTime)
                                            .Text("CloseTime", &R::CloseTime)
                                            .Int("RefreshType", &R::RefreshType)
                                            .Int("RefreshTime", &R::RefreshTime)
                                            .Int("DisplaySort", &R::DisplaySort)
                                            .Text("Name", &R::Name)
                                            .Text("ArtResource", &R::ArtResource)
                                            .Int("ActivateState", &R::ActivateState)
                                            .Int("ShopPosition", &R::ShopPosition);
        return t;
    }
};

class ShopTemplateManager final : public ConfigManagerBase<ShopConfig, ShopTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "ShopTemplateManager";
    // The shops the shop screen addresses; 1003 lists the server's random goods.
    static constexpr int32_t kShopIds[] = {1001, 1002, 1003, 1004, 8888};
    // Also an element of kShopIds, so a loop over that list meets the random shop too.
    static constexpr int32_t kRandomShopId = 1003;
};

// Icon is a plain text column here, unlike in ChargeTemplateConfig: no key is derived from it, and
// IsCardOffer compares the name itself.
struct GoodsConfig {
    static constexpr int32_t kRealMoneyConsumeType = 209;

    int32_t ID = 0;
    int32_t ShopID = 0;
    int32_t Type = 0;
    // The link to the charge table; the row's own ID plays no part in that lookup.
    int32_t ObjectID = 0;
    int32_t StackCount = 0;
    // Not read by IsSoldOut, which goes by BuyCountLimited alone.
    int32_t BuyInBulkLimited = 0;
    int32_t BuyCountLimited = 0;
    int32_t ConsumeType = 0;
    int32_t ConsumeID = 0;
    int32_t ConsumeCount = 0;
    int32_t Slot = 0;
    std::string_view Name;
    std::string_view Icon;
    int32_t ActivateState = 0;

    bool IsRealMoney() const { return ConsumeType == kRealMoneyConsumeType; }
    // Looks at the count and not at ConsumeType, so a row can be free and real-money at once;
    // callers that treat the two differently must choose which to test first.
    bool IsFree() const { return ConsumeCount == 0; }
    bool IsCardOffer() const { return Icon == "card"; }  // exact, case-sensitive
    // A limit of 0 or less means unlimited. With a limit of 3, two purchases leave the offer open
    // and the third sells it out.
    bool IsSoldOut(int32_t boughtCount) const {
        return BuyCountLimited > 0 && boughtCount >= BuyCountLimited;
    }
    // Whether a fixed shop lists the row (the random shop uses the rows the server names).
    bool IsListed() const { return ActivateState != 0; }

    static const ColumnTable<GoodsConfig>& Columns() {
        using R = GoodsConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("ShopID", &R::ShopID)
                                            .Int("Type", &R::Type)
                                            .Int("ObjectID", &R::ObjectID)
                                            .Int("StackCount", &R::StackCount)
                                            .Int("BuyInBulkLimited", &R::BuyInBulkLimited)
                                            .Int("BuyCountLimited", &R::BuyCountLimited)
                                            .Int("ConsumeType", &R::ConsumeType)
                                            .Int("ConsumeID", &R::ConsumeID)
                                            .Int("ConsumeCount", &R::ConsumeCount)
                                            .Int("Slot", &R::Slot)
                                            .Text("Name", &R::Name)
                                            .Text("Icon", &R::Icon)
                                            .Int("ActivateState", &R::ActivateState);
        return t;
    }
};

// FirstGoodsOfShop does not test ActivateState, so its result may be a row for which IsListed is
// false.
class GoodsTemplateManager final : public ConfigManagerBase<GoodsConfig, GoodsTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "GoodsTemplateManager";

    // The first goods row in table order that the shop sells (the gift page's offer), or nullptr.
    [[nodiscard]] const GoodsConfig* FirstGoodsOfShop(int32_t shopId) const;
};

// Several rows may share a ChargeGoodsID, on different channels or on the same one;
// FindChargeForGoods settles which of them applies.
struct ChargeTemplateConfig {
    int32_t ID = 0;
    std::string_view Name;
    int32_t ChannelType = 0;
    // Holds a goods row's ObjectID, not its ID: goods 888801 with object 9901 match the rows that
    // say 9901 here.
    int32_t ChargeGoodsID = 0;
    std::string_view ChannelInfo;
    int32_t Type = 0;
    int32_t Price = 0;
    int32_t Unit = 0;
    int32_t Object_1_Type = 0;
    int32_t Object_1_ID = 0;
    int32_t Object_1_Count = 0;
    int32_t Object_2_Type = 0;
    int32_t Object_2_ID = 0;
    int32_t Object_2_Count = 0;
    // Once the key is derived, a non-empty Icon views its bytes inside the interned address: "gem"
    // then starts 17 characters into "Atalas/Home/Shop/gem.png".
    std::string_view Icon;
    int32_t IconResourceIndex = 0;  // derived: "Atalas/Home/Shop/<Icon>.png", -1 without icon

    static const ColumnTable<ChargeTemplateConfig>& Columns() {
        using R = ChargeTemplateConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Text("Name", &R::Name)
                                            .Int("ChannelType", &R::ChannelType)
                                            .Int("ChargeGoodsID", &R::ChargeGoodsID)
                                            .Text("ChannelInfo", &R::ChannelInfo)
                                            .Int("Type", &R::Type)
                                            .Int("Price", &R::Price)
                                            .Int("Unit", &R::Unit)
                                            .Int("Object_1_Type", &R::Object_1_Type)
                                            .Int("Object_1_ID", &R::Object_1_ID)
                                            .Int("Object_1_Count", &R::Object_1_Count)
                                            .Int("Object_2_Type", &R::Object_2_Type)
                                            .Int("Object_2_ID", &R::Object_2_ID)
                                            .Int("Object_2_Count", &R::Object_2_Count)
                                            .Address("Icon", &R::Icon)
                                            .Int("IconResourceIndex", &R::IconResourceIndex);
        return t;
    }
};

class ChargeTemplateManager final
    : public ConfigManagerBase<ChargeTemplateConfig, ChargeTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "ChargeTemplateManager";

    // The charge row of a goods row on the running channel: the last row in table order whose
    // ChannelType is `channel` and whose ChargeGoodsID is the goods' ObjectID; nullptr when none.
    [[nodiscard]] const ChargeTemplateConfig* FindChargeForGoods(const GoodsConfig& goods,
                                                                 int32_t channel) const;
    // Currency code of a charge unit: 0 is "CNY", anything else "USD".
    static std::string_view GetCurrencyCode(int32_t unit) { return unit == 0 ? "CNY" : "USD"; }

  protected:
    // Replaces whatever the table holds in IconResourceIndex: a row that reads 55 but has no icon
    // ends at -1. It also repoints Icon, hence the mutable row.
    void OnPostProcess(ChargeTemplateConfig& data) override;
};

}  // namespace Config
