/*
 * Derives the view, icon and name keys of each card row, then groups the finished rows by series
 * so that a card can be found by series and level. The grouping relies on rows being complete, and
 * FindCardId answers -1 until it has run.
 */
#include "data/tables/CardTemplateManager.h"

#include <stdexcept>

#include "containers/StringMap.h"
#include "data/tables/ResourceKey.h"

namespace Config {

void CardTemplateManager::OnPostProcess(CardConfig& data) {
    // The view templates sit in the folder named by the art name up to its last underscore.
    const std::string_view art = data.ArtResource;
    // "abc_def_1" gives the folder "abc_def", and "_x" gives an empty one.
    size_t underscore = art.rfind('_');
    // Thrown before any derived field is set, so a refused row has none of them half filled.
    if (underscore == std::string::npos)
        throw std::invalid_argument("ArtResource \"" + std::string(art) +
                                    "\" names no folder (no underscore)");
    const std::string_view folder = std::string_view(art).substr(0, underscore);
    data.ArtResourceIndex =
        AddressKey({"Card/", folder, "/", data.ArtResource, ".prefab"}, data.ArtResource);
    data.cardInfoResourceIndex = ResourceKey({"Card/", folder, "/cardInfo_", art, ".prefab"});
    data.uiResourceIndex = ResourceKey({"Card/", folder, "/ui_", art, ".prefab"});
    data.raceIconResourceIndex = ResourceKey("Atalas/Common/General/race_icon_",
                                             Qk::StingHelperEx::ToCacheString(data.Race), ".png");
    data.nameIndex = InternKey(data.Name);
}

void CardTemplateManager::OnCompleteAll() {
    // Built aside and then swapped in, so completing again replaces the old index instead of
    // adding to it.
    auto map = std::make_unique<std::unordered_map<int32_t, SeriesNode>>();
    for (const auto& [key, row] : dataIdMap())
        (*map)[row.SeriesID].totalLevel.push_back(LevelNode{key, row.Level});
    seriesDataMap_ = std::move(map);
}

int32_t CardTemplateManager::FindCardId(int32_t seriesId, int32_t level) const {
    if (!seriesDataMap_) return -1;
    auto it = seriesDataMap_->find(seriesId);
    if (it == seriesDataMap_->end()) return -1;
    // Table order decides between two cards of the same level.
    for (const LevelNode& node : it->second.totalLevel)
        if (node.level == level) return node.id;
    return -1;
}

}  // namespace Config
