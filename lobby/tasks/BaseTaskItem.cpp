/*
 * Stores a task's row, progress and claimed flag, announcing each write by property name even when
 * the value is unchanged.
 */
#include "lobby/tasks/BaseTaskItem.h"

#include "data/tables/TaskItemTemplateManager.h"

namespace Lobby {

void BaseTaskItem::SetTaskConfig(const Config::TaskItemConfig* v) {
    // Derived classes name TaskConfig as a dependency of their computed properties, so this
    // announcement matters although no such property is registered here.
    taskConfig_ = v;
    PropChanged("TaskConfig");
}
void BaseTaskItem::SetCurVal(int32_t v) {
    curVal_ = v;
    PropChanged("CurVal");
}
void BaseTaskItem::SetMaxVal(int32_t v) {
    maxVal_ = v;
    PropChanged("MaxVal");
}
void BaseTaskItem::SetIsPrize(bool v) {
    isPrize_ = v;
    PropChanged("IsPrize");
}

CLIENT_CLASS(BaseTaskItem, "Lobby.BaseTaskItem", Framework::Core::ViewModel) {
    using M = BaseTaskItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    // The suffix of the task's red point: a row's dot watches its leaf by it.
    c.Property("handle", [](const M& m) { return m.handle; }).Mark(DataBindingAttribute{});
    c.Property("AwardList", [](const M& m) { return m.AwardList(); }).Mark(DataBindingAttribute{});
    c.Property("CurVal", &M::CurVal, &M::SetCurVal).Mark(DataBindingAttribute{});
    c.Property("MaxVal", &M::MaxVal, &M::SetMaxVal).Mark(DataBindingAttribute{});
    c.Property("IsPrize", &M::IsPrize, &M::SetIsPrize).Mark(DataBindingAttribute{});
    // Computed from the three listed values: 3 of 3 unclaimed is true, 2 of 3 is false. A new
    // entry at 0 of 0 also counts as claimable until it is filled.
    c.Property("IsCanGet", &M::IsCanGet)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurVal,MaxVal,IsPrize"});
}

}  // namespace Lobby
