/*
 * Shows and removes windows through two queues, each drained by its own endless routine started in
 * Awake. The table of registered types ties them together: a type enters it when its show is
 * requested and leaves it when its leave is taken or its load fails. Each routine looks its type
 * up again before acting, because the table can change while the other is suspended.
 */
#include "shell/ui/windows/FixedUIManager.h"

#include <stdexcept>

#include "containers/GLog.h"

namespace UI {

FixedUIManager::~FixedUIManager() {
    // A later manager may have taken over the static pointer in its Awake; only the current holder
    // clears it.
    if (s_instance == this) s_instance = nullptr;
}

void FixedUIManager::Awake() {
    s_instance = this;
    Platform::DontDestroyOnLoad(transform()->root()->gameObject());
    StartRoutine(RunShow());
    StartRoutine(RunLeave());
}

void FixedUIManager::AddCurrentShow(const Framework::Core::ClassInfo* type, std::any paramter) {
    if (!type) return;
    // A type counts as registered from its request on, even while it is still queued or loading.
    if (currentUIMap_.Find(type)) {
        Qk::GLog::LogException(std::runtime_error("The UI Has Exit!" + type->fullName()));
        return;
    }
    if (!currentUIMap_.Add(type)) return;
    showQueue_.push_back(MsgParameter{type, std::move(paramter)});
}

void FixedUIManager::AddCurrentShow(std::string_view className, std::any paramter) {
    AddCurrentShow(WindowTypes::Named(className), std::move(paramter));
}

void FixedUIManager::ClearCurrentShow(const Framework::Core::ClassInfo* type) {
    // The type stays registered until RunLeave takes this request, so showing it before then is
    // still refused.
    if (type && currentUIMap_.Find(type)) leaveQueue_.push_back(MsgParameter{type, {}});
}

void FixedUIManager::ClearCurrentShow(std::string_view className) {
    ClearCurrentShow(WindowTypes::Named(className));
}

SimpleModeUI* FixedUIManager::GetInstance(const Framework::Core::ClassInfo* type) const {
    auto record = type ? currentUIMap_.Find(type) : nullptr;
    return record ? record->ui.get() : nullptr;
}

SimpleModeUI* FixedUIManager::GetInstance(std::string_view className) const {
    return GetInstance(Framework::Core::ClassRegistry::Global().Find(className));
}

void FixedUIManager::Clear() {
    for (auto& [type, record] : currentUIMap_.records())
        leaveQueue_.push_back(MsgParameter{type, {}});
}

Platform::Routine FixedUIManager::RunShow() {
    for (;;) {
        if (showQueue_.empty()) {
            co_await Platform::NextFrame();
            continue;
        }
        // The request is moved out before any wait, because callers may add to the queue while
        // this routine is suspended.
        MsgParameter request = std::move(showQueue_.front());
        showQueue_.pop_front();
        if (!request.type) continue;
        WindowRecordPtr record = currentUIMap_.Find(request.type);
        if (!record) continue;  // left before it was shown
        if (!record->ui) {
            co_await AllocateWindow(record);
            if (!record->ui) {
                currentUIMap_.Remove(request.type, record);  // may be requested again
                continue;
            }
            // Comparing records, not just presence, matters: the type may have left and been
            // requested again during the load, and the new record has its own request in the
            // queue.
            if (currentUIMap_.Find(request.type) != record) {
                record->Release();  // its leave was taken while it loaded
                continue;
            }
            PlaceUnderLayer(*record->ui, *transform());
        }
        // Waiting here holds back later shows only; RunLeave keeps running and can take a leave
        // meanwhile.
        if (SimpleModeUI* ui = record->ui.get()) co_await ui->OnShow(std::move(request.paramter));
    }
}

Platform::Routine FixedUIManager::RunLeave() {
    for (;;) {
        if (leaveQueue_.empty()) {
            co_await Platform::NextFrame();
            continue;
        }
        MsgParameter request = std::move(leaveQueue_.front());
        leaveQueue_.pop_front();
        if (!request.type) continue;
        WindowRecordPtr record = currentUIMap_.Find(request.type);
        if (!record) continue;
        // The local record keeps the instance reachable through OnLeave, although the table no
        // longer holds it.
        currentUIMap_.Remove(request.type, record);
        SimpleModeUI* ui = record->ui.get();
        if (!ui) continue;  // not allocated yet: the show routine gives it back
        co_await ui->OnLeave();
        record->Release();
    }
}

}  // namespace UI
