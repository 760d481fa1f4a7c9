/*
 * Keeps a stack of local moves that have already been applied to the battle data but not yet sent.
 * A pick-up or a king use pushes a command holding what is needed to reverse it; a drop either
 * leaves the command in place or restores the source and pops it. Card positions change only
 * through the owner's ProcessMoveCard, while input flags are set here so that, of the staged
 * cards, just the one on top can be dragged. Flushing turns the stack into messages and empties it
 * without reversing anything.
 */
#include "battle/logic/data/BattlePlayerInputData.h"

#include <algorithm>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/listeners/ListenerManager.h"
#include "containers/GLog.h"

namespace Battle::Data {

// A handle without a card is ignored, so callers need not look the card up first.
void BattlePlayerInputData::SetCardFlag(uint64_t handle, int32_t flag) {
    if (CardRoleData* card = owner_->FindCard(handle)) card->inputFlag = flag;
}

// Starts a drag by pushing a command with the card's present place. If the card is already on top,
// no second command is pushed and the first source stays: hand to zone 1 to zone 2 remains one
// command with source -1.
bool BattlePlayerInputData::TrySetCurrentHandle(uint64_t handle) {
    // Cleared before the checks, so even a refused pick-up ends the state that HasFlushCommand
    // reports.
    sourceCardPool.clear();
    if (!owner_ || (owner_->commandManager && owner_->commandManager->isBusy)) return false;
    const CardRoleData* card = owner_->FindCard(handle);
    if (!card || card->playerOwner != 0 || !card->inputEnable()) return false;
    CommandContent content;
    content.type = LogicType::CARD;
    content.handle = handle;
    content.sourceInputFlag = card->inputFlag;
    content.sourceWarZoneIndex = card->warZoneIndex;
    if (OnBeforePushCommand(content, false)) {
        BattlePlayerData* self =
            owner_->playerDataManager && !owner_->playerDataManager->playerDataArray.empty()
                ? &owner_->playerDataManager->playerDataArray[0]
                : nullptr;
        // Checked for a new command only: with no pushes left, the newest staged card can still be
        // picked up again.
        if (!self || self->maxPushCardCount <= 0) return false;
        // Done here and not in OnBeforePushCommand, hence the false above: a drag refused by the
        // push limit must leave the previous card draggable.
        if (!commandStack.empty() && commandStack.back().type == LogicType::CARD)
            SetCardFlag(commandStack.back().handle, CardRoleData::INPUT_NONE);
        const std::vector<uint64_t>* list = nullptr;
        if (card->warZoneIndex == -1) {
            list = &owner_->handCardData->handAreaCards;
        } else if (WarZoneData* zone =
                       owner_->warZoneDataManager->Zone(card->warZoneIndex, "staged card")) {
            list = &zone->cardPositionArray[0];
        }
        if (list) {
            // The position must be taken now, while the card is still in its list; a card not
            // found there gets 0.
            auto it = std::find(list->begin(), list->end(), handle);
            content.sourceIndex = it == list->end() ? 0 : int32_t(it - list->begin());
        }
        commandStack.push_back(content);
    }
    // Comes after the push, so a listener reading the stack already counts this card. Picking up
    // the top card again is reported too.
    if (owner_->listenerManager) owner_->listenerManager->OnCurrentInputChanged(handle);
    return true;
}

// False only when the same card is already on top; isSetLastItem additionally locks a card that is
// about to be covered.
bool BattlePlayerInputData::OnBeforePushCommand(const CommandContent& currentContent,
                                                bool isSetLastItem) {
    if (commandStack.empty()) return true;
    const CommandContent& top = commandStack.back();
    if (top.type == LogicType::CARD && currentContent.type == LogicType::CARD &&
        top.handle == currentContent.handle)
        return false;
    if (isSetLastItem && top.type == LogicType::CARD)
        SetCardFlag(top.handle, CardRoleData::INPUT_NONE);
    return true;
}

// With isSet false this only reports what a drop would do; no card moves and the stack stays as it
// is.
int BattlePlayerInputData::TryMoveToTargetZone(int targetWarZoneIndex, bool isSet) {
    if (commandStack.empty() || commandStack.back().type != LogicType::CARD) return PUT_BACK;
    // A copy, because the pop below would leave a reference dangling.
    const CommandContent top = commandStack.back();
    const CardRoleData* card = owner_->FindCard(top.handle);
    const WarZoneData* zone =
        owner_->warZoneDataManager->Zone(targetWarZoneIndex, "staged card target");
    if (card && zone && zone->flag == 0 &&
        owner_->warZoneDataManager->CheckCardCostPutEnable(card->cost, targetWarZoneIndex)) {
        const bool fromTarget = top.sourceWarZoneIndex == targetWarZoneIndex;
        // Compares with the zone where the command began, not the present one. A card staged from
        // zone 1, moved to 2 and dropped on 1 again has made no net move, so its command goes.
        if (fromTarget) {
            if (isSet) {
                BackToCardItem(top);
                TryRemoveCurrentCommand();
            }
            return PUT_BACK;
        }
        if (isSet) owner_->ProcessMoveCard(top.handle, targetWarZoneIndex, -1, true);
        return MOVED;
    }
    // A refused card returns to its recorded source, not to its last stop: staged from the hand
    // into zone 1, then dropped on a full zone 2, it lands in the hand.
    if (isSet) {
        BackToCardItem(top);
        TryRemoveCurrentCommand();
    }
    return PUT_BACK;
}

int BattlePlayerInputData::TryMoveBackToHandArea(bool isSet) {
    if (commandStack.empty() || commandStack.back().type != LogicType::CARD) return PUT_BACK;
    const CommandContent top = commandStack.back();
    int result = PUT_BACK;
    // A card from the hand counts as MOVED only if it now lies in a zone; if it never left,
    // popping the command is enough.
    if (top.sourceWarZoneIndex == -1) {
        const CardRoleData* card = owner_->FindCard(top.handle);
        if (card && card->warZoneIndex != -1) {
            if (isSet) BackToCardItem(top);
            result = MOVED;
        }
    } else if (isSet) {
        // A card that was in a zone when staged goes back to that zone, not to the hand.
        BackToCardItem(top);
    }
    if (isSet) TryRemoveCurrentCommand();
    return result;
}

void BattlePlayerInputData::TryMoveToEmpty() {
    if (commandStack.empty()) return;
    BackToCardItem(commandStack.back());
    TryRemoveCurrentCommand();
}

// Restores the recorded flag and place but leaves the stack alone; callers pop or clear it
// afterwards.
void BattlePlayerInputData::BackToCardItem(const CommandContent& cmdContent) {
    if (cmdContent.type == LogicType::CARD) {
        SetCardFlag(cmdContent.handle, cmdContent.sourceInputFlag);
        owner_->ProcessMoveCard(cmdContent.handle, cmdContent.sourceWarZoneIndex,
                                cmdContent.sourceIndex, false);
    } else if (owner_->kingDataManager) {
        owner_->kingDataManager->SetKingSkillUseState(0, 0);
    }
}

void BattlePlayerInputData::TryRemoveCurrentCommand() {
    if (!commandStack.empty()) commandStack.pop_back();
    if (commandStack.empty()) return;
    // The new top can be changed again. A staged king use stays staged, so the king stays used.
    const CommandContent& top = commandStack.back();
    if (top.type == LogicType::CARD) SetCardFlag(top.handle, top.sourceInputFlag);
}

bool BattlePlayerInputData::TryUseKing(uint64_t handle, int targetZoneIndex) {
    if (!owner_ || (owner_->commandManager && owner_->commandManager->isBusy)) return false;
    if (!owner_->kingDataManager || handle >= owner_->kingDataManager->kingDataArray.size())
        return false;
    BattleKingData& king = owner_->kingDataManager->kingDataArray[size_t(handle)];
    // A king without a skill carries isUsed 1 from the start, so it is refused here as well.
    if (king.isUsed == 1 || !king.config) return false;
    CommandContent content;
    content.type = LogicType::KING;
    content.handle = handle;
    content.targetWarZoneIndex = targetZoneIndex;
    (void)OnBeforePushCommand(content, true);
    // Set at staging, so a second use is refused before the round ends; BackToCardItem resets it.
    king.isUsed = 1;
    commandStack.push_back(content);
    return true;
}

void BattlePlayerInputData::UnDoAll() {
    // The order matters because each index was recorded after the earlier cards had left. From
    // hand {a, b, c}, a and then b are both staged at index 0; b first gives {b, c}, then {a, b,
    // c}, while oldest first would give {b, a, c}.
    for (auto it = commandStack.rbegin(); it != commandStack.rend(); ++it) BackToCardItem(*it);
    commandStack.clear();
}

void BattlePlayerInputData::FlushCommand(
    google::protobuf::RepeatedPtrField<msg::BltCommand>& commandArray) {
    for (const CommandContent& content : commandStack) {
        msg::BltCommand command;
        if (content.type == LogicType::CARD) {
            const CardRoleData* card = owner_->FindCard(content.handle);
            if (!card) continue;
            // A card still being dragged goes with the zone it is in now (-1: still in the hand);
            // the server decides what that means.
            command.set_cardguid(card->instanceId);
            command.set_warzoneidx(card->warZoneIndex);
        } else {
            const auto& kings = owner_->kingDataManager->kingDataArray;
            if (content.handle >= kings.size()) continue;
            command.set_cardguid(kings[size_t(content.handle)].instanceId);
            command.set_warzoneidx(content.targetWarZoneIndex);
        }
        // King entries are recorded too, with the king's index and the default zone 0. Entries are
        // appended, and the next pick-up attempt clears them.
        sourceCardPool.emplace_back(content.handle, content.sourceWarZoneIndex);
        *commandArray.Add() = command;
    }
    // Cleared without BackToCardItem: cards stay where they were dropped and the king stays used.
    commandStack.clear();
}

}  // namespace Battle::Data
