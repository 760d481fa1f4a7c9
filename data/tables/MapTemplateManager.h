#pragma once
// The map table (battle background, music and play rules of each map) and the war-zone table
// (skills, name and picture of each war zone).
#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

struct MapConfig {
    int32_t ID = 0;
    std::string_view ArtResource;
    std::string_view BattleSceneBg;
    std::string_view BattleSceneBGM;
    int32_t DoubleCountMaxPerPlayer = 0;
    float PlayCardTimeExtraMax = 0.0f;
    int32_t BattleSceneBgIndex = 0;   // derived: "Battlefield/<bg>.png", -1 without
    int32_t BattleSceneBGMIndex = 0;  // derived: "BGM/<music>.mp3", -1 without

    // The battle catches up its playback speed on a look-op sync only on such maps.
    bool CatchesUpPlayback() const { return PlayCardTimeExtraMax >= 1.0f; }

    static const ColumnTable<MapConfig>& Columns() {
        using R = MapConfig;
        static const ColumnTable<R> t =
            ColumnTable<R>()
                .Int("ID", &R::ID)
                .Text("ArtResource", &R::ArtResource)
                .Address("BattleSceneBg", &R::BattleSceneBg)
                .Address("BattleSceneBGM", &R::BattleSceneBGM)
                .Int("DoubleCountMaxPerPlayer", &R::DoubleCountMaxPerPlayer)
                .Float("PlayCardTimeExtraMax", &R::PlayCardTimeExtraMax)
                .Int("BattleSceneBgIndex", &R::BattleSceneBgIndex)
                .Int("BattleSceneBGMIndex", &R::BattleSceneBGMIndex);
        return t;
    }
};

class MapTemplateManager final : public ConfigManagerBase<MapConfig, MapTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "MapTemplateManager";

  protected:
    void OnPostProcess(MapConfig& data) override;
};

struct WarZoneConfig {
    int32_t ID = 0;
    int32_t SkillID_1 = 0;
    int32_t SkillID_2 = 0;
    std::string_view Name;
    std::string_view ArtResource;
    int32_t nameIndex = 0;         // derived: key of Name
    int32_t artResourceIndex = 0;  // derived: "WarZoneInfoPic/<art>.png", also for an empty name

    static const ColumnTable<WarZoneConfig>& Columns() {
        using R = WarZoneConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("SkillID_1", &R::SkillID_1)
                                            .Int("SkillID_2", &R::SkillID_2)
                                            .Text("Name", &R::Name)
                                            .Address("ArtResource", &R::ArtResource)
                                            .Int("nameIndex", &R::nameIndex)
                                            .Int("artResourceIndex", &R::artResourceIndex);
        return t;
    }
};

class WarZoneTemplateManager final
    : public ConfigManagerBase<WarZoneConfig, WarZoneTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "WarZoneTemplateManager";

  protected:
    void OnPostProcess(WarZoneConfig& data) override;
};

}  // namespace Config
