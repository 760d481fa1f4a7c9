/*
 * Keeps a battle's players, hand cards and kings in vectors that are searched from front to back.
 * Player setup serves both a game start and a reconnect message through one template, which orders
 * the entries and fills the player list and the caller's pointer map slot by slot. The king
 * manager needs Init before ApplyKing can store anything, because king indices are checked against
 * the array Init sizes. Removing or replacing a hand card reports whether its handle was found.
 */
#include "battle/logic/data/BattlePlayerData.h"

#include <algorithm>

#include "battle/logic/data/BattleGuard.h"
#include "containers/GLog.h"

namespace Battle::Data {

namespace {

template <typename Entries, typename Value, typename InfoOf>
void BuildPlayers(std::vector<BattlePlayerData>& players, const Entries& entries,
                  std::string_view ownPlayerId, std::vector<const Value*>& indexMap,
                  InfoOf infoOf) {
    std::vector<std::string_view> keys;
    keys.reserve(size_t(entries.size()));
    for (const auto& e : entries) keys.push_back(e.key());
    const std::vector<int> order = Protocol::OwnPlayerFirstOrder(keys, ownPlayerId);
    // Slot j takes entry order[j], so an order of {1, 0} puts the second entry in slot 0. Both
    // lists get the same size and order, and assign drops what an earlier call left.
    players.assign(order.size(), BattlePlayerData{});
    indexMap.assign(order.size(), nullptr);
    for (size_t j = 0; j < order.size(); ++j) {
        const auto& entry = entries[order[j]];
        const msg::BltPlr& info = infoOf(entry.value());
        BattlePlayerData& p = players[j];
        p.playerId = entry.key();
        p.headId = info.head();
        p.nickName = info.nickname();
        p.energy = info.energy();
        // Points into the message itself, so the map is usable only while that message lives
        // unchanged.
        indexMap[j] = &entry.value();
    }
}

}  // namespace

void BattlePlayerDataManager::Init(
    const google::protobuf::RepeatedPtrField<msg::SCRspGameStart::PlayersEntry>& players,
    std::string_view ownPlayerId, std::vector<const msg::BltPlr*>& indexMap) {
    BuildPlayers(playerDataArray, players, ownPlayerId, indexMap,
                 [](const msg::BltPlr& v) -> const msg::BltPlr& { return v; });
}

void BattlePlayerDataManager::Init(
    const google::protobuf::RepeatedPtrField<msg::Reconnect::PlayersEntry>& players,
    std::string_view ownPlayerId, std::vector<const msg::ReconnPlayer*>& indexMap) {
    // The map keeps the whole ReconnPlayer, while the player fields are read from its nested info.
    BuildPlayers(playerDataArray, players, ownPlayerId, indexMap,
                 [](const msg::ReconnPlayer& v) -> const msg::BltPlr& { return v.info(); });
}

int BattlePlayerDataManager::GetPlayerIndex(std::string_view playerId) const {
    for (size_t i = 0; i < playerDataArray.size(); ++i)
        if (playerDataArray[i].playerId == playerId) return int(i);
    return -1;
}

void BattlePlayerHandCardData::InsertHandCard(int index, uint64_t handle) {
    const int count = int(handAreaCards.size());
    // Out-of-range positions go to the nearest end: with 3 cards, 7 appends and -1 inserts in
    // front. Without the clamp the insert iterator could lie outside the vector.
    index = std::clamp(index, 0, count);
    handAreaCards.insert(handAreaCards.begin() + index, handle);
}

// Overwrites the first match in place, so the card's position and the hand's size stay the same.
bool BattlePlayerHandCardData::ReplaceCard(uint64_t srcHandle, uint64_t handle) {
    auto it = std::find(handAreaCards.begin(), handAreaCards.end(), srcHandle);
    if (it == handAreaCards.end()) return false;
    *it = handle;
    return true;
}

bool BattlePlayerHandCardData::RemoveHandCard(uint64_t handle) {
    auto it = std::find(handAreaCards.begin(), handAreaCards.end(), handle);
    if (it == handAreaCards.end()) return false;
    handAreaCards.erase(it);
    return true;
}

bool BattlePlayerHandCardData::Contains(uint64_t handle) const {
    return std::find(handAreaCards.begin(), handAreaCards.end(), handle) != handAreaCards.end();
}

bool BattleEnemyPlayerHandCardData::RemoveHandCard(uint64_t handCard) {
    auto it = std::find(handAreaCards.begin(), handAreaCards.end(), handCard);
    if (it == handAreaCards.end()) return false;
    handAreaCards.erase(it);
    return true;
}

void BattleKingDataManager::Init(int playerCount) {
    // A negative count becomes 0; cast directly to size_t it would ask for a huge array.
    kingDataArray.assign(size_t(std::max(playerCount, 0)), BattleKingData{});
    initialized_ = true;
}

void BattleKingDataManager::ApplyKing(int index, const msg::King& king) {
    if (!GuardIndex(index, int64_t(kingDataArray.size()), "battle king index")) return;
    const auto* table = Config::KingTemplateManager::instance();
    // Looked up before anything is written, so an unknown king id leaves the slot as it was.
    const Config::KingConfig* row = table ? table->dataIdMap().Find(king.id()) : nullptr;
    if (!row) {
        Qk::GLog::LogErrorFormat("battle king: king id {0} is not in the king table", king.id());
        return;
    }
    BattleKingData& k = kingDataArray[size_t(index)];
    k.config = row;
    k.instanceId = king.guid();
    // A king whose SkillID_1 is 0 starts out marked as used.
    k.isUsed = row->SkillID_1 == 0 ? 1 : 0;
}

void BattleKingDataManager::SetKingSkillUseState(int index, int useState) {
    if (!GuardIndex(index, int64_t(kingDataArray.size()), "battle king index")) return;
    kingDataArray[size_t(index)].isUsed = useState;
}

int BattleKingDataManager::FindIndexByInstanceId(int32_t instanceId) const {
    for (size_t i = 0; i < kingDataArray.size(); ++i)
        if (kingDataArray[i].instanceId == instanceId) return int(i);
    return 0;
}

}  // namespace Battle::Data
