/*
 * Gives a weekly box its two bindable properties: a task id read through from the configuration,
 * and a picture number stored here that announces its changes.
 */
#include "lobby/tasks/WeekTask.h"

#include "data/tables/TaskItemTemplateManager.h"

namespace Lobby {

// Returns 0 while no configuration is set, so 0 means "no task" to a reader.
int32_t WeekTask::TaskID() const {
    return TaskConfig() ? TaskConfig()->ID : 0;
}

void WeekTask::SetBoxIamge(int32_t v) {
    boxImage_ = v;
    // The string must match the property name registered below, odd spelling included. It is
    // raised even when the value is unchanged.
    PropChanged("BoxIamge");
}

CLIENT_CLASS(WeekTask, "Lobby.WeekTask", BaseTaskItem) {
    using M = WeekTask;
    using Framework::Core::DataBindingAttribute;
    c.Property("TaskID", &M::TaskID)
        .Mark(DataBindingAttribute{})
        .Mark(Framework::Core::DataBindingRelatedAttribute{"TaskConfig"});
    c.Property("BoxIamge", &M::BoxIamge, &M::SetBoxIamge).Mark(DataBindingAttribute{});
}

}  // namespace Lobby
