#pragma once
// What the playback keeps from one step to a later one of the same battle: the opponent cards'
// entry clips with their card backs (from the face-down entry to the re-dressing) and the zones'
// score pulses of the game end. The battle world's command-play system owns it, so it ends with
// the battle (card handles start again in the next one and must not find these).
#include <cstdint>
#include <map>
#include <memory>

#include "battle/presentation/views/CardAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Battle::Presentation {

struct PlaybackState {
    struct EnemyEntry {
        Platform::Ref<CardDoTweenEx> clip;
        Platform::Ref<Platform::GameObject> back;
    };
    std::map<uint64_t, EnemyEntry> enemyEntries;                      // by card handle
    std::map<int, std::unique_ptr<ScoreScaleAnimation>> scorePulses;  // by zone index
};

}  // namespace Battle::Presentation
