#pragma once
// Effect messages to process records. Each skill execution or buff trigger that the server
// reports marks its record, queues the record's play command, applies the outcome to the model
// and stores it on the record as a process header with rows, all before the next message is taken;
// outcomes that change the zones also queue a zone refresh behind the command. Unchecked server
// data (unmapped guids, unknown cards where a card must change, zones or players outside the
// battle) is logged and skipped; an unmapped record drops the whole message before anything
// is queued.
#include <cstdint>

#include "battle/logic/process/TargetData.h"
#include "protocol/Messages.h"

namespace Battle::Data {
class BattleDataManager;
}

namespace Battle::Process::BattleMsgHelper {

template <typename T, typename M>
using OnProcessCommandCallback = void (*)(Data::BattleDataManager&, uint64_t,
                                          TargetBaseDataContainer<T>&, const M&);

// SKILL_EXECUTE and BUFF_TRIGGER only; any other type changes nothing.
template <typename M>
void ProcessSkillOrBuffMsg(Data::BattleDataManager& data, msg::CMD_TYPE cmdType, int32_t guid,
                           int32_t section, const M& message,
                           OnProcessCommandCallback<BattleSkillData, M> skillFunc,
                           OnProcessCommandCallback<BattleBuffData, M> buffFunc);

// The COMMON header of a record from the lifecycle message's targets, applying their changes.
template <typename T>
void ApplyTargetInfoToManager(Data::BattleDataManager& data, uint64_t handle,
                              TargetBaseDataContainer<T>& store,
                              const google::protobuf::RepeatedPtrField<msg::TargetInfo>& targets);

// The input restrictions bound to the guid go.
void OnBuffStop(Data::BattleDataManager& data, int32_t guid);

#define BATTLE_EFFECT_ROUTINE(Name, Msg)                                                         \
    template <typename T>                                                                        \
    void Name(Data::BattleDataManager& data, uint64_t handle, TargetBaseDataContainer<T>& store, \
              const Msg& message);
BATTLE_EFFECT_ROUTINE(ProcessHandCards, msg::CmdHandCards)
BATTLE_EFFECT_ROUTINE(ProcessPushCards, msg::CmdPushCards)
BATTLE_EFFECT_ROUTINE(ProcessDestroyCards, msg::CmdDestroyCards)
BATTLE_EFFECT_ROUTINE(ProcessRemoveCards, msg::CmdRemoveCards)
BATTLE_EFFECT_ROUTINE(ProcessDiscardInDeck, msg::CmdDiscardCards)
BATTLE_EFFECT_ROUTINE(ProcessMoveCardToDifferentPlayerZone, msg::CmdMoveCards)
BATTLE_EFFECT_ROUTINE(ProcessCardStealSkill, msg::CmdStealSkill)
BATTLE_EFFECT_ROUTINE(ProcessReplaceCard, msg::CmdReplaceCard)
BATTLE_EFFECT_ROUTINE(ProcessFirstCardMushPushToZone, msg::CmdMustPushCard)
BATTLE_EFFECT_ROUTINE(ProcessCardSkillInvalid, msg::CmdSkillInvalid)
BATTLE_EFFECT_ROUTINE(ProcessCardBackToDeck, msg::CmdBackDeck)
BATTLE_EFFECT_ROUTINE(ProcessNewCardBackToDeck, msg::CmdNewCardBackDeck)
BATTLE_EFFECT_ROUTINE(ProcessCardMoveToAssignZone, msg::CmdMoveAssignCards)
BATTLE_EFFECT_ROUTINE(ProcessExchangeWarZone, msg::CmdExchangeWarZone)
BATTLE_EFFECT_ROUTINE(ProcessDestroyWarZones, msg::CmdDestroyWarZone)
BATTLE_EFFECT_ROUTINE(ProcessSwapCardFromDeck, msg::CmdExchangeCard)
#undef BATTLE_EFFECT_ROUTINE

}  // namespace Battle::Process::BattleMsgHelper
