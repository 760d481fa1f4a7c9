/*
 * Applies item, card and king messages to three owned-entry lists, answers ownership queries from
 * them, and works out which cards can be upgraded. Each parse step resolves an identifier to its
 * table row, finds or appends the entry through the position index, then stores the new total.
 * Item and card messages end with an upgrade pass over the owned series, whose visible result is
 * red points being set or cleared. The lists, their position indexes and the series index describe
 * the same entries, so they have to change together.
 */
#include "data/player/ItemDataManager.h"

#include <string>

#include "containers/GLog.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/GameEvents.h"
#include "data/player/LobbySeams.h"

namespace LogicData {
namespace {

// Null both when the manager has no instance and when the table lacks the row. The parse methods
// treat the two alike: they log the identifier and skip the entry.
template <typename Manager>
const typename Manager::Row* RowOf(int32_t id) {
    const Manager* m = Manager::instance();
    return m ? m->dataIdMap().Find(id) : nullptr;
}

void LogUnknown(const char* prefix, int32_t id) {
    Qk::GLog::LogError(std::string(prefix) + std::to_string(id));
}

// The entry of `id`, appended (with `row` and `count`) when missing; `isNew` tells which.
template <typename Data, typename Row>
Data& EntryOf(Qk::ArrayPoolList<Data>& list, std::unordered_map<int32_t, int32_t>& positions,
              int32_t id, const Row* row, bool& isNew, int32_t& position) {
    // The candidate position is the count before the append, which is the index the new entry
    // gets: with three entries stored, a new identifier maps to 3. For a known identifier
    // try_emplace changes nothing and yields the old position.
    auto [it, inserted] = positions.try_emplace(id, list.Count());
    isNew = inserted;
    position = it->second;
    if (inserted) (void)list.AddItem(Data{row, 0});
    return list.begin()[position];
}

}  // namespace

void ItemDataManager::ParseItems(const msg::Items& items, bool isUpdate) {
    IRedPointStore& redPoints = LobbySeams::redPoints();
    for (const msg::Item& item : items.items()) {
        const Config::ItemConfig* row = RowOf<Config::ItemTemplateManager>(item.id());
        if (!row) {
            LogUnknown("道具表里没有这个id", item.id());
            continue;
        }
        bool isNew = false;
        int32_t position = 0;
        ItemData& entry = EntryOf(items_, itemPositions_, item.id(), row, isNew, position);
        entry.config = row;
        // At this call the entry still holds its previous total (0 for a new one); the new total
        // travels as the argument. Cards do it the other way round and store first.
        if (isUpdate) redPoints.UpdateItemBaseRedPoint(*row, item.count());
        entry.count = item.count();
        // New means no entry existed, not that the count rose: a first report with count 0 queues
        // the event, while a later change from 0 to 5 does not.
        if (isNew)
            QueueGameEvent(GameEvents::SingleParaEvent<int>{GameEvents::EEventType::ITEMS_CHANGED,
                                                            row->Type1});
    }
    // The view model is asked for at each use: after a return to login it is a fresh one.
    if (ICurrencyModel* currency = LobbySeams::viewModels().GetCurrencyModel())
        currency->InitCurrencyData();
    GetAllCardIsLevelUp();  // the upgrade check depends on item counts
}

void ItemDataManager::ParseCards(const msg::PlrCards& plrCards, bool isUpdate) {
    IRedPointStore& redPoints = LobbySeams::redPoints();
    for (const msg::PlrCard& card : plrCards.cards()) {
        // Tested before the table lookup, so a negative count is dropped without a log line and an
        // existing entry keeps its total. Zero passes and is stored, which is how a card stops
        // being owned.
        if (card.count() < 0) continue;
        const Config::CardConfig* row = RowOf<Config::CardTemplateManager>(card.id());
        if (!row) {
            LogUnknown("卡牌表里没有这个id", card.id());
            continue;
        }
        bool isNew = false;
        int32_t position = 0;
        CardData& entry = EntryOf(cards_, cardPositions_, card.id(), row, isNew, position);
        // Done for new entries only; a repeated card would otherwise be listed twice in its
        // series.
        if (isNew) seriesCards_[row->SeriesID].push_back(position);
        entry.config = row;
        entry.count = card.count();
        if (isUpdate) redPoints.UpdatCardRedPoint(*row, card.count());
    }
    // Runs after the loop so that the check sees the totals of the whole message, whatever order
    // its cards came in.
    GetAllCardIsLevelUp();
}

// No upgrade pass follows, because upgrade costs are made up of cards and items only.
void ItemDataManager::ParseKings(const msg::SyncKing& syncKing, bool isUpdate) {
    IRedPointStore& redPoints = LobbySeams::redPoints();
    for (const msg::PlrKing& king : syncKing.kings()) {
        if (king.count() < 0) continue;
        const Config::KingConfig* row = RowOf<Config::KingTemplateManager>(king.kingid());
        if (!row) {
            LogUnknown("君主表里没有这个id", king.kingid());
            continue;
        }
        bool isNew = false;
        int32_t position = 0;
        KingData& entry = EntryOf(kings_, kingPositions_, king.kingid(), row, isNew, position);
        entry.config = row;
        if (isUpdate) redPoints.UpdatKingRedPoint(*row, king.count());
        entry.count = king.count();
    }
}

// The indexes must go with the lists: a leftover position would make a known identifier point into
// an emptied list. Afterwards every identifier counts as new, so the next item message queues its
// events again.
void ItemDataManager::Clear() {
    items_.Clear();
    cards_.Clear();
    kings_.Clear();
    itemPositions_.clear();
    cardPositions_.clear();
    kingPositions_.clear();
    seriesCards_.clear();
}

int32_t ItemDataManager::GetItemCount(int32_t nItemID) const {
    auto it = itemPositions_.find(nItemID);
    return it == itemPositions_.end() ? 0 : items_.begin()[it->second].count;
}

bool ItemDataManager::ItemIsHas(int32_t nItemID, int32_t nNum) const {
    auto it = itemPositions_.find(nItemID);
    return it != itemPositions_.end() && items_.begin()[it->second].count >= nNum;
}

bool ItemDataManager::KingIsHas(int32_t nKingID) const {
    auto it = kingPositions_.find(nKingID);
    return it != kingPositions_.end() && kings_.begin()[it->second].count >= 1;
}

const CardData* ItemDataManager::FindCard(int32_t id) const {
    auto it = cardPositions_.find(id);
    return it == cardPositions_.end() ? nullptr : &cards_.begin()[it->second];
}

int32_t ItemDataManager::CurrCardCount(int32_t nCardID) const {
    const CardData* card = FindCard(nCardID);
    return card ? card->count : 0;
}

// The given card only selects the series and need not be owned itself. With no copies of a level-1
// card and three of the level-2 card in its series, asking for either returns 2.
int32_t ItemDataManager::GetCurrCardMaxLevel(int32_t rCardID) const {
    const Config::CardConfig* row = RowOf<Config::CardTemplateManager>(rCardID);
    if (!row) return 0;
    auto series = seriesCards_.find(row->SeriesID);
    if (series == seriesCards_.end()) return 0;
    int32_t level = 0;
    for (int32_t position : series->second) {
        const CardData& card = cards_.begin()[position];
        if (card.count >= 1 && card.config->Level > level) level = card.config->Level;
    }
    return level;
}

std::unordered_map<int32_t, int32_t> ItemDataManager::GetAllCardsBySeriesID(
    int32_t rSeriesID) const {
    std::unordered_map<int32_t, int32_t> out;
    out.reserve(1024);
    auto series = seriesCards_.find(rSeriesID);
    if (series == seriesCards_.end()) return out;
    for (int32_t position : series->second) {
        const CardData& card = cards_.begin()[position];
        if (card.count >= 1) out[card.config->ID] = card.count;
    }
    return out;
}

std::vector<int32_t> ItemDataManager::GetAllLevelCards() const {
    std::vector<int32_t> out;
    for (const CardData& card : cards_)
        if (card.count >= 1) out.push_back(card.config->ID);
    return out;
}

// One pass keeps the highest owned level per series, then the table turns series and level back
// into a card identifier. Owning levels 1 and 2 of series 10 stores 2 and yields its level-2 card.
// The result's order is that of the hash map, so callers can't rely on it.
std::vector<int32_t> ItemDataManager::GetMaxLevelCards() const {
    std::vector<int32_t> out;
    const Config::CardTemplateManager* table = cardConfigManager();
    if (!table) return out;
    std::unordered_map<int32_t, int32_t> levels;
    levels.reserve(1024);
    for (const CardData& card : cards_) {
        if (card.count < 1) continue;
        int32_t& stored = levels[card.config->SeriesID];  // 0 when not stored yet
        if (card.config->Level > stored) stored = card.config->Level;
    }
    for (const auto& [series, level] : levels)
        if (level > 0) out.push_back(table->FindCardId(series, level));
    return out;
}

bool ItemDataManager::GetCardIsLevelUp(int32_t nCardID) {
    const Config::CardConfig* row = RowOf<Config::CardTemplateManager>(nCardID);
    if (!row) return false;
    const int32_t level = GetCurrCardMaxLevel(nCardID);
    const Config::CardLevelConfig* cost = nullptr;
    if (const Config::CardLevelManager* levels = cardLevelManager())
        for (const auto& entry : levels->dataIdMap())
            if (entry.row.Level == level) cost = &entry.row;  // the last match wins

    // Stays false when no cost row matches the level, and the red points are then cleared below.
    bool ok = false;
    if (cost) {
        ok = cost->ConsumeCardCount >= 0;  // negative: no upgrade from this level
        if (cost->ConsumeCardCount >= 1) {
            // Not null here, since the row above was found through this same manager.
            const Config::CardTemplateManager* table = cardConfigManager();
            const int32_t consumed = table->FindCardId(row->SeriesID, cost->ConsumeCardLevel);
            int32_t have = CurrCardCount(consumed);
            // With a cost of 2, two copies leave 1 and fail, while three leave 2 and pass.
            if (consumed == nCardID) have -= 1;  // one copy of the card itself must remain
            ok = have >= cost->ConsumeCardCount;
        }
        // An item count below 1 means no such cost. Item costs can only turn the result to false,
        // so a level barred by a negative card count stays barred.
        if (cost->Consume_1_ItemCount >= 1)
            ok = ok && GetItemCount(cost->Consume_1_ItemID) >= cost->Consume_1_ItemCount;
        if (cost->Consume_2_ItemCount >= 1)
            ok = ok && GetItemCount(cost->Consume_2_ItemID) >= cost->Consume_2_ItemCount;
    }

    IRedPointStore& redPoints = LobbySeams::redPoints();
    const std::string series = std::to_string(row->SeriesID);
    const std::string card = std::to_string(nCardID);
    if (ok) {
        redPoints.UpdateCount(RedPointPathDefine::CardListFunction, series, 1);
        redPoints.UpdateCount(RedPointPathDefine::CardInfoFunction, card, 1);
        redPoints.UpdateCount(RedPointPathDefine::FuncitionTabLvUp, card, 1);
    } else {
        redPoints.ClearCount(RedPointPathDefine::CardListFunction, series);
        redPoints.ClearCount(RedPointPathDefine::CardInfoFunction, card);
        redPoints.ClearCount(RedPointPathDefine::FuncitionTabLvUp, card);
    }
    return ok;
}

// The returned flags are dropped; the pass is run for the red points each check sets or clears.
void ItemDataManager::GetAllCardIsLevelUp() {
    for (int32_t id : GetMaxLevelCards()) GetCardIsLevelUp(id);
}

// The row pointer can be followed without a test because ParseItems stores no entry without a row.
template <typename Pred>
ItemCountList ItemDataManager::OwnedItemsWhere(Pred&& pred) const {
    ItemCountList out;
    for (const ItemData& item : items_)
        if (item.count >= 1 && pred(*item.config)) out.emplace_back(item.config, item.count);
    return out;
}

ItemCountList ItemDataManager::GetItemByType1(int32_t nType1) const {
    return OwnedItemsWhere([&](const Config::ItemConfig& row) { return row.Type1 == nType1; });
}

ItemCountList ItemDataManager::GetItemByType2(int32_t nType2) const {
    return OwnedItemsWhere([&](const Config::ItemConfig& row) { return row.Type2 == nType2; });
}

}  // namespace LogicData
