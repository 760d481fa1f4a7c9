#pragma once
// The skill and buff records of a battle, keyed by the server's guid, with the process header that
// each execution or trigger stores on its record: a kind, a header block in the battle's header
// store and the rows in the record's one row list. Every execution of a skill gets its own record
// (the repeat chain), so one execution's header never overwrites another's still to be played.
//
// Sections: header kinds and rows - records - stores - storing a header
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "battle/logic/data/CardRoleData.h"
#include "containers/ArrayHash.h"
#include "containers/DataComponentManager.h"
#include "containers/DataListComponentManager.h"
#include "containers/TypeHash.h"
#include "data/tables/SkillTemplateManager.h"

namespace Battle::Data {
class BattleDataManager;
}

namespace Battle::Process {

using Data::ProcessOwnerType;

// ---- header kinds and rows
// -----------------------------------------------------------------------

struct TargetDataHeader {
    enum class Type : int32_t {
        COMMON = 0,
        HAND_CARDS_PROCESS = 1,
        PUSH_CARDS_PROCESS = 2,
        DESTROY_CARDS_PROCESS = 3,
        REMOVE_CARDS_PROCESS = 4,
        DISCARD_IN_DECK_CARDS_PROCESS = 5,
        MOVE_CARD_TO_DIFFERENT_PLAYER_ZONE_PROCESS = 6,
        STEAL_CARD_SKILL_PROCESS = 7,
        REPLACE_CARD_PROCESS = 8,
        FIRST_CARD_MUST_PUSH_TO_ZONE_PROCESS = 9,
        CARD_SKILL_INVALID_PROCESS = 10,
        CARD_BACK_TO_DECK_PROCESS = 11,
        NEW_CARD_BACK_TO_DECK_PROCESS = 12,
        MOVE_CARD_TO_ASSIGN_ZONE_PROCESS = 13,
        EXCHANGE_WARZONE_PROCESS = 14,
        DESTROY_WARZONE_PROCESS = 15,
        SWAP_CARD_FROM_DECK_PROCESS = 16,
        COUNT = 17,
    };
    Type msgId = Type::COMMON;
    uint64_t dataHandle = 0;  // the header block; 0 none
};
using HeaderType = TargetDataHeader::Type;

// The kinds whose header carries nothing share this block (its one field is always 0).
struct PlaceholderHeader {
    int32_t tempData = 0;
};

// A row naming one card; `K` keeps the kinds' row lists apart in the row-list store.
template <HeaderType K>
struct CardRow {
    uint64_t cardHandle = 0;
    [[nodiscard]] uint64_t GetHandle() const { return cardHandle; }
    friend bool operator==(const CardRow&, const CardRow&) = default;
};

struct TargetCardData {
    int32_t flag = 0;
};
struct TargetGridData {
    int32_t flag = 0;
};
struct TargetPlayerData {
    int32_t flag = 0;
};
struct CommonTargetDataNode {
    int32_t targetType = 0;         // the wire's TARGET_TYPE
    uint64_t zoneOrCardHandle = 0;  // card handle, or zone id of a grid or war zone
    int32_t playerIndex = 0;        // player or grid side; -1 a war zone; 0 a card
    TargetCardData cardData;
    TargetGridData gridData;
    TargetPlayerData playerData;
};

struct HandCardsProcessHeader {
    enum HAND_CARD_PARAM : int32_t { ADD = 0, DISCARD = 1, BACK = 2 };
    int32_t playerIndex = 0;
    int32_t status = ADD;
    struct Data {
        uint64_t handle = 0;
        bool isSuccess = false;
    };
};
struct PushCardsProcessHeader {
    int32_t playerIndex = 0;
    struct Data {
        uint64_t handle = 0;
        [[nodiscard]] uint64_t GetHandle() const { return handle; }
    };
};
struct DestroyCardRow {
    uint64_t cardHandle = 0;
    bool Immune = false;
    [[nodiscard]] uint64_t GetHandle() const { return cardHandle; }
};
struct ReplaceCardRow {
    uint64_t cardHandle = 0;
    int32_t power = 0;
    int32_t cost = 0;
    [[nodiscard]] uint64_t GetHandle() const { return cardHandle; }
};
struct ZoneRow {
    int32_t zoneId = 0;
};
struct ExchangeWarZoneHeader {
    int32_t zoneId0 = 0, zoneId1 = 0, zoneId2 = 0;
};
struct SwapCardRow {
    uint64_t srcHandle = 0;
    uint64_t destHandle = 0;
};

// ---- records ----------------------------------------------------------------------------------

struct BattleSkillData {
    int32_t cmdType = 0;
    const Config::SkillConfig* config = nullptr;
    int32_t executeCount = 0;   // on the chain's first record only
    int32_t completeCount = 0;  // on the chain's first record only
    uint64_t nextHandle = 0;    // the next execution's record; 0 the end of the chain
};

struct BattleBuffData {
    enum class State : int32_t { INIT = 0, ACTIVATE = 1, TRIGGER = 2, DESTROY = 3 };
    // What a buff does, by its table row's BuffEffectID.
    enum class Type : int32_t {
        ADD_POWER = 1,
        FIX_ADD_POWER = 2,
        ADD_ENERGY = 3,
        SKILL_DOUBLE = 4,
        COST_ADD_POWER = 5,
        NEXT_ROUND_ADD_ENERGY = 6,
        USE_2CARD_LIMIT = 7,
        WAR_ZONE_POWER_TIMES = 8,
        WAR_ZONE_ADD_POWER5 = 9,
        WAR_ZONE_1COST_ADD_POWER1 = 10,
        WAR_ZONE_ADD_POWER_WITH_CARD_COUNT = 11,
        WAR_ZONE_ADD_POWER_WITH_KEEP = 12,
        WAR_ZONE_2TIMES_WITH_KEEP = 13,
        EFFECT_14 = 14,
        EFFECT_15 = 15,
        EFFECT_16 = 16,
        EFFECT_17 = 17,
        EFFECT_18 = 18,
        EFFECT_19 = 19,
        EFFECT_20 = 20,
        EFFECT_21 = 21,
        EFFECT_22 = 22,
        EFFECT_23 = 23,
        EFFECT_24 = 24,
        EFFECT_25 = 25,
        EFFECT_26 = 26,
        EFFECT_27 = 27,
        EFFECT_28 = 28,
    };
    struct AddValueArray {
        int32_t currentLength = 0;
        int32_t values[64] = {};
    };
    const Config::BuffConfig* config = nullptr;
    State state = State::INIT;
    AddValueArray valueArrayMsg;

    // The row's BuffEffectID as a Type (0, no type, without a row; an identifier outside 1 to 28
    // is passed on as it is).
    [[nodiscard]] Type type() const { return static_cast<Type>(config ? config->BuffEffectID : 0); }
    // At most 64 values are kept.
    void ApplyIntArray(std::span<const int32_t> values);
};

template <typename T>
struct TargetBaseData {
    int32_t instanceId = 0;
    ProcessOwnerType sourceType = ProcessOwnerType::WAR_ZONE;
    uint64_t source = 0;
    const Config::SkillOrBuffBaseConfig* configData = nullptr;
    TargetDataHeader header;
    uint64_t repeatDataHandle = 0;
    int32_t repeatDataType = 0;  // the row type the list holds (its type hash)
    int32_t index = 0;
    T data;
};

// ---- stores -----------------------------------------------------------------------------------

template <typename T>
class TargetBaseDataContainer {
  public:
    using Record = TargetBaseData<T>;
    virtual ~TargetBaseDataContainer() = default;

    // A guid pushed again maps to the newer record (the older one stays in the store).
    uint64_t PushData(const Record& record) {
        const uint64_t handle = dataMap_.AddItem(record);
        hashKeyMap_[record.instanceId] = handle;
        return handle;
    }
    [[nodiscard]] bool IsMapped(int32_t guid) const { return hashKeyMap_.count(guid) != 0; }
    // The guid's record; 0 when the guid is not mapped.
    [[nodiscard]] virtual uint64_t GetHandleByInstanceId(int32_t guid) {
        auto it = hashKeyMap_.find(guid);
        return it == hashKeyMap_.end() ? 0 : it->second;
    }
    void SetStop(int32_t guid) { hashKeyMap_.erase(guid); }
    // Releases the record's header block and row list, then the record (once).
    virtual void SetRemove(uint64_t handle, Qk::DataListComponentManager& listPool,
                           Qk::DataComponentManager& dataPool) {
        if (!dataMap_.Exists(handle)) return;
        Record& r = dataMap_.Get(handle);
        if (r.header.dataHandle != 0) {
            if (dataPool.Exists(r.header.dataHandle)) dataPool.RemoveData(r.header.dataHandle);
            r.header.dataHandle = 0;
        }
        if (r.repeatDataHandle != 0) {
            if (listPool.Exists(r.repeatDataHandle)) listPool.FreeDataList(r.repeatDataHandle);
            r.repeatDataHandle = 0;
        }
        dataMap_.RemoveItem(handle);
    }
    virtual void SetExecute(int32_t) {}
    virtual void SetExecuteComplete(uint64_t) {}

    [[nodiscard]] bool Exists(uint64_t handle) const { return dataMap_.Exists(handle); }
    Record& Get(uint64_t handle) { return dataMap_.Get(handle); }
    Qk::ArrayHash<Record>& dataMap() { return dataMap_; }
    const std::unordered_map<int32_t, uint64_t>& hashKeyMap() const { return hashKeyMap_; }

  protected:
    Qk::ArrayHash<Record> dataMap_{256};
    std::unordered_map<int32_t, uint64_t> hashKeyMap_;
};

class BattleSkillDataManager final : public TargetBaseDataContainer<BattleSkillData> {
  public:
    // The record of the guid's next execution (the chain grows as needed); 0 when unmapped.
    [[nodiscard]] uint64_t GetHandleByInstanceId(int32_t guid) override;
    void SetNextHandle(uint64_t handle, uint64_t next) { Get(handle).data.nextHandle = next; }
    void SetExecute(int32_t guid) override;
    void SetSkillSection(uint64_t handle, int32_t section) { Get(handle).index = section; }
    void SetExecuteComplete(uint64_t handle) override;
    // The whole chain from `handle` on.
    void SetRemove(uint64_t handle, Qk::DataListComponentManager& listPool,
                   Qk::DataComponentManager& dataPool) override;
    // Every skill whose executions have all been played (or that never executed) goes.
    void RemoveCompleteSkillData(Data::BattleDataManager& dataManager);

  private:
    std::vector<int32_t> delayRemovedList_;
};

class BattleBuffDataManager final : public TargetBaseDataContainer<BattleBuffData> {
  public:
    void SetState(uint64_t handle, BattleBuffData::State state);
    // Buffs set to DESTROY since the last round show go (each once).
    void RemoveDestroyData(Data::BattleDataManager& dataManager);

  private:
    std::vector<uint64_t> delayRemovedList_;
};

// ---- storing a header ---------------------------------------------------------------------------

namespace TargetDataHelper {

inline void Init() {}

// Replaces the record's header (kind and block) and refills its one row list with `rows`.
template <typename T, typename H, typename R>
void CreateTargetDataHeader(TargetBaseData<T>& record, HeaderType type, const H& header,
                            Qk::DataComponentManager& headers, Qk::DataListComponentManager& lists,
                            std::span<const R> rows) {
    if (record.header.dataHandle != 0 && headers.Exists(record.header.dataHandle))
        headers.RemoveData(record.header.dataHandle);
    record.header = TargetDataHeader{};
    record.header.msgId = type;
    record.header.dataHandle = headers.AddData(header);
    // One list for the record's life while its rows keep their type; a record whose kind changes
    // (a buff that triggers different effects) gets a list of the new row type.
    if (record.repeatDataHandle != 0 && record.repeatDataType != Qk::TypeHash::Of<R>()) {
        if (lists.Exists(record.repeatDataHandle)) lists.FreeDataList(record.repeatDataHandle);
        record.repeatDataHandle = 0;
    }
    if (record.repeatDataHandle == 0) {
        record.repeatDataHandle = lists.AllocateDataList<R>();
        record.repeatDataType = Qk::TypeHash::Of<R>();
    }
    Qk::UnsafeListEx<R> list = lists.GetDataListByHandle<R>(record.repeatDataHandle);
    list.Clear();
    if (!rows.empty()) list.AddRange(rows);
}

}  // namespace TargetDataHelper

}  // namespace Battle::Process
