#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/Messages.h"

namespace Protocol {

// Card instance identifiers start here; a smaller identifier in the attribute breakdown names a
// war zone by its index.
inline constexpr int32_t kBeginCardGuid = 100;
inline bool IsWarZoneGuid(int32_t guid) {
    return guid < kBeginCardGuid;
}

// The client holds at most three war zones.
inline constexpr int kMaxWarZones = 3;

// Side indices: 0 the own player, 1 the opponent, -1 neither.
inline constexpr int kOwnSide = 0;
inline constexpr int kOpponentSide = 1;
inline constexpr int kNoSide = -1;

// The order in which the entries of a players map become the battle's players: the entries in
// wire order, except that the first entry whose key equals ownPlayerId (exact text comparison)
// swaps places with the entry at position 0. Without such an entry the order stays as received.
// The result lists entry indices; position 0 is the own player, position 1 the opponent.
std::vector<int> OwnPlayerFirstOrder(const std::vector<std::string_view>& keys,
                                     std::string_view ownPlayerId);

// The same for the two players maps of the protocol.
std::vector<int> OwnPlayerFirstOrder(const msg::SCRspGameStart& start,
                                     std::string_view ownPlayerId);
std::vector<int> OwnPlayerFirstOrder(const msg::Reconnect& snapshot, std::string_view ownPlayerId);

// The side of a player identifier, given the battle's player identifiers in side order.
int SideOf(std::string_view playerId, const std::vector<std::string>& playerIdsBySide);

// War-zone powers as (own, opponent) pairs, one per zone: as many as the first entry has values
// (at most kMaxWarZones), all 0 at first; an entry keyed by the own identifier fills the own
// halves, any other entry the opponent halves. An empty map gives no pairs.
std::vector<std::pair<int32_t, int32_t>> ZonePowerPairs(const msg::WarZonePowers& powers,
                                                        std::string_view ownPlayerId);

// Push limits of a reconnect snapshot as (own, opponent) pairs: zone z takes entries 2z and
// 2z + 1; with fewer than two entries there are none, an odd last entry is ignored.
std::vector<std::pair<int32_t, int32_t>> ReconnectZoneLimits(const msg::Reconnect& snapshot);

// A war zone of a reconnect snapshot.
struct SnapshotZone {
    enum class State { Hidden, Revealed, Destroyed } state = State::Hidden;
    int32_t configId = 0;     // Revealed: the zone's configuration
    int32_t revealRound = 0;  // Hidden: the round at whose start it is revealed
};
SnapshotZone SnapshotZoneOf(const msg::Warzone& zone);

// The new order of CmdExchangeWarZone: entry i is the present index of the zone that moves to
// position i. Only the first three entries count; they must be 0, 1 and 2 in some order, else
// there is no order (the message cannot be applied).
std::optional<std::array<int, 3>> ExchangeOrder(const msg::CmdExchangeWarZone& exchange);

// Whether an effect message (effect head Type) is acted on: only SKILL_EXECUTE and BUFF_TRIGGER.
inline bool IsEffectActed(int type) {
    return type == msg::SKILL_EXECUTE || type == msg::BUFF_TRIGGER;
}

// Whether a Cmd step is applied: BUFF_START to CARD_OPEN; CMD_NULL and unknown numbers do nothing.
inline bool IsCmdApplied(int type) {
    return type >= msg::BUFF_START && type <= msg::CARD_OPEN;
}

// SyncLookOp.Type: 1 opens the input phase, 2 starts the look phase, others are ignored.
enum class RoundPhase { None, Input, Look };
RoundPhase RoundPhaseOf(const msg::SyncLookOp& op);

// The heartbeat's clock value: local date and time in 100-nanosecond ticks since 00:00 on
// 1 January of year 1 (proleptic Gregorian), from Unix time in microseconds and the local
// offset from UTC in seconds.
int64_t HeartbeatTicks(int64_t unixMicros, int64_t utcOffsetSeconds);

}  // namespace Protocol
