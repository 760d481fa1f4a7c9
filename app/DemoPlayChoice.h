#pragma once
// What the demo run's player does next in a round, read from the battle model without changing
// it: the player then drags the card by pointer, and the input system stages the move (or puts the
// card back) as it does for a person. Choosing by looking keeps the staged moves of the round as
// they are: trying drops on the staging itself would take back an earlier card on every refused
// try, and put that card back into the hand list the choice walks over.
#include <cstdint>
#include <optional>

namespace Battle::Data {
class BattleDataManager;
}

namespace App {

struct DemoMove {
    uint64_t card = 0;  // the card's handle
    int32_t zone = 0;   // the zone it is dragged onto
};

// The first own hand card that can be picked up (energy and pushes allow it) into the first zone
// that takes it (no zone flag, its cost not refused there); none when nothing can be played.
[[nodiscard]] std::optional<DemoMove> NextHandPlay(const Battle::Data::BattleDataManager& data);

// The first own zone card the server lets change zones, into the first other zone that takes it.
[[nodiscard]] std::optional<DemoMove> NextZoneMove(const Battle::Data::BattleDataManager& data);

}  // namespace App
