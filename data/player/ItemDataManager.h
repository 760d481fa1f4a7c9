#pragma once
// The client's copy of what the signed-in player owns: items, cards and kings, each with the count
// the server last reported. The server is the only source of the counts; the parse operations
// apply its sync and update messages (the always-on proxy calls them when ErrCode is 0). Entries
// stay in the order first reported and are only removed by Clear. Server data naming an identifier
// that its table lacks is logged and skipped.
//
// Each list keeps an index from identifier to position beside it (entries never move, since only
// Clear removes them), and the cards an index from series to positions, so that a sync of
// thousands of cards and its upgrade pass stay linear.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "containers/ArrayPoolList.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "protocol/Messages.h"

namespace LogicData {

struct ItemData {
    const Config::ItemConfig* config = nullptr;  // the item table's row
    int32_t count = 0;                           // as received, sign included
};

struct CardData {
    const Config::CardConfig* config = nullptr;  // one card at one level
    int32_t count = 0;
};

struct KingData {
    const Config::KingConfig* config = nullptr;
    int32_t count = 0;  // 1 or more means owned
};

// Item rows with their owned counts, in list order.
using ItemCountList = std::vector<std::pair<const Config::ItemConfig*, int32_t>>;

class ItemDataManager {
  public:
    ItemDataManager() = default;
    ItemDataManager(const ItemDataManager&) = delete;
    ItemDataManager& operator=(const ItemDataManager&) = delete;

    const Qk::ArrayPoolList<ItemData>& itemDataArray() const { return items_; }
    const Qk::ArrayPoolList<CardData>& cardDataArray() const { return cards_; }
    const Qk::ArrayPoolList<KingData>& kingDataArray() const { return kings_; }

    static Config::ItemTemplateManager* itemConfigManager() {
        return Config::ItemTemplateManager::instance();
    }
    static Config::CardTemplateManager* cardConfigManager() {
        return Config::CardTemplateManager::instance();
    }
    static Config::CardLevelManager* cardLevelManager() {
        return Config::CardLevelManager::instance();
    }
    static Config::KingTemplateManager* kingConfigManager() {
        return Config::KingTemplateManager::instance();
    }

    // --- Message feeding: a full sync and an update set the same counts; only an update reports
    // its entries to the red-point store. ---
    // A new item queues ITEMS_CHANGED with its Type1; then the currency model re-reads its
    // counts and the upgrade check runs for every owned series.
    void ParseItems(const msg::Items& items, bool isUpdate);
    // Negative counts are skipped; the upgrade check follows.
    void ParseCards(const msg::PlrCards& plrCards, bool isUpdate);
    // Negative counts are skipped.
    void ParseKings(const msg::SyncKing& syncKing, bool isUpdate);
    // Empties the three lists; red points, view models and the player record stay.
    void Clear();

    // --- Queries ---
    [[nodiscard]] int32_t GetItemCount(int32_t nItemID) const;
    // An entry with at least nNum; false without an entry whatever nNum is.
    [[nodiscard]] bool ItemIsHas(int32_t nItemID, int32_t nNum) const;
    [[nodiscard]] bool KingIsHas(int32_t nKingID) const;
    [[nodiscard]] int32_t CurrCardCount(int32_t nCardID) const;
    // The highest owned level (count 1 or more) of the card's series; 0 for an unknown card.
    [[nodiscard]] int32_t GetCurrCardMaxLevel(int32_t rCardID) const;
    // Card identifier to count for every owned card of the series.
    [[nodiscard]] std::unordered_map<int32_t, int32_t> GetAllCardsBySeriesID(
        int32_t rSeriesID) const;
    [[nodiscard]] std::vector<int32_t> GetAllLevelCards() const;
    // One card per owned series (level 1 or more): the card at the series' highest owned level.
    [[nodiscard]] std::vector<int32_t> GetMaxLevelCards() const;
    // The upgrade check of the card's series at its highest owned level; sets or clears the
    // series' and the card's three upgrade red points. False, touching nothing, for an unknown
    // card.
    bool GetCardIsLevelUp(int32_t nCardID);
    void GetAllCardIsLevelUp();
    [[nodiscard]] ItemCountList GetItemByType1(int32_t nType1) const;
    [[nodiscard]] ItemCountList GetItemByType2(int32_t nType2) const;

  private:
    template <typename Pred>
    ItemCountList OwnedItemsWhere(Pred&& pred) const;
    const CardData* FindCard(int32_t id) const;

    Qk::ArrayPoolList<ItemData> items_;
    Qk::ArrayPoolList<CardData> cards_;
    Qk::ArrayPoolList<KingData> kings_;
    std::unordered_map<int32_t, int32_t> itemPositions_;  // identifier to position
    std::unordered_map<int32_t, int32_t> cardPositions_;
    std::unordered_map<int32_t, int32_t> kingPositions_;
    std::unordered_map<int32_t, std::vector<int32_t>> seriesCards_;  // series to card positions
};

}  // namespace LogicData
