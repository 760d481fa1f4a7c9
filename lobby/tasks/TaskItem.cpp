/*
 * Derives what a task row displays, namely its progress fraction, refresh button and description,
 * from the stored values and the table row.
 */
#include "lobby/tasks/TaskItem.h"

#include "data/tables/TaskItemTemplateManager.h"

namespace Lobby {

void TaskItem::SetIsCanRefresh(bool v) {
    isCanRefresh_ = v;
    PropChanged("IsCanRefresh");
}

float TaskItem::TaskProgress() const {
    // 3 of 4 gives 0.75, while 5 of 4 and 0 of 0 both skip the division and give 1.
    if (CurVal() < MaxVal()) return static_cast<float>(CurVal()) / static_cast<float>(MaxVal());
    return 1.0f;
}

bool TaskItem::IsRefresh() const {
    // The row pointer is tested before Class1 is read, so an entry without a table row shows no
    // button.
    return !IsCanGet() && !IsPrize() && TaskConfig() &&
           TaskConfig()->Class1 == Config::TaskItemConfig::DAY_TASK && isCanRefresh_;
}

std::string TaskItem::TaskDesc() const {
    return TaskConfig() ? TaskConfig()->Desc2 : std::string();
}

CLIENT_CLASS(TaskItem, "Lobby.TaskItem", BaseTaskItem) {
    using M = TaskItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("IsCanRefresh", &M::IsCanRefresh, &M::SetIsCanRefresh).Mark(DataBindingAttribute{});
    c.Property("TaskProgress", &M::TaskProgress)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurVal,MaxVal"});
    // The dependency list names each input of IsRefresh, including those read through IsCanGet;
    // one left out would leave the button stale.
    c.Property("IsRefresh", &M::IsRefresh)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurVal,MaxVal,IsPrize,IsCanRefresh,TaskConfig"});
    c.Property("TaskDesc", &M::TaskDesc)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"TaskConfig"});
}

}  // namespace Lobby
