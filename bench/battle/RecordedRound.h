#pragma once
// The server messages of the battle benchmarks' recorded round: zone powers and card reveals.
#include <cstdint>

#include "protocol/Messages.h"

namespace Bench::BattleRound {

// Both players' powers in the three zones: round, round + 1, round + 2.
inline msg::CSRspBody Powers(int round, const char* ownId, const char* otherId) {
    msg::CSRspBody body;
    for (const char* id : {ownId, otherId}) {
        auto* e = body.mutable_rspwarzonepower()->add_warzone();
        e->set_key(id);
        for (int z = 0; z < 3; ++z) e->mutable_value()->add_power(round + z);
    }
    return body;
}

// The card of `guid` turned face up.
inline msg::CSRspBody Reveal(int32_t guid) {
    msg::CSRspBody body;
    body.mutable_rspsynccmd()->set_type(msg::CARD_OPEN);
    body.mutable_rspsynccmd()->set_guid(guid);
    return body;
}

}  // namespace Bench::BattleRound
