#include "data/tables/MapTemplateManager.h"

#include "data/tables/ResourceKey.h"

namespace Config {

void MapTemplateManager::OnPostProcess(MapConfig& data) {
    data.BattleSceneBgIndex = ResourceKeyOrNone("Battlefield/", data.BattleSceneBg, ".png");
    data.BattleSceneBGMIndex = ResourceKeyOrNone("BGM/", data.BattleSceneBGM, ".mp3");
}

void WarZoneTemplateManager::OnPostProcess(WarZoneConfig& data) {
    data.artResourceIndex = ResourceKey("WarZoneInfoPic/", data.ArtResource, ".png");
    data.nameIndex = InternKey(data.Name);
}

}  // namespace Config
