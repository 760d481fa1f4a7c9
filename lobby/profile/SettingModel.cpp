/*
 * Keeps the player's volumes, frame rate and language in step across three places: the preference
 * store, the running game and the bound window. A view event reaches the model, whose setters drop
 * an unchanged value and otherwise update the field, apply it and save it. A language choice is
 * first held in CurrentSelectLanguage and reaches SetLanguage through the tip. The account
 * cancellation popup is a small state machine over a step number, a countdown routine and two
 * flags. Init has to run before the window's values are relied on, and the property names raised
 * here have to match those registered at the end.
 */
#include "lobby/profile/SettingModel.h"

#include <glm/vec2.hpp>

#include "containers/GLog.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/RoleRequests.h"
#include "platform/app/Application.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/routine/Routine.h"
#include "shell/GameRoot.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/states/StateParameters.h"
#include "shell/ui/links/UILink.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/utility/PlatformUtility.h"

namespace Lobby {

namespace {

using Game::ISettingsHook;
using Platform::PlayerPrefs;

// Returned by reference, so the list built in Init and the lookup in LanguageString index the same
// array.
const auto& LanguageNames() {
    return Common::PlatformUtility::S_LANGUAGE_ARRAY;
}

// The four readers are shared by SetPlayerPrefsParams and Init, so start-up and the window fall
// back to the same default when a key has not been stored yet.
float ReadMusic() {
    return PlayerPrefs::GetFloat(SettingModel::Setting_MusicVolume, ISettingsHook::kDefaultVolume);
}
float ReadSound() {
    return PlayerPrefs::GetFloat(SettingModel::Setting_SoundVolume, ISettingsHook::kDefaultVolume);
}
// The key speaks of image quality, but the number kept under it is the target frame rate, such as
// 30 or 60.
int ReadFrame() {
    return PlayerPrefs::GetInt(SettingModel::Setting_ImageQuality,
                               ISettingsHook::kDefaultFrameRate);
}
int ReadLanguage() {
    return PlayerPrefs::GetInt(SettingModel::Setting_Language, ISettingsHook::kDefaultLanguage);
}

void ResetPosition(const Platform::Ref<Platform::Transform>& content) {
    // The reference is empty until SettingView::OnInitialize has linked it, and in that case there
    // is nothing to move.
    if (Platform::Transform* t = content.get()) t->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

}  // namespace

// ---- language entry ---------------------------------------------------------------------------

void LanguageItemInfo::SetName(std::string v) {
    name_ = std::move(v);
    // The same string is used to register the property below, so renaming one means renaming the
    // other.
    PropChanged("Name");
}
void LanguageItemInfo::SetIsSelected(bool v) {
    isSelected_ = v;
    PropChanged("IsSelected");
}

// ---- stored values ------------------------------------------------------------------------------

void SettingModel::SetPlayerPrefsParams() {
    // Works straight from the store and touches no model, so it can run before any window exists.
    // A model that already exists keeps its old fields until its next Init.
    Game::ShellHooks::audio().ApplyBGMVolume(ReadMusic());
    Game::ShellHooks::audio().ApplyEffectVolume(ReadSound());
    Platform::Application::SetTargetFrameRate(ReadFrame());
    Common::PlatformUtility::SetChangeLanguageIndex(ReadLanguage());
}

void SettingModel::Init() {
    // Init copies the stored values without applying them: audio, frame rate and platform language
    // are left as they are.
    mMusicVolume = ReadMusic();
    mSoundVolume = ReadSound();
    mImageFrame = ReadFrame();
    mLanguage = ReadLanguage();
    // Drops a choice that was marked in the popup but not confirmed, so the pending index starts
    // equal to the language in force.
    CurrentSelectLanguage = mLanguage;
    isShowLanguagePop_ = false;
    PropChanged("IsShowLanguagePop");
    isShowCancelAccountPop_ = false;
    PropChanged("IsShowCancelAccountPop");
    // Init runs again at each opening, and without this the language entries would be added a
    // second time.
    LanguageList->Clear();
    int index = 0;
    for (std::string_view name : LanguageNames()) {
        auto entry = std::make_shared<LanguageItemInfo>();
        entry->SetName(std::string(name));
        // The postfix increment compares the entry's own position. With language 1 stored, the
        // first entry tests 0 == 1 and the second 1 == 1. A stored index outside the array leaves
        // all entries unmarked.
        entry->SetIsSelected(index++ == CurrentSelectLanguage);
        LanguageList->Add(std::move(entry));
    }
    LanguageList->Refresh();
}

void SettingModel::SetMusicVolume(float value) {
    // The window works in 0 to 100 and the store in 0 to 1, so 50 becomes 0.5. The range is not
    // clamped here; the caller has to keep to it.
    const float volume = value / 100.0f;
    // Compared after the conversion, against the field rather than the store. An equal value
    // causes no audio call, no write and no notification.
    if (volume == mMusicVolume) return;
    mMusicVolume = volume;
    Game::ShellHooks::audio().ApplyBGMVolume(volume);
    PlayerPrefs::SetFloat(Setting_MusicVolume, volume);
    PlayerPrefs::Save();
    PropChanged("MusicVolume");
}

void SettingModel::SetSoundVolume(float value) {
    const float volume = value / 100.0f;
    if (volume == mSoundVolume) return;
    mSoundVolume = volume;
    Game::ShellHooks::audio().ApplyEffectVolume(volume);
    PlayerPrefs::SetFloat(Setting_SoundVolume, volume);
    PlayerPrefs::Save();
    PropChanged("SoundVolume");
}

// The cast cuts off the fraction instead of rounding: a stored 0.756 gives 75.6 and is shown as
// 75.
std::string SettingModel::MusicVolumeStr() const {
    return std::to_string(static_cast<int>(MusicVolume()));
}
std::string SettingModel::SoundVolumeStr() const {
    return std::to_string(static_cast<int>(SoundVolume()));
}

void SettingModel::SetImageFrame(int32_t value) {
    // Choosing the rate already in force neither touches the application nor writes to the store.
    if (value == mImageFrame) return;
    mImageFrame = value;
    Platform::Application::SetTargetFrameRate(value);
    PlayerPrefs::SetInt(Setting_ImageQuality, value);
    PlayerPrefs::Save();
}

void SettingModel::SetLanguage(int32_t value) {
    // Confirming the language already in force is a no-op, which also makes it harmless to run
    // both tip actions one after the other.
    if (value == mLanguage) return;
    mLanguage = value;
    Common::PlatformUtility::SetChangeLanguageIndex(value);
    PlayerPrefs::SetInt(Setting_Language, value);
    PlayerPrefs::Save();
    // LanguageString and IsLanPopSecondBtnValid are registered as related to this name, so they
    // are not raised separately.
    PropChanged("Language");
}

std::string SettingModel::LanguageString() const {
    const auto& names = LanguageNames();
    // The index comes from preferences and is not checked when read, so a negative one, or one
    // equal to or above the array size, gives an empty text instead of reading outside the array.
    if (mLanguage < 0 || static_cast<size_t>(mLanguage) >= names.size()) return {};
    return std::string(names[static_cast<size_t>(mLanguage)]);
}

// ---- language popup
// ------------------------------------------------------------------------------

void SettingModel::ShowLanguagePop() {
    isShowLanguagePop_ = true;
    PropChanged("IsShowLanguagePop");
}
void SettingModel::HideLanguagePop() {
    isShowLanguagePop_ = false;
    PropChanged("IsShowLanguagePop");
}

void SettingModel::SelectLanguage(int rIndex) {
    // An index outside the list marks nothing (the list is the platform's language names).
    if (rIndex < 0 || rIndex >= LanguageList->Count()) {
        Qk::GLog::LogWarningFormat("SettingModel: no language entry {0}", rIndex);
        return;
    }
    // The old mark is cleared before the new one is set. In the opposite order, choosing the
    // selected entry again would leave it unmarked. The old index needs its own range check
    // because Init takes it from the store unchecked.
    if (CurrentSelectLanguage >= 0 && CurrentSelectLanguage < LanguageList->Count())
        (*LanguageList)[CurrentSelectLanguage]->SetIsSelected(false);
    (*LanguageList)[rIndex]->SetIsSelected(true);
    // This is just the pending choice; mLanguage and the store stay unchanged until SetLanguage is
    // called.
    CurrentSelectLanguage = rIndex;
    LanguageList->Refresh();
    // The button depends on mLanguage differing from the pending index. Only the latter has moved
    // here, so no "Language" notification would refresh it.
    PropChanged("IsLanPopSecondBtnValid");
}

// ---- account cancellation
// --------------------------------------------------------------------------

std::string SettingModel::CancelAccountBtnString() const {
    // Zero gives an empty text, so the number disappears from the button when the wait is over: 5,
    // 4, 3, 2, 1, then nothing.
    return mCancelAccountCountDown == 0 ? std::string() : std::to_string(mCancelAccountCountDown);
}

void SettingModel::SetCurrentStep(int32_t step) {
    currentStep_ = step;
    // There is no registered property of this name. It serves as the trigger that the three
    // CancelStep properties and the second button's validity list as related.
    PropChanged("CurrentStep");
}

void SettingModel::SetCountDown(int32_t value) {
    mCancelAccountCountDown = value;
    // The second button's validity is registered as related to this text, so each countdown step
    // also refreshes the button.
    PropChanged("CancelAccountBtnString");
}

void SettingModel::StopCountDown() {
    if (countDown_) Framework::Core::CoroutineManager::Instance().Stop(countDown_);
    // Clearing the handle makes a further call do nothing, so showing, hiding and disposing can
    // all call this freely.
    countDown_ = {};
}

void SettingModel::ShowCancelAccountPop() {
    SetCurrentStep(1);
    // Refilled before the routine starts, because its loop ends as soon as it reads 0.
    SetCountDown(kCancelCountDown);
    mIsCheckAgreement = false;
    ResetPosition(CancelAccountStep1Content);
    // A routine left from an earlier opening would share the counter with the new one, and the
    // number would fall by two each second.
    StopCountDown();
    countDown_ =
        Framework::Core::CoroutineManager::Instance().StartHandler(CancelAccountCountDown());
    isShowCancelAccountPop_ = true;
    PropChanged("IsShowCancelAccountPop");
    // The agreement flag was just cleared, and no related property name covers that change.
    PropChanged("IsCancelAccountSecondBtnValid");
}

// Puts the step, the counter and both flags back to their starting values, so the next opening has
// to be waited out, scrolled and agreed to again.
void SettingModel::HideCancelAccountPop() {
    SetCurrentStep(1);
    SetCountDown(kCancelCountDown);
    mIsScrollToBottom = false;
    mIsCheckAgreement = false;
    // Without this the routine would go on lowering the refilled counter behind the hidden popup.
    StopCountDown();
    isShowCancelAccountPop_ = false;
    PropChanged("IsShowCancelAccountPop");
    PropChanged("IsCancelAccountSecondBtnValid");
}

Platform::Routine SettingModel::CancelAccountCountDown() {
    // The counter is read again after each wait, so the loop follows whatever value the field
    // holds then. The routine uses this model while suspended, which is why Dispose stops it.
    while (mCancelAccountCountDown > 0) {
        co_await Platform::SceneObjectExtension::WaitForSeconds(1.0f);
        SetCountDown(mCancelAccountCountDown - 1);
    }
}

void SettingModel::OnCancelAccountScrollViewChanged(int32_t index, float posY) {
    // Position 0 is the end of the text, so 0.3 does not count yet. An event from the text of
    // another step is ignored.
    if (posY <= 0.0f && index == currentStep_) {
        // The flag latches: scrolling back up leaves it set, and HideCancelAccountPop is what
        // clears it.
        mIsScrollToBottom = true;
        PropChanged("IsCancelAccountSecondBtnValid");
    }
}

void SettingModel::SetCheckAgreement(bool on) {
    mIsCheckAgreement = on;
    PropChanged("IsCancelAccountSecondBtnValid");
}

void SettingModel::OnCancelAccountFirstBtn() {
    // The buttons swap roles in step 3. There the first one sends the cancellation request and
    // leaves the popup open, while in steps 1 and 2 it closes the popup.
    if (currentStep_ == 3)
        RoleRequests::get().ReqCancelAccount();
    else
        HideCancelAccountPop();
}

void SettingModel::OnCancelAccountSecondBtn() {
    if (currentStep_ == 1) {
        // The second text is moved back to its origin before its step is announced, so it does not
        // appear at an old scroll position.
        ResetPosition(CancelAccountStep2Content);
        SetCurrentStep(2);
    } else if (currentStep_ == 2) {
        SetCurrentStep(3);
    } else {
        HideCancelAccountPop();
    }
}

void SettingModel::Dispose() {
    // Comes before the base class is disposed, so the countdown cannot resume and raise properties
    // on a disposed model.
    StopCountDown();
    ViewModel::Dispose();
}

// ---- generic popup ------------------------------------------------------------------------------

void SettingPopupModel::Initialize(const std::vector<std::string>& strings, Callback cb) {
    // Lets one popup model be initialised again: the new texts replace the old ones instead of
    // following them.
    BtnItemList.Clear();
    for (const std::string& s : strings) BtnItemList.Add(s);
    BtnClickCB = std::move(cb);
}

// ---- window -------------------------------------------------------------------------------------

void LogoutToLogin() {
    // The two checks are independent, so the game still returns to login when there is no channel
    // SDK. The SDK is signed out before the state changes.
    if (Game::SDKInterface* sdk = Game::SDKManager::Instance()) sdk->Logout({});
    if (Game::GameRoot* root = Game::GameRoot::s_instance())
        root->EnterState(Game::StateType::LOGIN,
                         Game::LoginStateParameter{Game::LoginStateParameter::Type::RESTART_GAME});
}

SettingModel& SettingView::model() {
    // Fetched on first use and then kept, so the handlers work even if an event arrives before
    // OnInitialize.
    if (!mSettingModel)
        mSettingModel = Framework::Core::ViewModelManager::Instance().GetViewModel<SettingModel>();
    return *mSettingModel;
}

Framework::Core::TaskPtr SettingView::OnInitialize() {
    SettingModel& m = model();
    // Every opening re-reads the stored values, whoever opened the window.
    m.Init();
    Platform::GameObject* ui = UIObj.get();
    if (auto* link = ui ? ui->GetComponent<Framework::UI::UILink>() : nullptr) {
        // Positions 0 and 1 in the prefab's link list must be the contents of steps 1 and 2. A
        // reference that is already set is kept.
        if (!m.CancelAccountStep1Content) m.CancelAccountStep1Content = link->GetTransform(0);
        if (!m.CancelAccountStep2Content) m.CancelAccountStep2Content = link->GetTransform(1);
    }
    return Framework::Core::Task::Completed();
}

void SettingView::OnLanguageToggle_Clicked(int rIndex, const EventArg& a) {
    // A toggle also reports being switched off, and that event is ignored so that the entry losing
    // its mark does not select itself again.
    if (a.Get<bool>(0)) model().SelectLanguage(rIndex);
}

void SettingView::OnLanguageSecondBtn_Clicked(const EventArg&) {
    // The tip's actions hold this shared pointer and not the view, so they still have a model if
    // the window is gone when the player answers.
    std::shared_ptr<SettingModel> m = mSettingModel;
    if (!m) m = Framework::Core::ViewModelManager::Instance().GetViewModel<SettingModel>();
    Game::ShellHooks::tips().Open(SettingModel::kLanguageTip, std::string(),
                                  {[m] {
                                       // The pending index is read when the action runs, not when
                                       // the tip opens.
                                       m->SetLanguage(m->CurrentSelectLanguage);
                                       m->HideLanguagePop();
                                   },
                                   [m] {
                                       // SetLanguage saves before it returns, so the choice is
                                       // already stored when the application is asked to quit.
                                       m->SetLanguage(m->CurrentSelectLanguage);
                                       Platform::Application::Quit();
                                   }});
}

void SettingView::OnCancelAccountScrollValueChanged_1(const EventArg& a) {
    // The number is the step this scroll area belongs to, and the vertical part of the position is
    // all that matters.
    model().OnCancelAccountScrollViewChanged(1, a.Get<glm::vec2>(0).y);
}
void SettingView::OnCancelAccountScrollValueChanged_2(const EventArg& a) {
    model().OnCancelAccountScrollViewChanged(2, a.Get<glm::vec2>(0).y);
}

void SettingView::CloseUI() {
    // Brings back the lobby panel but does not remove the settings window; the two callers do that
    // through FixedUIManager.
    SetLobbyMainPanelActive(true);
}

void SettingView::OnSettingClose_Click(const EventArg&) {
    CloseUI();
    // Clears the manager as a whole, whereas the return button below names SettingUI as the window
    // to clear.
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

void SettingView::OnSettingReturn_Click(const EventArg&) {
    CloseUI();
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow<SettingUI>();
}

// ---- registrations
// --------------------------------------------------------------------------------

CLIENT_CLASS(LanguageItemInfo, "Lobby.LanguageItemInfo", Framework::Core::ViewModel) {
    using M = LanguageItemInfo;
    using Framework::Core::DataBindingAttribute;
    // Registered without a setter, so a binding can read the name but not write it, unlike
    // IsSelected.
    c.Property("Name", [](const M& m) { return m.Name(); }).Mark(DataBindingAttribute{});
    c.Property("IsSelected", &M::IsSelected, &M::SetIsSelected).Mark(DataBindingAttribute{});
}

CLIENT_CLASS(SettingModel, "Lobby.SettingModel", Framework::Core::ViewModel) {
    using M = SettingModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("MusicVolume", &M::MusicVolume, &M::SetMusicVolume).Mark(DataBindingAttribute{});
    c.Property("SoundVolume", &M::SoundVolume, &M::SetSoundVolume).Mark(DataBindingAttribute{});
    // Raising MusicVolume refreshes this text too, which is why SetMusicVolume does not raise
    // MusicVolumeStr.
    c.Property("MusicVolumeStr", &M::MusicVolumeStr)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"MusicVolume"});
    c.Property("SoundVolumeStr", &M::SoundVolumeStr)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"SoundVolume"});
    c.Property("ImageFrame", &M::ImageFrame, &M::SetImageFrame).Mark(DataBindingAttribute{});
    c.Property("ToggleIsOn_30", &M::ToggleIsOn_30).Mark(DataBindingAttribute{});
    c.Property("ToggleIsOn_60", &M::ToggleIsOn_60).Mark(DataBindingAttribute{});
    c.Property("Language", &M::Language, &M::SetLanguage).Mark(DataBindingAttribute{});
    c.Property("LanguageString", &M::LanguageString)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"Language"});
    c.Property("IsLanPopSecondBtnValid", &M::IsLanPopSecondBtnValid)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"Language"});
    // The language popup's list (one toggle per language).
    c.Property("LanguageList", [](const M& m) {
         return m.LanguageList;
     }).Mark(DataBindingAttribute{});
    // The language popup's list (one toggle per language).
    c.Property("LanguageList", [](const M& m) {
         return m.LanguageList;
     }).Mark(DataBindingAttribute{});
    c.Property("IsShowLanguagePop", &M::IsShowLanguagePop).Mark(DataBindingAttribute{});
    c.Property("IsShowCancelAccountPop", &M::IsShowCancelAccountPop).Mark(DataBindingAttribute{});
    c.Property("CancelStep1", &M::CancelStep1)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrentStep"});
    c.Property("CancelStep2", &M::CancelStep2)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrentStep"});
    c.Property("CancelStep3", &M::CancelStep3)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrentStep"});
    c.Property("CancelAccountBtnString", &M::CancelAccountBtnString).Mark(DataBindingAttribute{});
    // The related names cover the countdown and the step. The scroll and agreement flags are not
    // among them, so the methods changing those raise this property themselves.
    c.Property("IsCancelAccountSecondBtnValid", &M::IsCancelAccountSecondBtnValid)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CancelAccountBtnString,CurrentStep"});
}

// No properties or methods are registered here, just the type under its name.
CLIENT_CLASS(SettingPopupModel, "Lobby.SettingPopupModel", Framework::Core::ViewModel) {}

// The view is created by this name, and its handlers are registered under the strings below, so a
// renamed method needs its string checked as well.
CLIENT_CLASS(SettingView, "Lobby.SettingView", Framework::Core::ViewController) {
    using V = SettingView;
    c.Method("OnMusicVolumeChanged", &V::OnMusicVolumeChanged);
    c.Method("OnSoundVolumeChanged", &V::OnSoundVolumeChanged);
    c.Method("OnSelectImageFrame_30", &V::OnSelectImageFrame_30);
    c.Method("OnSelectImageFrame_60", &V::OnSelectImageFrame_60);
    c.Method("OnBtnLanguage_Clicked", &V::OnBtnLanguage_Clicked);
    // Unlike the other handlers it takes an index before the event argument, telling which
    // language entry was toggled.
    c.Method("OnLanguageToggle_Clicked", &V::OnLanguageToggle_Clicked);
    c.Method("OnLanguageFirstBtn_Clicked", &V::OnLanguageFirstBtn_Clicked);
    c.Method("OnLanguageSecondBtn_Clicked", &V::OnLanguageSecondBtn_Clicked);
    c.Method("OnBtnLogout_Clicked", &V::OnBtnLogout_Clicked);
    c.Method("OnBtnCancelAccount_Clicked", &V::OnBtnCancelAccount_Clicked);
    c.Method("OnCancelAccountScrollValueChanged_1", &V::OnCancelAccountScrollValueChanged_1);
    c.Method("OnCancelAccountScrollValueChanged_2", &V::OnCancelAccountScrollValueChanged_2);
    c.Method("OnCheckArgeementValueChanged", &V::OnCheckArgeementValueChanged);
    c.Method("OnCancelAccountFirstBtn_Clicked", &V::OnCancelAccountFirstBtn_Clicked);
    c.Method("OnCancelAccountSecondBtn_Clicked", &V::OnCancelAccountSecondBtn_Clicked);
    c.Method("OnSettingClose_Click", &V::OnSettingClose_Click);
    c.Method("OnSettingReturn_Click", &V::OnSettingReturn_Click);
}

CLIENT_CLASS(SettingUI, "Lobby.SettingUI", UI::SettingUI) {
    c.Mark(UI::ComponentClass::Of<SettingUI>());
    // Ties the window class to the prefab it is loaded from; the path has to follow if the prefab
    // moves.
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Setting/SettingUI.prefab"});
}

}  // namespace Lobby
