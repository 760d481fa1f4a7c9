#pragma once
// Plays one tiny step record (a reveal, cards entering face down, a player's card move, a zone
// reveal or announcement, a round banner, a draw, the game start and end, a king's cut-in, the
// round-end request, zone states after a reconnection, and bookkeeping). Process dispatches on
// the record's kind and ends when that kind's routine has ended; most routines end by raising a
// tutorial event and waiting for the tutorial.
#include <cstdint>
#include <vector>

#include "battle/logic/data/BattleDataManager.h"
#include "platform/routine/Routine.h"

namespace Battle::Presentation {

class BattleTinyProcessor {
  public:
    using Step = Data::BattleTinyProcessData;
    // A player's move waits at most this long (scaled) for the card's view.
    static constexpr float kClientMoveViewWait = 5.0f;

    Platform::Routine Process(Step processCmd);
    void Dispose() {}

    static Platform::Routine RefreshWarZonePreview();
    static Platform::Routine PlayDrawCard(uint64_t cardHandle, int index);

  private:
    Platform::Routine RevalCard(Step data);
    Platform::Routine CreateBackSide(Step data);
    Platform::Routine ClientMoveCard(Step data);
    Platform::Routine ShowWarZone(Step data);
    Platform::Routine ReadyForWarZone(Step data);
    Platform::Routine PlayUIRoundShow(Step data);
    Platform::Routine SelfDrawCard(Step data);
    Platform::Routine ApplyGameResult(Step data);
    Platform::Routine WaitFrame(Step data);
    Platform::Routine ApplyGameStart();
    Platform::Routine ApplyKingSkillStartPlay(Step data);
    Platform::Routine ApplyReqEnd();
    void ApplyWarZoneState();
    void OnEnterRounding(const Step& data);

    std::vector<uint64_t> enemyCardAnimArray_;
};

}  // namespace Battle::Presentation
