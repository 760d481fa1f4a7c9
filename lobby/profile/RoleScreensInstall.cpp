/*
 * Passes the lobby proxy's answers and first-entry steps on to the models and managers of these
 * screens, and registers the objects that do so. InstallRoleScreens adds one shared receiver and
 * one shared rank feed, both held in function-local statics so that UninstallRoleScreens removes
 * the very same objects. Name and ornament answers touch a profile or rename model only if the
 * view-model registry already has it. An ornament answer carries no data: the receiver reads the
 * player record, so that record must be updated before the receiver is called.
 */
#include "lobby/profile/RoleScreensInstall.h"

#include "data/player/PlayerData.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/GameUtility.h"
#include "lobby/activities/ActivityCheckIn.h"
#include "lobby/activities/AllActsModel.h"
#include "lobby/core/LobbyModelFeeds.h"
#include "lobby/core/RoleRequests.h"
#include "lobby/profile/RoleInfo.h"
#include "lobby/profile/RoleNameEdit.h"
#include "lobby/profile/SettingModel.h"
#include "lobby/ranks/RankModel.h"
#include "shell/ShellHooks.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace Lobby {

namespace {

using Framework::Core::ViewModelManager;

// The registry's instance when it exists; answers never create a screen's model.
template <typename T>
std::shared_ptr<T> Existing(std::string_view name) {
    // Null has two causes here, no model under that name or a model of another type, so callers
    // test the result before using it.
    return std::dynamic_pointer_cast<T>(ViewModelManager::Instance().Find(name));
}

// Returns a reference so that InstallRoleScreens can fill the empty pointer in place. The object
// outlives an uninstall, and the next install adds it again instead of making a new one.
std::shared_ptr<RoleScreensReceiver>& installed() {
    static std::shared_ptr<RoleScreensReceiver> receiver;
    return receiver;
}

// The always-on proxy's season change reaches the rank ladder.
class RankFeed final : public Game::ILobbyModels {
  public:
    void SeasonChange(const msg::RspSeasonChange& change) override {
        ViewModelManager::Instance().GetViewModel<RankModel>()->SeasonChange(change);
    }
};

std::shared_ptr<RankFeed>& installedFeed() {
    static std::shared_ptr<RankFeed> feed;
    return feed;
}

// The check-in's activity name from the activity states.
class CheckInActivities final : public ICheckInActivities {
  public:
    std::optional<std::string> OpenActivityName(int32_t planId) const override {
        auto acts = Existing<AllActsModel>("Lobby.AllActsModel");
        if (!acts) return std::nullopt;
        for (const ActModelPtr& act : *acts->AllActsList()) {
            const Config::ActivityConfig* row = act->ActivityConfig();
            // The first open activity whose content parameter equals the plan id gives the name.
            // The row is tested before it is read because an activity may have none.
            if (act->ActState() == ActModel::kOpen && row && row->ActivityContentPara == planId)
                return Config::GameUtility::GetLanguageByKey(row->Name);
        }
        return std::nullopt;
    }
};

}  // namespace

void RoleScreensReceiver::SetCheckInData(const msg::RspCheckInData& data) {
    ActivityCheckInOpenManager::Instance().SetCheckInData(data);
}

void RoleScreensReceiver::OnDoCheckInCallBack(const msg::RspDoCheckIn& result) {
    ActivityCheckInOpenManager::Instance().OnDoCheckInCallBack(result);
}

void RoleScreensReceiver::ChangeRoleNameSuccess(const std::string& name) {
    // The player record takes the new name even when no profile model exists, so a profile built
    // from the record later shows it too.
    if (LogicData::PlayerData* player = Profile::MainPlayer()) player->nickName = name;
    if (auto profile = Existing<RoleInfoModel>("Lobby.RoleInfoModel")) profile->SetRoleName(name);
}

void RoleScreensReceiver::OnChangeNameSuccess() {
    if (auto rename = Existing<RoleNameEditModel>("Lobby.RoleNameEditModel"))
        rename->OnChangeNameSuccess();
}

void RoleScreensReceiver::CloseRoleNameUI() {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->CloseInstance<RoleNameUI>();
}

void RoleScreensReceiver::ChangeOrnamentInfoSuccess() {
    const LogicData::PlayerData* player = Profile::MainPlayer();
    // Without a player record there are no ornaments to apply, and an existing profile keeps what
    // it shows.
    if (!player) return;
    if (auto profile = Existing<RoleInfoModel>("Lobby.RoleInfoModel"))
        profile->SetOrnamentInfo(player->ornamentInfo);
}

void RoleScreensReceiver::RefreshAwardFromSer(const msg::RspSeasonAwardInfo& info) {
    ViewModelManager::Instance().GetViewModel<RankModel>()->RefreshAwardFromSer(info);
}

void RoleScreensReceiver::RankInitializeByView() {
    ViewModelManager::Instance().GetViewModel<RankModel>()->InitializeByView();
}

void RoleScreensReceiver::SendSerSeasonEval() {
    ViewModelManager::Instance().GetViewModel<RankModel>()->SendSerSeasonEval();
}

void InstallRoleScreens() {
    Game::ShellHooks::SetSettings(std::make_shared<SettingsHook>());
    if (!installed()) installed() = std::make_shared<RoleScreensReceiver>();
    HomeReceivers::Add(installed());
    if (!installedFeed()) installedFeed() = std::make_shared<RankFeed>();
    LobbyModelFeeds::Install();
    LobbyModelFeeds::Add(installedFeed());
    // Gives the check-in manager its source of activity names; UninstallRoleScreens takes it back
    // by setting null.
    ActivityCheckInOpenManager::Instance().SetActivities(std::make_shared<CheckInActivities>());
}

void UninstallRoleScreens() {
    if (installed()) HomeReceivers::Remove(installed());
    if (installedFeed()) LobbyModelFeeds::Remove(installedFeed());
    ActivityCheckInOpenManager::Instance().SetActivities(nullptr);
}

}  // namespace Lobby
