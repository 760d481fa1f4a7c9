#pragma once
// The game state of a battle, the queue of play commands, the tiny-step records and the battle's
// shared constants.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/logic/data/CardRoleData.h"
#include "battle/logic/data/WarZoneData.h"
#include "containers/ArrayHash.h"
#include "containers/FlatQueue.h"

namespace Battle::Data {

class BattleDataManager;
class BattlePlayerDataManager;

class BattleGameData {
  public:
    enum class State : int32_t {
        INIT = 0,
        GAME_START = 1,
        WAIT_PLAY_ANIM = 2,
        PLAY_ANIM = 3,
        ROUNDING = 4,
        ROUND_NONE_INPUT = 5,
        GAME_WIN = 6,
        GAME_LOSE = 7,
        GAME_DRAW = 8,
    };

    State currentState = State::INIT;
    int32_t isBusy = 0;
    int32_t isReceiveAward = 0;
    // The award message came with an error code: there is nothing to show, so the leave button
    // goes straight home instead of waiting for an award that will not come.
    bool isAwardFailed = false;
    int32_t round = 0;
    int32_t snapScore = 0;
    int32_t nextRoundSnapScore = 0;
    int32_t lastSnapCount = 0;
    int32_t snapRound = 0;
    int32_t maxGameRound = 6;
};

namespace BattleCommonDefine {
inline constexpr int MAX_TARGET_HANDLE_COUNT = 64;
// The handle of each card guid (0 for an unknown guid).
std::vector<uint64_t> ConvertGUIDToArray(std::span<const int32_t> cards,
                                         const BattleDataManager& dataManager);
// The index of each player id (-1 for an unknown id), widened to 64 bits.
std::vector<int64_t> ConvertPlayerGUIDToPlayerIndices(std::span<const std::string> playerIdArray,
                                                      const BattlePlayerDataManager& players);
}  // namespace BattleCommonDefine

struct BattleTinyProcessData {
    enum class Type : int32_t {
        REVEAL_CARD = 0,
        BACK_SIDE_CREATE = 1,
        CLIENT_MOVE_CARD = 2,
        WAR_ZONE_SHOW = 3,
        WAR_ZONE_READY_SHOW = 4,
        ROUND_START_SHOW = 5,
        SELF_DRAW_CARD = 6,
        GAME_END = 7,
        REFRESH_WAR_ZONE = 8,
        REFRESH_WAR_ZONE_SCORE_ONLY = 9,
        ENTER_ROUNDING = 10,
        WAIT_FRAME = 11,
        APPLY_GAME_START = 12,
        KING_KILL_START_PLAY = 13,
        REQ_ROUND_END = 14,
        APPLY_WAR_ZONE_STATE = 15,
    };

    Type type = Type::REVEAL_CARD;
    int32_t handArrayCount = 0;
    uint64_t handleArray[BattleCommonDefine::MAX_TARGET_HANDLE_COUNT] = {};
    int32_t frameCount = 0;

    [[nodiscard]] uint64_t GetHandle(int index) const;
    void ApplyHandle(uint64_t handle);
    // At most 64 handles; the caller splits longer lists (more are logged and cut).
    void ApplyHandle(std::span<const uint64_t> handles);
};

class BattleTinyProcessDataManager {
  public:
    Qk::ArrayHash<BattleTinyProcessData> dataPool{256};

    uint64_t PushEmptyMsg(std::span<const uint64_t> handles, BattleTinyProcessData::Type msgId);
    uint64_t PushEmptyMsg(uint64_t handle, BattleTinyProcessData::Type msgId);
};

struct BattleCommandData {
    enum class Type : int32_t { BUFF = 0, SKILL = 1, TINY_PROCESS = 2 };

    Type type = Type::BUFF;
    uint64_t handle = 0;
    int32_t zoneDataCount = -1;  // -1: queued without scores
    int32_t selfZoneScores[3] = {};
    int32_t enemyZoneScores[3] = {};

    // None: no scores (-1). A list: its pairs, at most three (more are logged and cut).
    void ApplyWarZoneScores(const ZoneScores* scores);
    // None when fewer than one pair is held.
    [[nodiscard]] std::optional<ZoneScores> GetZoneInfo() const;
    // The same into `out` (emptied first), so a caller that keeps `out` allocates nothing once it
    // has room for three pairs; whether the command carries scores.
    bool GetZoneInfo(ZoneScores& out) const;
};

class BattleCommandDataManager {
  public:
    // Drained by the playback loop again and again: a flat queue keeps its room meanwhile.
    Qk::FlatQueue<BattleCommandData> commandQueue;
    bool isBusy = false;

    void PushBuffMsg(uint64_t buffHandle, const ZoneScores* scores = nullptr);
    void PushSkillMsg(uint64_t skillHandle, const ZoneScores* scores = nullptr);
    // A step record of kind msgId with the handles and a TINY_PROCESS command naming it. A list
    // over 64 handles becomes consecutive steps of 64 (the scores go with the last one).
    void PushEmptyTinyMsg(BattleTinyProcessDataManager& tinyDataManager,
                          std::span<const uint64_t> handles, BattleTinyProcessData::Type msgId,
                          const ZoneScores* scores = nullptr);
    void PushEmptyTinyMsg(BattleTinyProcessDataManager& tinyDataManager, uint64_t handle,
                          BattleTinyProcessData::Type msgId, const ZoneScores* scores = nullptr);

  private:
    void Push(BattleCommandData::Type type, uint64_t handle, const ZoneScores* scores);
};

}  // namespace Battle::Data
