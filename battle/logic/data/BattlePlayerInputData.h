#pragma once
// The player's staged moves of the round. A drag or a king use is applied to the local model at
// once (cards move, energy and pushes change) and staged as a command that can be taken back;
// the round-end request turns the staged commands into its wire commands. The server decides
// everything again: these checks only keep the player from staging what it would refuse.
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/logic/data/CardRoleData.h"
#include "protocol/Messages.h"

namespace Battle::Data {

class BattleDataManager;

class BattlePlayerInputData {
  public:
    enum class LogicType : int32_t { CARD = 0, KING = 1 };

    struct CommandContent {
        LogicType type = LogicType::CARD;
        uint64_t handle = 0;             // the card's handle, or the king's index
        int32_t targetWarZoneIndex = 0;  // the aimed zone of a king use
        int32_t sourceWarZoneIndex = 0;  // the card's zone when staged, -1 the hand
        int32_t sourceIndex = 0;         // the card's position in its hand or zone list
        int32_t sourceInputFlag = 0;     // the card's input flag when staged
    };

    // Drop results.
    static constexpr int MOVED = 1;
    static constexpr int PUT_BACK = 2;

    // `owner` is the data root whose cards, players, kings and zones the staging changes.
    explicit BattlePlayerInputData(BattleDataManager* owner = nullptr) : owner_(owner) {}

    [[nodiscard]] int inputStackCount() const { return int(commandStack.size()); }
    // Between a flush and the next drag.
    [[nodiscard]] bool HasFlushCommand() const {
        return commandStack.empty() && !sourceCardPool.empty();
    }

    // A drag of own card `handle` begins; true when it may go on.
    [[nodiscard]] bool TrySetCurrentHandle(uint64_t handle);
    // The dragged card is dropped on a zone, on the hand area, or on nothing. With nothing staged
    // (a drop after the drag's command was undone) nothing changes and the result is PUT_BACK.
    int TryMoveToTargetZone(int targetWarZoneIndex, bool isSet);
    int TryMoveBackToHandArea(bool isSet);
    void TryMoveToEmpty();
    // Stages the own king's skill aimed at a zone.
    [[nodiscard]] bool TryUseKing(uint64_t handle, int targetZoneIndex);
    // Takes back every staged command, newest first.
    void UnDoAll();
    // The staged commands as wire commands, in staging order, appended to `commandArray`. A card
    // still at the place its drag began (a drag in progress) is not sent.
    void FlushCommand(google::protobuf::RepeatedPtrField<msg::BltCommand>& commandArray);

    // The staged commands, oldest first.
    std::vector<CommandContent> commandStack;
    // (card handle, zone index the card came from; -1 the hand) of the last flush.
    std::vector<std::pair<uint64_t, int32_t>> sourceCardPool;

  private:
    bool OnBeforePushCommand(const CommandContent& currentContent, bool isSetLastItem);
    void BackToCardItem(const CommandContent& cmdContent);
    void TryRemoveCurrentCommand();
    void SetCardFlag(uint64_t handle, int32_t flag);

    BattleDataManager* owner_;
};

}  // namespace Battle::Data
