/*
 * Makes card records that hold a pointer to their card table row, and reads from a record's input
 * bits whether the player may drag it.
 */
#include "battle/logic/data/CardRoleData.h"

#include "containers/GLog.h"

namespace Battle::Data {

const Config::CardConfig* FindCardConfig(int32_t id, const Config::CardTemplateManager* manager) {
    if (id == 0) return nullptr;
    if (!manager) manager = Config::CardTemplateManager::instance();
    const Config::CardConfig* row = manager ? manager->dataIdMap().Find(id) : nullptr;
    if (!row) Qk::GLog::LogErrorFormat("battle card: card id {0} is not in the card table", id);
    return row;
}

CardRoleData CardRoleData::Create(int32_t id, int32_t instanceId,
                                  const Config::CardTemplateManager* manager) {
    CardRoleData data;
    data.config = FindCardConfig(id, manager);
    data.instanceId = instanceId;
    data.needRefresh = 1;
    return data;
}

CardRoleData CardRoleData::Invalid() {
    CardRoleData data;
    data.instanceId = -1;
    return data;
}

bool CardRoleData::inputEnable() const {
    // The masks overlap, so every bit of `need` has to be present: an `inputFlag` of 2 lets a zone
    // card move (2 & 2 == 2), but not a hand card (2 & 3 is 2, not 3).
    const int32_t need = warZoneIndex == -1 ? HAND_AREA_TO_WAR_ZONE : WAR_ZONE_TO_WAR_ZONE;
    return (inputFlag & need) == need;
}

}  // namespace Battle::Data
