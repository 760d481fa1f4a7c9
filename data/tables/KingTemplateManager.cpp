/*
 * Turns the names in a king row into the key numbers used to find its text and assets. The folder
 * taken from ArtResource comes first, since four of the paths are built with it. The remaining
 * paths have fixed folders and depend on one cell each.
 */
#include "data/tables/KingTemplateManager.h"

#include <stdexcept>

#include "containers/StringMap.h"
#include "data/tables/ResourceKey.h"

namespace Config {

void KingTemplateManager::OnPostProcess(KingConfig& data) {
    // The same interning keys the language rows, so this number finds the name in either language
    // table.
    data.NameIndex = InternKey(data.Name);
    // The king's folder is the art name after its last underscore (the whole name without one).
    const std::string_view art = data.ArtResource;
    // An empty name would give an empty folder and paths such as "King//kingInfo_.prefab", so the
    // row is refused before any path is built.
    if (art.empty()) throw std::invalid_argument("ArtResource is empty: the king has no folder");
    // For "king_01_fox" the last underscore is at 7, so the folder is "fox"; "fox" alone is its
    // own folder.
    size_t underscore = art.rfind('_');
    const std::string_view folder = underscore == std::string::npos
                                        ? std::string_view(art)
                                        : std::string_view(art).substr(underscore + 1);
    data.HomeSpineArtResourceIndex = AddressKey(
        {"King/", folder, "/", data.HomeSpineArtResource, ".prefab"}, data.HomeSpineArtResource);
    data.KingInfoResourceIndex =
        AddressKey({"King/", folder, "/kingInfo_", data.ArtResource, ".prefab"}, data.ArtResource);
    data.RoleInfoResourceIndex =
        AddressKey({"King/", folder, "/", data.RoleInfoSpineArtResource, ".prefab"},
                   data.RoleInfoSpineArtResource);
    data.RoleInfoSpineIconIndex =
        AddressKey({"Atalas/KingBattle/", folder, "/", data.RoleInfoSpineCover, ".png"},
                   data.RoleInfoSpineCover);
    data.PictureCombatIndex = AddressKeyOrNone("Atalas/KingBattle/", data.PictureCombat, ".png");
    data.PictureHandcardsIndex =
        AddressKeyOrNone("Atalas/KingBattle/", data.PictureHandcards, ".png");
    data.CastDisplayResourceIndex =
        AddressKeyOrNone("Spine2D/", data.CastDisplayResource, ".prefab");
    // Built from the race number, so there is no empty name to handle: race 3 gives
    // "Atalas/Common/General/race_icon_3.png".
    data.raceIconResourceIndex = ResourceKey("Atalas/Common/General/race_icon_",
                                             Qk::StingHelperEx::ToCacheString(data.Race), ".png");
    data.BattleSceneBgIndex = AddressKeyOrNone("Battlefield/", data.BattleSceneBg, ".png");
    data.BattleSceneBGMIndex = AddressKeyOrNone("BGM/", data.BattleSceneBGM, ".mp3");
}

}  // namespace Config
