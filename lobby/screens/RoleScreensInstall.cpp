/*
 * Routes the lobby proxy's answers about check-in, renaming, ornaments and season rank to the
 * screens they concern, and installs the settings hook. Profile and rename answers reach a model
 * only if it already exists, while rank answers go through GetViewModel. One shared receiver, held
 * by installed(), is added to HomeReceivers on install and removed on uninstall.
 */
#include "lobby/screens/RoleScreensInstall.h"

#include "data/player/PlayerData.h"
#include "lobby/events/ActivityCheckIn.h"
#include "lobby/events/RankModel.h"
#include "lobby/screens/RoleInfo.h"
#include "lobby/screens/RoleNameEdit.h"
#include "lobby/screens/RoleRequests.h"
#include "lobby/screens/SettingModel.h"
#include "shell/ShellHooks.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace Lobby {

namespace {

using Framework::Core::ViewModelManager;

// The registry's instance when it exists; answers never create a screen's model.
template <typename T>
std::shared_ptr<T> Existing(std::string_view name) {
    // Gives null both when no model has that name and when the one found is not a T, so callers
    // test the result.
    return std::dynamic_pointer_cast<T>(ViewModelManager::Instance().Find(name));
}

// Returned by reference so that InstallRoleScreens can fill the slot; it is null until the first
// install.
std::shared_ptr<RoleScreensReceiver>& installed() {
    static std::shared_ptr<RoleScreensReceiver> receiver;
    return receiver;
}

}  // namespace

void RoleScreensReceiver::SetCheckInData(const msg::RspCheckInData& data) {
    ActivityCheckInOpenManager::Instance().SetCheckInData(data);
}

void RoleScreensReceiver::OnDoCheckInCallBack(const msg::RspDoCheckIn& result) {
    ActivityCheckInOpenManager::Instance().OnDoCheckInCallBack(result);
}

void RoleScreensReceiver::ChangeRoleNameSuccess(const std::string& name) {
    // The player record is updated even when no profile screen exists; an existing profile model
    // is then given the same name.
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
    // The answer carries no ornament data, so the profile is refreshed from the player record,
    // which must already hold the new value.
    const LogicData::PlayerData* player = Profile::MainPlayer();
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
    // A repeated install reuses the receiver, though the settings hook above is made anew each
    // time.
    if (!installed()) installed() = std::make_shared<RoleScreensReceiver>();
    HomeReceivers::Add(installed());
}

void UninstallRoleScreens() {
    // The pointer is kept after removal, so a later install adds the same receiver again. Before
    // any install this does nothing.
    if (installed()) HomeReceivers::Remove(installed());
}

}  // namespace Lobby
