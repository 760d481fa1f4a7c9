/*
 * Builds the task screen's guide, daily, weekly and pass lists from the player's task list and
 * keeps them in step with task events. TaskDataInit rebuilds them in a fixed order, since the
 * daily flag depends on the guide flag. A state-refresh event instead replaces single entries by
 * task handle and then recomputes the values that depend on them. Presses only send requests, and
 * the lists change when a later event arrives. Claimable tasks also feed the red points, and the
 * weekly bar is animated by a routine that must be silenced before the model goes away.
 */
#include "lobby/tasks/TaskModel.h"

#include <algorithm>

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/player/TaskItemDataManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/redpoint/RedPointManager.h"
#include "lobby/tasks/BattlePassModel.h"
#include "shell/framework/UtilTool.h"
#include "shell/utility/GameUtility.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

using Config::TaskItemConfig;
using EventType = GameEvents::TaskItemEvent::EventType;

constexpr int32_t kGuideClass2First = 1000001;  // guide tab 1; tabs 2..4 follow
constexpr float kWeekTweenSeconds = 0.5f;

// Looked up on each use and not kept, as the result is null while there is no data root. Callers
// must test it.
LogicData::TaskItemDataManager* TaskList() {
    auto* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->taskItemManager() : nullptr;
}

// The guide tab (0..3) of a guide task's sub-class, or -1.
int GuideTabOf(int32_t class2) {
    // Sub-class 1000003 gives tab 2; 1000005 gives 4, which is out of range and becomes -1.
    const int tab = class2 - kGuideClass2First;
    return tab >= 0 && tab < 4 ? tab : -1;
}

const char* RedPointPathOf(TaskType type) {
    switch (type) {
        case TaskType::GuideTask1:
            return "HomeMain/Task/GuideTaskTab1/GuideTask";
        case TaskType::GuideTask2:
            return "HomeMain/Task/GuideTaskTab2/GuideTask";
        case TaskType::GuideTask3:
            return "HomeMain/Task/GuideTaskTab3/GuideTask";
        case TaskType::GuideTask4:
            return "HomeMain/Task/GuideTaskTab4/GuideTask";
        case TaskType::DailyTask:
            return "HomeMain/Task/DailyTask";
        case TaskType::BPTask:
            return "HomeMain/Task/BattlePassTaskTab/BattlePassTask";
        // Weekly tasks have no red point per task; WeekTaskInit sets one count for the whole list.
        case TaskType::WeekTask:
            break;
    }
    return nullptr;
}

// Class2 ascending, then task id ascending.
template <typename P>
int TaskSort(const P& a, const P& b) {
    const TaskItemConfig* x = a->TaskConfig();
    const TaskItemConfig* y = b->TaskConfig();
    // Pairs compare by sub-class first, so (5, 20) comes before (6, 1). An entry without a row
    // takes the key (0, 0).
    const auto key = [](const TaskItemConfig* c) {
        return c ? std::pair(c->Class2, c->ID) : std::pair(0, 0);
    };
    return key(x) < key(y) ? -1 : (key(y) < key(x) ? 1 : 0);
}

int32_t Parameter(int32_t id) {
    const auto* table = Config::PublicGlobalParaManager::instance();
    // A missing table or parameter counts as 0, which leaves the daily totals and the refresh
    // allowance at 0 as well.
    return table ? table->GetIntOr(id, 0) : 0;
}

}  // namespace

TaskModel::TaskModel() {
    if (auto* tasks = TaskList()) {
        tasks->AddEventListener(this);
        // Remembers that the registration took place, so that only a registered listener is
        // removed later.
        listening_ = true;
    }
}

TaskModel::~TaskModel() {
    // The bar animation holds a pointer to this model, so it is silenced before anything else is
    // torn down.
    StopWeekTween();
    if (listening_)
        if (auto* tasks = TaskList()) tasks->RemoveEventListener(this);
}

void TaskModel::Dispose() {
    StopWeekTween();
    if (listening_)
        if (auto* tasks = TaskList()) tasks->RemoveEventListener(this);
    // Keeps the destructor from removing the listener a second time after Dispose.
    listening_ = false;
    ViewModel::Dispose();
}

// ---- building -------------------------------------------------------------------------------

void TaskModel::TaskDataInit() {
    LogicData::TaskItemDataManager* tasks = TaskList();
    if (!tasks) {
        Qk::GLog::LogWarning("TaskModel: no task list; the lists stay as they are");
        return;
    }
    // Guide tasks go first: DailyTaskInit reads the guide flag set here to decide whether the
    // daily section is active.
    GuideTaskInit(*tasks);
    DailyTaskInit(*tasks);
    WeekTaskInit(*tasks);
    BPTaskInit();
}

// Builds a new entry and puts it in place of the one with the same handle, keeping its position.
// Without a match it is appended, unless bIsRefresh limits the call to replacing. The old object
// is dropped rather than edited, so another list that holds it must be filled again.
void TaskModel::AddRefreshTaskItem(uint64_t uHandle, const LogicData::TaskItemData& rTaskItemData,
                                   const TaskItemConfig* rConfig, TaskItemList& rTaskList,
                                   TaskType rTaskType, bool bIsNest, bool bIsRefresh) {
    auto entry = std::make_shared<TaskItem>();
    entry->handle = uHandle;
    entry->SetCurVal(rTaskItemData.progress);
    entry->SetMaxVal(rTaskItemData.maxProgress);
    entry->SetTaskConfig(rConfig);
    entry->SetIsPrize(rTaskItemData.isPrize);
    if (rConfig) {
        // Reward cells come from the table row, so an entry without one keeps an empty award list.
        for (const auto& reward : rConfig->Rewards()) {
            auto cell = std::make_shared<ItemModel>();
            cell->IsHaveNestList = true;
            cell->SetItemData(reward.id, reward.count);
            entry->AwardList()->Add(std::move(cell));
        }
    }
    entry->IsHaveNestList = bIsNest;
    const int at = rTaskList.FindIndex([&](const TaskItemPtr& e) { return e->handle == uHandle; });
    if (at >= 0)
        rTaskList[at] = entry;
    else if (!bIsRefresh)
        rTaskList.Add(entry);
    // The handle as text names the task's own leaf under the path. The count is written even when
    // the entry went into no list.
    if (const char* path = RedPointPathOf(rTaskType))
        RedPoint::RedPointManager::Instance().UpdateCount(path, std::to_string(uHandle),
                                                          entry->IsCanGet() ? 1 : 0);
}

void TaskModel::GuideTaskInit(LogicData::TaskItemDataManager& tasks) {
    for (auto& tab : guideTabs_) tab->Clear();
    bool allPrize = true;
    bool any = false;
    for (const uint64_t handle : tasks.GetTaskItemsByType(TaskItemConfig::BEGINNER_TASK)) {
        const LogicData::TaskItemData* data = tasks.TryGet(handle);
        if (!data || !data->currentConfig) continue;
        // Counted before the tab check, so a guide task outside the four tabs still keeps the
        // guide section active while it is unclaimed.
        any = true;
        allPrize = allPrize && data->isPrize;
        const int tab = GuideTabOf(data->currentConfig->Class2);
        if (tab < 0) continue;
        // The cast works because GuideTask1 to GuideTask4 have the values 0 to 3, the same as the
        // tab indexes.
        AddRefreshTaskItem(handle, *data, data->currentConfig, *guideTabs_[tab],
                           static_cast<TaskType>(tab), false, false);
    }
    // Three tasks with two claimed leave the section active; three claimed, or none at all, switch
    // it off.
    SetBool(guideActive_, any && !allPrize, "GuiedTaskActive");
    SetBool(guideTabActive_[1], guideTabs_[1]->Count() > 0, "GuiedTask2Active");
    SetBool(guideTabActive_[2], guideTabs_[2]->Count() > 0, "GuiedTask3Active");
    SetBool(guideTabActive_[3], guideTabs_[3]->Count() > 0, "GuiedTask4Active");
    for (auto& tab : guideTabs_) tab->Sort(TaskSort<TaskItemPtr>);
    // The visible list is a copy of one tab's entries, so it is filled only after the tabs are
    // sorted.
    SwitchGuideTaskList(guideTaskIndex_);
}

void TaskModel::SwitchGuideTaskList(int32_t nIndex) {
    guideTaskList_->Clear();
    // An index outside 0 to 3 leaves the visible list empty but is still stored below. The entries
    // themselves are shared with the tab, not duplicated.
    if (nIndex >= 0 && nIndex < 4) guideTaskList_->AddRange(*guideTabs_[nIndex]);
    guideTaskIndex_ = nIndex;
    PropChanged("nGuideTaskIndex");
    guideTaskList_->Refresh();
}

void TaskModel::DailyTaskInit(LogicData::TaskItemDataManager& tasks) {
    dailyTaskList_->Clear();
    // The daily section is active exactly when the guide section is not.
    SetBool(dailyActive_, !guideActive_, "DailyTaskActive");
    for (const uint64_t handle : tasks.GetTaskItemsByType(TaskItemConfig::DAY_TASK)) {
        const LogicData::TaskItemData* data = tasks.TryGet(handle);
        if (!data) continue;
        AddRefreshTaskItem(handle, *data, data->currentConfig, *dailyTaskList_, TaskType::DailyTask,
                           false, false);
    }
    dailyTaskList_->Sort(TaskSort<TaskItemPtr>);
    dailyTaskList_->Refresh();
    // Runs after the list is complete, because it counts the entries and sets a flag on each.
    SetDailyTaskOther(tasks);
}

void TaskModel::SetDailyTaskOther(LogicData::TaskItemDataManager& tasks) {
    using P = Config::PublicGlobalParaManager;
    SetInt(curDailyTaskCount_, dailyTaskList_->Count(), "CurDailyTaskCount");
    SetInt(dailyTaskCountTotal_, Parameter(P::kDailyTaskCountA) + Parameter(P::kDailyTaskCountB),
           "DailyTaskCountTotal");
    // The allowance less the refreshes already used: 3 allowed and 1 used leaves 2.
    SetInt(taskRefreshNum_, Parameter(P::kDailyTaskRefreshes) - tasks.dayTaskRefreshNum(),
           "TaskRefreshNum");
    // The text is fixed at this moment and changes only when this method runs again.
    taskRefreshTime_ = UtilitySet::GameUtility::GetTimeMaxUnit(
        tasks.dayTaskRefreshTime() - UtilitySet::TimeUtility::GetNowTimeStamp());
    PropChanged("TaskRefreshTime");
    // New entries start as refreshable, so the flag has to be set again after entries are built or
    // replaced. With no refreshes left it turns false for the whole list.
    for (const TaskItemPtr& entry : *dailyTaskList_) entry->SetIsCanRefresh(taskRefreshNum_ > 0);
    dailyTaskList_->Refresh();
}

void TaskModel::WeekTaskInit(LogicData::TaskItemDataManager& tasks) {
    // Both numbers start from 0 because the loop below only raises them to the largest value
    // found.
    SetInt(weekCurrItemNum_, 0, "WeekCurrItemNum");
    SetInt(weekNeedItemTotal_, 0, "WeekNeedItemTotal");
    // The next animation starts from the value now displayed. If a rebuild interrupts one at 0.35,
    // the bar goes on from 0.35.
    mOldWeekProgress = weekProgress_;
    weekTaskList_->Clear();
    const auto handles = tasks.GetTaskItemsByType(TaskItemConfig::WEEK_TASK);
    SetBool(weekActive_, !handles.empty(), "WeekTaskActive");
    bool anyCanGet = false;
    for (const uint64_t handle : handles) {
        const LogicData::TaskItemData* data = tasks.TryGet(handle);
        if (!data) continue;
        auto box = std::make_shared<WeekTask>();
        box->handle = handle;
        box->SetCurVal(data->progress);
        box->SetMaxVal(data->maxProgress);
        box->SetTaskConfig(data->currentConfig);
        box->SetIsPrize(data->isPrize);
        anyCanGet = anyCanGet || box->IsCanGet();
        // The boxes are treated as steps on one bar: progress 40 in each, with targets 20, 50 and
        // 100, gives 40 of 100.
        if (data->progress > weekCurrItemNum_)
            SetInt(weekCurrItemNum_, data->progress, "WeekCurrItemNum");
        if (data->maxProgress > weekNeedItemTotal_)
            SetInt(weekNeedItemTotal_, data->maxProgress, "WeekNeedItemTotal");
        weekTaskList_->Add(std::move(box));
    }
    // One claimable box is enough to light the weekly point, and further ones do not raise the
    // count.
    RedPoint::RedPointManager::Instance().UpdateCount("HomeMain/Task/WeekTask", anyCanGet ? 1 : 0);
    weekTaskList_->Sort([](const WeekTaskPtr& a, const WeekTaskPtr& b) {
        return a->TaskID() < b->TaskID() ? -1 : (a->TaskID() > b->TaskID() ? 1 : 0);
    });
    weekTaskList_->Refresh();

    // With no boxes, or none with a target above 0, the bar goes to 0 and the division is skipped.
    const float target = weekNeedItemTotal_ > 0 ? static_cast<float>(weekCurrItemNum_) /
                                                      static_cast<float>(weekNeedItemTotal_)
                                                : 0.0f;
    StopWeekTween();
    auto& coroutines = Framework::Core::CoroutineManager::Instance();
    if (!coroutines.IsInitialized()) {
        SetWeekProgress(target);  // no routine runner (headless tools): the bar jumps
        return;
    }
    // Stopping the routine leaves the value tween it started running, so each bar animation
    // writes only while its own token lives: a rebuild or the model's end silences it.
    weekTweenToken_ = std::make_shared<char>();
    // The animation gets only a weak reference. A strong one would keep the token alive and defeat
    // the check in the callback.
    std::weak_ptr<char> token = weekTweenToken_;
    weekTween_ = coroutines.StartHandler(Framework::Core::UtilTool::SliderTween(
        mOldWeekProgress, target, kWeekTweenSeconds,
        [this, token](float v) {
            if (!token.expired()) SetWeekProgress(v);
        },
        nullptr, 0, 0.0f, 1.0f));
}

void TaskModel::StopWeekTween() {
    // Dropping the token comes first and happens even without a routine handle, so a tween that is
    // still running stops writing at once.
    weekTweenToken_.reset();
    if (!weekTween_) return;
    auto& coroutines = Framework::Core::CoroutineManager::Instance();
    if (coroutines.IsInitialized()) coroutines.Stop(weekTween_);
    weekTween_ = {};
}

void TaskModel::BPTaskInit() {
    auto pass = Framework::Core::ViewModelManager::Instance().GetViewModel<BattlePassModel>();
    const int32_t season = pass->CurrBPID();
    // Until pass information has set a season the groups are left as they are.
    if (season <= 0) return;
    // Groups are made anew on each rebuild, so a folded group comes back unfolded.
    bpRootTaskList_->Clear();
    const Config::BattlePassConfig* passRow = pass->BPTableConfig();
    const auto* table = Config::TaskItemTemplateManager::instance();
    const auto findGroup = [&](int32_t class2) {
        const int at = bpRootTaskList_->FindIndex(
            [&](const BPTaskItemPtr& g) { return g->Class2() == class2; });
        return at >= 0 ? (*bpRootTaskList_)[at] : BPTaskItemPtr();
    };
    const auto newGroup = [&](int32_t class2) {
        auto group = std::make_shared<BPTaskItem>();
        group->SetSeason(season);
        group->SetClass2(class2);
        return group;
    };
    // The first stage makes a group for each sub-class that belongs to this pass, even where the
    // player has no task in it yet.
    if (table && passRow) {
        for (const auto& e : table->dataIdMap()) {
            const TaskItemConfig& row = e.row;
            // Several task rows share a sub-class; the first one creates the group and the others
            // are skipped here.
            if (row.Class1 != TaskItemConfig::PERMIT_TASK || findGroup(row.Class2)) continue;
            const int32_t week = passRow->WeekOfTask(row.Class2);
            if (week <= 0) continue;
            auto group = newGroup(row.Class2);
            group->SetBPWeek(week);
            const std::string_view names[] = {
                passRow->TaskSeries_1_Name, passRow->TaskSeries_2_Name, passRow->TaskSeries_3_Name,
                passRow->TaskSeries_4_Name, passRow->TaskSeries_5_Name, passRow->TaskSeries_6_Name};
            // Weeks count from 1 and the array from 0, so week 3 takes TaskSeries_3_Name at index
            // 2.
            group->SetTitle(Config::GameUtility::GetLanguageByKey(names[week - 1]));
            bpRootTaskList_->Add(std::move(group));
        }
    }
    LogicData::TaskItemDataManager* tasks = TaskList();
    // Without a task list the handles are empty, so the loop below never dereferences the null
    // pointer.
    const auto handles =
        tasks ? tasks->GetTaskItemsByType(TaskItemConfig::PERMIT_TASK) : std::vector<uint64_t>();
    SetBool(bpRootActive_, !handles.empty(), "BPRootTaskActive");
    for (const uint64_t handle : handles) {
        const LogicData::TaskItemData* data = tasks->TryGet(handle);
        if (!data || !data->currentConfig) continue;
        BPTaskItemPtr group = findGroup(data->currentConfig->Class2);
        // A task whose sub-class got no group in the first stage still needs a place. Its new
        // group keeps week 0 and an empty title.
        if (!group) {
            group = newGroup(data->currentConfig->Class2);
            bpRootTaskList_->Add(group);
        }
        group->SetIsHaveTask(true);
        AddRefreshTaskItem(handle, *data, data->currentConfig, *group->BPTaskList(),
                           TaskType::BPTask, true, false);
    }
    for (const BPTaskItemPtr& group : *bpRootTaskList_)
        group->BPTaskList()->Sort(TaskSort<TaskItemPtr>);
    bpRootTaskList_->Sort([](const BPTaskItemPtr& a, const BPTaskItemPtr& b) {
        return a->BPWeek() > b->BPWeek() ? 1 : -1;
    });
    bpRootTaskList_->Refresh();
}

void TaskModel::ViewOpen() {
    TaskDataInit();
    if (tempGuideTabIndex_ < 0) {
        // With no tab requested, the highest tab that has tasks wins: tabs 2 and 3 filled gives
        // index 2. The flags are current because TaskDataInit has just run.
        SetGuiedTaskTabIndex(GuiedTask4Active()   ? 3
                             : GuiedTask3Active() ? 2
                             : GuiedTask2Active() ? 1
                                                  : 0);
    } else {
        SetGuiedTaskTabIndex(tempGuideTabIndex_);
        // The request serves one opening only, and -1 marks it as used.
        SetTempGuideTabIndex(-1);
    }
}

void TaskModel::CheckGuideTaskIsAllPrize() {
    LogicData::TaskItemDataManager* tasks = TaskList();
    if (!tasks) return;
    for (const uint64_t handle : tasks->GetTaskItemsByType(TaskItemConfig::BEGINNER_TASK)) {
        const LogicData::TaskItemData* data = tasks->TryGet(handle);
        // One unclaimed guide task ends the check. Having no guide tasks at all counts as finished
        // and also leads to the rebuild.
        if (data && !data->isPrize) return;
    }
    // The rebuild switches the guide section off and the daily section on.
    TaskDataInit();
}

// ---- presses --------------------------------------------------------------------------------

void TaskModel::Claim(const std::shared_ptr<TaskItemList>& list, int32_t nIndex, bool refresh) {
    if (nIndex < 0 || nIndex >= list->Count()) return;
    LogicData::TaskItemDataManager* tasks = TaskList();
    if (!tasks) return;
    const uint64_t handle = (*list)[nIndex]->handle;
    // The flag chooses between asking for a new task and asking for the award. Neither changes the
    // list here, because the result arrives through OnRun.
    if (refresh)
        tasks->ReqUpdateTask(handle);
    else
        tasks->ReqTaskAward(handle);
}

void TaskModel::GetGuideAward(int32_t nIndex) {
    Claim(guideTaskList_, nIndex, false);
}
void TaskModel::RefreshGuideTask(int32_t nIndex) {
    Claim(guideTaskList_, nIndex, true);
}
void TaskModel::GetDailyAward(int32_t nIndex) {
    Claim(dailyTaskList_, nIndex, false);
}
void TaskModel::RefreshDailyTask(int32_t nIndex) {
    Claim(dailyTaskList_, nIndex, true);
}

void TaskModel::GetWeekAward(int32_t nIndex) {
    if (nIndex < 0 || nIndex >= weekTaskList_->Count()) return;
    const WeekTaskPtr& box = (*weekTaskList_)[nIndex];
    // Unlike Claim, this checks the box first, so a press on an unfinished or claimed box sends
    // nothing.
    if (!box->IsCanGet()) return;
    if (LogicData::TaskItemDataManager* tasks = TaskList()) tasks->ReqTaskAward(box->handle);
}

void TaskModel::GetBPAward(const Framework::Core::ViewModelPtr& rViewModel, int32_t) {
    // Pass rows sit inside groups, so the pressed entry itself is passed and the index is ignored.
    // A view model of another type casts to null and sends nothing.
    auto entry = std::dynamic_pointer_cast<TaskItem>(rViewModel);
    LogicData::TaskItemDataManager* tasks = TaskList();
    if (entry && tasks) tasks->ReqTaskAward(entry->handle);
}

void TaskModel::RefreshBPTask(const Framework::Core::ViewModelPtr& rViewModel, int32_t) {
    auto entry = std::dynamic_pointer_cast<TaskItem>(rViewModel);
    LogicData::TaskItemDataManager* tasks = TaskList();
    if (entry && tasks) tasks->ReqUpdateTask(entry->handle);
}

void TaskModel::FoldBPTask(int32_t nIndex) {
    if (nIndex < 0 || nIndex >= bpRootTaskList_->Count()) return;
    BPTaskItem& group = *(*bpRootTaskList_)[nIndex];
    TaskItemList& shown = *group.BPTaskList();
    TaskItemList& parked = *group.TempTaskList();
    // An empty visible list means the group is folded. With 4 rows, the first press parks all 4
    // and the next brings them back.
    if (shown.Count() == 0) {
        shown.AddRange(parked);
        parked.Clear();
    } else {
        // Cleared before filling, so rows parked earlier cannot appear twice.
        parked.Clear();
        parked.AddRange(shown);
        shown.Clear();
    }
    shown.Refresh();
}

// ---- task events ----------------------------------------------------------------------------

void TaskModel::OnRun(GameEvents::TaskItemEvent parameter) {
    // Any other event type may add or remove tasks, so the lists are rebuilt; a state refresh only
    // replaces entries by handle.
    if (parameter.type != EventType::REFRESH_STATE) {
        TaskDataInit();
        return;
    }
    LogicData::TaskItemDataManager* tasks = TaskList();
    if (!tasks) return;
    for (int32_t i = 0; i < parameter.currentLength; ++i) {
        const uint64_t handle = parameter.GetHandle(i);
        const LogicData::TaskItemData* data = tasks->TryGet(handle);
        if (!data || !data->currentConfig) continue;
        const TaskItemConfig* row = data->currentConfig;
        switch (row->Class1) {
            case TaskItemConfig::PERMIT_TASK:
                // The entry is offered to each group in replace-only mode, so only a group already
                // holding the handle takes it.
                for (const BPTaskItemPtr& group : *bpRootTaskList_)
                    AddRefreshTaskItem(handle, *data, row, *group->BPTaskList(), TaskType::BPTask,
                                       true, true);
                bpRootTaskList_->Refresh();
                break;
            case TaskItemConfig::DAY_TASK:
                AddRefreshTaskItem(handle, *data, row, *dailyTaskList_, TaskType::DailyTask, false,
                                   false);
                dailyTaskList_->Refresh();
                break;
            case TaskItemConfig::BEGINNER_TASK:
                if (const int tab = GuideTabOf(row->Class2); tab >= 0) {
                    AddRefreshTaskItem(handle, *data, row, *guideTabs_[tab],
                                       static_cast<TaskType>(tab), false, false);
                    guideTabs_[tab]->Refresh();
                }
                // The tab now holds a new object while the visible list still has the old one, so
                // it is copied again.
                SwitchGuideTaskList(guideTaskIndex_);
                break;
            default:
                break;
        }
    }
    CheckGuideTaskIsAllPrize();
    // Comes after the loop and the possible rebuild, since replaced daily entries need their
    // refresh flag set again.
    SetDailyTaskOther(*tasks);
}

// ---- properties -----------------------------------------------------------------------------

void TaskModel::SetBool(bool& field, bool v, const char* name) {
    // The value is written before it is announced, and there is no comparison with the old one, so
    // equal values are announced too. The name must match the registered property letter for
    // letter.
    field = v;
    PropChanged(name);
}
void TaskModel::SetInt(int32_t& field, int32_t v, const char* name) {
    field = v;
    PropChanged(name);
}
void TaskModel::SetGuiedTaskTabIndex(int32_t v) {
    SetInt(guideTabIndex_, v, "GuiedTaskTabIndex");
}
void TaskModel::SetTempGuideTabIndex(int32_t v) {
    SetInt(tempGuideTabIndex_, v, "TempGuideTabIndex");
}
void TaskModel::SetWeekProgress(float v) {
    weekProgress_ = v;
    PropChanged("WeekProgress");
}

// Only the two tab indexes and the weekly progress can be written through bindings; the other
// properties are read-only and change through the model's own methods.
CLIENT_CLASS(TaskModel, "Lobby.TaskModel", Framework::Core::ViewModel) {
    using M = TaskModel;
    using Framework::Core::DataBindingAttribute;
    const DataBindingAttribute b{};
    c.Property("GuideTaskList", [](const M& m) { return m.GuideTaskList(); }).Mark(b);
    c.Property("DailyTaskList", [](const M& m) { return m.DailyTaskList(); }).Mark(b);
    c.Property("WeekTaskList", [](const M& m) { return m.WeekTaskList(); }).Mark(b);
    c.Property("BPRootTaskList", [](const M& m) { return m.BPRootTaskList(); }).Mark(b);
    c.Property("nGuideTaskIndex", &M::nGuideTaskIndex).Mark(b);
    c.Property("GuiedTaskTabIndex", &M::GuiedTaskTabIndex, &M::SetGuiedTaskTabIndex).Mark(b);
    c.Property("TempGuideTabIndex", &M::TempGuideTabIndex, &M::SetTempGuideTabIndex).Mark(b);
    c.Property("GuiedTaskActive", &M::GuiedTaskActive).Mark(b);
    c.Property("GuiedTask2Active", &M::GuiedTask2Active).Mark(b);
    c.Property("GuiedTask3Active", &M::GuiedTask3Active).Mark(b);
    c.Property("GuiedTask4Active", &M::GuiedTask4Active).Mark(b);
    c.Property("DailyTaskActive", &M::DailyTaskActive).Mark(b);
    c.Property("CurDailyTaskCount", &M::CurDailyTaskCount).Mark(b);
    c.Property("DailyTaskCountTotal", &M::DailyTaskCountTotal).Mark(b);
    c.Property("TaskRefreshNum", &M::TaskRefreshNum).Mark(b);
    c.Property("TaskRefreshTime", [](const M& m) { return m.TaskRefreshTime(); }).Mark(b);
    c.Property("WeekTaskActive", &M::WeekTaskActive).Mark(b);
    c.Property("WeekCurrItemNum", &M::WeekCurrItemNum).Mark(b);
    c.Property("WeekNeedItemTotal", &M::WeekNeedItemTotal).Mark(b);
    c.Property("WeekProgress", &M::WeekProgress, &M::SetWeekProgress).Mark(b);
    c.Property("BPRootTaskActive", &M::BPRootTaskActive).Mark(b);
}

}  // namespace Lobby
