#pragma once
// The battle-over screen's view model ("Battle.BattleOverModel", one instance from the registry):
// the rewards of the last award message, the experience and rank score gained, and the level,
// experience and rank bars that animate from the values before the match to the values after it.
// The lobby header's model is read by class and property names, and the reward cells are made by
// the item model's class name, so the battle includes nothing of the lobby.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/routine/Routine.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace msg {
class GameAward;
}

namespace Battle::Presentation {

class BattleOverModel : public Framework::Core::ViewModel {
  public:
    using AwardListPtr =
        std::shared_ptr<Framework::Core::ObservableList<Framework::Core::ViewModelPtr>>;

    // The view-model class of a reward cell and of the lobby header (registered by the lobby).
    static constexpr const char* kItemModelClass = "Lobby.ItemModel";
    static constexpr const char* kHomeMainModelClass = "Lobby.HomeMainModel";
    // Seconds per pass of each bar.
    static constexpr float kTweenDuration = 1.0f;

    // The award message: the reward list is rebuilt (refreshed once), then the gains.
    void GameAwardFromSer(const msg::GameAward& rAward);
    // The screen opens: the close button shown, the values before and after read from the lobby
    // header's model, the result animation chosen, and the four bar routines started.
    void InitData();
    void SetSpine();
    [[nodiscard]] Platform::Routine ExpProgress();
    [[nodiscard]] Platform::Routine RankProgress();
    [[nodiscard]] Platform::Routine ExpTextChange();
    [[nodiscard]] Platform::Routine ScoreTextChange();

    // ---- bound properties (each setter announces its own name) ----
    const AwardListPtr& AwardList() const { return awardList_; }
    int32_t AddExp() const { return addExp_; }
    void SetAddExp(int32_t v);
    int32_t AddScore() const { return addScore_; }
    void SetAddScore(int32_t v);
    int32_t ViewLv() const { return viewLv_; }
    void SetViewLv(int32_t v);
    int32_t ViewExp() const { return viewExp_; }
    void SetViewExp(int32_t v);
    float ViewExpProgress() const { return viewExpProgress_; }
    void SetViewExpProgress(float v);
    int32_t ViewScore() const { return viewScore_; }
    void SetViewScore(int32_t v);
    int32_t ViewRankID() const { return viewRankID_; }
    void SetViewRankID(int32_t v);
    int32_t ViewTiers() const { return viewTiers_; }
    void SetViewTiers(int32_t v);
    const std::string& LevelName() const { return levelName_; }
    void SetLevelName(std::string v);
    const std::string& TiersName() const { return tiersName_; }
    void SetTiersName(std::string v);
    float ViewScoreProgress() const { return viewScoreProgress_; }
    void SetViewScoreProgress(float v);
    int32_t SpineAnimation() const { return spineAnimation_; }
    void SetSpineAnimation(int32_t v);
    bool BtnIsAcitve() const { return btnIsAcitve_; }
    void SetBtnIsAcitve(bool v);
    // The bars' "cur/max" texts, kept with the values they show ("ViewExpText", "ViewScoreText"):
    // the shown experience over the shown level's experience to the next level, and the shown
    // score over the top score of the shown rank; the current value alone where the table has
    // no row for the level or rank.
    const std::string& ViewExpText() const { return viewExpText_; }
    const std::string& ViewScoreText() const { return viewScoreText_; }

    // ---- the values before and after (not bound) ----
    int32_t OldLv = 0, NewLv = 0;
    int32_t OldExp = 0, NewExp = 0;
    float OldExpProgress = 0, NewExpProgress = 0;
    int32_t OldScore = 0, NewScore = 0;
    int32_t OldRankID = 0, NewRankID = 0;
    int32_t OldTiers = 0, NewTiers = 0;
    float OldScoreProgress = 0, NewScoreProgress = 0;

  private:
    void ReadHomeValues();
    void RefreshExpText();
    void RefreshScoreText();
    // The bar callbacks outlive nothing: they test this token before they touch the model (a
    // game restart drops the registry's instance while its routines may still run). Each
    // opening takes a new token.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    AwardListPtr awardList_ =
        std::make_shared<Framework::Core::ObservableList<Framework::Core::ViewModelPtr>>();
    int32_t addExp_ = 0, addScore_ = 0;
    int32_t viewLv_ = 0, viewExp_ = 0;
    float viewExpProgress_ = 0;
    int32_t viewScore_ = 0, viewRankID_ = 0, viewTiers_ = 0;
    std::string levelName_, tiersName_;
    float viewScoreProgress_ = 0;
    int32_t spineAnimation_ = 0;
    bool btnIsAcitve_ = false;
    std::string viewExpText_ = "0", viewScoreText_ = "0";
};

}  // namespace Battle::Presentation
