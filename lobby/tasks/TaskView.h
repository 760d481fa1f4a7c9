#pragma once
// The task window: its view controller (tab toggles, claim and refresh buttons, award cells,
// closing) and its panel.
#include <memory>

#include "lobby/tasks/TaskModel.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Platform {
class ScrollRect;
}

namespace Lobby {

class TaskView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    using ViewModelPtr = Framework::Core::ViewModelPtr;

    void OnCloseBtn_Click(const EventArg& arg);
    void OnTaskToggleBtn_Click(const EventArg& arg);
    void OnGuideTaskGetAwardBtn_Click(int nIndex, const EventArg& arg);
    void OnGuideTaskRefreshBtn_Click(int nIndex, const EventArg& arg);
    void OnDailyTaskGetAwardBtn_Click(int nIndex, const EventArg& arg);
    void OnDailyTaskRefreshBtn_Click(int nIndex, const EventArg& arg);
    void OnWeekTaskGetAwardBtn_Click(int nIndex, const EventArg& arg);
    void OnBPTaskGetAwardBtn_Click(int nIndex, ViewModelPtr rViewModel, const EventArg& arg);
    void OnBPTaskRefreshBtn_Click(int nIndex, ViewModelPtr rViewModel, const EventArg& arg);
    // A pass-week group header: nothing (the groups stay unfolded).
    void OnBPTaskRootBtn_Click(int nIndex, const EventArg& arg) {}
    void OnRewardItem_Click(int rIndex, ViewModelPtr rViewModel, const EventArg& arg);

    TaskModel* model() const { return mTaskModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<TaskModel> mTaskModel;
};

class TaskUI : public UI::OneFramePanel {
  public:
    Platform::Ref<Platform::Component> mTaskScrollRect;  // set by the template; unused
};

}  // namespace Lobby
