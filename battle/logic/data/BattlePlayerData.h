#pragma once
// The players of a battle (own player first), both hands and the kings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/KingTemplateManager.h"
#include "protocol/BattleSides.h"
#include "protocol/Messages.h"

namespace Battle::Data {

class BattlePlayerData {
  public:
    static constexpr int32_t SELF_INDEX = 0;

    std::string playerId;
    int32_t headId = 0;
    std::string nickName;
    int32_t energy = 0;
    float currentRoundTime = 0.0f;  // seconds of the round used so far
    int32_t maxPushCardCount = 0;   // cards the player may still put into zones this round

    float roundTime() const { return roundTime_; }
    void set_roundTime(float value) { roundTime_ = value; }
    // The round's limit; the elapsed time restarts at 0.
    void SetRoundTime(float value) {
        roundTime_ = value;
        currentRoundTime = 0.0f;
    }

  private:
    float roundTime_ = 0.0f;
};

class BattlePlayerDataManager {
  public:
    std::vector<BattlePlayerData> playerDataArray;

    // Builds the players from a players map (entries in wire order; the own entry moves to
    // position 0) and gives, per player index, the entry's player record.
    void Init(const google::protobuf::RepeatedPtrField<msg::SCRspGameStart::PlayersEntry>& players,
              std::string_view ownPlayerId, std::vector<const msg::BltPlr*>& indexMap);
    void Init(const google::protobuf::RepeatedPtrField<msg::Reconnect::PlayersEntry>& players,
              std::string_view ownPlayerId, std::vector<const msg::ReconnPlayer*>& indexMap);

    // The index of the first player with this id (exact comparison); -1 when none.
    [[nodiscard]] int GetPlayerIndex(std::string_view playerId) const;
};

class BattlePlayerHandCardData {
  public:
    std::vector<uint64_t> handAreaCards;

    void AddToHandCard(uint64_t handle) { handAreaCards.push_back(handle); }
    // Inserts at index (clamped to 0 .. count).
    void InsertHandCard(int index, uint64_t handle);
    // The position of srcHandle now holds handle; false (nothing changed) when srcHandle is absent.
    bool ReplaceCard(uint64_t srcHandle, uint64_t handle);
    // Removes the first occurrence; false when absent.
    bool RemoveHandCard(uint64_t handle);
    bool Contains(uint64_t handle) const;
};

class BattleEnemyPlayerHandCardData {
  public:
    // The opponent hand, and cards shown for a moment outside the own hand and the zones.
    std::vector<uint64_t> handAreaCards;

    void AddData(uint64_t handCard) { handAreaCards.push_back(handCard); }
    bool RemoveHandCard(uint64_t handCard);
};

struct BattleKingData {
    int32_t instanceId = -1;                     // -1: the player has no king
    const Config::KingConfig* config = nullptr;  // none: no king
    int32_t isUsed = 0;  // 1 once the skill is used, or when the king has no skill
};

class BattleKingDataManager {
  public:
    // None until the game start or the reconnect (empty then).
    std::vector<BattleKingData> kingDataArray;
    bool hasKings() const { return initialized_; }

    void Init(int playerCount);
    // Fills king `index` from the server's king (unknown ids are logged; the king stays empty).
    void ApplyKing(int index, const msg::King& king);
    void SetKingSkillUseState(int index, int useState);
    // The first king with this guid; 0 when none matches or there are no kings yet.
    [[nodiscard]] int FindIndexByInstanceId(int32_t instanceId) const;

  private:
    bool initialized_ = false;
};

}  // namespace Battle::Data
