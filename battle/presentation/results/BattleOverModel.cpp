/*
 * Fills and animates the figures of the battle-over screen. An award message rebuilds the reward
 * cells and sets the gains; opening the screen copies the before and after values out of the lobby
 * header's model, shows the before values and starts four tweens that carry them to the after
 * values. Tween callbacks write through the same announcing setters that bindings use, and the
 * level, experience, score and rank setters also rebuild the bar texts. The values must be read
 * before the tweens are made, since each tween takes its end points when it is created.
 */
#include "battle/presentation/results/BattleOverModel.h"

#include <cmath>
#include <exception>
#include <optional>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleSystems.h"
#include "containers/GLog.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "protocol/Messages.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/UtilTool.h"

namespace Battle::Presentation {

using Framework::Core::ClassRegistry;
using Framework::Core::InstanceRef;
using Framework::Core::ViewModel;
using Framework::Core::ViewModelManager;
using Framework::Core::ViewModelPtr;

// ---- award ------------------------------------------------------------------------------------

namespace {
// A reward cell of the lobby's item model class with the item and its count; none (logged) when
// the class is not registered or refuses the values.
ViewModelPtr MakeAwardCell(const ClassRegistry& registry, int32_t id, int32_t count) {
    const Framework::Core::ClassInfo* cls = registry.Find(BattleOverModel::kItemModelClass);
    if (!cls) {
        Qk::GLog::LogError(std::string("battle over: no class ") +
                           BattleOverModel::kItemModelClass + " for the reward cells");
        return nullptr;
    }
    // Creating the cell and setting its two values share one try, so a cell with just one of them
    // set is dropped instead of returned.
    try {
        auto cell = cls->CreateShared<ViewModel>();
        const InstanceRef item = InstanceRef::Of(cell.get(), registry);
        item.Set("ItemId", Framework::Core::Value(id));
        item.Set("ItemNum", Framework::Core::Value(count));
        return cell;
    } catch (const std::exception& e) {
        Qk::GLog::LogError(std::string("battle over: reward cell not made: ") + e.what());
        return nullptr;
    }
}
}  // namespace

void BattleOverModel::GameAwardFromSer(const msg::GameAward& rAward) {
    // Clearing and adding are followed by a single Refresh below, so the screen rebuilds its cells
    // once per message. A cell that could not be made is skipped, which can leave fewer cells than
    // the message has items.
    awardList_->Clear();
    if (rAward.has_items()) {
        const ClassRegistry& registry = ClassRegistry::Global();
        for (const msg::Item& item : rAward.items().items())
            if (ViewModelPtr cell = MakeAwardCell(registry, item.id(), item.count()))
                awardList_->Add(std::move(cell));
    }
    // Runs for a message without items too; otherwise the cells of the former award would stay on
    // screen.
    awardList_->Refresh();
    SetAddExp(rAward.exp());
    SetAddScore(rAward.score());
}

// ---- screen start -----------------------------------------------------------------------------

void BattleOverModel::ReadHomeValues() {
    // An instance that already exists is preferred. ReceiveViewModel is the fallback, and when it
    // throws the method returns early, leaving both the stored and the shown values as they were.
    ViewModelPtr home = ViewModelManager::Instance().Find(kHomeMainModelClass);
    if (!home) {
        try {
            home = ViewModelManager::Instance().ReceiveViewModel(kHomeMainModelClass);
        } catch (const std::exception& e) {
            Qk::GLog::LogError(std::string("battle over: no level and rank values: ") + e.what());
            return;
        }
    }
    const InstanceRef ref = InstanceRef::Of(home.get());
    // The reads run in order, and a throw stops the rest: members already read keep their new
    // values, later ones keep those of the previous opening. The setters after the catch run in
    // both cases.
    try {
        OldLv = ref.Get<int32_t>("OldPlayerLv");
        NewLv = ref.Get<int32_t>("PlayerLv");
        OldExp = ref.Get<int32_t>("OldPlayerExp");
        NewExp = ref.Get<int32_t>("PlayerExp");
        OldExpProgress = ref.Get<float>("OldExpProgress");
        NewExpProgress = ref.Get<float>("ExpProgress");
        OldScore = ref.Get<int32_t>("OldMatchScore");
        NewScore = ref.Get<int32_t>("MatchScore");
        OldScoreProgress = ref.Get<float>("OldRankProgress");
        NewScoreProgress = ref.Get<float>("RankProgress");
        OldTiers = ref.Get<int32_t>("OldMatchTiers");
        NewTiers = ref.Get<int32_t>("MatchTiers");
        OldRankID = ref.Get<int32_t>("OldRankID");
        NewRankID = ref.Get<int32_t>("RankID");
        // The row is that of the rank after the match, so the names show the new rank while the
        // bar still starts at the old one. Level is shown as it stands, whereas Name is a key into
        // the language table. A null row gives two empty names.
        const auto* rank = ref.Get<const Config::RankConfig*>("CurrRankConfig");
        SetLevelName(rank ? std::string(rank->Level) : std::string());
        SetTiersName(rank ? Config::GameUtility::GetLanguageByKey(rank->Name) : std::string());
    } catch (const std::exception& e) {
        Qk::GLog::LogError(std::string("battle over: level and rank values not read: ") + e.what());
    }
    // The screen starts from the old values and the tweens move them on. Tiers have no tween, so
    // the old tier stays shown after the bars have finished.
    SetViewLv(OldLv);
    SetViewExp(OldExp);
    SetViewExpProgress(OldExpProgress);
    SetViewScore(OldScore);
    SetViewScoreProgress(OldScoreProgress);
    SetViewTiers(OldTiers);
    SetViewRankID(OldRankID);
}

void BattleOverModel::InitData() {
    // A new opening restarts the bars: the previous opening's routines (which may still run)
    // lose their token and write nothing more.
    alive_ = std::make_shared<bool>(true);
    SetBtnIsAcitve(true);
    // Has to come before the routines: the four bar methods are plain functions that read the old
    // and new members when called, not when the routine first runs.
    ReadHomeValues();
    SetSpine();
    auto& routines = Framework::Core::CoroutineManager::Instance();
    (void)routines.StartHandler(ExpProgress());
    (void)routines.StartHandler(RankProgress());
    (void)routines.StartHandler(ExpTextChange());
    (void)routines.StartHandler(ScoreTextChange());
}

void BattleOverModel::SetSpine() {
    using State = Data::BattleGameData::State;
    // Without battle data or a finished state the animation number is left alone: a win gives 1, a
    // defeat 2 and a draw 0.
    const Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data || !data->gameData) return;
    switch (data->gameData->currentState) {
        case State::GAME_WIN:
            SetSpineAnimation(1);
            break;
        case State::GAME_LOSE:
            SetSpineAnimation(2);
            break;
        case State::GAME_DRAW:
            SetSpineAnimation(0);
            break;
        default:
            break;
    }
}

// ---- bar routines -----------------------------------------------------------------------------
// Each is one run of the framework's bar tween; its callbacks touch the model only while it lives.

Platform::Routine BattleOverModel::ExpProgress() {
    // The callbacks hold a weak reference, so they do not keep the token alive. It expires when
    // InitData replaces it or the model is destroyed, and the raw this is not touched after that.
    std::weak_ptr<bool> alive = alive_;
    // The level difference tells the tween how often to fill the bar before the last stretch. From
    // level 4 at 0.5 to level 6 at 0.25 it runs 0.5 to 1, 0 to 1, then 0 to 0.25, three passes of
    // one second, with the shown level stepping up after the first two.
    return Framework::Core::UtilTool::SliderTween(
        OldExpProgress, NewExpProgress, kTweenDuration,
        [this, alive](float v) {
            if (!alive.expired()) SetViewExpProgress(v);
        },
        [this, alive] {
            if (!alive.expired()) SetViewLv(viewLv_ + 1);
        },
        NewLv - OldLv, 0.0f, 1.0f);
}

// Works like ExpProgress, but the rank may also fall. From rank 5 to rank 4 the step is -1 and the
// tween receives a difference of -1, so the callback takes the shown rank down by one.
Platform::Routine BattleOverModel::RankProgress() {
    std::weak_ptr<bool> alive = alive_;
    // A fall across a rank boundary runs the bar downward; the shown rank follows it down.
    const int32_t step = NewRankID >= OldRankID ? 1 : -1;
    return Framework::Core::UtilTool::SliderTween(
        OldScoreProgress, NewScoreProgress, kTweenDuration,
        [this, alive](float v) {
            if (!alive.expired()) SetViewScoreProgress(v);
        },
        [this, alive, step] {
            if (!alive.expired()) SetViewRankID(viewRankID_ + step);
        },
        NewRankID - OldRankID, 0.0f, 1.0f);
}

Platform::Routine BattleOverModel::ExpTextChange() {
    std::weak_ptr<bool> alive = alive_;
    // No full passes and no step callback: the number moves straight from old to new in one
    // second, even across a level gain. With 200 before and 20 after it counts down.
    return Framework::Core::UtilTool::SliderTween(
        float(OldExp), float(NewExp), kTweenDuration,
        [this, alive](float v) {
            // The fraction is cut toward zero so the text shows whole numbers. On the way from 10
            // to 35, one twentieth of the pass gives 11.25, shown as 11.
            if (!alive.expired()) SetViewExp(int32_t(std::trunc(v)));
        },
        {}, 0, 0.0f, 1.0f);
}

Platform::Routine BattleOverModel::ScoreTextChange() {
    std::weak_ptr<bool> alive = alive_;
    return Framework::Core::UtilTool::SliderTween(
        float(OldScore), float(NewScore), kTweenDuration,
        [this, alive](float v) {
            if (!alive.expired()) SetViewScore(int32_t(std::trunc(v)));
        },
        {}, 0, 0.0f, 1.0f);
}

// ---- bar texts --------------------------------------------------------------------------------

namespace {
// 200 with a maximum of 250 gives "200/250"; without a maximum it gives "200".
std::string CurOverMax(int32_t cur, std::optional<int32_t> max) {
    return max ? std::to_string(cur) + "/" + std::to_string(*max) : std::to_string(cur);
}
}  // namespace

void BattleOverModel::RefreshExpText() {
    const auto* levels = Config::RoleLevelTemplateManager::instance();
    std::string text = CurOverMax(viewExp_, levels ? levels->FindLevelExp(viewLv_) : std::nullopt);
    // Both the level and the experience setter end here, and a tween often yields the same whole
    // number on successive frames, so an unchanged text is not announced again.
    if (text == viewExpText_) return;
    viewExpText_ = std::move(text);
    PropChanged("ViewExpText");
}

void BattleOverModel::RefreshScoreText() {
    const auto* ranks = Config::RankTemplateManager::instance();
    // A missing table and a missing row both end as a null row, which leaves the score without a
    // maximum.
    const Config::RankConfig* row = ranks ? ranks->dataIdMap().Find(viewRankID_) : nullptr;
    std::string text =
        CurOverMax(viewScore_, row ? std::optional<int32_t>(row->MaxScore) : std::nullopt);
    if (text == viewScoreText_) return;
    viewScoreText_ = std::move(text);
    PropChanged("ViewScoreText");
}

// ---- setters ----------------------------------------------------------------------------------

#define BATTLE_OVER_SETTER(Name, field, Type) \
    void BattleOverModel::Set##Name(Type v) { \
        field = std::move(v);                 \
        PropChanged(#Name);                   \
    }
// These setters announce even when the value is the same as before. The name given here becomes
// the announced string, so it has to match the property name registered below. The bar variants
// rebuild the text last, after the field holds its new value.
BATTLE_OVER_SETTER(AddExp, addExp_, int32_t)
BATTLE_OVER_SETTER(AddScore, addScore_, int32_t)
#define BATTLE_OVER_BAR_SETTER(Name, field, refresh) \
    void BattleOverModel::Set##Name(int32_t v) {     \
        field = v;                                   \
        PropChanged(#Name);                          \
        refresh();                                   \
    }
BATTLE_OVER_BAR_SETTER(ViewLv, viewLv_, RefreshExpText)
BATTLE_OVER_BAR_SETTER(ViewExp, viewExp_, RefreshExpText)
BATTLE_OVER_BAR_SETTER(ViewScore, viewScore_, RefreshScoreText)
BATTLE_OVER_BAR_SETTER(ViewRankID, viewRankID_, RefreshScoreText)
#undef BATTLE_OVER_BAR_SETTER
BATTLE_OVER_SETTER(ViewExpProgress, viewExpProgress_, float)
BATTLE_OVER_SETTER(ViewTiers, viewTiers_, int32_t)
BATTLE_OVER_SETTER(LevelName, levelName_, std::string)
BATTLE_OVER_SETTER(TiersName, tiersName_, std::string)
BATTLE_OVER_SETTER(ViewScoreProgress, viewScoreProgress_, float)
BATTLE_OVER_SETTER(SpineAnimation, spineAnimation_, int32_t)
BATTLE_OVER_SETTER(BtnIsAcitve, btnIsAcitve_, bool)
#undef BATTLE_OVER_SETTER

CLIENT_CLASS(BattleOverModel, "Battle.BattleOverModel", Framework::Core::ViewModel) {
    using M = BattleOverModel;
    const Framework::Core::DataBindingAttribute bind{};
    // Registered without a setter: the list object stays the same for the model's life and its
    // contents change through GameAwardFromSer.
    c.Property("AwardList", [](const M& m) { return m.AwardList(); }).Mark(bind);
    c.Property("AddExp", &M::AddExp, &M::SetAddExp).Mark(bind);
    c.Property("AddScore", &M::AddScore, &M::SetAddScore).Mark(bind);
    c.Property("ViewLv", &M::ViewLv, &M::SetViewLv).Mark(bind);
    c.Property("ViewExp", &M::ViewExp, &M::SetViewExp).Mark(bind);
    c.Property("ViewExpProgress", &M::ViewExpProgress, &M::SetViewExpProgress).Mark(bind);
    c.Property("ViewScore", &M::ViewScore, &M::SetViewScore).Mark(bind);
    c.Property("ViewRankID", &M::ViewRankID, &M::SetViewRankID).Mark(bind);
    c.Property("ViewTiers", &M::ViewTiers, &M::SetViewTiers).Mark(bind);
    c.Property(
         "LevelName", [](const M& m) { return m.LevelName(); }, &M::SetLevelName)
        .Mark(bind);
    c.Property(
         "TiersName", [](const M& m) { return m.TiersName(); }, &M::SetTiersName)
        .Mark(bind);
    c.Property("ViewScoreProgress", &M::ViewScoreProgress, &M::SetViewScoreProgress).Mark(bind);
    c.Property("SpineAnimation", &M::SpineAnimation, &M::SetSpineAnimation).Mark(bind);
    c.Property("BtnIsAcitve", &M::BtnIsAcitve, &M::SetBtnIsAcitve).Mark(bind);
    // The two texts are derived from other values, so they can be read by name but not set.
    c.Property("ViewExpText", [](const M& m) { return m.ViewExpText(); }).Mark(bind);
    c.Property("ViewScoreText", [](const M& m) { return m.ViewScoreText(); }).Mark(bind);
}

}  // namespace Battle::Presentation
