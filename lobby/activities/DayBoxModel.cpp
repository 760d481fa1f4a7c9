/*
 * Holds the state a view binds to for one daily box. The setters store a value and raise a change
 * under its property name, while the table row and what is drawn from it are looked up again on
 * each read, so a new box id takes effect at once and no row pointer is kept. The registration at
 * the end exposes the properties for binding and links each derived one to the names it depends
 * on.
 */
#include "lobby/activities/DayBoxModel.h"

#include "data/tables/ActivityTemplateManager.h"

namespace Lobby {

void DayBoxModel::SetDailyBoxId(int32_t v) {
    dailyBoxId_ = v;
    PropChanged("DailyBoxId");
}
void DayBoxModel::SetNeedItemCount(int32_t v) {
    needItemCount_ = v;
    PropChanged("NeedItemCount");
}
void DayBoxModel::SetIsGet(bool v) {
    isGet_ = v;
    PropChanged("IsGet");
}

const Config::DailyBoxConfig* DayBoxModel::DailyBoxConfig() const {
    const auto* table = Config::ActivityDailyBoxManager::instance();
    // The default id of 0 gives no row, as does a table manager that does not exist yet; the
    // getters below then return their fallbacks.
    return table && dailyBoxId_ > 0 ? table->dataIdMap().Find(dailyBoxId_) : nullptr;
}
int32_t DayBoxModel::NeedItemID() const {
    const Config::DailyBoxConfig* row = DailyBoxConfig();
    return row ? row->NeedItemID : 0;
}
int32_t DayBoxModel::NeedItemTotal() const {
    const Config::DailyBoxConfig* row = DailyBoxConfig();
    return row ? row->NeedItemCount : 0;
}
float DayBoxModel::Progress() const {
    const int32_t total = NeedItemTotal();
    // Both sides are cast because integer division would drop the fraction: 3 of 4 gives 0.75, and
    // 6 of 4 gives 1.5.
    return total > 0 ? static_cast<float>(needItemCount_) / static_cast<float>(total) : 0.0f;
}
int32_t DayBoxModel::BoxIamge() const {
    const Config::DailyBoxConfig* row = DailyBoxConfig();
    return row ? row->AwardBoxIconIndex : -1;
}

CLIENT_CLASS(DayBoxModel, "Lobby.DayBoxModel", Framework::Core::ViewModel) {
    using M = DayBoxModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    const DataBindingAttribute bind{};
    c.Property("DailyBoxId", &M::DailyBoxId, &M::SetDailyBoxId).Mark(bind);
    c.Property("NeedItemCount", &M::NeedItemCount, &M::SetNeedItemCount).Mark(bind);
    c.Property("IsGet", &M::IsGet, &M::SetIsGet).Mark(bind);
    c.Property("DailyBoxConfig", &M::DailyBoxConfig)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"DailyBoxId"});
    c.Property("NeedItemID", &M::NeedItemID)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"DailyBoxId"});
    c.Property("NeedItemTotal", &M::NeedItemTotal)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"DailyBoxId"});
    // The target comes from the id's row and the collected amount from the count, so a change of
    // either must refresh it.
    c.Property("Progress", &M::Progress)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"DailyBoxId,NeedItemCount"});
    c.Property("BoxIamge", &M::BoxIamge).Mark(bind).Mark(DataBindingRelatedAttribute{"DailyBoxId"});
}

}  // namespace Lobby
