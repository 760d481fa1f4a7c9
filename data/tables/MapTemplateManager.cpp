/*
 * Overwrites a row's derived index columns with interned address keys; a map without a background
 * or music gets -1, while a war zone without a picture still gets a key.
 */
#include "data/tables/MapTemplateManager.h"

#include "data/tables/ResourceKey.h"

namespace Config {

void MapTemplateManager::OnPostProcess(MapConfig& data) {
    data.BattleSceneBgIndex = AddressKeyOrNone("Battlefield/", data.BattleSceneBg, ".png");
    data.BattleSceneBGMIndex = AddressKeyOrNone("BGM/", data.BattleSceneBGM, ".mp3");
}

void WarZoneTemplateManager::OnPostProcess(WarZoneConfig& data) {
    data.artResourceIndex = AddressKey("WarZoneInfoPic/", data.ArtResource, ".png");
    data.nameIndex = InternKey(data.Name);
}

}  // namespace Config
