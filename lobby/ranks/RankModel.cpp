/*
 * Turns the season reward table and the player's tier into a ladder of steps that the rank window
 * binds to. InitializeByView reads season, tier and score, fills the list, works out the bars, and
 * then asks the server which awards are taken. Later changes come in through the tier event, the
 * award answer and the player's own claims, and each of these recounts the red point. Tier and
 * score are read through RankSource, so a replaced source changes the whole ladder. The
 * registrations at the end publish the properties under the same names the setters announce.
 */
#include "lobby/ranks/RankModel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>

#include "containers/GLog.h"
#include "data/player/GameEvents.h"
#include "data/player/PlayerData.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeTier.h"
#include "lobby/core/RoleRequests.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/redpoint/RedPointManager.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

using Config::GameUtility;

// Null stands both for a table that has no instance and for an id without a row, so callers need
// one check for the two cases.
const Config::RankConfig* FindRank(int32_t id) {
    const auto* ranks = Config::RankTemplateManager::instance();
    return ranks ? ranks->dataIdMap().Find(id) : nullptr;
}

const Config::ItemConfig* FindItem(int32_t id) {
    const auto* items = Config::ItemTemplateManager::instance();
    return items ? items->dataIdMap().Find(id) : nullptr;
}

const Config::SeasonConfig* FindSeason(int32_t id) {
    const auto* seasons = Config::SeasonTemplateManager::instance();
    return seasons ? seasons->dataIdMap().Find(id) : nullptr;
}

// The row's Name is a language key and goes through translation, while Level below is shown as the
// table has it.
std::string RankNameOf(int32_t id) {
    const Config::RankConfig* row = FindRank(id);
    return row ? GameUtility::GetLanguageByKey(row->Name) : std::string();
}

std::string RankLevelOf(int32_t id) {
    const Config::RankConfig* row = FindRank(id);
    return row ? std::string(row->Level) : std::string();
}

// The 0 for an unknown id also covers the "no next step" key of GetProgress, which has no tier
// row; the result is not used in that case.
int32_t MinScoreOf(int32_t id) {
    const Config::RankConfig* row = FindRank(id);
    return row ? row->MinScore : 0;
}

// A function-local static is built at first use, so Set may run during start-up without depending
// on the order of static initialisation. The reference lets Set assign through it.
std::shared_ptr<IRankSource>& installedSource() {
    static std::shared_ptr<IRankSource> source;
    return source;
}

// The value of an item's Type1 at which its Type2 is read as a card id.
constexpr int32_t kCardType = 1;

}  // namespace

// ---- tier and score -----------------------------------------------------------------------------

namespace {
// The home screen's tier and score once its model has computed them, else none.
std::optional<HomeTier> HomeTierNow() {
    // The model is looked up by name and cast to the reading interface, so a model that is absent
    // or of another kind ends as "none" and callers fall back to the player data.
    auto home = std::dynamic_pointer_cast<HomeTierReading>(
        Framework::Core::ViewModelManager::Instance().Find("Lobby.HomeMainModel"));
    return home ? home->ComputedTier() : std::nullopt;
}
}  // namespace

// The fallback goes through the virtual MatchScore, so a source that overrides only the score
// still gets the tier row covering that score while the home model has none computed.
int32_t IRankSource::RankID() const {
    if (auto home = HomeTierNow()) return home->rankId;
    const auto* ranks = Config::RankTemplateManager::instance();
    const Config::RankConfig* row = ranks ? ranks->GetRankConfigByScore(MatchScore()) : nullptr;
    return row ? row->ID : 0;
}

int32_t IRankSource::MatchScore() const {
    if (auto home = HomeTierNow()) return home->matchScore;
    const LogicData::PlayerData* player = Profile::MainPlayer();
    return player ? player->statInfo.mmr : 0;
}

// The reference points into the installed source, which a later Set may release. Use it at once
// and fetch it again next time, as RankModel does, instead of storing it.
const IRankSource& RankSource::get() {
    static const IRankSource fallback;
    return installedSource() ? *installedSource() : fallback;
}
void RankSource::Set(std::shared_ptr<IRankSource> source) {
    installedSource() = std::move(source);
}

std::string FormatSeasonDate(std::string_view text) {
    // An empty text leaves before the parser, so an unset date gives an empty label without a
    // warning in the log.
    if (text.empty()) return {};
    try {
        // The seconds are floored to whole days, also before 1970: -1 second gives (-1 - 86399) /
        // 86400 = -1, the day before, where plain division would give 0.
        const int64_t seconds = UtilitySet::TimeUtility::GetDateTimeFromString(text).seconds();
        // Civil date of a day count (days since 1970-01-01), proleptic Gregorian calendar.
        int64_t z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
        // Adding 719468 moves day 0 to 1 March of year 0, so a leap day falls at the end of a
        // counted year. An era is 400 years, or 146097 days; the 146096 floors negative values as
        // above.
        const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const int64_t doe = z - era * 146097;
        // The corrections take out the leap days so that dividing by 365 gives the year of the
        // era, 0 to 399. For 2024-02-29, z is 739250, era 5 and doe 8765, so yoe is (8765 - 6) /
        // 365 = 23.
        const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        // Months count from March as 0, and five of them in a row span 153 days. The example goes
        // on with doy 365, mp 1827 / 153 = 11, day 365 - 337 + 1 = 29 and month 2; January and
        // February belong to the next civil year, hence 23 + 2000 + 1 = 2024.
        const int64_t mp = (5 * doy + 2) / 153;
        const int64_t day = doy - (153 * mp + 2) / 5 + 1;
        const int64_t month = mp < 10 ? mp + 3 : mp - 9;
        const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
        char out[32];
        std::snprintf(out, sizeof out, "%04lld/%02lld/%02lld", static_cast<long long>(year),
                      static_cast<long long>(month), static_cast<long long>(day));
        return out;
    } catch (const std::exception&) {
        // The parser's exception stops here, so a bad date in a season row costs one label and
        // does not break the property read.
        Qk::GLog::LogWarningFormat("RankModel: season date \"{0}\" is no date", text);
        return {};
    }
}

// ---- step ---------------------------------------------------------------------------------------

#define LOBBY_RANK_SETTER(Cls, Name, Type, field) \
    void Cls::Set##Name(Type v) {                 \
        field = v;                                \
        PropChanged(#Name);                       \
    }
// Each setter stores first and announces second, so a listener reads the new value. It announces
// even when the value is unchanged, and the macro's Name must match the property name registered
// below.
LOBBY_RANK_SETTER(RankItem, RankID, int32_t, rankId_)
LOBBY_RANK_SETTER(RankItem, LvProgress, float, lvProgress_)
LOBBY_RANK_SETTER(RankItem, IsUnLock, bool, isUnLock_)
LOBBY_RANK_SETTER(RankItem, IsGet, bool, isGet_)
LOBBY_RANK_SETTER(RankModel, RankID, int32_t, rankId_)
LOBBY_RANK_SETTER(RankModel, RankScore, int32_t, rankScore_)
LOBBY_RANK_SETTER(RankModel, SeasonID, int32_t, seasonId_)
LOBBY_RANK_SETTER(RankModel, RefillCellIndex, int32_t, refillCellIndex_)
#undef LOBBY_RANK_SETTER

void RankItem::SetRewardItem(int32_t itemId, int32_t count) {
    // The ladder calls this only for rows with a positive count, so HaveReward stays false on
    // steps without an award.
    rewardItemId_ = itemId;
    PropChanged("RewardItemId");
    rewardItemCount_ = count;
    PropChanged("RewardItemCount");
    haveReward_ = true;
    PropChanged("HaveReward");
    // An id of 0 or less skips the lookup. A new step then keeps a null row, and the award
    // properties fall back to their defaults.
    if (itemId > 0) {
        // A plain pointer into the item table: the step does not own the row and relies on it
        // staying in place.
        rewardItemConfig_ = FindItem(itemId);
        // No property is registered under this name. It is the trigger that the derived award
        // properties, from RewardItemName to CardID, name in their related marks.
        PropChanged("RewardItemConfig");
    }
}

std::string RankItem::RankName() const {
    return RankNameOf(rankId_);
}
std::string RankItem::RankLevelName() const {
    return RankLevelOf(rankId_);
}
// The lowest score of this step's tier, unlike RankModel::RankScore, which is the player's own
// score.
int32_t RankItem::RankScore() const {
    return MinScoreOf(rankId_);
}
std::string RankItem::RewardItemName() const {
    return rewardItemConfig_ ? GameUtility::GetLanguageByKey(rewardItemConfig_->Name)
                             : std::string();
}
// Without an item row the quality is 1, so both image paths still end in a number, as in
// "Quality_1".
int32_t RankItem::Quality() const {
    return rewardItemConfig_ ? rewardItemConfig_->Quality : 1;
}
std::string RankItem::QualityImage() const {
    return "Atalas/Common/General/Quality_" + std::to_string(Quality());
}
std::string RankItem::QualityEffectImage() const {
    return "Atalas/Common/General/Quality_Item_CircleLight_" + std::to_string(Quality());
}
int32_t RankItem::IconImage() const {
    return rewardItemConfig_ ? rewardItemConfig_->IconResourceIndex : -1;
}
bool RankItem::IsCard() const {
    return rewardItemConfig_ && rewardItemConfig_->Type1 == kCardType;
}
// IsCard has already checked the row for null, which is what allows the dereference here.
int32_t RankItem::CardID() const {
    return IsCard() ? rewardItemConfig_->Type2 : 0;
}

// ---- ladder -------------------------------------------------------------------------------------

void RankModel::Listen(bool on) {
    using Framework::Core::EventCallback;
    auto& events = Framework::Core::EventManager::Instance();
    // The callback is built anew on each call, so unbinding relies on the event manager matching
    // it by object and method.
    const EventCallback callback(this, &RankModel::RefreshRank);
    // The flag makes repeated calls harmless: opening the view twice binds once, and disposing a
    // model that was never initialised unbinds nothing.
    if (on && !listening_) events.Binding(GameEvent::kEventRefreshMatchTiers, callback);
    if (!on && listening_) events.Unbinding(GameEvent::kEventRefreshMatchTiers, callback);
    listening_ = on;
}

void RankModel::InitializeByView() {
    const LogicData::PlayerData* player = Profile::MainPlayer();
    // Season, tier and score must be set before the list is built: the season selects the reward
    // rows, and the bars are computed from the other two at the end of the build.
    SetSeasonID(player ? player->SeasonId : 0);
    SetRankID(RankSource::get().RankID());
    SetRankScore(RankSource::get().MatchScore());
    RefreshRankListFromTable();
    // Asked for after the list is filled, because the answer is matched against existing steps and
    // entries without a step are dropped.
    RoleRequests::get().ReqSeasonAwardInfo();
    Listen(true);
}

void RankModel::RefreshRankListFromTable() {
    // A filled list is kept whole, with its taken marks, when the view initialises again. Bars and
    // locks then move only through RefreshRank.
    if (RankList->Count() > 0) return;
    if (const auto* rewards = Config::RankRewardManager::instance()) {
        for (const Config::RankRewardConfig* row : rewards->GetSeasonRewards(seasonId_)) {
            auto step = std::make_shared<RankItem>();
            step->SetRankID(row->RankID);
            // A row without an award starts as taken, so IsCanGet stays false and the step never
            // adds to the red point.
            if (row->Reward_1_Count <= 0)
                step->SetIsGet(true);
            else
                step->SetRewardItem(row->Reward_1_Id, row->Reward_1_Count);
            RankList->Add(std::move(step));
        }
    }
    GetProgress();
    // Starts the visible list two cells before the player's tier: tier 7 gives 5, while tiers 0 to
    // 2 give 0.
    SetRefillCellIndex(rankId_ - 2 > 0 ? rankId_ - 2 : 0);
}

// Two passes: the first finds the highest reached and the lowest unreached tier whatever the order
// of the list, the second fills the bars from them. With minimum scores 0, 100 and 200 for tiers 1
// to 3, a player of tier 2 with 150 points gets 1, 0.5 and 0.
void RankModel::GetProgress() {
    // INT32_MAX means that no higher step has been found. With tier 0 and steps from 1 up, both
    // keys end as 1 and the second test below leaves every bar empty.
    int32_t lastKey = 1, nextKey = INT32_MAX;
    for (const ItemPtr& step : *RankList) {
        if (rankId_ < step->RankID()) {
            step->SetIsUnLock(false);
            nextKey = std::min(nextKey, step->RankID());
        } else {
            step->SetIsUnLock(true);
            lastKey = std::max(lastKey, step->RankID());
        }
    }
    const int32_t lastScore = MinScoreOf(lastKey);
    const int32_t nextScore = MinScoreOf(nextKey);
    for (const ItemPtr& step : *RankList) {
        float progress = 0.0f;
        if (step->RankID() < lastKey) {
            progress = 1.0f;
        } else if (step->RankID() >= nextKey) {
            progress = 0.0f;
        } else if (nextKey == INT32_MAX) {
            // The top reached step with nothing above it: full.
            progress = 1.0f;
        } else {
            // Reached only by steps at the highest reached tier, since lower and higher ones were
            // settled above.
            const int32_t span = nextScore - lastScore;
            // Tiers of equal (or falling) minimum scores give no span: the bar is full once the
            // score reaches the next minimum, else empty.
            progress = span > 0
                           ? static_cast<float>(rankScore_ - lastScore) / static_cast<float>(span)
                           : (rankScore_ >= nextScore ? 1.0f : 0.0f);
            // The score may lie outside the tier's range: 250 between 100 and 200 gives 1.5 and is
            // cut to 1, and a score below the minimum is raised to 0.
            progress = std::clamp(progress, 0.0f, 1.0f);
        }
        step->SetLvProgress(progress);
    }
    // Refreshed once, after all steps have their final lock and bar.
    RankList->Refresh();
}

void RankModel::RefreshRedPoint() {
    // Counted from scratch every time, so repeated or overlapping refreshes cannot make the number
    // drift.
    const auto n = std::count_if(RankList->begin(), RankList->end(),
                                 [](const ItemPtr& step) { return step->IsCanGet(); });
    auto& redPoints = RedPoint::RedPointManager::Instance();
    if (n > 0)
        redPoints.UpdateCount(kRedPointPath, static_cast<int32_t>(n));
    else
        redPoints.ClearCount(kRedPointPath);
}

// Tier and score come before GetProgress, which reads both, and the red point comes last because
// newly unlocked steps can become claimable.
void RankModel::RefreshRank(const Framework::Core::EventArg&) {
    SetRankID(RankSource::get().RankID());
    SetRankScore(RankSource::get().MatchScore());
    GetProgress();
    RefreshRedPoint();
}

void RankModel::RefreshAwardFromSer(const msg::RspSeasonAwardInfo& info) {
    for (const auto& [tier, taken] : info.status()) {
        // The capture copies tier under its own name because a lambda could not capture a
        // structured binding directly before C++20.
        const auto it =
            std::find_if(RankList->begin(), RankList->end(),
                         [tier = tier](const ItemPtr& step) { return step->RankID() == tier; });
        // A tier without a step is skipped, and steps the answer does not mention keep their mark.
        // Steps without an award stay taken whatever the server reports.
        if (it == RankList->end()) continue;
        (*it)->SetIsGet((*it)->RewardItemCount() <= 0 ? true : taken);
    }
    RefreshRedPoint();
}

void RankModel::GetReward(int nIndex) {
    // The index comes from the clicked cell, so it is checked against the list as it is now.
    if (nIndex < 0 || nIndex >= RankList->Count()) return;
    const ItemPtr& step = (*RankList)[nIndex];
    // A locked or already taken step only shows its award; nothing is sent.
    if (rankId_ < step->RankID() || step->IsGet()) {
        CommonItemManager::Instance().ShowCommonItemInfo(step->RewardItemId(),
                                                         step->RewardItemCount(), true);
        return;
    }
    RoleRequests::get().ReqTakeSeasonAward(step->RankID());
    // Marked as taken without waiting for the answer, so a second tap lands in the branch above
    // and sends no second request. A later award status can still overwrite the mark.
    step->SetIsGet(true);
    RefreshRedPoint();
}

void RankModel::SeasonChange(const msg::RspSeasonChange& change) {
    // Only remembers the change; the request goes out when SendSerSeasonEval is called.
    IsSeasonChange = true;
    OldSeasonId = change.oldseason();
}

void RankModel::SendSerSeasonEval() {
    // Neither field is reset here, so each further call repeats the request.
    if (IsSeasonChange && OldSeasonId > 0) RoleRequests::get().ReqSeasonEval(OldSeasonId);
}

void RankModel::OpenCardInfo(int nCardID) {
    const auto* cards = Config::CardTemplateManager::instance();
    // Nothing opens for an id without a card row or while the card table is absent.
    if (!cards || !cards->dataIdMap().Find(nCardID)) return;
    ItemWindows::get().ShowCardPreview(nCardID, true);
}

void RankModel::Dispose() {
    // Unbound before the base class disposes, because the event callback points at this model.
    Listen(false);
    ViewModel::Dispose();
}

std::string RankModel::RankName() const {
    return RankNameOf(rankId_);
}
std::string RankModel::RankLevelName() const {
    return RankLevelOf(rankId_);
}
std::string RankModel::SeasonName() const {
    const Config::SeasonConfig* row = FindSeason(seasonId_);
    return row ? GameUtility::GetLanguageByKey(row->Name) : std::string();
}
// Looked up and formatted again on each read, so the text follows SeasonID without a cache to keep
// in step.
std::string RankModel::OpenTime() const {
    const Config::SeasonConfig* row = FindSeason(seasonId_);
    return row ? FormatSeasonDate(row->OpenTime) : std::string();
}
std::string RankModel::CloseTime() const {
    const Config::SeasonConfig* row = FindSeason(seasonId_);
    return row ? FormatSeasonDate(row->CloseTime) : std::string();
}

// ---- view ---------------------------------------------------------------------------------------

RankModel& RankView::model() {
    // Fetched from the manager on first use and then held, so a click handler may run first
    // without finding a null model.
    if (!mRankModel)
        mRankModel = Framework::Core::ViewModelManager::Instance().GetViewModel<RankModel>();
    return *mRankModel;
}

Framework::Core::TaskPtr RankView::OnInitialize() {
    model();
    // Paired with the call in OnClose: the lobby's main panel is off for as long as this view is
    // open.
    SetLobbyMainPanelActive(false);
    return Framework::Core::Task::Completed();
}

void RankView::OnClose() {
    SetLobbyMainPanelActive(true);
    ViewController::OnClose();
}

// Clears by the window's type, while the home button below clears without naming one. Without a UI
// manager both do nothing.
void RankView::OnBtnReturn_Clicked(const EventArg&) {
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow<RankUI>();
}

void RankView::OnBtnGoHome_Clicked(const EventArg&) {
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

// ---- registrations
// --------------------------------------------------------------------------------

CLIENT_CLASS(RankItem, "Lobby.RankItem", Framework::Core::ViewModel) {
    using M = RankItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    // The strings here must stay equal to those passed to PropChanged, since both sides meet only
    // by name.
    c.Property("RankID", &M::RankID, &M::SetRankID).Mark(DataBindingAttribute{});
    c.Property("LvProgress", &M::LvProgress, &M::SetLvProgress).Mark(DataBindingAttribute{});
    c.Property("IsUnLock", &M::IsUnLock, &M::SetIsUnLock).Mark(DataBindingAttribute{});
    c.Property("IsGet", &M::IsGet, &M::SetIsGet).Mark(DataBindingAttribute{});
    c.Property("HaveReward", &M::HaveReward).Mark(DataBindingAttribute{});
    c.Property("RewardItemId", &M::RewardItemId).Mark(DataBindingAttribute{});
    c.Property("RewardItemCount", &M::RewardItemCount).Mark(DataBindingAttribute{});
    c.Property("RankName", &M::RankName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"RankID"});
    c.Property("RankLevelName", &M::RankLevelName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"RankID"});
    c.Property("RankScore", &M::RankScore)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"RankID"});
    // Computed from two fields and never announced itself, so it names both as triggers in one
    // comma-separated string.
    c.Property("IsCanGet", &M::IsCanGet)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"IsUnLock,IsGet"});
    const char* award = "RewardItemConfig";
    c.Property("RewardItemName", &M::RewardItemName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{award});
    c.Property("Quality", &M::Quality)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{award});
    c.Property("QualityImage", &M::QualityImage)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{award});
    c.Property("QualityEffectImage", &M::QualityEffectImage)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{award});
    c.Property("IconImage", &M::IconImage)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{award});
    c.Property("IsCard", &M::IsCard)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{award});
    c.Property("CardID", &M::CardID)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{award});
}

CLIENT_CLASS(RankModel, "Lobby.RankModel", Framework::Core::ViewModel) {
    using M = RankModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("RankID", &M::RankID, &M::SetRankID).Mark(DataBindingAttribute{});
    c.Property("RankScore", &M::RankScore, &M::SetRankScore).Mark(DataBindingAttribute{});
    c.Property("SeasonID", &M::SeasonID, &M::SetSeasonID).Mark(DataBindingAttribute{});
    c.Property("RefillCellIndex", &M::RefillCellIndex, &M::SetRefillCellIndex)
        .Mark(DataBindingAttribute{});
    // Returns the shared pointer, so the bound cell list works on the same list object as the
    // model and not on a copy of its steps.
    c.Property("RankList", [](const M& m) { return m.RankList; }).Mark(DataBindingAttribute{});
    c.Property("RankName", &M::RankName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"RankID"});
    c.Property("RankLevelName", &M::RankLevelName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"RankID"});
    // The three texts share one getter signature, which lets a single loop register them, and all
    // three depend on SeasonID alone.
    for (const auto& [name, read] :
         {std::pair{"SeasonName", &M::SeasonName}, std::pair{"OpenTime", &M::OpenTime},
          std::pair{"CloseTime", &M::CloseTime}})
        c.Property(name, read)
            .Mark(DataBindingAttribute{})
            .Mark(DataBindingRelatedAttribute{"SeasonID"});
}

CLIENT_CLASS(RankView, "Lobby.RankView", Framework::Core::ViewController) {
    // The handler itself is inline in the class and passes the cell index on to GetReward.
    c.Method("OnRewardShow_Clicked", &RankView::OnRewardShow_Clicked);
    c.Method("OnBtnReturn_Clicked", &RankView::OnBtnReturn_Clicked);
    c.Method("OnBtnGoHome_Clicked", &RankView::OnBtnGoHome_Clicked);
}

CLIENT_CLASS(RankUI, "Lobby.RankUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<RankUI>());
    // The window class has no members of its own; this mark ties it to its prefab.
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Rank/RankUI.prefab"});
}

}  // namespace Lobby
