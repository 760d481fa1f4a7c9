#pragma once
// The task screen's view model. It turns the player's task list into the screen's lists: guide
// tasks in four tabs, daily tasks with their totals and refreshes left, weekly boxes with an
// animated progress bar, and season-pass tasks grouped by pass week. It follows the task list's
// events (patching rows in place or rebuilding), keeps one red point per claimable row, and
// forwards claim and refresh presses to the task list, which sends the requests.
//
// Each registry instance registers for task events when it is made and unregisters in Dispose, so
// the fresh instance after a return to login follows the events as the first one did.
//
// Sections: properties · building · presses · task events
#include <cstdint>
#include <memory>
#include <string>

#include "containers/EventDispatcher.h"
#include "data/player/GameEvents.h"
#include "lobby/tasks/BPTaskItem.h"
#include "lobby/tasks/TaskItem.h"
#include "lobby/tasks/WeekTask.h"
#include "shell/framework/CoroutineManager.h"

namespace LogicData {
class TaskItemDataManager;
struct TaskItemData;
}  // namespace LogicData

namespace Lobby {

using WeekTaskList = Framework::Core::ObservableList<WeekTaskPtr>;
using BPTaskItemList = Framework::Core::ObservableList<BPTaskItemPtr>;

class TaskModel : public Framework::Core::ViewModel,
                  public Qk::IEventHandler<GameEvents::TaskItemEvent> {
  public:
    TaskModel();
    ~TaskModel() override;
    void Dispose() override;

    // ---- building ----
    // Every list from the task list: guide, daily, weekly, pass.
    void TaskDataInit();
    void BPTaskDataInit() { BPTaskInit(); }
    // The screen opens: rebuild, then choose the guide tab to select.
    void ViewOpen();
    void JumpGuideTaskIndex(int32_t nIndex) { SetTempGuideTabIndex(nIndex); }
    void SwitchGuideTaskList(int32_t nIndex);
    void CheckGuideTaskIsAllPrize();

    // ---- presses ----
    void GetGuideAward(int32_t nIndex);
    void RefreshGuideTask(int32_t nIndex);
    void GetDailyAward(int32_t nIndex);
    void RefreshDailyTask(int32_t nIndex);
    void GetWeekAward(int32_t nIndex);
    void GetBPAward(const Framework::Core::ViewModelPtr& rViewModel, int32_t nIndex);
    void RefreshBPTask(const Framework::Core::ViewModelPtr& rViewModel, int32_t nIndex);
    void FoldBPTask(int32_t nIndex);

    // ---- task events ----
    void OnRun(GameEvents::TaskItemEvent parameter) override;

    // ---- properties ----
    const std::shared_ptr<TaskItemList>& GuideTaskList(int tab) const { return guideTabs_[tab]; }
    const std::shared_ptr<TaskItemList>& GuideTaskList() const { return guideTaskList_; }
    const std::shared_ptr<TaskItemList>& DailyTaskList() const { return dailyTaskList_; }
    const std::shared_ptr<WeekTaskList>& WeekTaskList() const { return weekTaskList_; }
    const std::shared_ptr<BPTaskItemList>& BPRootTaskList() const { return bpRootTaskList_; }
    int32_t nGuideTaskIndex() const { return guideTaskIndex_; }
    int32_t GuiedTaskTabIndex() const { return guideTabIndex_; }
    void SetGuiedTaskTabIndex(int32_t v);
    int32_t TempGuideTabIndex() const { return tempGuideTabIndex_; }
    void SetTempGuideTabIndex(int32_t v);
    bool GuiedTaskActive() const { return guideActive_; }
    bool GuiedTask2Active() const { return guideTabActive_[1]; }
    bool GuiedTask3Active() const { return guideTabActive_[2]; }
    bool GuiedTask4Active() const { return guideTabActive_[3]; }
    bool DailyTaskActive() const { return dailyActive_; }
    int32_t CurDailyTaskCount() const { return curDailyTaskCount_; }
    int32_t DailyTaskCountTotal() const { return dailyTaskCountTotal_; }
    int32_t TaskRefreshNum() const { return taskRefreshNum_; }
    const std::string& TaskRefreshTime() const { return taskRefreshTime_; }
    bool WeekTaskActive() const { return weekActive_; }
    int32_t WeekCurrItemNum() const { return weekCurrItemNum_; }
    int32_t WeekNeedItemTotal() const { return weekNeedItemTotal_; }
    float WeekProgress() const { return weekProgress_; }
    void SetWeekProgress(float v);
    bool BPRootTaskActive() const { return bpRootActive_; }
    bool isListening() const { return listening_; }

  private:
    void GuideTaskInit(LogicData::TaskItemDataManager& tasks);
    void DailyTaskInit(LogicData::TaskItemDataManager& tasks);
    void SetDailyTaskOther(LogicData::TaskItemDataManager& tasks);
    void WeekTaskInit(LogicData::TaskItemDataManager& tasks);
    void BPTaskInit();
    void AddRefreshTaskItem(uint64_t uHandle, const LogicData::TaskItemData& rTaskItemData,
                            const Config::TaskItemConfig* rConfig, TaskItemList& rTaskList,
                            TaskType rTaskType, bool bIsNest, bool bIsRefresh);
    void SetBool(bool& field, bool v, const char* name);
    void SetInt(int32_t& field, int32_t v, const char* name);
    void Claim(const std::shared_ptr<TaskItemList>& list, int32_t nIndex, bool refresh);
    void StopWeekTween();

    std::shared_ptr<TaskItemList> guideTabs_[4] = {
        std::make_shared<TaskItemList>(), std::make_shared<TaskItemList>(),
        std::make_shared<TaskItemList>(), std::make_shared<TaskItemList>()};
    std::shared_ptr<TaskItemList> guideTaskList_ = std::make_shared<TaskItemList>();
    std::shared_ptr<TaskItemList> dailyTaskList_ = std::make_shared<TaskItemList>();
    std::shared_ptr<Lobby::WeekTaskList> weekTaskList_ = std::make_shared<Lobby::WeekTaskList>();
    std::shared_ptr<BPTaskItemList> bpRootTaskList_ = std::make_shared<BPTaskItemList>();
    int32_t guideTaskIndex_ = 0, guideTabIndex_ = 0, tempGuideTabIndex_ = -1;
    bool guideActive_ = false, guideTabActive_[4] = {}, dailyActive_ = false, weekActive_ = false,
         bpRootActive_ = false;
    int32_t curDailyTaskCount_ = 0, dailyTaskCountTotal_ = 0, taskRefreshNum_ = 0;
    std::string taskRefreshTime_;
    int32_t weekCurrItemNum_ = 0, weekNeedItemTotal_ = 0;
    float weekProgress_ = 0.0f, mOldWeekProgress = 0.0f;
    Framework::Core::CoroutineHandlerRef weekTween_;
    std::shared_ptr<char> weekTweenToken_;
    bool listening_ = false;
};

}  // namespace Lobby
