/*
 * Keeps window records by type and fills them from a resource pool. Add needs a template path for
 * the type and interns it as the pool key; AllocateWindow then polls the pool with that key and
 * stores the instance and its window, or sets the failed flag. The table and a running routine
 * share the record, so removing it from the table does not stop an allocation.
 */
#include "shell/ui/windows/WindowRecord.h"

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "platform/text/CompositeFormat.h"

namespace UI {

void WindowRecord::Release() {
    // The node goes back while the handle still refers to it; clearing the handle first would
    // leave nothing to return.
    resNode.FreeSelf();
    resNode = PoolGameNode{};
    ui.reset();
}

WindowRecordPtr WindowTable::Find(const Framework::Core::ClassInfo* type) const {
    for (auto& [t, r] : records_)
        if (t == type) return r;
    return nullptr;
}

WindowRecordPtr WindowTable::Add(const Framework::Core::ClassInfo* type) {
    const std::string* path = type ? WindowTypes::TemplatePath(*type) : nullptr;
    if (!path) {
        if (type)
            Qk::GLog::LogError("window " + type->fullName() +
                               " cannot be shown: it has no UIResConfigAttribute");
        return nullptr;
    }
    auto record = std::make_shared<WindowRecord>();
    record->type = type;
    record->uiResConfig = Qk::StringMap::instance().GetKey(*path);
    records_.emplace_back(type, record);
    return record;
}

void WindowTable::Remove(const Framework::Core::ClassInfo* type, const WindowRecordPtr& record) {
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].first != type) continue;
        // A caller with an older record must not drop a newer one of the same type, so a mismatch
        // leaves the table unchanged.
        if (record && records_[i].second != record) return;
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

Platform::Routine AllocateWindow(WindowRecordPtr record) {
    record->failed = false;
    for (;;) {
        PoolGameNode node;
        try {
            node = PoolResProcessor::TryAllocateNodeAsync(record->uiResConfig);
        } catch (const std::exception& e) {
            record->failed = true;
            Qk::GLog::LogError(Platform::Format("window {0} is not shown: {1}",
                                                record->type->fullName(), e.what()));
            co_return;
        }
        if (node.node) {
            auto* ui = node.node->GetComponent<SimpleModeUI>();
            if (!ui) {
                record->failed = true;
                Qk::GLog::LogError(Platform::Format(
                    "window {0} is not shown: the root of \"{1}\" has no SimpleModeUI component",
                    record->type->fullName(),
                    Qk::StringMap::instance().GetValue(record->uiResConfig)));
                // The record does not hold this node yet, so Release could not return it later.
                node.FreeSelf();
                co_return;
            }
            record->resNode = std::move(node);
            record->ui = ui;
            co_return;
        }
        // An empty node without an exception means not ready yet; the wait lets a frame pass
        // between attempts.
        co_await Platform::NextFrame();
    }
}

void PlaceUnderLayer(SimpleModeUI& ui, Platform::Transform& layer) {
    ui.transform()->SetParent(&layer, false);
}

}  // namespace UI
