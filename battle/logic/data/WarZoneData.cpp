/*
 * Keeps the card lists, flags and scores of the zones and exchanges the zones' places. The
 * manager's per-zone methods get their zone through `Zone`, so a bad index ends in false, -1 or no
 * change before a zone is touched. Adding and inserting first ask `MayAdd`; after a change of list
 * length or push limit `CheckFlag` brings FULL up to date. FULL, TEMP_DISABLE and DESTROY share
 * one flag word, and any of them refuses a checked card of the own side. `Init` has to run first,
 * as without zones no index is valid.
 */
#include "battle/logic/data/WarZoneData.h"

#include <algorithm>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/data/BattleGuard.h"
#include "containers/GLog.h"

namespace Battle::Data {

// ---- one zone ---------------------------------------------------------------------------------

void WarZoneData::SetMaxPushCount(int playerIndex, int pushCount) {
    if (!GuardIndex(playerIndex, 2, "war zone side")) return;
    maxPushCount[size_t(playerIndex)] = pushCount;
    // The limit decides FULL as much as the list does: lowering it from 4 to 3 with three cards in
    // place sets the flag at once, without a card being added.
    CheckFlag(playerIndex);
}

bool WarZoneData::CheckCostPutEnable(int cost) const {
    const auto [x, y] = disableCardCostRange;
    // A lower bound of -1 switches the range off. Otherwise both ends are refused: (2, 4) blocks
    // 2, 3 and 4 and lets 1 and 5 through.
    return x == -1 || cost < x || cost > y;
}

void WarZoneData::SetWarZoneTempDisable(bool isEnable) {
    if (isEnable)
        flag |= TEMP_DISABLE;
    else
        flag &= ~TEMP_DISABLE;
}

int WarZoneData::GetCardIndex(uint64_t handle, int playerIndex) const {
    // A wrong side is answered like an absent card, without a log entry; `ReplaceCard` and
    // `RemoveCard` turn that -1 into false.
    if (playerIndex != 0 && playerIndex != 1) return -1;
    const auto& list = cardPositionArray[size_t(playerIndex)];
    auto it = std::find(list.begin(), list.end(), handle);
    return it == list.end() ? -1 : int(it - list.begin());
}

bool WarZoneData::ReplaceCard(uint64_t sourceHandle, uint64_t handle, int playerIndex) {
    const int slot = GetCardIndex(sourceHandle, playerIndex);
    if (slot < 0) return false;
    // The list keeps its length, so FULL stays right without `CheckFlag`. The card records
    // themselves are not touched here.
    cardPositionArray[size_t(playerIndex)][size_t(slot)] = handle;
    return true;
}

bool WarZoneData::MayAdd(int playerIndex, bool isCheckFlag) const {
    if (!GuardIndex(playerIndex, 2, "war zone side")) return false;
    // Opponent cards and unchecked own cards pass whatever the flags say, so a list can grow
    // beyond `maxPushCount`.
    return !(playerIndex == 0 && isCheckFlag && flag != 0);
}

bool WarZoneData::AddCard(uint64_t handle, int playerIndex, bool isCheckFlag) {
    if (!MayAdd(playerIndex, isCheckFlag)) return false;
    cardPositionArray[size_t(playerIndex)].push_back(handle);
    CheckFlag(playerIndex);
    return true;
}

bool WarZoneData::InserCard(uint64_t handle, int index, int playerIndex, bool isCheckFlag) {
    if (!MayAdd(playerIndex, isCheckFlag)) return false;
    auto& list = cardPositionArray[size_t(playerIndex)];
    // An index out of range is moved to the nearest end: with two cards -1 inserts at the front
    // and 9 at the back. Without this the iterator below could lie outside the list.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, handle);
    CheckFlag(playerIndex);
    return true;
}

bool WarZoneData::RemoveCard(uint64_t handle, int playerIndex) {
    const int slot = GetCardIndex(handle, playerIndex);
    if (slot < 0) return false;
    auto& list = cardPositionArray[size_t(playerIndex)];
    list.erase(list.begin() + slot);
    CheckFlag(playerIndex);
    return true;
}

void WarZoneData::CheckFlag(int playerIndex) {
    // FULL describes the own side only; the opponent's list never changes it.
    if (playerIndex != 0) return;
    // With a limit of 4, three cards clear FULL and four or more set it. The other flag bits keep
    // their value.
    if (int(cardPositionArray[0].size()) < maxPushCount[0])
        flag &= ~FULL;
    else
        flag |= FULL;
}

// ---- the zones --------------------------------------------------------------------------------

void WarZoneDataManager::Init(int zoneDataCount) {
    if (zoneDataCount < 0 || zoneDataCount > MAX_WAR_ZONE_COUNT) {
        Qk::GLog::LogErrorFormat("war zones: {0} zones asked for, {1} at most", zoneDataCount,
                                 MAX_WAR_ZONE_COUNT);
        zoneDataCount = std::clamp(zoneDataCount, 0, MAX_WAR_ZONE_COUNT);
    }
    // Replaces every zone, so cards, flags and scores of an earlier battle are gone, and pointers
    // handed out by `Zone` before this call are no longer valid.
    zoneDataArray.assign(size_t(zoneDataCount), WarZoneData::Create());
}

WarZoneData* WarZoneDataManager::Zone(int zoneIndex, const char* what) {
    if (!GuardIndex(zoneIndex, zoneCount(), what)) return nullptr;
    return &zoneDataArray[size_t(zoneIndex)];
}

bool WarZoneDataManager::AddCardToWarZone(int zoneIndex, uint64_t handle, int playerIndex,
                                          bool isCheckFlag) {
    WarZoneData* zone = Zone(zoneIndex, "war zone index");
    return zone && zone->AddCard(handle, playerIndex, isCheckFlag);
}

bool WarZoneDataManager::InsertCardToWarZone(int zoneIndex, uint64_t handle, int index,
                                             int playerIndex, bool isCheckFlag) {
    WarZoneData* zone = Zone(zoneIndex, "war zone index");
    return zone && zone->InserCard(handle, index, playerIndex, isCheckFlag);
}

bool WarZoneDataManager::RemoveCard(int zoneIndex, uint64_t handle, int playerIndex) {
    WarZoneData* zone = Zone(zoneIndex, "war zone index");
    return zone && zone->RemoveCard(handle, playerIndex);
}

bool WarZoneDataManager::ReplaceCardToWarZone(int zoneIndex, uint64_t srcHandle, uint64_t handle,
                                              int playerIndex) {
    WarZoneData* zone = Zone(zoneIndex, "war zone index");
    return zone && zone->ReplaceCard(srcHandle, handle, playerIndex);
}

bool WarZoneDataManager::CheckCardCostPutEnable(int cost, int zoneIndex) {
    WarZoneData* zone = Zone(zoneIndex, "war zone index");
    return zone && zone->CheckCostPutEnable(cost);
}

void WarZoneDataManager::SetWarZoneTempDisable(int zoneIndex, bool isEnable) {
    if (WarZoneData* zone = Zone(zoneIndex, "war zone index"))
        zone->SetWarZoneTempDisable(isEnable);
}

void WarZoneDataManager::ApplyShowWarZone(int zoneIndex, const Config::WarZoneConfig* config) {
    if (WarZoneData* zone = Zone(zoneIndex, "war zone shown")) zone->config = config;
}

void WarZoneDataManager::DestroyWarZone(int zoneIndex) {
    // `CheckFlag` and `SetWarZoneTempDisable` change only their own bits, so DESTROY outlasts them
    // and the zone keeps refusing checked own cards.
    if (WarZoneData* zone = Zone(zoneIndex, "war zone destroyed"))
        zone->flag |= WarZoneData::DESTROY;
}

void WarZoneDataManager::ApplyZoneScore(const ZoneScores& scores) {
    for (size_t i = 0; i < scores.size(); ++i) {
        // Stops at the first pair without a zone, so any number of surplus pairs costs one log
        // entry. With fewer pairs than zones the remaining zones keep their scores.
        if (!GuardIndex(int64_t(i), zoneCount(), "war zone score")) break;
        zoneDataArray[i].scores = {scores[i].first, scores[i].second};
    }
}

// If zone 1 is destroyed and zones 0 and 2 accept the cost, the mask is 1 | 4 = 5.
int WarZoneDataManager::GetShowFlag(int cardCost) const {
    int mask = 0;
    for (size_t i = 0; i < zoneDataArray.size(); ++i)
        if (zoneDataArray[i].flag == 0 && zoneDataArray[i].CheckCostPutEnable(cardCost))
            mask |= 1 << i;
    return mask;
}

int WarZoneDataManager::FindCardFirstIndex(int zoneIndex, int playerIndex, int configId,
                                           BattleDataManager& dataManager) {
    WarZoneData* zone = Zone(zoneIndex, "war zone index");
    if (!zone || (playerIndex != 0 && playerIndex != 1)) return -1;
    const auto& list = zone->cardPositionArray[size_t(playerIndex)];
    for (size_t slot = 0; slot < list.size(); ++slot) {
        const CardRoleData* card = dataManager.FindCard(list[slot]);
        // A card without a configuration can't match but still takes up its slot: with one in slot
        // 0 and the wanted card behind it the result is 1.
        if (card && card->config && card->config->ID == configId) return int(slot);
    }
    return -1;
}

bool WarZoneDataManager::RefreshWarZonePosition(int zoneId0, int zoneId1, int zoneId2,
                                                BattleDataManager* dataManager) {
    const std::array<int, 3> order{zoneId0, zoneId1, zoneId2};
    // Sorting a copy tests for a permutation: (2, 0, 1) becomes (0, 1, 2) and passes, while (0, 0,
    // 1) stays as it is and fails. The test comes before any write, so a refused exchange leaves
    // the board alone.
    std::array<int, 3> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (zoneCount() != MAX_WAR_ZONE_COUNT || sorted != std::array<int, 3>{0, 1, 2}) {
        Qk::GLog::LogErrorFormat(
            "war zone exchange ({0}, {1}, {2}) on {3} zones is not a "
            "permutation of the three zones; ignored",
            zoneId0, zoneId1, zoneId2, zoneCount());
        return false;
    }
    // The old board is copied because the exchange overwrites zones that are still needed: for (2,
    // 0, 1) place 0 is filled first, and place 1 then needs what stood there.
    const std::vector<WarZoneData> old = zoneDataArray;
    for (size_t i = 0; i < 3; ++i) zoneDataArray[i] = old[size_t(order[i])];
    // Without a data manager only the zones move; the cards keep their previous `warZoneIndex`.
    if (!dataManager) return true;
    // Both sides are walked, and a handle that has no record is passed over.
    for (size_t i = 0; i < 3; ++i)
        for (const auto& side : zoneDataArray[i].cardPositionArray)
            for (uint64_t handle : side)
                if (CardRoleData* card = dataManager->FindCard(handle))
                    card->warZoneIndex = int32_t(i);
    return true;
}

}  // namespace Battle::Data
