#pragma once
// Playback of skill and buff records: the two processors turn a record into the routine of its
// process-header kind (__ProcessEffect), and BattleProcessorHelper holds those routines: the
// effect sequence of a record, card motions, power and cost redraws, and the hand, zone, deck and
// board changes. A skill's playback counts one execution complete; a buff's counts nothing.
//
// Rows naming a card without a view are skipped with a log line; the card's hiding still happens,
// so the model stays consistent.
#include <cstdint>

#include "battle/logic/process/TargetData.h"
#include "platform/routine/Routine.h"

namespace Battle::Presentation {

class BattleTargetDataProcessorBase {
  protected:
    template <typename T>
    static Platform::Routine ProcessEffect(uint64_t handle,
                                           Process::TargetBaseDataContainer<T>& targetBaseManager);
};

class BattleSkillProcessor : public BattleTargetDataProcessorBase {
  public:
    Platform::Routine Process(uint64_t handle, Process::BattleSkillDataManager& skillManager);
    void Dispose() {}
};

class BattleBuffProcessor : public BattleTargetDataProcessorBase {
  public:
    Platform::Routine Process(uint64_t handle, Process::BattleBuffDataManager& buffManager);
    void Dispose() {}
};

}  // namespace Battle::Presentation
