/*
 * Stores the values of one task group and announces each change under the property name that the
 * bindings use.
 */
#include "lobby/tasks/BPTaskItem.h"

namespace Lobby {

// The field is assigned before the announcement, so a listener that reads the getter sees the new
// value. The name is stringized from the macro argument and must therefore match the registered
// property exactly.
#define LOBBY_BP_SETTER(Name, Type, field) \
    void BPTaskItem::Set##Name(Type v) {   \
        field = std::move(v);              \
        PropChanged(#Name);                \
    }
LOBBY_BP_SETTER(Season, int32_t, season_)
LOBBY_BP_SETTER(Class2, int32_t, class2_)
LOBBY_BP_SETTER(BPWeek, int32_t, bpWeek_)
LOBBY_BP_SETTER(IsHaveTask, bool, isHaveTask_)
LOBBY_BP_SETTER(Title, std::string, title_)
#undef LOBBY_BP_SETTER

CLIENT_CLASS(BPTaskItem, "Lobby.BPTaskItem", Framework::Core::ViewModel) {
    using M = BPTaskItem;
    using Framework::Core::DataBindingAttribute;
    c.Property("Season", &M::Season, &M::SetSeason).Mark(DataBindingAttribute{});
    c.Property("Class2", &M::Class2, &M::SetClass2).Mark(DataBindingAttribute{});
    c.Property("BPWeek", &M::BPWeek, &M::SetBPWeek).Mark(DataBindingAttribute{});
    c.Property("IsHaveTask", &M::IsHaveTask, &M::SetIsHaveTask).Mark(DataBindingAttribute{});
    c.Property(
         "Title", [](const M& m) { return m.Title(); }, &M::SetTitle)
        .Mark(DataBindingAttribute{});
    // The list has no setter: its contents change, while the list object stays the same for the
    // group's life.
    c.Property("BPTaskList", [](const M& m) {
         return m.BPTaskList();
     }).Mark(DataBindingAttribute{});
    c.Property("TempTaskList", [](const M& m) { return m.TempTaskList(); });
}

}  // namespace Lobby
