/*
 * Connects the task window's buttons to the shared task model. Opening the window fetches that
 * model from the view-model registry and has it rebuild its lists. After that the claim, refresh
 * and tab presses carry a row or tab index to the model and change nothing here. Closing goes
 * through the fixed UI manager, and an award cell opens the common item info. The registrations at
 * the end expose the handlers and the panel under string names.
 */
#include "lobby/tasks/TaskView.h"

#include "lobby/dialogs/RewardPopup.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

// The base class's task is handed back without being waited for, so the model is fetched and its
// lists rebuilt before this call returns, whether or not that task has finished.
Framework::Core::TaskPtr TaskView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mTaskModel = Framework::Core::ViewModelManager::Instance().GetViewModel<TaskModel>();
    mTaskModel->ViewOpen();
    return done;
}

// Closes by panel type, not through this controller; without a manager instance the press does
// nothing.
void TaskView::OnCloseBtn_Click(const EventArg&) {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<TaskUI>();
}

void TaskView::OnTaskToggleBtn_Click(const EventArg& arg) {
    // The tab number travels as the event's first argument, unlike the row handlers, which get
    // their index as a parameter. The null check covers a press that comes before OnInitialize has
    // set the model.
    if (mTaskModel) mTaskModel->SwitchGuideTaskList(arg.Get<int>(0));
}

void TaskView::OnGuideTaskGetAwardBtn_Click(int nIndex, const EventArg&) {
    if (mTaskModel) mTaskModel->GetGuideAward(nIndex);
}
void TaskView::OnGuideTaskRefreshBtn_Click(int nIndex, const EventArg&) {
    if (mTaskModel) mTaskModel->RefreshGuideTask(nIndex);
}
void TaskView::OnDailyTaskGetAwardBtn_Click(int nIndex, const EventArg&) {
    if (mTaskModel) mTaskModel->GetDailyAward(nIndex);
}
void TaskView::OnDailyTaskRefreshBtn_Click(int nIndex, const EventArg&) {
    if (mTaskModel) mTaskModel->RefreshDailyTask(nIndex);
}
void TaskView::OnWeekTaskGetAwardBtn_Click(int nIndex, const EventArg&) {
    if (mTaskModel) mTaskModel->GetWeekAward(nIndex);
}
void TaskView::OnBPTaskGetAwardBtn_Click(int nIndex, ViewModelPtr rViewModel, const EventArg&) {
    // Pass rows hand over a view model as well as the index, and the model takes the two in the
    // opposite order.
    if (mTaskModel) mTaskModel->GetBPAward(rViewModel, nIndex);
}
void TaskView::OnBPTaskRefreshBtn_Click(int nIndex, ViewModelPtr rViewModel, const EventArg&) {
    if (mTaskModel) mTaskModel->RefreshBPTask(rViewModel, nIndex);
}

void TaskView::OnRewardItem_Click(int, ViewModelPtr rViewModel, const EventArg&) {
    // A cell whose view model is null or not an ItemModel fails the cast, and the click is
    // ignored.
    if (auto item = std::dynamic_pointer_cast<ItemModel>(rViewModel))
        CommonItemManager::Instance().ShowCommonItemInfo(item, true);
}

CLIENT_CLASS(TaskView, "Lobby.TaskView", Framework::Core::ViewController) {
    using V = TaskView;
    c.Method("OnCloseBtn_Click", &V::OnCloseBtn_Click);
    c.Method("OnTaskToggleBtn_Click", &V::OnTaskToggleBtn_Click);
    c.Method("OnGuideTaskGetAwardBtn_Click", &V::OnGuideTaskGetAwardBtn_Click);
    c.Method("OnGuideTaskRefreshBtn_Click", &V::OnGuideTaskRefreshBtn_Click);
    c.Method("OnDailyTaskGetAwardBtn_Click", &V::OnDailyTaskGetAwardBtn_Click);
    c.Method("OnDailyTaskRefreshBtn_Click", &V::OnDailyTaskRefreshBtn_Click);
    c.Method("OnWeekTaskGetAwardBtn_Click", &V::OnWeekTaskGetAwardBtn_Click);
    c.Method("OnBPTaskGetAwardBtn_Click", &V::OnBPTaskGetAwardBtn_Click);
    c.Method("OnBPTaskRefreshBtn_Click", &V::OnBPTaskRefreshBtn_Click);
    // Registered although its body is empty, so the name still resolves to a handler.
    c.Method("OnBPTaskRootBtn_Click", &V::OnBPTaskRootBtn_Click);
    c.Method("OnRewardItem_Click", &V::OnRewardItem_Click);
}
CLIENT_CLASS(TaskUI, "Lobby.TaskUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<TaskUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Task/TaskUI.prefab"});
}

}  // namespace Lobby
