/*
 * Enters the fixed layer names into the shared LayerMask table on demand and looks names up there.
 * Layer runs Ensure first, so callers need no setup step.
 */
#include "platform/core/NamedLayers.h"

#include <utility>

#include "platform/core/LayerMask.h"

namespace Platform {

void NamedLayers::Ensure() {
    static constexpr std::pair<int, std::string_view> kLayers[] = {
        {kHidden, "Hidden"},
        {kGuideUI, "GuideUI"},
        {kGuideScene, "GuideScene"},
        {kBattleWarZone, "Battle_WarZone"},
        {kBattleHandArea, "Battle_HandArea"},
        {kTopCard, "TopCard"},
        {kRTHandle, "RTHandle"},
        {kTopCamera, "TopCamera"}};
    // A name already present at another index stays there, and Layer then returns that index
    // rather than the constant.
    for (auto [index, name] : kLayers) {
        // Define logs an index that another name already holds.
        if (LayerMask::NameToLayer(name) < 0) (void)LayerMask::Define(index, std::string(name));
    }
}

int NamedLayers::Layer(std::string_view name) {
    Ensure();
    return LayerMask::NameToLayer(name);
}

}  // namespace Platform
