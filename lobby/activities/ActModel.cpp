/*
 * Holds an activity's id and state and answers questions about its table row by looking the row up
 * again at each read, so no row pointer is kept. The registrations tie the row-derived properties
 * to ActId, which is why SetActId announces that one name and nothing else.
 */
#include "lobby/activities/ActModel.h"

#include "data/tables/ActivityTemplateManager.h"

namespace Lobby {

void ActModel::SetActId(int32_t v) {
    actId_ = v;
    PropChanged("ActId");
}
void ActModel::SetActState(int32_t v) {
    actState_ = v;
    PropChanged("ActState");
}

// Null when the table is not there or has no row for the id. The two readers below turn null into
// 0, so a 0 from them can also mean a missing row.
const Config::ActivityConfig* ActModel::ActivityConfig() const {
    const auto* table = Config::ActivityTemplateManager::instance();
    return table ? table->Find(actId_) : nullptr;
}
int32_t ActModel::ActivityContentID() const {
    const Config::ActivityConfig* row = ActivityConfig();
    return row ? row->ActivityContentID : 0;
}
int32_t ActModel::DisplaySort() const {
    const Config::ActivityConfig* row = ActivityConfig();
    return row ? row->DisplaySort : 0;
}

CLIENT_CLASS(ActModel, "Lobby.ActModel", Framework::Core::ViewModel) {
    using M = ActModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("ActId", &M::ActId, &M::SetActId).Mark(DataBindingAttribute{});
    c.Property("ActState", &M::ActState, &M::SetActState).Mark(DataBindingAttribute{});
    c.Property("ActivityConfig", &M::ActivityConfig).Mark(DataBindingRelatedAttribute{"ActId"});
    c.Property("ActivityContentID", &M::ActivityContentID)
        .Mark(DataBindingRelatedAttribute{"ActId"});
    c.Property("DisplaySort", &M::DisplaySort).Mark(DataBindingRelatedAttribute{"ActId"});
}

CLIENT_CLASS(ActVipCardInfo, "Lobby.ActVipCardInfo", Framework::Core::ViewModel) {
    using M = ActVipCardInfo;
    c.Property("CardID", [](const M& m) { return m.CardID; });
    c.Property("Active", [](const M& m) { return m.Active; });
    c.Property("EndTime", [](const M& m) { return m.EndTime; });
}

}  // namespace Lobby
