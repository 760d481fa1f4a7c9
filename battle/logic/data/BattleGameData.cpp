/*
 * Turns battle events into queued play commands and the step records they name. A tiny step is
 * stored in the step manager's pool first; the handle the pool returns then goes into a
 * TINY_PROCESS command, so a reader gets from the queue to the pool to the record's handles. Buff
 * and skill commands carry the caller's handle directly. Zone scores travel inside the command,
 * with a count that tells whether it has any. The two converters map guids and player ids to model
 * handles and indices.
 */
#include "battle/logic/data/BattleGameData.h"

#include <algorithm>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/data/BattleGuard.h"
#include "containers/GLog.h"

namespace Battle::Data {

namespace BattleCommonDefine {

// The result keeps the length, order and duplicates of the input, so out[i] belongs to cards[i];
// an unknown guid keeps its place instead of being dropped.
std::vector<uint64_t> ConvertGUIDToArray(std::span<const int32_t> cards,
                                         const BattleDataManager& dataManager) {
    std::vector<uint64_t> out;
    out.reserve(cards.size());
    for (int32_t guid : cards) out.push_back(dataManager.FindRoleDataByInstanceId(guid));
    return out;
}

std::vector<int64_t> ConvertPlayerGUIDToPlayerIndices(std::span<const std::string> playerIdArray,
                                                      const BattlePlayerDataManager& players) {
    std::vector<int64_t> out;
    out.reserve(playerIdArray.size());
    for (const std::string& id : playerIdArray) out.push_back(players.GetPlayerIndex(id));
    return out;
}

}  // namespace BattleCommonDefine

// ---- tiny steps -------------------------------------------------------------------------------

uint64_t BattleTinyProcessData::GetHandle(int index) const {
    // Checks against the filled count, not the array's size, so slots left over from a longer
    // earlier list are not handed out. With 2 handles held, index 2 is logged and gives 0.
    if (!GuardIndex(index, handArrayCount, "tiny step handle")) return 0;
    return handleArray[index];
}

void BattleTinyProcessData::ApplyHandle(uint64_t handle) {
    handArrayCount = 1;
    handleArray[0] = handle;
}

void BattleTinyProcessData::ApplyHandle(std::span<const uint64_t> handles) {
    size_t count = handles.size();
    if (count > size_t(BattleCommonDefine::MAX_TARGET_HANDLE_COUNT)) {
        Qk::GLog::LogErrorFormat("tiny step: {0} handles, {1} kept", count,
                                 BattleCommonDefine::MAX_TARGET_HANDLE_COUNT);
        // The cut has to come before the copy: handleArray has 64 slots, and copy_n would write
        // past its end with more.
        count = BattleCommonDefine::MAX_TARGET_HANDLE_COUNT;
    }
    handArrayCount = int32_t(count);
    std::copy_n(handles.begin(), count, handleArray);
}

uint64_t BattleTinyProcessDataManager::PushEmptyMsg(std::span<const uint64_t> handles,
                                                    BattleTinyProcessData::Type msgId) {
    BattleTinyProcessData data;
    data.type = msgId;
    data.ApplyHandle(handles);
    return dataPool.AddItem(data);
}

uint64_t BattleTinyProcessDataManager::PushEmptyMsg(uint64_t handle,
                                                    BattleTinyProcessData::Type msgId) {
    BattleTinyProcessData data;
    data.type = msgId;
    data.ApplyHandle(handle);
    return dataPool.AddItem(data);
}

// ---- commands ---------------------------------------------------------------------------------

void BattleCommandData::ApplyWarZoneScores(const ZoneScores* scores) {
    // Null scores leave -1 here, while an empty list ends with 0; GetZoneInfo reports both as no
    // scores. Five pairs are logged and stored as three.
    zoneDataCount = -1;
    if (!scores) return;
    size_t count = scores->size();
    if (count > 3) {
        Qk::GLog::LogErrorFormat("play command: {0} zone score pairs, 3 kept", count);
        count = 3;
    }
    zoneDataCount = int32_t(count);
    for (size_t i = 0; i < count; ++i) {
        selfZoneScores[i] = (*scores)[i].first;
        enemyZoneScores[i] = (*scores)[i].second;
    }
}

std::optional<ZoneScores> BattleCommandData::GetZoneInfo() const {
    ZoneScores out;
    if (!GetZoneInfo(out)) return std::nullopt;
    return out;
}

bool BattleCommandData::GetZoneInfo(ZoneScores& out) const {
    // Emptied before the count check, so a false return leaves no pairs from an earlier command in
    // the caller's list.
    out.clear();
    if (zoneDataCount < 1) return false;
    for (int i = 0; i < zoneDataCount; ++i) out.emplace_back(selfZoneScores[i], enemyZoneScores[i]);
    return true;
}

void BattleCommandDataManager::Push(BattleCommandData::Type type, uint64_t handle,
                                    const ZoneScores* scores) {
    BattleCommandData command;
    command.type = type;
    command.handle = handle;
    command.ApplyWarZoneScores(scores);
    commandQueue.push_back(command);
}

void BattleCommandDataManager::PushBuffMsg(uint64_t buffHandle, const ZoneScores* scores) {
    Push(BattleCommandData::Type::BUFF, buffHandle, scores);
}

void BattleCommandDataManager::PushSkillMsg(uint64_t skillHandle, const ZoneScores* scores) {
    Push(BattleCommandData::Type::SKILL, skillHandle, scores);
}

void BattleCommandDataManager::PushEmptyTinyMsg(BattleTinyProcessDataManager& tinyDataManager,
                                                std::span<const uint64_t> handles,
                                                BattleTinyProcessData::Type msgId,
                                                const ZoneScores* scores) {
    constexpr size_t kMax = BattleCommonDefine::MAX_TARGET_HANDLE_COUNT;
    // An empty list also goes this way and still queues one step, with zero handles.
    if (handles.size() <= kMax) {
        Push(BattleCommandData::Type::TINY_PROCESS, tinyDataManager.PushEmptyMsg(handles, msgId),
             scores);
        return;
    }
    Qk::GLog::LogWarningFormat("tiny step: {0} handles, queued as steps of {1}", handles.size(),
                               kMax);
    // 150 handles give parts of 64, 64 and 22. The last part is recognised by where it ends, so
    // 128 handles give two full parts and no empty third.
    for (size_t at = 0; at < handles.size(); at += kMax) {
        const auto part = handles.subspan(at, std::min(kMax, handles.size() - at));
        const bool last = at + kMax >= handles.size();
        // Earlier parts are queued with null scores, so the pairs appear once, on the final part's
        // command.
        Push(BattleCommandData::Type::TINY_PROCESS, tinyDataManager.PushEmptyMsg(part, msgId),
             last ? scores : nullptr);
    }
}

void BattleCommandDataManager::PushEmptyTinyMsg(BattleTinyProcessDataManager& tinyDataManager,
                                                uint64_t handle, BattleTinyProcessData::Type msgId,
                                                const ZoneScores* scores) {
    Push(BattleCommandData::Type::TINY_PROCESS, tinyDataManager.PushEmptyMsg(handle, msgId),
         scores);
}

}  // namespace Battle::Data
