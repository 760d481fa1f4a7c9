#pragma once
// The base of the logic world's systems: the one world of per-frame systems that runs for the
// whole life of the client, outside any match.
#include <cstdint>

#include "containers/SimpleWorld.h"

namespace LogicData {

class LogicSystem : public Qk::WorldSystemBase<LogicSystem> {
  public:
    // The update orders of the logic world.
    enum Order : int32_t { LOGIC = 0, LERP_POS = 1, GAME_EVENT_CENTER = 2 };
};

using LogicWorld = Qk::SimpleWorld<LogicSystem>;

}  // namespace LogicData
