#pragma once
// The war zones of a battle: per zone its configuration once revealed, a card list per side in
// slot order, reveal round, scores, push limits, flags and a refused cost range.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/tables/MapTemplateManager.h"

namespace Battle::Data {

class BattleDataManager;

// (own, opponent) score pairs, one per zone in zone order.
using ZoneScores = std::vector<std::pair<int32_t, int32_t>>;

struct WarZoneData {
    static constexpr int32_t MAX_CARD_COUNT = 4;
    enum Flag : int32_t { FULL = 1, TEMP_DISABLE = 2, DESTROY = 4 };

    const Config::WarZoneConfig* config = nullptr;           // none while unrevealed
    std::array<std::vector<uint64_t>, 2> cardPositionArray;  // 0 own side, 1 opponent
    int32_t revalRound = 0;
    std::array<int32_t, 2> scores{0, 0};
    std::array<int32_t, 2> maxPushCount{MAX_CARD_COUNT, MAX_CARD_COUNT};
    int32_t flag = 0;
    std::pair<int32_t, int32_t> disableCardCostRange{-1, -1};

    static WarZoneData Create() { return WarZoneData{}; }

    void SetMaxPushCount(int playerIndex, int pushCount);
    void SetDisableCardCost(int minCost, int maxCost) { disableCardCostRange = {minCost, maxCost}; }
    void ClearDisableCardCost() { disableCardCostRange = {-1, -1}; }
    [[nodiscard]] bool CheckCostPutEnable(int cost) const;
    void SetWarZoneTempDisable(bool isEnable);
    [[nodiscard]] int GetCardIndex(uint64_t handle, int playerIndex) const;
    // The slot of sourceHandle now holds handle; false (nothing changed) when it is absent.
    bool ReplaceCard(uint64_t sourceHandle, uint64_t handle, int playerIndex);
    // Own side with isCheckFlag and any flag: refused (false), nothing changes.
    bool AddCard(uint64_t handle, int playerIndex, bool isCheckFlag);
    bool InserCard(uint64_t handle, int index, int playerIndex, bool isCheckFlag);
    // Removes the first occurrence; false (FULL not re-evaluated) when absent.
    bool RemoveCard(uint64_t handle, int playerIndex);
    // Whether the own side would refuse a card under a flag check.
    bool RefusesOwnCard() const { return flag != 0; }

  private:
    void CheckFlag(int playerIndex);
    bool MayAdd(int playerIndex, bool isCheckFlag) const;
};

class WarZoneDataManager {
  public:
    static constexpr int MAX_WAR_ZONE_COUNT = 3;

    std::vector<WarZoneData> zoneDataArray;

    // Counts outside 0..3 are logged and clamped.
    void Init(int zoneDataCount);
    int zoneCount() const { return int(zoneDataArray.size()); }
    // The zone of an index, or none (logged) when the index is outside the zones.
    WarZoneData* Zone(int zoneIndex, const char* what);

    bool AddCardToWarZone(int zoneIndex, uint64_t handle, int playerIndex, bool isCheckFlag);
    bool InsertCardToWarZone(int zoneIndex, uint64_t handle, int index, int playerIndex,
                             bool isCheckFlag);
    bool RemoveCard(int zoneIndex, uint64_t handle, int playerIndex);
    bool ReplaceCardToWarZone(int zoneIndex, uint64_t srcHandle, uint64_t handle, int playerIndex);
    [[nodiscard]] bool CheckCardCostPutEnable(int cost, int zoneIndex);
    void SetWarZoneTempDisable(int zoneIndex, bool isEnable);
    void ApplyShowWarZone(int zoneIndex, const Config::WarZoneConfig* config);
    void DestroyWarZone(int zoneIndex);
    // Pair i gives zone i's scores; pairs beyond the zones are logged and skipped.
    void ApplyZoneScore(const ZoneScores& scores);
    // Bit i set for every zone i without any flag whose range allows the cost.
    [[nodiscard]] int GetShowFlag(int cardCost) const;
    [[nodiscard]] int FindCardFirstIndex(int zoneIndex, int playerIndex, int configId,
                                         BattleDataManager& dataManager);
    // Zone i becomes the old zone zoneId_i, whole; the cards' zone indices follow their zones.
    // Anything but a permutation of 0, 1, 2 on a board of three zones is logged and ignored.
    bool RefreshWarZonePosition(int zoneId0, int zoneId1, int zoneId2,
                                BattleDataManager* dataManager);
};

}  // namespace Battle::Data
