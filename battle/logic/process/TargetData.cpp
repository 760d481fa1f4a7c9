/*
 * Keeps skill and buff records alive until their executions or effects are finished, then frees
 * them with their header blocks and row lists. A skill's guid maps to the first record of a chain,
 * whose two counters track executions started and completed. Lookup yields the current execution's
 * record until SetExecute advances the count. Removal is deferred: finished skills and destroyed
 * buffs are queued, then unmapped and released in one pass.
 */
#include "battle/logic/process/TargetData.h"

#include <algorithm>

#include "battle/logic/data/BattleDataManager.h"

namespace Battle::Process {

void BattleBuffData::ApplyIntArray(std::span<const int32_t> values) {
    // 70 inputs store 64; slots past currentLength keep their old contents.
    const size_t count = std::min(values.size(), std::size(valueArrayMsg.values));
    valueArrayMsg.currentLength = int32_t(count);
    std::copy_n(values.begin(), count, valueArrayMsg.values);
}

uint64_t BattleSkillDataManager::GetHandleByInstanceId(int32_t guid) {
    const uint64_t first = TargetBaseDataContainer::GetHandleByInstanceId(guid);
    if (first == 0) return 0;
    // With executeCount 2 the walk takes two steps to the third record, appending whichever links
    // are absent.
    const int32_t position = Get(first).data.executeCount;
    uint64_t current = first;
    for (int32_t i = 1; i <= position; ++i) {
        uint64_t next = Get(current).data.nextHandle;
        if (next == 0) {
            Record copy = Get(first);
            // The copy must not share the first record's block or row list, or releasing one would
            // free the other's.
            copy.header.dataHandle = 0;
            copy.repeatDataHandle = 0;
            copy.repeatDataType = 0;
            copy.data.nextHandle = 0;
            next = dataMap_.AddItem(copy);
            SetNextHandle(current, next);
        }
        current = next;
    }
    return current;
}

void BattleSkillDataManager::SetExecute(int32_t guid) {
    const uint64_t first = TargetBaseDataContainer::GetHandleByInstanceId(guid);
    if (first != 0) Get(first).data.executeCount += 1;
}

void BattleSkillDataManager::SetExecuteComplete(uint64_t handle) {
    if (!Exists(handle)) return;
    // Any record in the chain may be passed; the count still lands on the first.
    const uint64_t first = TargetBaseDataContainer::GetHandleByInstanceId(Get(handle).instanceId);
    if (first != 0) Get(first).data.completeCount += 1;
}

void BattleSkillDataManager::SetRemove(uint64_t handle, Qk::DataListComponentManager& listPool,
                                       Qk::DataComponentManager& dataPool) {
    while (handle != 0 && Exists(handle)) {
        // Read before the release, which takes the link away with the record.
        const uint64_t next = Get(handle).data.nextHandle;
        TargetBaseDataContainer::SetRemove(handle, listPool, dataPool);
        handle = next;
    }
}

void BattleSkillDataManager::RemoveCompleteSkillData(Data::BattleDataManager& dataManager) {
    // Guids are collected first because SetStop erases from the map being iterated.
    for (const auto& [guid, handle] : hashKeyMap_) {
        const BattleSkillData& d = Get(handle).data;
        if (d.executeCount == d.completeCount) delayRemovedList_.push_back(guid);
    }
    for (int32_t guid : delayRemovedList_) {
        const uint64_t handle = hashKeyMap_[guid];
        SetStop(guid);
        SetRemove(handle, *dataManager.targetListDataComManager, *dataManager.targetDataComManager);
    }
    delayRemovedList_.clear();
}

void BattleBuffDataManager::SetState(uint64_t handle, BattleBuffData::State state) {
    Get(handle).data.state = state;
    if (state == BattleBuffData::State::DESTROY) delayRemovedList_.push_back(handle);
}

void BattleBuffDataManager::RemoveDestroyData(Data::BattleDataManager& dataManager) {
    for (uint64_t handle : delayRemovedList_) {
        // A buff set to DESTROY twice is queued twice; the second entry is skipped here.
        if (!Exists(handle)) continue;
        SetStop(Get(handle).instanceId);
        SetRemove(handle, *dataManager.targetListDataComManager, *dataManager.targetDataComManager);
    }
    delayRemovedList_.clear();
}

}  // namespace Battle::Process
