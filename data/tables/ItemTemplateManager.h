/*
 * Describes the rows of two tables and the managers that hold them. Each row struct lists its
 * columns in Columns(), and its manager passes that struct and itself to ConfigManagerBase, which
 * supplies dataIdMap(). ItemTemplateManager adds a step that derives the icon key of a row, while
 * both managers add queries over the loaded rows.
 */
#pragma once
// The item table (currencies, card items, packs, portraits, frames, signboards, goods of the bag)
// and the role-level table (experience that completes each player level).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

// The text fields are views that own no characters, so the storage behind them has to outlive the
// row and its copies.
struct ItemConfig {
    int32_t ID = 0;
    int32_t Type1 = 0;
    int32_t Type2 = 0;
    std::string_view Name;
    int32_t Quality = 0;
    int32_t OwnMax = 0;
    std::string_view Desc;
    // OnPostProcess builds IconResourceIndex from this cell, so it has to be filled before that
    // step runs.
    std::string_view Icon;
    std::string_view ArtResource;
    int32_t ItemEffectID = 0;
    int32_t ItemEffectPara_1 = 0;
    int32_t ItemEffectPara_2 = 0;
    int32_t ItemEffectPara_3 = 0;
    int32_t ItemEffectPara_4 = 0;
    int32_t IconResourceIndex =
        0;  // derived: key of "Atalas/ItemIcon_L/<Icon>.png", -1 without icon

    // Pairs each column name with the member that receives its cell; a new field needs an entry
    // here to be read from the table. The list is a function-local static, built on the first call
    // and shared by later ones. IconResourceIndex is listed too, although OnPostProcess assigns it
    // from Icon.
    static const ColumnTable<ItemConfig>& Columns() {
        using R = ItemConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("Type1", &R::Type1)
                                            .Int("Type2", &R::Type2)
                                            .Text("Name", &R::Name)
                                            .Int("Quality", &R::Quality)
                                            .Int("OwnMax", &R::OwnMax)
                                            .Text("Desc", &R::Desc)
                                            .Address("Icon", &R::Icon)
                                            .Text("ArtResource", &R::ArtResource)
                                            .Int("ItemEffectID", &R::ItemEffectID)
                                            .Int("ItemEffectPara_1", &R::ItemEffectPara_1)
                                            .Int("ItemEffectPara_2", &R::ItemEffectPara_2)
                                            .Int("ItemEffectPara_3", &R::ItemEffectPara_3)
                                            .Int("ItemEffectPara_4", &R::ItemEffectPara_4)
                                            .Int("IconResourceIndex", &R::IconResourceIndex);
        return t;
    }
};

// The queries return pointers to the rows instead of copies, so the results must not be used after
// the table's rows are gone.
class ItemTemplateManager final : public ConfigManagerBase<ItemConfig, ItemTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "ItemTemplateManager";

    // Every row of that Type1 (or Type2), in table order; empty when none.
    [[nodiscard]] std::vector<const ItemConfig*> GetItemConfigsByType1(int32_t nType1) const;
    [[nodiscard]] std::vector<const ItemConfig*> GetItemConfigsByType2(int32_t nType2) const;

  protected:
    void OnPostProcess(ItemConfig& data) override;
};

// ID and Level are separate columns; FindLevelExp compares Level, so the two may differ.
struct RoleLevelConfig {
    int32_t ID = 0;
    int32_t Level = 0;
    int32_t LevelExp = 0;

    static const ColumnTable<RoleLevelConfig>& Columns() {
        using R = RoleLevelConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("Level", &R::Level)
                                            .Int("LevelExp", &R::LevelExp);
        return t;
    }
};

class RoleLevelTemplateManager final
    : public ConfigManagerBase<RoleLevelConfig, RoleLevelTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "RoleLevelTemplateManager";

    // LevelExp of the first row in table order whose Level is `level`; nothing when none.
    [[nodiscard]] std::optional<int32_t> FindLevelExp(int32_t level) const;
};

}  // namespace Config
