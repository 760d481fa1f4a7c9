#pragma once
// The power and cost breakdowns of cards and war zones, asked from the server once per round per
// guid, cached in unmanaged lists and handed out as copies. Guids below 100 are war zones.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "containers/UnsafeListEx.h"
#include "protocol/Messages.h"

namespace Battle::Data {

struct BattleAttributeInfoData {
    enum class Oper : int32_t { ADD = 0, MULTI = 1 };
    int32_t nameIndex = 0;
    int32_t valueAdd = 0;
    Oper operValue = Oper::ADD;
};

// A card: power and cost contributions; a war zone: own and opponent power contributions. An
// empty result has neither list.
struct BattleAttributeInfoRetData {
    std::optional<std::vector<BattleAttributeInfoData>> dataArray0;
    std::optional<std::vector<BattleAttributeInfoData>> dataArray1;
};

class BattleAttributeInfoDataManager {
  public:
    static constexpr int32_t BEGIN_CARD_GUID = 100;
    // Sends the breakdown request for a guid.
    using Requester = std::function<void(int32_t guid)>;

    explicit BattleAttributeInfoDataManager(Requester requester = {});
    ~BattleAttributeInfoDataManager();
    BattleAttributeInfoDataManager(const BattleAttributeInfoDataManager&) = delete;
    BattleAttributeInfoDataManager& operator=(const BattleAttributeInfoDataManager&) = delete;

    // First query of a round: requests it and gives an empty result; until the reply, empty.
    [[nodiscard]] BattleAttributeInfoRetData GetPowerInfoByCardInstanceId(int32_t guid);
    // The reply: marks the guid filled and adds its entries.
    void RefreshCurrentCard(const msg::AttrDatas& reply);
    // A new round: every breakdown is forgotten.
    void OnRoundChanged();
    void Dispose();
    bool isDisposed() const { return disposed_; }

  private:
    struct Entry {
        int32_t guid;
        BattleAttributeInfoData data;
    };
    using MultiMap = Qk::UnsafeListEx<Entry>;

    static BattleAttributeInfoData FromMsg(const msg::AttrData& item);
    static std::vector<BattleAttributeInfoData> Values(const MultiMap& map, int32_t guid);
    static void Add(MultiMap& map, int32_t guid, const msg::AttrData& item);

    Requester requester_;
    std::array<MultiMap, 2> cardInfoMap_;              // 0 power, 1 cost
    std::array<MultiMap, 2> warZoneInfoMap_;           // 0 own side, 1 opponent
    std::unordered_map<int32_t, int32_t> connectMap_;  // 0 requested, 1 filled
    bool disposed_ = false;
};

}  // namespace Battle::Data
