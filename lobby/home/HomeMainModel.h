#pragma once
// The home screen header's view model: level and experience, rank tier and score, season, each
// with its value before the latest refresh (the "Old" values the match result screen animates
// from). One instance from the registry ("Lobby.HomeMainModel"); the battle reads it by class
// and property names.
#include <cstdint>
#include <string>

#include "lobby/core/HomeTier.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct RankConfig;
}

namespace Lobby {

class HomeMainModel : public Framework::Core::ViewModel, public HomeTierReading {
  public:
    [[nodiscard]] std::optional<HomeTier> ComputedTier() const override {
        if (!IsInitMatchTiers) return std::nullopt;
        return HomeTier{RankID, MatchScore()};
    }

    // The three refreshes from the player record, each ending with its lobby event (20005,
    // 20006, 20010). The level refresh raises PLAYER_LEVEL_CHANGED one refresh late (the refresh
    // that changes the level keeps the old one for the result screen); the rank refresh raises
    // MMR_CHANGED every time.
    void RefreshLvAndExp();
    void RefreshMatchTiers();
    void RefreshSeason();

    int32_t SeasonID() const { return seasonId_; }
    void SetSeasonID(int32_t v);
    const std::string& SeasonName() const { return seasonName_; }
    void SetSeasonName(std::string v);
    int32_t PlayerLv() const { return playerLv_; }
    void SetPlayerLv(int32_t v);
    int32_t OldPlayerLv() const { return oldPlayerLv_; }
    void SetOldPlayerLv(int32_t v);
    int32_t PlayerExp() const { return playerExp_; }
    void SetPlayerExp(int32_t v);
    int32_t OldPlayerExp() const { return oldPlayerExp_; }
    void SetOldPlayerExp(int32_t v);
    int32_t CurrLvTotalExp() const { return currLvTotalExp_; }
    void SetCurrLvTotalExp(int32_t v);
    float ExpProgress() const { return expProgress_; }
    void SetExpProgress(float v);
    float OldExpProgress() const { return oldExpProgress_; }
    void SetOldExpProgress(float v);
    int32_t MatchScore() const { return matchScore_; }
    void SetMatchScore(int32_t v);
    int32_t OldMatchScore() const { return oldMatchScore_; }
    void SetOldMatchScore(int32_t v);
    int32_t MatchTiers() const { return matchTiers_; }
    void SetMatchTiers(int32_t v);
    int32_t OldMatchTiers() const { return oldMatchTiers_; }
    void SetOldMatchTiers(int32_t v);
    int32_t CurrTiersMinScore() const { return currTiersMinScore_; }
    void SetCurrTiersMinScore(int32_t v);
    int32_t CurrTiersMaxScore() const { return currTiersMaxScore_; }
    void SetCurrTiersMaxScore(int32_t v);
    float RankProgress() const { return rankProgress_; }
    void SetRankProgress(float v);
    float OldRankProgress() const { return oldRankProgress_; }
    void SetOldRankProgress(float v);

    // Plain fields (announce nothing).
    int32_t OldRankID = 0;
    int32_t RankID = 0;
    const Config::RankConfig* CurrRankConfig = nullptr;
    bool IsInitLvAndExp = false;
    bool IsInitMatchTiers = false;

  private:
    void KeepOldRank();

    int32_t seasonId_ = 0;
    std::string seasonName_;
    int32_t playerLv_ = 0, oldPlayerLv_ = 0, playerExp_ = 0, oldPlayerExp_ = 0;
    int32_t currLvTotalExp_ = 0;
    float expProgress_ = 0, oldExpProgress_ = 0;
    int32_t matchScore_ = 0, oldMatchScore_ = 0, matchTiers_ = 0, oldMatchTiers_ = 0;
    int32_t currTiersMinScore_ = 0, currTiersMaxScore_ = 0;
    float rankProgress_ = 0, oldRankProgress_ = 0;
};

}  // namespace Lobby
