#pragma once
// The signed-in player's own profile: plain value records with public fields, and the rules that
// write them from the server's messages. The record has one instance, inside LogicDataManager;
// writers change it in place through LogicDataManager::mainPlayer().
#include <cstdint>
#include <string>

#include "protocol/Messages.h"

namespace LogicData {

class ItemDataManager;

struct PlayerStatInfo {
    int32_t mmr = 0;
    int32_t maxMmr = 0;
    int64_t registerTime = 0;  // seconds since 1970-01-01 00:00 UTC
    int32_t unlockCardNum = 0;
    int32_t winRankNum = 0;
    int32_t totalRankNum = 0;
};

struct OrnamentInfo {
    int32_t headId = 0;
    int32_t headFrameId = 0;
    int32_t signBoardId = 0;
};

struct PlayerData {
    std::string playerId;
    std::string userId;
    std::string nickName;
    bool isInitData = false;
    int32_t currLv = 0;
    int32_t currLvExp = 0;
    PlayerStatInfo statInfo;
    OrnamentInfo ornamentInfo;
    int64_t lastChangeNameTime = 0;  // 0: never renamed
    int32_t SeasonId = 0;

    // Back to the initial state: every number 0, every text empty, the flag false.
    void Reset() { *this = PlayerData{}; }
};

// The login answer's field map (RSP_LOGIN). Applies only when the body's ErrCode is 0 and it
// carries a LoginResp; returns whether it did. unlockCardNum keeps its value. A missing
// OrnamentInfo or StatInfo sub-message leaves those fields as they were, with a warning.
[[nodiscard]] bool ApplyLoginResponse(PlayerData& player, const msg::CSRspBody& body);

// Pushes applied while the player-data root exists; they carry no result check.
void ApplyLvAndExp(PlayerData& player, const msg::SyncLvAndExp& lvAndExp);
// mmr as pushed; maxMmr raised to it when it was lower, never lowered.
void ApplyMmr(PlayerData& player, const msg::SyncMmr& mmr);
void ApplySeasonChange(PlayerData& player, const msg::RspSeasonChange& change);

// After an applied card sync or update: the number of owned card series.
void UpdateUnlockCardNum(PlayerData& player, const ItemDataManager& items);

}  // namespace LogicData
