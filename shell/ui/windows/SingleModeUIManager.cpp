/*
 * Shows one window at a time by feeding requests through cmdQueue_ to the RunShow routine started
 * in Awake. Each pass waits for a request, makes the window in currentUI_ leave, and only then
 * takes the request off the queue and shows its window. SetCurrentShow registers the type in
 * currentUIMap_ before queueing, and RunShow drops a request whose record has since been cleared.
 */
#include "shell/ui/windows/SingleModeUIManager.h"

namespace UI {

SingleModeUIManager::~SingleModeUIManager() {
    if (s_instance == this) s_instance = nullptr;
}

void SingleModeUIManager::Awake() {
    s_instance = this;
    Platform::DontDestroyOnLoad(transform()->root()->gameObject());
    StartRoutine(RunShow());
}

void SingleModeUIManager::SetCurrentShow(const Framework::Core::ClassInfo* type,
                                         std::any paramter) {
    if (!type) return;
    if (!currentUIMap_.Find(type) && !currentUIMap_.Add(type)) return;
    cmdQueue_.push_back(MsgParameter{type, std::move(paramter)});
}

void SingleModeUIManager::SetCurrentShow(std::string_view className, std::any paramter) {
    SetCurrentShow(WindowTypes::Named(className), std::move(paramter));
}

void SingleModeUIManager::ClearCurrentShow() {
    // The null type travels through the queue like any request, so windows asked for earlier still
    // get their full show before the layer goes empty.
    cmdQueue_.push_back(MsgParameter{nullptr, {}});
}

void SingleModeUIManager::Clear() {
    for (auto& [type, record] : currentUIMap_.records())
        if (record->ui || record->resNode.attachPool) record->Release();
    currentUIMap_.Clear();
    currentUI_.reset();
}

Platform::Routine SingleModeUIManager::RunShow() {
    for (;;) {
        if (cmdQueue_.empty()) {
            co_await Platform::NextFrame();
            continue;
        }
        // Works on a local copy because Clear can reset currentUI_ while OnLeave is suspended.
        if (WindowRecordPtr current = currentUI_) {
            if (SimpleModeUI* ui = current->ui.get()) {
                co_await ui->OnLeave();
                current->Release();
            }
            currentUI_.reset();
        }
        if (cmdQueue_.empty()) continue;  // cleared meanwhile
        MsgParameter request = std::move(cmdQueue_.front());
        cmdQueue_.pop_front();
        if (!request.type) continue;
        WindowRecordPtr record = currentUIMap_.Find(request.type);
        if (!record) continue;  // cleared while queued
        // Set before the load, so currentWindow() gives null until the instance arrives; a failed
        // load resets it below.
        currentUI_ = record;
        if (!record->ui) {
            co_await AllocateWindow(record);
            if (!record->ui) {
                if (currentUI_ == record) currentUI_.reset();
                continue;
            }
            PlaceUnderLayer(*record->ui, *transform());
        }
        if (SimpleModeUI* ui = record->ui.get()) co_await ui->OnShow(std::move(request.paramter));
    }
}

}  // namespace UI
