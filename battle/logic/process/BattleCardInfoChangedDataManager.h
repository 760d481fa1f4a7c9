#pragma once
// Per card, a log of the power and cost changes that skill and buff records made, folded on
// demand into one entry per record, and from there into one entry per owner of the records (a
// card, a zone, a king, a player): what the card information popup lists as the sources of a
// card's values.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "battle/logic/data/CardRoleData.h"
#include "battle/logic/process/TargetData.h"

namespace Battle::Process {

struct BattleCardInfoChangedData {
    struct Node {
        enum class Type : int32_t { CHANGED = 0, REMOVE = 1 };
        Type type = Type::CHANGED;
        uint64_t changedHandle = 0;  // the skill or buff record that made the change
        int32_t power = 0;
        int32_t cost = 0;
        bool isSkill = false;  // else a buff record
    };
    struct ChangedInfoSourceItem {
        uint64_t changedHandle = 0;
        bool isSkill = false;
        int32_t power = 0;
        int32_t cost = 0;
    };
    struct OwnerKey {
        uint64_t ownerHandle = 0;
        Data::ProcessOwnerType ownerType = Data::ProcessOwnerType::WAR_ZONE;
        friend bool operator==(const OwnerKey&, const OwnerKey&) = default;
    };
    struct CardSourceItem {
        uint64_t ownerHandle = 0;
        Data::ProcessOwnerType ownerType = Data::ProcessOwnerType::WAR_ZONE;
        int32_t power = 0;
        int32_t cost = 0;
    };

    BattleCardInfoChangedData();

    std::vector<Node> msgNodes;                        // changes not folded yet
    std::vector<ChangedInfoSourceItem> targetHandles;  // one per record, in first-change order

    // One entry per owner of the records, in the order the owners first appear; an owner's entry
    // holds the values of its last record. A record no longer in its store is skipped (logged).
    [[nodiscard]] std::vector<CardSourceItem> ConvertTo(BattleSkillDataManager& skills,
                                                        BattleBuffDataManager& buffs) const;
};

class BattleCardInfoChangedDataManager {
  public:
    BattleCardInfoChangedDataManager() { changedMap_.reserve(128); }

    // A record changed the card's values (the card's log is made on its first change).
    void OnInfoChanged(uint64_t cardHandle, uint64_t changedHandle, int32_t power, int32_t cost,
                       bool isSkill);
    // A record's change went; noted only for a card that has a log, and without effect.
    void OnInfoHandleRemoved(uint64_t cardHandle, uint64_t changedHandle);
    // The card's log with its pending changes folded in; none when the card has no log.
    [[nodiscard]] BattleCardInfoChangedData* GetData(uint64_t cardHandle);

  private:
    static void ProcessChanged(const BattleCardInfoChangedData::Node& node,
                               BattleCardInfoChangedData& data);
    static void ProcessRemove(const BattleCardInfoChangedData::Node&, BattleCardInfoChangedData&) {}

    std::unordered_map<uint64_t, BattleCardInfoChangedData> changedMap_;
};

}  // namespace Battle::Process
