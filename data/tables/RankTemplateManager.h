#pragma once
// The rank table (rank score bands with tier, name, label and icon), the rank-reward table (one
// reward step per rank and season) and the function-unlock table (from which level or rank score a
// lobby function is hidden, shown locked or open).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

struct RankConfig {
    int32_t ID = 0;
    int32_t Tiers = 0;
    int32_t MinScore = 0;
    int32_t MaxScore = 0;
    int32_t SeasonResetScore = 0;
    std::string_view Name;
    std::string_view Level;
    std::string_view Icon;
    int32_t iconResourceIndex =
        0;  // derived: "UI/Common/Element/<Icon>.prefab", also for an empty icon

    static const ColumnTable<RankConfig>& Columns() {
        using R = RankConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("Tiers", &R::Tiers)
                                            .Int("MinScore", &R::MinScore)
                                            .Int("MaxScore", &R::MaxScore)
                                            .Int("SeasonResetScore", &R::SeasonResetScore)
                                            .Text("Name", &R::Name)
                                            .Text("Level", &R::Level)
                                            .Address("Icon", &R::Icon)
                                            .Int("iconResourceIndex", &R::iconResourceIndex);
        return t;
    }
};

class RankTemplateManager final : public ConfigManagerBase<RankConfig, RankTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "RankTemplateManager";

    // The first rank in table order with MinScore <= score < MaxScore, or nullptr.
    [[nodiscard]] const RankConfig* GetRankConfigByScore(int32_t rScore) const;

  protected:
    void OnPostProcess(RankConfig& data) override;
};

struct RankRewardConfig {
    int32_t ID = 0;
    int32_t SeasonID = 0;
    int32_t RankID = 0;
    int32_t Reward_1_Id = 0;
    int32_t Reward_1_Count = 0;

    bool HasReward() const { return Reward_1_Count > 0; }

    static const ColumnTable<RankRewardConfig>& Columns() {
        using R = RankRewardConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("SeasonID", &R::SeasonID)
                                            .Int("RankID", &R::RankID)
                                            .Int("Reward_1_Id", &R::Reward_1_Id)
                                            .Int("Reward_1_Count", &R::Reward_1_Count);
        return t;
    }
};

class RankRewardManager final : public ConfigManagerBase<RankRewardConfig, RankRewardManager> {
  public:
    static constexpr std::string_view kClassName = "RankRewardManager";

    // The steps of one season, in table order.
    [[nodiscard]] std::vector<const RankRewardConfig*> GetSeasonRewards(int32_t seasonId) const;
};

struct FunctionUnlockConfig {
    int32_t ID = 0;
    int32_t FunctionID = 0;
    int32_t UnlockType = 0;
    int32_t UnlockPara = 0;
    int32_t UnlockLevel = 0;
    int32_t LockType = 0;
    int32_t CommonTipID = 0;

    // Whether the row's condition holds for a player of this level and rank score.
    bool IsMet(int32_t level, int32_t rankScore) const;

    static const ColumnTable<FunctionUnlockConfig>& Columns() {
        using R = FunctionUnlockConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("FunctionID", &R::FunctionID)
                                            .Int("UnlockType", &R::UnlockType)
                                            .Int("UnlockPara", &R::UnlockPara)
                                            .Int("UnlockLevel", &R::UnlockLevel)
                                            .Int("LockType", &R::LockType)
                                            .Int("CommonTipID", &R::CommonTipID);
        return t;
    }
};

class FunctionUnlockManager final
    : public ConfigManagerBase<FunctionUnlockConfig, FunctionUnlockManager> {
  public:
    static constexpr std::string_view kClassName = "FunctionUnlockManager";

    // Lobby functions the client asks about.
    static constexpr int32_t kCardPack = 20301, kCollection = 20302, kTask = 20803, kShop = 20901,
                             kBattlePass = 21002, kCheckIn = 21101, kActivity = 21102,
                             kDailyBox = 21103, kMail = 30301;

    enum class State : int32_t { Hidden = 0, Locked = 1, Open = 2 };
    struct Unlock {
        State state = State::Hidden;
        // The row that decides the state (nullptr when no row's condition is met).
        const FunctionUnlockConfig* row = nullptr;
        // Tip shown when the player tries to open a locked function; 0 for none.
        int32_t tipId = 0;
    };

    // Among the function's rows whose condition is met, the one with the highest LockType decides
    // (the first in table order on a tie); with none met the function is hidden.
    [[nodiscard]] Unlock GetFunctionState(int32_t functionId, int32_t level,
                                          int32_t rankScore) const;
};

}  // namespace Config
