#include "data/tables/KingTemplateManager.h"

#include <stdexcept>

#include "data/tables/ResourceKey.h"
#include "platform/text/CompositeFormat.h"

namespace Config {

void KingTemplateManager::OnPostProcess(KingConfig& data) {
    data.NameIndex = InternKey(data.Name);
    // The king's folder is the art name after its last underscore (the whole name without one).
    const std::string& art = data.ArtResource;
    if (art.empty()) throw std::invalid_argument("ArtResource is empty: the king has no folder");
    size_t underscore = art.rfind('_');
    const std::string folder = underscore == std::string::npos ? art : art.substr(underscore + 1);
    const std::string kingFolder = "King/" + folder + "/";
    data.HomeSpineArtResourceIndex = ResourceKey(kingFolder, data.HomeSpineArtResource, ".prefab");
    data.KingInfoResourceIndex = ResourceKey(kingFolder + "kingInfo_", art, ".prefab");
    data.RoleInfoResourceIndex = ResourceKey(kingFolder, data.RoleInfoSpineArtResource, ".prefab");
    data.RoleInfoSpineIconIndex = ResourceKey("Atalas/KingBattle/" + folder + "/", data.RoleInfoSpineCover, ".png");
    data.PictureCombatIndex = ResourceKeyOrNone("Atalas/KingBattle/", data.PictureCombat, ".png");
    data.PictureHandcardsIndex = ResourceKeyOrNone("Atalas/KingBattle/", data.PictureHandcards, ".png");
    data.CastDisplayResourceIndex = ResourceKeyOrNone("Spine2D/", data.CastDisplayResource, ".prefab");
    data.raceIconResourceIndex = ResourceKey("Atalas/Common/General/race_icon_", Platform::ToText(data.Race), ".png");
    data.BattleSceneBgIndex = ResourceKeyOrNone("Battlefield/", data.BattleSceneBg, ".png");
    data.BattleSceneBGMIndex = ResourceKeyOrNone("BGM/", data.BattleSceneBGM, ".mp3");
}

}  // namespace Config
