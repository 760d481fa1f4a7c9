#pragma once

#include <cstdint>
#include <optional>

#include "protocol/Messages.h"

namespace Protocol {

// Whether the value block's BitMap announces parameter p (bit 1 << p). Parameters outside
// 0..30 are never announced.
bool HasChangedParam(int32_t bitMap, int param);

// Immunity state flags of a card, as the battle logic keeps them.
enum ImmunityFlag : uint32_t {
    IMMUNITY_NONE = 0,
    IMMUNITY_DISCARD = 1,
    IMMUNITY_DESTROY = 2,
    IMMUNITY_MOVE = 4,
    IMMUNITY_POWER_REDUCE = 8,
    IMMUNITY_SUB_MODE = IMMUNITY_DESTROY | IMMUNITY_MOVE | IMMUNITY_POWER_REDUCE,
};

// The immunity set that replaces a card's set for TargetCard.Immune: 0 none, 1 discard,
// 2 destroy, 3 move, 4 power reduction, any other value destroy + move + power reduction.
uint32_t ImmunityFlagsOf(int32_t immune);

// A card can hold at most this many cards per side in one war zone.
inline constexpr int kMaxCardsPerZoneSide = 4;

// The lowest and highest forbidden cost of a war zone for one side, both included; -1 and -1
// mean no restriction.
struct CostRange {
    int32_t low = -1;
    int32_t high = -1;

    bool cleared() const { return low == -1 && high == -1; }
    friend bool operator==(const CostRange&, const CostRange&) = default;
};

// Whether a card of this cost may be staged into a zone with this range.
bool IsCostAllowed(int32_t cost, const CostRange& range);

// The new values that a value block announces; a value is empty when its bit is clear,
// whatever the field holds.
struct CardChange {
    std::optional<int32_t> power;
    std::optional<int32_t> cost;
    std::optional<uint32_t> immunity;  // the new immunity flags
};
CardChange ChangedValues(const msg::TargetCard& card);

struct PlayerChange {
    std::optional<int32_t> energy;
    std::optional<int32_t> playsLeft;  // ROUND_MAX_PUSH_NUM: card plays left in the round
};
PlayerChange ChangedValues(const msg::TargetPlayer& player);

struct GridChange {
    std::optional<int32_t> cardLimit;         // MAX_PUSH_NUM, capped at kMaxCardsPerZoneSide
    std::optional<CostRange> forbiddenCosts;  // PUSH_COST: empty list clears the range
};
// GRID_POWER is never applied. A PUSH_COST list with one value names no range and is left out
// (the zone keeps its range).
GridChange ChangedValues(const msg::TargetGrid& grid);

}  // namespace Protocol
