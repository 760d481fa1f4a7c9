/*
 * Reporting a change only appends a node to the card's log. GetData later folds the pending nodes,
 * in arrival order, into one item per record and empties the log. ConvertTo then looks up each
 * record's owner in the skill and buff stores and groups the items by it. It reads folded items
 * only, so GetData has to come first.
 */
#include "battle/logic/process/BattleCardInfoChangedDataManager.h"

#include "containers/GLog.h"

namespace Battle::Process {

using Node = BattleCardInfoChangedData::Node;

BattleCardInfoChangedData::BattleCardInfoChangedData() {
    msgNodes.reserve(64);
    targetHandles.reserve(64);
}

std::vector<BattleCardInfoChangedData::CardSourceItem> BattleCardInfoChangedData::ConvertTo(
    BattleSkillDataManager& skills, BattleBuffDataManager& buffs) const {
    std::vector<CardSourceItem> owners;
    for (const ChangedInfoSourceItem& item : targetHandles) {
        OwnerKey key;
        // The existence check must precede Get, because a log item can outlive its record.
        if (item.isSkill ? !skills.Exists(item.changedHandle) : !buffs.Exists(item.changedHandle)) {
            Qk::GLog::LogWarningFormat("card info: {0} record {1} is gone; its change is skipped",
                                       item.isSkill ? "skill" : "buff", item.changedHandle);
            continue;
        }
        if (item.isSkill) {
            const auto& record = skills.Get(item.changedHandle);
            key = {record.source, record.sourceType};
        } else {
            const auto& record = buffs.Get(item.changedHandle);
            key = {record.source, record.sourceType};
        }
        CardSourceItem* entry = nullptr;
        for (CardSourceItem& owner : owners)
            if (OwnerKey{owner.ownerHandle, owner.ownerType} == key) entry = &owner;
        // The pointer is used only within this pass, since a later emplace_back may move the
        // entries.
        if (!entry) entry = &owners.emplace_back(CardSourceItem{key.ownerHandle, key.ownerType});
        // Values are replaced, not summed: 2/0 followed by 5/-2 for one owner gives 5/-2. The last
        // record is the last in first-change order, so an earlier record that changes again does
        // not win.
        entry->power = item.power;
        entry->cost = item.cost;
    }
    return owners;
}

void BattleCardInfoChangedDataManager::OnInfoChanged(uint64_t cardHandle, uint64_t changedHandle,
                                                     int32_t power, int32_t cost, bool isSkill) {
    changedMap_[cardHandle].msgNodes.push_back(
        {Node::Type::CHANGED, changedHandle, power, cost, isSkill});
}

void BattleCardInfoChangedDataManager::OnInfoHandleRemoved(uint64_t cardHandle,
                                                           uint64_t changedHandle) {
    auto it = changedMap_.find(cardHandle);
    // Using find instead of operator[] keeps a removal from creating an empty log.
    if (it == changedMap_.end()) return;
    it->second.msgNodes.push_back({Node::Type::REMOVE, changedHandle, 0, 0, false});
}

BattleCardInfoChangedData* BattleCardInfoChangedDataManager::GetData(uint64_t cardHandle) {
    auto it = changedMap_.find(cardHandle);
    if (it == changedMap_.end()) return nullptr;
    BattleCardInfoChangedData& data = it->second;
    for (const Node& node : data.msgNodes) {
        if (node.type == Node::Type::CHANGED)
            ProcessChanged(node, data);
        else
            ProcessRemove(node, data);
    }
    // Without this the next call would fold the same nodes again. The returned pointer survives
    // later insertions into the map, but newer changes stay pending until GetData runs again.
    data.msgNodes.clear();
    return &data;
}

void BattleCardInfoChangedDataManager::ProcessChanged(const Node& node,
                                                      BattleCardInfoChangedData& data) {
    for (auto& item : data.targetHandles) {
        // Skill and buff records have handles of their own stores: both must match.
        if (item.changedHandle != node.changedHandle || item.isSkill != node.isSkill) continue;
        // Overwriting in place keeps the record's position, which later decides the owner order.
        item = {node.changedHandle, node.isSkill, node.power, node.cost};
        return;
    }
    data.targetHandles.push_back({node.changedHandle, node.isSkill, node.power, node.cost});
}

}  // namespace Battle::Process
