#pragma once
// The rows of the sample tables (content/Config) that the demo server answers from: goods and
// their prices, the check-in plan's days, the season's rank awards, the task and pass awards, the
// VIP cards' purchase awards and the bonus rows of gift boxes. The server is a stand-in for the
// game's server and reads no client table; DemoTables_test checks every row here against the
// tables the client loads, so the two cannot drift apart.
#include <cstdint>
#include <optional>
#include <span>

#include "testing/demo/DemoInventory.h"

namespace Testing::Demo::Tables {

struct Goods {
    int32_t id, shopId, objectId, stackCount, consumeType, consumeId, consumeCount;
};
// Goods rows (商品模板表): consume type 1 is paid in the item `consumeId`; other types (209:
// real money) cost nothing here.
[[nodiscard]] std::span<const Goods> AllGoods();
[[nodiscard]] const Goods* FindGoods(int32_t id);

struct Award {
    int32_t itemId, count;
};

// The check-in plan's day `day` (1-based; 活动-签到表), or none.
[[nodiscard]] std::optional<Award> CheckInDay(int32_t planId, int32_t day);
// The award of rank step `rankId` of season `seasonId` (段位奖励表), or none.
[[nodiscard]] std::optional<Award> RankAward(int32_t seasonId, int32_t rankId);
// The awards of a task row (任务模板表 Reward_N), empty for a row without any or none.
[[nodiscard]] ItemCounts TaskAwards(int32_t taskId);
// A pass level reward row (通行证等级奖励表): its award, and whether it is on the paid track
// (IsPayReward), which only a player who bought the pass may claim.
struct PassReward {
    Award award;
    bool paid;
};
[[nodiscard]] std::optional<PassReward> PassAward(int32_t rowId);
// The purchase awards of a VIP card (活动-VIP卡表 BuyRewardItem_N).
[[nodiscard]] ItemCounts VipCardAwards(int32_t cardId);
// What an item gives when it arrives: a gift box (item effect 1) opens into its bonus row's
// items (随机事件展示表 MustBonus); any other item is itself.
[[nodiscard]] ItemCounts Contents(int32_t itemId, int32_t count);

}  // namespace Testing::Demo::Tables
