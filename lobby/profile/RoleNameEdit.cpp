/*
 * Runs the rename popup: a view forwards input and clicks to a model, which checks the typed name,
 * keeps the cool-down and sends the request. Init seeds the typed name from the main player, and
 * each later input event reruns the checks and publishes the result to bound properties. Confirm
 * looks at the remaining seconds and either sends the bound name or opens a tip. A coroutine
 * lowers those seconds while the popup's model lives, so Dispose has to stop it. After a
 * successful answer the player's record must be updated before OnChangeNameSuccess, which
 * recomputes everything from it.
 */
#include "lobby/profile/RoleNameEdit.h"

#include "containers/GLog.h"
#include "data/player/ItemDataManager.h"
#include "data/player/PlayerData.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "lobby/core/RoleRequests.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/ui/controls/InputField.h"
#include "shell/ShellHooks.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

using Params = Config::PublicGlobalParaManager;

// A parameter row's integer, or `missing` when the row (or its number) is absent.
int64_t Param(int32_t id, int64_t missing) {
    const Params* params = Params::instance();
    const std::optional<int32_t> value = params ? params->GetInt(id) : std::nullopt;
    return value ? *value : missing;
}

// Returns a reference, so the fallback is a static empty string rather than a temporary. An empty
// result therefore means either no player or a player without a name yet.
const std::string& CurrentName() {
    static const std::string none;
    const LogicData::PlayerData* player = Profile::MainPlayer();
    return player ? player->nickName : none;
}

}  // namespace

// The stringized Name is what PropChanged announces, so it has to match the property name
// registered at the end of the file or bound controls would not refresh.
#define LOBBY_NAME_SETTER(Name, Type, field)    \
    void RoleNameEditModel::Set##Name(Type v) { \
        field = std::move(v);                   \
        PropChanged(#Name);                     \
    }
LOBBY_NAME_SETTER(NameChange, std::string, nameChange_)
LOBBY_NAME_SETTER(PlaceholderStr, std::string, placeholder_)
LOBBY_NAME_SETTER(IsConsumBtnValid, bool, isConsumBtnValid_)
LOBBY_NAME_SETTER(CurChangeNameItemCount, int32_t, curChangeNameItemCount_)
#undef LOBBY_NAME_SETTER

void RoleNameEditModel::Init() {
    // Seeding the input with the current name makes the validity check below start from "same
    // name", which keeps the button off for a named player until the text changes.
    mCurInputName = CurrentName();
    if (!mCurInputName.empty()) SetPlaceholderStr(mCurInputName);
    CheckChangeNameLeftTime();
    CheckChangeNameValid();
}

void RoleNameEditModel::CheckChangeNameLeftTime() {
    const LogicData::PlayerData* player = Profile::MainPlayer();
    const int64_t last = player ? player->lastChangeNameTime : 0;
    // Zero means never renamed, so there is no wait. Otherwise a rename 82800 seconds ago with a
    // cool-down of 86400 leaves 3600. With the row missing, -1 puts the end before the rename
    // time, so a past rename leaves no wait.
    mLeftTime = last == 0 ? 0
                          : last + Param(Params::kRenameCooldown, -1) -
                                UtilitySet::TimeUtility::GetNowTimeStamp();
    auto& routines = Framework::Core::CoroutineManager::Instance();
    // Two running count-downs would both lower mLeftTime and halve the wait, so the old one stops
    // before a new one starts.
    if (mCountDownCoroutine) routines.Stop(mCountDownCoroutine);
    mCountDownCoroutine = routines.StartHandler(CountDown());
}

Platform::Routine RoleNameEditModel::CountDown() {
    while (mLeftTime > 0) {
        co_await Platform::SceneObjectExtension::WaitForSeconds(1.0f);
        --mLeftTime;
    }
}

void RoleNameEditModel::CheckChangeNameValid() {
    bool valid = true;
    const std::string& name = CurrentName();
    // A player without a name skips the item check, and the published item count is left as it
    // was.
    if (!name.empty()) {
        mChangeNameItemId = static_cast<int32_t>(Param(Params::kRenameItem, -1));
        const LogicData::ItemDataManager* items = Profile::Items();
        const bool has = items && items->GetItemCount(mChangeNameItemId) > 0;
        // Publishes 1 or 0 for owned or not, not the real quantity in the bag.
        SetCurChangeNameItemCount(has ? 1 : 0);
        valid = has;
    }
    if (!mCurInputName.empty() && mCurInputName == name) valid = false;
    const int length = Platform::Utf16Length(mCurInputName);
    // Both limits are required rows; without them the server alone judges the length.
    const auto maxLength = Param(Params::kNameMaxLength, INT32_MAX);
    const auto minLength = Param(Params::kNameMinLength, 0);
    if (maxLength == INT32_MAX || minLength == 0)
        Qk::GLog::LogWarning(
            "RoleNameEditModel: a name length parameter (201001, 201002) is missing");
    // Both limits are inclusive, and a failed check can only turn the result off, never back on.
    if (length > maxLength || length < minLength) valid = false;
    SetIsConsumBtnValid(valid);
}

void RoleNameEditModel::OnInputFieldChanged(const std::string& newName) {
    mCurInputName = newName;
    CheckChangeNameValid();
}

void RoleNameEditModel::OnChangeNameSuccess() {
    CheckChangeNameLeftTime();
    CheckChangeNameValid();
}

std::string RoleNameEditModel::LeftTimeText(int64_t left) {
    using Config::GameUtility;
    // Division drops the remainder: 3599 seconds reads as 59 minutes, 3600 as 1 hour, and anything
    // under a minute as 0 minutes.
    if (left < 3600) return GameUtility::GetLanguageByKey("sys_global_time_2", left / 60);
    if (left < 86400) return GameUtility::GetLanguageByKey("sys_global_time_3", left / 3600);
    return GameUtility::GetLanguageByKey("sys_global_time_4", left / 86400);
}

void RoleNameEditModel::Confirm() {
    if (mLeftTime <= 0) {
        RoleRequests::get().ReqChangeRoleName(nameChange_);
        return;
    }
    Game::ShellHooks::tips().Open(kCoolDownTip, LeftTimeText(mLeftTime), {});
}

void RoleNameEditModel::Dispose() {
    // The coroutine works on this model's mLeftTime, so it must end before the model goes away.
    if (mCountDownCoroutine)
        Framework::Core::CoroutineManager::Instance().Stop(mCountDownCoroutine);
    mCountDownCoroutine = {};
    ViewModel::Dispose();
}

RoleNameEditModel& RoleNameEditView::model() {
    if (!rRoleNameEditModel)
        rRoleNameEditModel =
            Framework::Core::ViewModelManager::Instance().GetViewModel<RoleNameEditModel>();
    return *rRoleNameEditModel;
}

Framework::Core::TaskPtr RoleNameEditView::OnInitialize() {
    model().Init();
    return Framework::Core::Task::Completed();
}

void RoleNameEditView::OnBtnClose_Clicked(const EventArg&) {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->CloseInstance<RoleNameUI>();
}

CLIENT_CLASS(RoleNameEditModel, "Lobby.RoleNameEditModel", Framework::Core::ViewModel) {
    using M = RoleNameEditModel;
    using Framework::Core::DataBindingAttribute;
    // The only property registered with a setter, so a bound control can write the name that
    // Confirm sends; the others are read-only to bindings.
    c.Property(
         "NameChange", [](const M& m) { return m.NameChange(); }, &M::SetNameChange)
        .Mark(DataBindingAttribute{});
    c.Property("PlaceholderStr", [](const M& m) {
         return m.PlaceholderStr();
     }).Mark(DataBindingAttribute{});
    c.Property("IsConsumBtnValid", &M::IsConsumBtnValid).Mark(DataBindingAttribute{});
    c.Property("CurChangeNameItemCount", &M::CurChangeNameItemCount).Mark(DataBindingAttribute{});
}

CLIENT_CLASS(RoleNameEditView, "Lobby.RoleNameEditView", Framework::Core::ViewController) {
    c.Method("OnInputField_Chaned", &RoleNameEditView::OnInputField_Chaned);
    c.Method("OnBtnEnter_Clicked", &RoleNameEditView::OnBtnEnter_Clicked);
    c.Method("OnBtnClose_Clicked", &RoleNameEditView::OnBtnClose_Clicked);
}

CLIENT_CLASS(RoleNameUI, "Lobby.RoleNameUI", UI::RoleNameUI) {
    c.Mark(UI::ComponentClass::Of<RoleNameUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/RoleInfo/RoleNameUI.prefab"});
}

}  // namespace Lobby
