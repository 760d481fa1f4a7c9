/*
 * Runs popups as a queue with one consumer: the public calls check a request and append it to
 * cmdQueue_, and the RunShow routine started in Awake takes the commands one at a time, loading,
 * showing or releasing windows. Both sides share currentUIMap_, where a type gets its record
 * before its first open command is queued. Clear can empty that map while a command waits or a
 * routine is suspended, so RunShow looks records up again instead of relying on the check made at
 * queue time.
 */
#include "shell/ui/windows/PopupUIManager.h"

#include "platform/helpers/SceneObjectExtension.h"

namespace UI {

PopupUIManager::~PopupUIManager() {
    if (s_instance == this) s_instance = nullptr;
}

void PopupUIManager::Awake() {
    Platform::DontDestroyOnLoad(transform()->root()->gameObject());
    StartRoutine(RunShow());
}

void PopupUIManager::OnEnable() {
    s_instance = this;
}

void PopupUIManager::OnDisable() {
    // The comparison matters when another manager has been enabled in the meantime: the one going
    // away must not wipe the pointer to its successor.
    if (s_instance == this) s_instance = nullptr;
}

void PopupUIManager::Show(const Framework::Core::ClassInfo* type, std::any paramter) {
    if (!type) return;
    // The record is made here and not in RunShow, so a CloseType called right after this Show
    // already finds the type and can queue behind it.
    if (!currentUIMap_.Find(type) && !currentUIMap_.Add(type)) return;
    cmdQueue_.push_back(MsgParameter{true, type, std::move(paramter), nullptr});
}

void PopupUIManager::Show(std::string_view className, std::any paramter) {
    Show(WindowTypes::Named(className), std::move(paramter));
}

void PopupUIManager::CloseType(const Framework::Core::ClassInfo* type) {
    if (type && currentUIMap_.Find(type))
        cmdQueue_.push_back(MsgParameter{false, type, {}, nullptr});
}

void PopupUIManager::CloseType(std::string_view className) {
    CloseType(WindowTypes::Named(className));
}

void PopupUIManager::CloseInstance(SimpleModeUI* uiInstance) {
    if (!uiInstance || !uiInstance->gameObject()->activeSelf()) return;
    if (!currentUIMap_.Find(WindowTypes::OfInstance(uiInstance))) return;
    cmdQueue_.push_back(MsgParameter{false, nullptr, {}, uiInstance});
}

SimpleModeUI* PopupUIManager::GetUI(const Framework::Core::ClassInfo* type) const {
    auto record = type ? currentUIMap_.Find(type) : nullptr;
    return record ? record->ui.get() : nullptr;
}

SimpleModeUI* PopupUIManager::GetUI(std::string_view className) const {
    // Goes to the registry directly, since WindowTypes::Named would log an error for an unknown
    // name and a mere query should just give null.
    return GetUI(Framework::Core::ClassRegistry::Global().Find(className));
}

bool PopupUIManager::IsShow(const Framework::Core::ClassInfo* type) const {
    SimpleModeUI* ui = GetUI(type);
    return ui && ui->gameObject()->activeSelf();
}

void PopupUIManager::SetActive(const Framework::Core::ClassInfo* type, bool isShow) {
    if (SimpleModeUI* ui = GetUI(type))
        Platform::SceneObjectExtension::TrySetActive(ui->gameObject(), isShow);
}

void PopupUIManager::Clear() {
    for (auto& [type, record] : currentUIMap_.records())
        if (record->ui || record->resNode.attachPool) record->Release();
    currentUIMap_.Clear();
}

Platform::Routine PopupUIManager::RunShow() {
    for (;;) {
        if (cmdQueue_.empty()) {
            co_await Platform::NextFrame();
            continue;
        }
        MsgParameter cmd = std::move(cmdQueue_.front());
        cmdQueue_.pop_front();
        if (!cmd.isOpen) {
            SimpleModeUI* window = cmd.instance ? cmd.instance.get() : GetUI(cmd.type);
            if (!window) continue;
            Platform::Ref<SimpleModeUI> held(window);
            co_await window->OnLeave();
            if (!held) continue;
            // Clear may have run during OnLeave, and a later Show may have made a new record for
            // the same type. Only a record that still holds this very window is released.
            if (auto record = currentUIMap_.Find(WindowTypes::OfInstance(held.get()));
                record && record->ui == held)
                record->Release();
            continue;
        }
        if (!cmd.type) continue;
        WindowRecordPtr record = currentUIMap_.Find(cmd.type);
        if (!record) continue;  // cleared while queued
        if (!record->ui) {
            co_await AllocateWindow(record);
            SimpleModeUI* ui = record->ui.get();
            if (!ui) continue;
            // Compares records, not just presence: Clear followed by Show of the same type during
            // the load leaves a different record under the same key, and this one would otherwise
            // stay on screen with no map entry.
            if (currentUIMap_.Find(cmd.type) != record) {
                record->Release();  // cleared while it loaded
                continue;
            }
            if (auto* rc = ui->gameObject()->rectTransform()) {
                Platform::SceneObjectExtension::SetSubCanvasToParent(rc,
                                                                     gameObject()->rectTransform());
            } else {
                ui->transform()->SetParent(transform(), false);
            }
        }
        if (SimpleModeUI* ui = record->ui.get()) co_await ui->OnShow(std::move(cmd.paramter));
    }
}

}  // namespace UI
