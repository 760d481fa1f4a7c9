#pragma once
// The settings: four stored values (music and sound volume, target frame rate, language) applied
// at start-up and changed by the settings window, the language popup (a choice applied only
// through the confirmation tip), logout, and the three-step account-cancellation popup with its
// five-second countdown. `SettingView` is the window's controller, `LanguageItemInfo` one entry of
// the language list; `SettingPopupModel` is a generic popup of button texts and one callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/ShellHooks.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Platform {
class Transform;
}

namespace Lobby {

class LanguageItemInfo : public Framework::Core::ViewModel {
  public:
    const std::string& Name() const { return name_; }
    void SetName(std::string v);
    bool IsSelected() const { return isSelected_; }
    void SetIsSelected(bool v);

  private:
    std::string name_;
    bool isSelected_ = false;
};

class SettingModel : public Framework::Core::ViewModel {
  public:
    static constexpr std::string_view Setting_MusicVolume = "SettingMusicVolume";
    static constexpr std::string_view Setting_SoundVolume = "SettingSoundVolume";
    static constexpr std::string_view Setting_ImageQuality = "SettingImageQuality";
    static constexpr std::string_view Setting_Language = "SettingLanguage";
    static constexpr int kCancelCountDown = 5;
    static constexpr int kLanguageTip = 3060001;

    // Reads the four stored values (defaults 1, 1, 30, 0) and applies them: music volume, sound
    // volume, target frame rate, language index.
    static void SetPlayerPrefsParams();

    // Every opening of the window: the stored values, both popups hidden, the language list with
    // the language in force marked.
    void Init();

    // ---- volumes (0 to 100 seen by the window, 0 to 1 stored) ----
    float MusicVolume() const { return mMusicVolume * 100.0f; }
    void SetMusicVolume(float value);
    float SoundVolume() const { return mSoundVolume * 100.0f; }
    void SetSoundVolume(float value);
    std::string MusicVolumeStr() const;
    std::string SoundVolumeStr() const;

    // ---- frame rate ----
    int32_t ImageFrame() const { return mImageFrame; }
    void SetImageFrame(int32_t value);
    bool ToggleIsOn_30() const { return mImageFrame == 30; }
    bool ToggleIsOn_60() const { return mImageFrame == 60; }

    // ---- language ----
    int32_t Language() const { return mLanguage; }
    void SetLanguage(int32_t value);
    std::string LanguageString() const;
    bool IsLanPopSecondBtnValid() const { return mLanguage != CurrentSelectLanguage; }
    bool IsShowLanguagePop() const { return isShowLanguagePop_; }
    void ShowLanguagePop();
    void HideLanguagePop();
    void SelectLanguage(int rIndex);
    int32_t CurrentSelectLanguage = 0;
    using LanguageItems = Framework::Core::ObservableList<std::shared_ptr<LanguageItemInfo>>;
    // Shared, so that the language popup's list binds it.
    const std::shared_ptr<LanguageItems> LanguageList = std::make_shared<LanguageItems>();

    // ---- account cancellation ----
    bool IsShowCancelAccountPop() const { return isShowCancelAccountPop_; }
    int32_t CurrentStep() const { return currentStep_; }
    bool CancelStep1() const { return currentStep_ == 1; }
    bool CancelStep2() const { return currentStep_ == 2; }
    bool CancelStep3() const { return currentStep_ == 3; }
    int32_t CancelAccountCountDownValue() const { return mCancelAccountCountDown; }
    std::string CancelAccountBtnString() const;
    bool IsCancelAccountSecondBtnValid() const {
        return mCancelAccountCountDown == 0 && mIsScrollToBottom && mIsCheckAgreement;
    }
    void ShowCancelAccountPop();
    void HideCancelAccountPop();
    void OnCancelAccountScrollViewChanged(int32_t index, float posY);
    void SetCheckAgreement(bool on);
    void OnCancelAccountFirstBtn();
    void OnCancelAccountSecondBtn();
    Platform::Routine CancelAccountCountDown();

    Platform::Ref<Platform::Transform> CancelAccountStep1Content, CancelAccountStep2Content;

    void Dispose() override;

  private:
    void SetCurrentStep(int32_t step);
    void SetCountDown(int32_t value);
    void StopCountDown();

    float mMusicVolume = Game::ISettingsHook::kDefaultVolume;
    float mSoundVolume = Game::ISettingsHook::kDefaultVolume;
    int32_t mImageFrame = Game::ISettingsHook::kDefaultFrameRate;
    int32_t mLanguage = Game::ISettingsHook::kDefaultLanguage;
    bool isShowLanguagePop_ = false;
    bool isShowCancelAccountPop_ = false;
    int32_t currentStep_ = 1;
    int32_t mCancelAccountCountDown = kCancelCountDown;
    bool mIsScrollToBottom = false;
    bool mIsCheckAgreement = false;
    Framework::Core::CoroutineHandlerRef countDown_;
};

// The shell's start-up settings hook over SettingModel.
class SettingsHook : public Game::ISettingsHook {
  public:
    void SetPlayerPrefsParams() override { SettingModel::SetPlayerPrefsParams(); }
};

// A popup of button texts with one click callback (button index, event argument).
class SettingPopupModel : public Framework::Core::ViewModel {
  public:
    using Callback = std::function<void(int, const Framework::Core::EventArg&)>;
    void Initialize(const std::vector<std::string>& strings, Callback cb);
    Framework::Core::ObservableList<std::string> BtnItemList;
    Callback BtnClickCB;
};

// Signs out: the channel SDK's logout, then back to the login state for a new sign-in.
void LogoutToLogin();

class SettingView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnMusicVolumeChanged(const EventArg& a) { model().SetMusicVolume(a.Get<float>(0)); }
    void OnSoundVolumeChanged(const EventArg& a) { model().SetSoundVolume(a.Get<float>(0)); }
    void OnSelectImageFrame_30(const EventArg&) { model().SetImageFrame(30); }
    void OnSelectImageFrame_60(const EventArg&) { model().SetImageFrame(60); }
    void OnBtnLanguage_Clicked(const EventArg&) { model().ShowLanguagePop(); }
    void OnLanguageToggle_Clicked(int rIndex, const EventArg& a);
    void OnLanguageFirstBtn_Clicked(const EventArg&) { model().HideLanguagePop(); }
    // Tip 3060001: apply and close the popup, or apply and quit.
    void OnLanguageSecondBtn_Clicked(const EventArg&);
    void OnBtnLogout_Clicked(const EventArg&) { LogoutToLogin(); }
    void OnBtnCancelAccount_Clicked(const EventArg&) { model().ShowCancelAccountPop(); }
    void OnCancelAccountScrollValueChanged_1(const EventArg& a);
    void OnCancelAccountScrollValueChanged_2(const EventArg& a);
    void OnCheckArgeementValueChanged(const EventArg& a) {
        model().SetCheckAgreement(a.Get<bool>(0));
    }
    void OnCancelAccountFirstBtn_Clicked(const EventArg&) { model().OnCancelAccountFirstBtn(); }
    void OnCancelAccountSecondBtn_Clicked(const EventArg&) { model().OnCancelAccountSecondBtn(); }
    void OnSettingClose_Click(const EventArg&);
    void OnSettingReturn_Click(const EventArg&);
    // Shows the lobby main panel again.
    void CloseUI();

    SettingModel& model();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<SettingModel> mSettingModel;
};

// The settings window (fixed).
class SettingUI : public UI::SettingUI {};

}  // namespace Lobby
