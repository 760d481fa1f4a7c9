/*
 * Turns battle messages into plain values for the client: player order, sides, zone powers and
 * limits, zone states, phases and clock ticks. The functions keep no state and depend only on
 * their arguments.
 */
#include "protocol/BattleSides.h"

#include <algorithm>

namespace Protocol {
namespace {

// The views point into the message's own keys, so they are valid only while the message lives
// unchanged.
template <class Entries>
std::vector<std::string_view> KeysOf(const Entries& entries) {
    std::vector<std::string_view> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.emplace_back(entry.key());
    return keys;
}

}  // namespace

std::vector<int> OwnPlayerFirstOrder(const std::vector<std::string_view>& keys,
                                     std::string_view ownPlayerId) {
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = static_cast<int>(i);
    auto own = std::find(keys.begin(), keys.end(), ownPlayerId);
    // A swap, not a rotation: with the own player third of three the order is 2, 1, 0. An unknown
    // player leaves the message order, and empty keys never reach order[0].
    if (own != keys.end()) std::swap(order[0], order[static_cast<size_t>(own - keys.begin())]);
    return order;
}

std::vector<int> OwnPlayerFirstOrder(const msg::SCRspGameStart& start,
                                     std::string_view ownPlayerId) {
    return OwnPlayerFirstOrder(KeysOf(start.players()), ownPlayerId);
}

std::vector<int> OwnPlayerFirstOrder(const msg::Reconnect& snapshot, std::string_view ownPlayerId) {
    return OwnPlayerFirstOrder(KeysOf(snapshot.players()), ownPlayerId);
}

int SideOf(std::string_view playerId, const std::vector<std::string>& playerIdsBySide) {
    for (size_t i = 0; i < playerIdsBySide.size(); ++i) {
        if (playerIdsBySide[i] == playerId) return static_cast<int>(i);
    }
    return kNoSide;
}

std::vector<std::pair<int32_t, int32_t>> ZonePowerPairs(const msg::WarZonePowers& powers,
                                                        std::string_view ownPlayerId) {
    if (powers.warzone_size() == 0) return {};
    // The first entry sets the number of zones for both sides, up to kMaxWarZones.
    const int zones = std::min(powers.warzone(0).value().power_size(), kMaxWarZones);
    std::vector<std::pair<int32_t, int32_t>> pairs(static_cast<size_t>(zones), {0, 0});
    for (const auto& entry : powers.warzone()) {
        // Whoever is not the own player counts as the opponent, so with an unknown own id the
        // first values stay 0.
        const bool own = entry.key() == ownPlayerId;
        const auto& values = entry.value().power();
        // An entry with fewer values leaves its remaining zones at 0.
        for (int z = 0; z < zones && z < values.size(); ++z) {
            (own ? pairs[z].first : pairs[z].second) = values[z];
        }
    }
    return pairs;
}

std::vector<std::pair<int32_t, int32_t>> ReconnectZoneLimits(const msg::Reconnect& snapshot) {
    std::vector<std::pair<int32_t, int32_t>> limits;
    // Each zone has two neighbouring grids: zone 1 reads grids 2 and 3. An odd grid at the end is
    // ignored.
    const int zones = snapshot.grids_size() / 2;
    for (int z = 0; z < zones; ++z) {
        limits.emplace_back(snapshot.grids(2 * z).maxpushnum(),
                            snapshot.grids(2 * z + 1).maxpushnum());
    }
    return limits;
}

SnapshotZone SnapshotZoneOf(const msg::Warzone& zone) {
    // Destruction is tested first, so a destroyed zone loses its id even if the message carries
    // one.
    if (zone.isdestroy() == 1) return {SnapshotZone::State::Destroyed, 0, 0};
    if (zone.id() > 0) return {SnapshotZone::State::Revealed, zone.id(), 0};
    return {SnapshotZone::State::Hidden, 0, zone.round()};
}

// Accepts only a permutation of 0, 1, 2 in the first three entries: 2, 0, 1 passes, while 0, 0, 1
// gives nullopt. Further entries are ignored.
std::optional<std::array<int, 3>> ExchangeOrder(const msg::CmdExchangeWarZone& exchange) {
    if (exchange.warzones_size() < 3) return std::nullopt;
    std::array<int, 3> order{exchange.warzones(0), exchange.warzones(1), exchange.warzones(2)};
    std::array<bool, 3> seen{};
    for (int index : order) {
        // The range tests must come before the lookup in seen, which has only three places.
        if (index < 0 || index > 2 || seen[static_cast<size_t>(index)]) return std::nullopt;
        seen[static_cast<size_t>(index)] = true;
    }
    return order;
}

RoundPhase RoundPhaseOf(const msg::SyncLookOp& op) {
    switch (op.type()) {
        case 1:
            return RoundPhase::Input;
        case 2:
            return RoundPhase::Look;
        default:
            return RoundPhase::None;
    }
}

// A tick is 100 ns, so a microsecond is 10 ticks and a second 10'000'000. The offset shifts the
// result to local time: 3600 s adds 36'000'000'000 ticks.
int64_t HeartbeatTicks(int64_t unixMicros, int64_t utcOffsetSeconds) {
    // Ticks from 0001-01-01 to 1970-01-01: 719162 days of 864'000'000'000 ticks.
    constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
    return kUnixEpochTicks + unixMicros * 10 + utcOffsetSeconds * 10'000'000;
}

}  // namespace Protocol
