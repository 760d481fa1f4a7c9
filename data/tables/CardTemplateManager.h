/*
 * Describes card rows and card-level rows, with a manager for each. The card manager works in two
 * stages: a hook per row fills the derived keys, and a hook after the last row builds the series
 * index. FindCardId reads that index and returns an ID, with which the full row is then found in
 * dataIdMap(). The level table has no derived data.
 */
#pragma once
// The card table (one row per card at one level; the rows of one card share a series number) with
// its derived name and view keys and the series index, and the card-level table (upgrade costs).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

// ID is unique to a row, while SeriesID repeats over the levels of one card. SeriesID and Level
// together are what FindCardId searches by.
struct CardConfig {
    int32_t ID = 0;
    int32_t SeriesID = 0;
    int32_t Race = 0;
    int32_t Class = 0;
    int32_t Type = 0;
    int32_t Quality = 0;
    int32_t Level = 0;
    int32_t Cost = 0;
    int32_t Power = 0;
    int32_t SkillID_1 = 0;
    int32_t SkillID_2 = 0;
    std::string_view Name;
    std::string_view Desc;
    std::string_view ArtResource;
    // The derived keys stay 0 when ArtResource has no underscore, because the row hook gives up
    // before setting them. An empty Name also leaves nameIndex at 0, with the other keys still
    // built.
    int32_t nameIndex = 0;              // derived: key of Name
    int32_t ArtResourceIndex = 0;       // derived: "Card/<folder>/<art>.prefab"
    int32_t cardInfoResourceIndex = 0;  // derived: "Card/<folder>/cardInfo_<art>.prefab"
    int32_t uiResourceIndex = 0;        // derived: "Card/<folder>/ui_<art>.prefab"
    int32_t raceIconResourceIndex = 0;  // derived: "Atalas/Common/General/race_icon_<Race>.png"

    static const ColumnTable<CardConfig>& Columns() {
        using R = CardConfig;
        // The derived keys are listed as integer columns as well, but the row hook sets them from
        // Name, Race and ArtResource.
        static const ColumnTable<R> t =
            ColumnTable<R>()
                .Int("ID", &R::ID)
                .Int("SeriesID", &R::SeriesID)
                .Int("Race", &R::Race)
                .Int("Class", &R::Class)
                .Int("Type", &R::Type)
                .Int("Quality", &R::Quality)
                .Int("Level", &R::Level)
                .Int("Cost", &R::Cost)
                .Int("Power", &R::Power)
                .Int("SkillID_1", &R::SkillID_1)
                .Int("SkillID_2", &R::SkillID_2)
                .Text("Name", &R::Name)
                .Text("Desc", &R::Desc)
                .Address("ArtResource", &R::ArtResource)
                .Int("nameIndex", &R::nameIndex)
                .Int("ArtResourceIndex", &R::ArtResourceIndex)
                .Int("cardInfoResourceIndex", &R::cardInfoResourceIndex)
                .Int("uiResourceIndex", &R::uiResourceIndex)
                .Int("raceIconResourceIndex", &R::raceIconResourceIndex);
        return t;
    }
};

class CardTemplateManager final : public ConfigManagerBase<CardConfig, CardTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "CardTemplateManager";

    // Keeps the ID and not a pointer to the row, so the row itself has to be looked up by that ID.
    struct LevelNode {
        int32_t id = 0;
        int32_t level = 0;
    };
    struct SeriesNode {
        std::vector<LevelNode> totalLevel;  // the series' cards in table order
    };

    // ID of the card of series `seriesId` at `level` (the first in table order), or -1.
    [[nodiscard]] int32_t FindCardId(int32_t seriesId, int32_t level) const;
    // The series index; nullptr before the table has completed.
    const std::unordered_map<int32_t, SeriesNode>* seriesDataMap() const {
        // The manager keeps ownership. Completing the table again destroys the old index, so a
        // pointer taken earlier must not be kept across a reload.
        return seriesDataMap_.get();
    }

  protected:
    // Throws std::invalid_argument for an art name without an underscore.
    void OnPostProcess(CardConfig& data) override;
    // Reads SeriesID and Level of every stored row, so it must run after the rows are in the map.
    void OnCompleteAll() override;

  private:
    // Null means the table has not completed; a completed table without rows has an empty map
    // instead.
    std::unique_ptr<std::unordered_map<int32_t, SeriesNode>> seriesDataMap_;
};

// Costs for one card level: a card level with a count, and two item slots. The slots are plain
// data with no filter, so a reader of the row meets a count of 0 as it stands.
struct CardLevelConfig {
    int32_t ID = 0;
    int32_t Level = 0;
    int32_t ConsumeCardLevel = 0;
    int32_t ConsumeCardCount = 0;
    int32_t Consume_1_ItemID = 0;
    int32_t Consume_1_ItemCount = 0;
    int32_t Consume_2_ItemID = 0;
    int32_t Consume_2_ItemCount = 0;
    std::string_view Desc;

    static const ColumnTable<CardLevelConfig>& Columns() {
        using R = CardLevelConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("Level", &R::Level)
                                            .Int("ConsumeCardLevel", &R::ConsumeCardLevel)
                                            .Int("ConsumeCardCount", &R::ConsumeCardCount)
                                            .Int("Consume_1_ItemID", &R::Consume_1_ItemID)
                                            .Int("Consume_1_ItemCount", &R::Consume_1_ItemCount)
                                            .Int("Consume_2_ItemID", &R::Consume_2_ItemID)
                                            .Int("Consume_2_ItemCount", &R::Consume_2_ItemCount)
                                            .Text("Desc", &R::Desc);
        return t;
    }
};

// Rows are found by ID; there is no lookup by Level here.
class CardLevelManager final : public ConfigManagerBase<CardLevelConfig, CardLevelManager> {
  public:
    static constexpr std::string_view kClassName = "CardLevelManager";
};

}  // namespace Config
