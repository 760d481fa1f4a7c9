#pragma once
// The base of the battle world's per-frame systems. Each concrete system marks its place in the
// update order with QK_UPDATE_ORDER(System, int32_t(BattleSystem::Order::X)).
#include <cstdint>

#include "containers/SimpleWorld.h"

namespace Battle {

class BattleSystem : public Qk::WorldSystemBase<BattleSystem> {
  public:
    enum class Order : int32_t {
        LOGIC = 0,
        CARD_ROLE = 1,
        CARD_ROLE_PREVIEW = 2,
        EFFECT = 3,
        PLAY_COMMAND = 4,
        INPUT = 5,
        ZONE_REFRESH = 6,
        PLAY_TIME_CONTROL = 7,
    };
};

using BattleWorld = Qk::SimpleWorld<BattleSystem>;

}  // namespace Battle
