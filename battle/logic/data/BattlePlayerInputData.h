#pragma once
// The player's staged moves of the round, as far as the data root reads them: the stack of staged
// commands and the pool of (card handle, source zone) pairs in staging order. The staging itself
// (checks, undo, flushing into the round-end request) fills these.
#include <cstdint>
#include <utility>
#include <vector>

namespace Battle::Data {

struct StagedMove {
    uint64_t handle = 0;  // the card moved, or the king used
    int32_t targetZoneIndex = -1;
    bool isKing = false;
};

class BattlePlayerInputData {
  public:
    std::vector<StagedMove> commandStack;
    // (card handle, zone index the card came from; -1 the hand), in staging order.
    std::vector<std::pair<uint64_t, int32_t>> sourceCardPool;
};

}  // namespace Battle::Data
