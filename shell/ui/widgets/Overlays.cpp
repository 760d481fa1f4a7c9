#include "shell/ui/widgets/Overlays.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "shell/framework/ClassRegistry.h"

namespace Framework::UI {

// ---------------------------------------------------------------------------------------------
// Toast

void Toast::Awake() {
    instance_ = Platform::Ref<Toast>(this);
    gameObject()->SetActive(false);
}

void Toast::Show(const std::string& rTextTip, float rTimeLength) {
    if (running_) StopRoutine(running_);
    gameObject()->SetActive(true);
    if (TipText) TipText->SetText(rTextTip);
    // The routine belongs to the toast's object: it ends when the toast goes away.
    running_ = StartRoutine(Fade(rTimeLength));
}

Platform::Routine Toast::Fade(float timeLength) {
    co_await Platform::NextFrame();
    float elapsed = 0.0f;
    while (elapsed < timeLength) {
        const float alpha = timeLength > 0.0f ? 1.0f - elapsed / timeLength : 0.0f;
        if (TipGroup) TipGroup->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        elapsed += Platform::Time::deltaTime();
        co_await Platform::NextFrame();
    }
    if (TipGroup) TipGroup->SetAlpha(0.0f);
    gameObject()->SetActive(false);  // ends this routine at its end
}

// ---------------------------------------------------------------------------------------------
// UIWait

void UIWait::Awake() {
    instance_ = Platform::Ref<UIWait>(this);
    WaitItems.clear();
    ShowPanel(false);
    gameObject()->SetActive(false);
}

void UIWait::ShowPanel(bool on) {
    if (WaitPanelGO && WaitPanelGO->activeSelf() != on) WaitPanelGO->SetActive(on);
}

void UIWait::StartWait(const std::string& rWaitName, bool bImmediately) {
    if (std::find(WaitItems.begin(), WaitItems.end(), rWaitName) == WaitItems.end())
        WaitItems.push_back(rWaitName);
    if (bImmediately) ShowPanel(true);
}

void UIWait::EndWait(const std::string& rWaitName) {
    std::erase(WaitItems, rWaitName);
}

void UIWait::Update() {
    if (WaitItems.empty()) {
        ShowPanel(false);
        CurWaitTime = 0.0f;
        return;
    }
    CurWaitTime += Platform::Time::deltaTime();
    if (CurWaitTime >= MinWaitTime) ShowPanel(true);
}

CLIENT_CLASS(Toast, "Framework.UI.Toast", void) {}
CLIENT_CLASS(UIWait, "Framework.UI.UIWait", void) {
    c.Property("MinWaitTime", &UIWait::MinWaitTime);
}

}  // namespace Framework::UI
