/*
 * Holds one king per row, with the cells read from the table beside the key numbers derived from
 * them. Columns() ties column names to members, and OnPostProcess in the manager turns the name
 * and resource cells into the Index fields. Code that wants a king's text or asset can then use a
 * number instead of building a path again.
 */
#pragma once
// The king table: leader kings and cover kings, with the derived name key and the resource keys of
// their figures, pictures, cast animation, race icon, battle background and music.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

// The string_view members borrow their characters, so a row is usable only while the storage they
// point into exists.
struct KingConfig {
    static constexpr int32_t NONE_TARGET = 0;
    static constexpr int32_t WAR_ZONE_TARGET = 1;

    int32_t ID = 0;
    int32_t Race = 0;
    int32_t Type = 0;
    int32_t SkillType = 0;
    int32_t SkillID_1 = 0;
    int32_t SkillID_2 = 0;
    std::string_view CastDisplayResource;
    std::string_view Name;
    std::string_view OriginalName;
    std::string_view Desc;
    // Must not be empty: the part after its last underscore names the king's folder, and
    // OnPostProcess throws without it.
    std::string_view ArtResource;
    std::string_view HomeSpineArtResource;
    std::string_view PictureCombat;
    std::string_view PictureHandcards;
    std::string_view BattleSceneBg;
    std::string_view BattleSceneBGM;
    std::string_view RoleInfoSpineArtResource;
    std::string_view RoleInfoSpineCover;
    // From here on the fields are derived: OnPostProcess assigns each of them, so a change to a
    // source cell afterwards does not reach them.
    int32_t CastDisplayResourceIndex = 0;
    // Key number of Name, suited to GameUtility::GetLanguageByKey(int32_t); it stays valid when
    // the language changes because both language tables share the interned numbers.
    int32_t NameIndex = 0;
    int32_t HomeSpineArtResourceIndex = 0;
    // Has no cell of its own: the path joins the king's folder, "kingInfo_" and the whole
    // ArtResource.
    int32_t KingInfoResourceIndex = 0;
    int32_t RoleInfoResourceIndex = 0;
    int32_t RoleInfoSpineIconIndex = 0;
    int32_t PictureCombatIndex = 0;
    int32_t PictureHandcardsIndex = 0;
    int32_t BattleSceneBgIndex = 0;
    int32_t BattleSceneBGMIndex = 0;
    int32_t raceIconResourceIndex = 0;

    // Cells that OnPostProcess puts into resource paths are bound with Address, the other strings
    // with Text. The derived Index fields are listed as well, though OnPostProcess sets them
    // whatever was read. The list is built once, on the first call.
    static const ColumnTable<KingConfig>& Columns() {
        using R = KingConfig;
        static const ColumnTable<R> t =
            ColumnTable<R>()
                .Int("ID", &R::ID)
                .Int("Race", &R::Race)
                .Int("Type", &R::Type)
                .Int("SkillType", &R::SkillType)
                .Int("SkillID_1", &R::SkillID_1)
                .Int("SkillID_2", &R::SkillID_2)
                .Address("CastDisplayResource", &R::CastDisplayResource)
                .Text("Name", &R::Name)
                .Text("OriginalName", &R::OriginalName)
                .Text("Desc", &R::Desc)
                .Address("ArtResource", &R::ArtResource)
                .Address("HomeSpineArtResource", &R::HomeSpineArtResource)
                .Address("PictureCombat", &R::PictureCombat)
                .Address("PictureHandcards", &R::PictureHandcards)
                .Address("BattleSceneBg", &R::BattleSceneBg)
                .Address("BattleSceneBGM", &R::BattleSceneBGM)
                .Address("RoleInfoSpineArtResource", &R::RoleInfoSpineArtResource)
                .Address("RoleInfoSpineCover", &R::RoleInfoSpineCover)
                .Int("CastDisplayResourceIndex", &R::CastDisplayResourceIndex)
                .Int("NameIndex", &R::NameIndex)
                .Int("HomeSpineArtResourceIndex", &R::HomeSpineArtResourceIndex)
                .Int("KingInfoResourceIndex", &R::KingInfoResourceIndex)
                .Int("RoleInfoResourceIndex", &R::RoleInfoResourceIndex)
                .Int("RoleInfoSpineIconIndex", &R::RoleInfoSpineIconIndex)
                .Int("PictureCombatIndex", &R::PictureCombatIndex)
                .Int("PictureHandcardsIndex", &R::PictureHandcardsIndex)
                .Int("BattleSceneBgIndex", &R::BattleSceneBgIndex)
                .Int("BattleSceneBGMIndex", &R::BattleSceneBGMIndex)
                .Int("raceIconResourceIndex", &R::raceIconResourceIndex);
        return t;
    }
};

class KingTemplateManager final : public ConfigManagerBase<KingConfig, KingTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "KingTemplateManager";

  protected:
    // Throws std::invalid_argument when ArtResource is empty, after NameIndex is set but before
    // any resource key is.
    void OnPostProcess(KingConfig& data) override;
};

}  // namespace Config
