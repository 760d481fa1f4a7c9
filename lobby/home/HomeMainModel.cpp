/*
 * Copies the player record into bindable header values and works out the level and rank progress
 * from the template tables. Each level or rank refresh first moves the present values into their
 * "Old" twins, then reads the record, then looks up a table row, and only then announces itself,
 * so a listener sees a complete set. The first level and rank refreshes also make the old values
 * equal the new ones. Besides the lobby bus, level and score changes go out as queued game events.
 */
#include "lobby/home/HomeMainModel.h"

#include "data/player/GameEventCenterSystem.h"
#include "data/player/GameEvents.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "shell/framework/EventManager.h"

namespace Lobby {

namespace {

// Null until the data manager exists; the refreshes then use 0 for the values they read from the
// record.
LogicData::PlayerData* Player() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->mainPlayer() : nullptr;
}

// A ratio whose denominator is 0 (no table row found yet) reads as no progress.
float Ratio(int32_t numerator, int32_t denominator) {
    return denominator != 0 ? static_cast<float>(numerator) / static_cast<float>(denominator)
                            : 0.0f;
}

// The event is queued, not delivered here, so listeners hear it after the refresh has finished.
void RaiseGameEvent(GameEvents::EEventType type, int value) {
    LogicData::QueueGameEvent(GameEvents::SingleParaEvent<int>{type, value});
}

}  // namespace

// There is no equality check: storing the same value again still announces the property. The name
// passed to PropChanged is the macro argument, so it has to match the name registered at the end
// of the file. The move spares SeasonName a second string copy.
#define HOME_MAIN_SETTER(Name, field, Type) \
    void HomeMainModel::Set##Name(Type v) { \
        field = std::move(v);               \
        PropChanged(#Name);                 \
    }
HOME_MAIN_SETTER(SeasonID, seasonId_, int32_t)
HOME_MAIN_SETTER(SeasonName, seasonName_, std::string)
HOME_MAIN_SETTER(PlayerLv, playerLv_, int32_t)
HOME_MAIN_SETTER(OldPlayerLv, oldPlayerLv_, int32_t)
HOME_MAIN_SETTER(PlayerExp, playerExp_, int32_t)
HOME_MAIN_SETTER(OldPlayerExp, oldPlayerExp_, int32_t)
HOME_MAIN_SETTER(CurrLvTotalExp, currLvTotalExp_, int32_t)
HOME_MAIN_SETTER(ExpProgress, expProgress_, float)
HOME_MAIN_SETTER(OldExpProgress, oldExpProgress_, float)
HOME_MAIN_SETTER(MatchScore, matchScore_, int32_t)
HOME_MAIN_SETTER(OldMatchScore, oldMatchScore_, int32_t)
HOME_MAIN_SETTER(MatchTiers, matchTiers_, int32_t)
HOME_MAIN_SETTER(OldMatchTiers, oldMatchTiers_, int32_t)
HOME_MAIN_SETTER(CurrTiersMinScore, currTiersMinScore_, int32_t)
HOME_MAIN_SETTER(CurrTiersMaxScore, currTiersMaxScore_, int32_t)
HOME_MAIN_SETTER(RankProgress, rankProgress_, float)
HOME_MAIN_SETTER(OldRankProgress, oldRankProgress_, float)
#undef HOME_MAIN_SETTER

void HomeMainModel::RefreshLvAndExp() {
    const LogicData::PlayerData* player = Player();
    // Compares the values left by the previous refresh, before the record is read. If the level
    // went from 1 to 2 last time, old is 1 and current is 2, so the event goes out now with 2 and
    // old catches up.
    if (playerLv_ != oldPlayerLv_) {
        SetOldPlayerLv(playerLv_);
        RaiseGameEvent(GameEvents::EEventType::PLAYER_LEVEL_CHANGED, playerLv_);
    }
    // These copies must come before the setters below, or the old values would already be the new
    // ones.
    SetOldPlayerExp(playerExp_);
    SetOldExpProgress(expProgress_);
    SetPlayerLv(player ? player->currLv : 0);
    SetPlayerExp(player ? player->currLvExp : 0);
    // When no row is found the previous total stays, which is 0 if none was ever found.
    if (const auto* levels = Config::RoleLevelTemplateManager::instance())
        if (std::optional<int32_t> need = levels->FindLevelExp(playerLv_)) SetCurrLvTotalExp(*need);
    // With 50 experience at a level that needs 200, the progress is 50 / 200 = 0.25.
    SetExpProgress(Ratio(playerExp_, currLvTotalExp_));
    // Before the first refresh everything is 0. Levelling old with new here keeps the next refresh
    // from reporting a level change from 0 to the login level.
    if (!IsInitLvAndExp) {
        IsInitLvAndExp = true;
        SetOldPlayerLv(playerLv_);
        SetOldPlayerExp(playerExp_);
        SetOldExpProgress(expProgress_);
    }
    Framework::Core::EventManager::Instance().Distribute(GameEvent::kEventRefreshLvAndExp);
}

void HomeMainModel::KeepOldRank() {
    OldRankID = RankID;
    SetOldMatchScore(matchScore_);
    SetOldMatchTiers(matchTiers_);
    SetOldRankProgress(rankProgress_);
}

void HomeMainModel::RefreshMatchTiers() {
    const LogicData::PlayerData* player = Player();
    KeepOldRank();
    SetMatchScore(player ? player->statInfo.mmr : 0);
    const auto* ranks = Config::RankTemplateManager::instance();
    // A score that no row covers leaves the tier, its bounds and CurrRankConfig as they were. The
    // row is only pointed to, so it must stay alive in the table.
    if (const Config::RankConfig* row =
            ranks ? ranks->GetRankConfigByScore(matchScore_) : nullptr) {
        CurrRankConfig = row;
        RankID = row->ID;
        SetMatchTiers(row->Tiers);
        SetCurrTiersMinScore(row->MinScore);
        SetCurrTiersMaxScore(row->MaxScore);
    }
    // For a score of 450 in a tier from 300 to 600 this is 150 / 300 = 0.5. Equal bounds give 0
    // through Ratio.
    SetRankProgress(
        Ratio(matchScore_ - currTiersMinScore_, currTiersMaxScore_ - currTiersMinScore_));
    if (!IsInitMatchTiers) {
        // The second call overwrites the zeros kept above with the values just read. The flag set
        // next also lets ComputedTier return a tier.
        KeepOldRank();
        IsInitMatchTiers = true;
    }
    Framework::Core::EventManager::Instance().Distribute(GameEvent::kEventRefreshMatchTiers);
    RaiseGameEvent(GameEvents::EEventType::MMR_CHANGED, player ? player->statInfo.mmr : 0);
}

void HomeMainModel::RefreshSeason() {
    const LogicData::PlayerData* player = Player();
    SetSeasonID(player ? player->SeasonId : 0);
    // The name stays as it was when the table has no row for the season. The row holds a language
    // key, not the text itself.
    if (const auto* seasons = Config::SeasonTemplateManager::instance())
        if (const Config::SeasonConfig* row = seasons->dataIdMap().Find(seasonId_))
            SetSeasonName(Config::GameUtility::GetLanguageByKey(row->Name));
    Framework::Core::EventManager::Instance().Distribute(GameEvent::kEventRefreshSeason);
}

// Registered by class name: the battle's result screen reads these properties by name.
CLIENT_CLASS(HomeMainModel, "Lobby.HomeMainModel", Framework::Core::ViewModel) {
    using M = HomeMainModel;
    using Framework::Core::DataBindingAttribute;
    const DataBindingAttribute bind{};
    c.Property("SeasonID", &M::SeasonID, &M::SetSeasonID).Mark(bind);
    c.Property(
         "SeasonName", [](const M& m) { return m.SeasonName(); }, &M::SetSeasonName)
        .Mark(bind);
    c.Property("PlayerLv", &M::PlayerLv, &M::SetPlayerLv).Mark(bind);
    c.Property("OldPlayerLv", &M::OldPlayerLv, &M::SetOldPlayerLv).Mark(bind);
    c.Property("PlayerExp", &M::PlayerExp, &M::SetPlayerExp).Mark(bind);
    c.Property("OldPlayerExp", &M::OldPlayerExp, &M::SetOldPlayerExp).Mark(bind);
    c.Property("CurrLvTotalExp", &M::CurrLvTotalExp, &M::SetCurrLvTotalExp).Mark(bind);
    c.Property("ExpProgress", &M::ExpProgress, &M::SetExpProgress).Mark(bind);
    c.Property("OldExpProgress", &M::OldExpProgress, &M::SetOldExpProgress).Mark(bind);
    c.Property("MatchScore", &M::MatchScore, &M::SetMatchScore).Mark(bind);
    c.Property("OldMatchScore", &M::OldMatchScore, &M::SetOldMatchScore).Mark(bind);
    c.Property("MatchTiers", &M::MatchTiers, &M::SetMatchTiers).Mark(bind);
    c.Property("OldMatchTiers", &M::OldMatchTiers, &M::SetOldMatchTiers).Mark(bind);
    c.Property("CurrTiersMinScore", &M::CurrTiersMinScore, &M::SetCurrTiersMinScore).Mark(bind);
    c.Property("CurrTiersMaxScore", &M::CurrTiersMaxScore, &M::SetCurrTiersMaxScore).Mark(bind);
    c.Property("RankProgress", &M::RankProgress, &M::SetRankProgress).Mark(bind);
    c.Property("OldRankProgress", &M::OldRankProgress, &M::SetOldRankProgress).Mark(bind);
    // The plain fields are readable by name but have no setter and no binding mark, since changing
    // them announces nothing.
    c.Property("RankID", [](const M& m) { return m.RankID; });
    c.Property("OldRankID", [](const M& m) { return m.OldRankID; });
    c.Property("CurrRankConfig", [](const M& m) { return m.CurrRankConfig; });
}

}  // namespace Lobby
