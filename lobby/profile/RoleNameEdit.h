#pragma once
// Renaming the player: the length, difference and rename-item checks that enable the confirm
// button, the cool-down from the last rename counted down once a second, and the request. The
// server's answer applies the new name (the lobby proxy, then OnChangeNameSuccess here).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/routine/Routine.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class RoleNameEditModel : public Framework::Core::ViewModel {
  public:
    static constexpr int kCoolDownTip = 2010001;

    void Init();
    void CheckChangeNameLeftTime();
    void CheckChangeNameValid();
    Platform::Routine CountDown();
    void OnInputFieldChanged(const std::string& newName);
    void OnChangeNameSuccess();
    // Sends the rename when the cool-down is over; otherwise the tip with the time left.
    void Confirm();
    // The tip text for the time left (whole minutes, hours or days).
    [[nodiscard]] static std::string LeftTimeText(int64_t leftSeconds);

    const std::string& NameChange() const { return nameChange_; }
    void SetNameChange(std::string v);
    const std::string& PlaceholderStr() const { return placeholder_; }
    void SetPlaceholderStr(std::string v);
    bool IsConsumBtnValid() const { return isConsumBtnValid_; }
    void SetIsConsumBtnValid(bool v);
    int32_t CurChangeNameItemCount() const { return curChangeNameItemCount_; }
    void SetCurChangeNameItemCount(int32_t v);
    int64_t LeftTime() const { return mLeftTime; }

    void Dispose() override;

  private:
    std::string nameChange_, placeholder_, mCurInputName;
    bool isConsumBtnValid_ = false;
    int32_t curChangeNameItemCount_ = 0;
    int64_t mLeftTime = 0;
    int32_t mChangeNameItemId = -1;
    Framework::Core::CoroutineHandlerRef mCountDownCoroutine;
};

class RoleNameEditView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnInputField_Chaned(const EventArg& a) {
        model().OnInputFieldChanged(a.Get<std::string>(0));
    }
    void OnBtnEnter_Clicked(const EventArg&) { model().Confirm(); }
    void OnBtnClose_Clicked(const EventArg&);
    RoleNameEditModel& model();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<RoleNameEditModel> rRoleNameEditModel;
};

// The rename popup.
class RoleNameUI : public UI::RoleNameUI {};

}  // namespace Lobby
