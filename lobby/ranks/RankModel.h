#pragma once
// The season rank ladder: one step per award row of the season current at set-up, each with its
// tier, award and state (locked, to take, taken) and a progress bar between the highest reached
// step and the next; the season's name and dates; the red point of claimable steps; and the
// season change pushed by the server, whose evaluation is asked for at lobby entries.
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/Messages.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Config {
struct ItemConfig;
struct RankConfig;
}  // namespace Config

namespace Lobby {

// The player's tier id and rank score as the home screen's model computes them. The default reads
// that model once it has refreshed them, and before that the same from the main player's MMR and
// the rank row covering it (tier 0 without one).
class IRankSource {
  public:
    virtual ~IRankSource() = default;
    virtual int32_t RankID() const;
    virtual int32_t MatchScore() const;
};

class RankSource {
  public:
    static const IRankSource& get();
    // Null restores the default.
    static void Set(std::shared_ptr<IRankSource> source);
};

class RankItem : public Framework::Core::ViewModel {
  public:
    void SetRewardItem(int32_t itemId, int32_t count);

    int32_t RankID() const { return rankId_; }
    void SetRankID(int32_t v);
    float LvProgress() const { return lvProgress_; }
    void SetLvProgress(float v);
    bool IsUnLock() const { return isUnLock_; }
    void SetIsUnLock(bool v);
    bool IsGet() const { return isGet_; }
    void SetIsGet(bool v);
    bool HaveReward() const { return haveReward_; }
    int32_t RewardItemId() const { return rewardItemId_; }
    int32_t RewardItemCount() const { return rewardItemCount_; }
    const Config::ItemConfig* RewardItemConfig() const { return rewardItemConfig_; }

    std::string RankName() const;
    std::string RankLevelName() const;
    int32_t RankScore() const;
    bool IsCanGet() const { return isUnLock_ && !isGet_; }
    std::string RewardItemName() const;
    int32_t Quality() const;
    std::string QualityImage() const;
    std::string QualityEffectImage() const;
    int32_t IconImage() const;
    bool IsCard() const;
    int32_t CardID() const;

  private:
    int32_t rankId_ = 0, rewardItemId_ = 0, rewardItemCount_ = 0;
    float lvProgress_ = 0.0f;
    bool isUnLock_ = false, isGet_ = false, haveReward_ = false;
    const Config::ItemConfig* rewardItemConfig_ = nullptr;
};

class RankModel : public Framework::Core::ViewModel {
  public:
    using ItemPtr = std::shared_ptr<RankItem>;
    static constexpr std::string_view kRedPointPath = "HomeMain/Rank";

    void InitializeByView();
    void RefreshRankListFromTable();
    void GetProgress();
    void RefreshRedPoint();
    void RefreshRank(const Framework::Core::EventArg& arg);
    void RefreshAwardFromSer(const msg::RspSeasonAwardInfo& info);
    void GetReward(int nIndex);
    void SeasonChange(const msg::RspSeasonChange& change);
    void SendSerSeasonEval();
    void OpenCardInfo(int nCardID);
    void Dispose() override;

    using RankItems = Framework::Core::ObservableList<ItemPtr>;
    // Shared, so that the ladder's cell list binds it.
    const std::shared_ptr<RankItems> RankList = std::make_shared<RankItems>();
    int32_t RankID() const { return rankId_; }
    void SetRankID(int32_t v);
    int32_t RankScore() const { return rankScore_; }
    void SetRankScore(int32_t v);
    int32_t SeasonID() const { return seasonId_; }
    void SetSeasonID(int32_t v);
    int32_t RefillCellIndex() const { return refillCellIndex_; }
    void SetRefillCellIndex(int32_t v);
    bool IsSeasonChange = false;
    int32_t OldSeasonId = 0;

    std::string RankName() const;
    std::string RankLevelName() const;
    std::string SeasonName() const;
    std::string OpenTime() const;
    std::string CloseTime() const;

  private:
    void Listen(bool on);
    int32_t rankId_ = 0, rankScore_ = 0, seasonId_ = 0, refillCellIndex_ = 0;
    bool listening_ = false;
};

class RankView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnRewardShow_Clicked(int nIndex, const EventArg&) { model().GetReward(nIndex); }
    void OnBtnReturn_Clicked(const EventArg&);
    void OnBtnGoHome_Clicked(const EventArg&);
    RankModel& model();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;
    void OnClose() override;

  private:
    std::shared_ptr<RankModel> mRankModel;
};

// The rank ladder window (fixed).
class RankUI : public UI::OneFramePanel {};

// "yyyy/MM/dd" of a date text of the tables; empty for a text that is no date.
[[nodiscard]] std::string FormatSeasonDate(std::string_view text);

}  // namespace Lobby
