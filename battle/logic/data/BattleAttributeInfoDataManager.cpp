/*
 * Keeps the server's per-guid attribute breakdowns for one round and hands out filtered copies.
 * The first query for a guid marks it in connectMap_ and calls the requester; RefreshCurrentCard
 * later flips the mark and adds the entries, and queries from then on read the lists. Entries of
 * all guids share flat lists, split first by war zone or card and then by kind of contribution.
 * OnRoundChanged empties marks and lists together, and after Dispose every query and update
 * returns at once.
 */
#include "battle/logic/data/BattleAttributeInfoDataManager.h"

#include "containers/GLog.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/MapTemplateManager.h"

namespace Battle::Data {

BattleAttributeInfoDataManager::BattleAttributeInfoDataManager(Requester requester)
    : requester_(std::move(requester)) {
    cardInfoMap_ = {MultiMap(2048, Qk::Allocator::Persistent),
                    MultiMap(2048, Qk::Allocator::Persistent)};
    warZoneInfoMap_ = {MultiMap(1024, Qk::Allocator::Persistent),
                       MultiMap(1024, Qk::Allocator::Persistent)};
}

BattleAttributeInfoDataManager::~BattleAttributeInfoDataManager() {
    Dispose();
}

void BattleAttributeInfoDataManager::Dispose() {
    // The destructor calls this again after an explicit Dispose, so the flag makes the second run
    // a no-op.
    if (disposed_) return;
    disposed_ = true;
    for (auto* maps : {&cardInfoMap_, &warZoneInfoMap_})
        for (MultiMap& map : *maps)
            if (map.IsCreated()) map.Dispose();
    connectMap_.clear();
}

BattleAttributeInfoRetData BattleAttributeInfoDataManager::GetPowerInfoByCardInstanceId(
    int32_t guid) {
    if (disposed_) return {};
    auto it = connectMap_.find(guid);
    if (it == connectMap_.end()) {
        // Marked before the requester runs, so a query made from inside it finds the entry and
        // sends nothing more. Without a reply the guid stays at 0, and it is not asked for again
        // until the next round.
        connectMap_.emplace(guid, 0);
        if (requester_) requester_(guid);
        return {};
    }
    if (it->second == 0) return {};
    const auto& maps = guid < BEGIN_CARD_GUID ? warZoneInfoMap_ : cardInfoMap_;
    // Both lists are set here even when they hold nothing, which lets a caller tell a filled guid
    // without contributions from one still waiting.
    return {Values(maps[0], guid), Values(maps[1], guid)};
}

void BattleAttributeInfoDataManager::RefreshCurrentCard(const msg::AttrDatas& reply) {
    if (disposed_) return;
    const int32_t guid = reply.guid();
    // Inserts the mark if the guid was never queried, so an unrequested reply also counts as
    // filled and saves the later request.
    connectMap_[guid] = 1;
    if (guid < BEGIN_CARD_GUID) {
        for (const auto& item : reply.selfdatas()) Add(warZoneInfoMap_[0], guid, item);
        for (const auto& item : reply.enemydatas()) Add(warZoneInfoMap_[1], guid, item);
    } else {
        for (const auto& item : reply.selfdatas()) Add(cardInfoMap_[0], guid, item);
        // For a card the second list comes from costarray; its enemydatas are not stored.
        for (const auto& item : reply.costarray()) Add(cardInfoMap_[1], guid, item);
    }
}

void BattleAttributeInfoDataManager::OnRoundChanged() {
    if (disposed_) return;
    for (auto* maps : {&cardInfoMap_, &warZoneInfoMap_})
        for (MultiMap& map : *maps) map.Clear();
    // Marks and entries must go together: with the marks alone cleared, the next reply would add
    // its entries behind those of the old round.
    connectMap_.clear();
}

BattleAttributeInfoData BattleAttributeInfoDataManager::FromMsg(const msg::AttrData& item) {
    BattleAttributeInfoData data;
    data.valueAdd = item.value();
    data.operValue =
        item.multi() ? BattleAttributeInfoData::Oper::MULTI : BattleAttributeInfoData::Oper::ADD;
    // This flag tells what the contribution comes from, not what it applies to: card 100 can hold
    // an entry from war zone 501. A source without a row is logged and kept with nameIndex 0, so
    // its value still counts.
    if (item.iswarzone()) {
        const auto* table = Config::WarZoneTemplateManager::instance();
        const auto* row = table ? table->dataIdMap().Find(item.srcid()) : nullptr;
        if (row)
            data.nameIndex = row->nameIndex;
        else
            Qk::GLog::LogErrorFormat("attribute info: war zone id {0} is not in the table",
                                     item.srcid());
    } else {
        const auto* table = Config::CardTemplateManager::instance();
        const auto* row = table ? table->dataIdMap().Find(item.srcid()) : nullptr;
        if (row)
            data.nameIndex = row->nameIndex;
        else
            Qk::GLog::LogErrorFormat("attribute info: card id {0} is not in the table",
                                     item.srcid());
    }
    return data;
}

void BattleAttributeInfoDataManager::Add(MultiMap& map, int32_t guid, const msg::AttrData& item) {
    map.Add(Entry{guid, FromMsg(item)});
}

std::vector<BattleAttributeInfoData> BattleAttributeInfoDataManager::Values(const MultiMap& map,
                                                                            int32_t guid) {
    // Walks the whole list because guids are mixed in it; the copies keep the list's order and
    // stay valid after a Clear or Dispose.
    std::vector<BattleAttributeInfoData> out;
    for (int32_t i = 0; i < map.Length(); ++i)
        if (map[i].guid == guid) out.push_back(map[i].data);
    return out;
}

}  // namespace Battle::Data
