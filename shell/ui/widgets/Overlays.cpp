/*
 * Runs three overlays: a message faded out by a per-frame routine, a menu attached to a canvas on
 * a side of the pointer where it fits, and a panel that follows a list of pending names. Toast and
 * UIWait both deactivate their object in Awake. Toast::Show activates it again by itself, but
 * nothing here reactivates UIWait's object, so it must be switched on from outside before Update
 * can count. The blocks at the end register the widgets' fields by name and the reference types
 * those fields use.
 */
#include "shell/ui/widgets/Overlays.h"

#include <algorithm>

#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransformUtility.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/UITool.h"

namespace Framework::UI {

// ---------------------------------------------------------------------------------------------
// Toast

void Toast::Awake() {
    instance_ = Platform::Ref<Toast>(this);
    gameObject()->SetActive(false);
}

void Toast::Show(const std::string& rTextTip, float rTimeLength) {
    // Without this stop, two fades would write the same alpha, and the older one would hide the
    // object in the middle of the new message.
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
        // Alpha is computed before elapsed advances, so the first write is full opacity. With 1 s
        // and 0.25 s frames the writes are 1, 0.75, 0.5 and 0.25, then the lines after the loop
        // write 0 and hide the object. A length of zero or less skips the loop and hides after the
        // first frame.
        const float alpha = timeLength > 0.0f ? 1.0f - elapsed / timeLength : 0.0f;
        if (TipGroup) TipGroup->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        elapsed += Platform::Time::deltaTime();
        co_await Platform::NextFrame();
    }
    if (TipGroup) TipGroup->SetAlpha(0.0f);
    gameObject()->SetActive(false);  // ends this routine at its end
}

// ---------------------------------------------------------------------------------------------
// ClickMenu

void ClickMenu::Start() {
    // The order matches the results of CheckMenuEdge (0 left-up, 1 right-up, 2 right-down, 3
    // left-down), because CreateMenu indexes this array with them.
    mMenus = {mLeftTop, mRightTop, mRightBottom, mLeftBottom};
    if (!mCanvas)
        mCanvas = Platform::Ref<Platform::Canvas>(GetComponentInParent<Platform::Canvas>());
}

void ClickMenu::CreateMenu(glm::vec2 rCurMousePositon, Platform::GameObject* rNewObj, float fWidth,
                           float fHeight) {
    if (!rNewObj) return;
    // CreateMenu may be called before Start has run; an all-zero array means the pivots have not
    // been copied yet.
    if (mMenus == std::array<glm::vec2, 4>{})
        mMenus = {mLeftTop, mRightTop, mRightBottom, mLeftBottom};
    if (!mCanvas)
        mCanvas = Platform::Ref<Platform::Canvas>(GetComponentInParent<Platform::Canvas>());
    Platform::Canvas* canvas = mCanvas.get();
    if (!canvas || !canvas->gameObject()->rectTransform()) {
        Qk::GLog::LogError("ClickMenu: no canvas to place the menu on");
        return;
    }
    // Only an object other than the last one shown needs a parent and a fresh mMenuRect; the same
    // object is just switched on again.
    const bool first = kNewMenu.get() != rNewObj;
    kNewMenu = Platform::Ref<Platform::GameObject>(rNewObj);
    mLocalPosition = UITool::ScreenPointToLocalPointInRectangle(
        canvas->gameObject()->rectTransform(), rCurMousePositon, canvas->worldCamera());
    mScaleWidth = fWidth * canvas->scaleFactor();
    mScaleHeight = fHeight * canvas->scaleFactor();
    const Platform::Rect pixels = canvas->pixelRect();
    const int corner = CheckMenuEdge(mLocalPosition, {mScaleWidth, mScaleHeight},
                                     {pixels.width * 0.5f, pixels.height * 0.5f});
    if (first) {
        rNewObj->transform()->SetParent(canvas->transform(), false);
        mMenuRect = Platform::Ref<Platform::RectTransform>(rNewObj->rectTransform());
    } else {
        rNewObj->SetActive(true);
    }
    // Corner 4 means no side has room: the object is still attached or reactivated, but keeps the
    // size, pivot and position it had.
    if (corner < 4) SetMenu(mMenus[static_cast<size_t>(corner)], {mScaleWidth, mScaleHeight});
}

void ClickMenu::SetMenu(glm::vec2 pivot, glm::vec2 size) {
    Platform::RectTransform* rect = mMenuRect.get();
    if (!rect) return;
    rect->SetSizeDelta(size);
    rect->SetAnchorMin(glm::vec2(0.0f));
    rect->SetAnchorMax(glm::vec2(0.0f));
    rect->SetLocalScale(glm::vec3(1.0f));
    // The pivot decides the side: (0, 1) puts the menu's top left corner on the point, so it
    // extends right and down.
    rect->SetPivot(pivot);
    rect->SetLocalPosition({mLocalPosition, 0.0f});
}

void ClickMenu::CloseMenu() {
    // kNewMenu is kept, so opening the same object again takes the reactivating branch of
    // CreateMenu.
    if (kNewMenu) kNewMenu->SetActive(false);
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
    // Update calls this every frame, so the state is compared first and SetActive runs only on a
    // change.
    if (WaitPanelGO && WaitPanelGO->activeSelf() != on) WaitPanelGO->SetActive(on);
}

void UIWait::StartWait(const std::string& rWaitName, bool bImmediately) {
    if (std::find(WaitItems.begin(), WaitItems.end(), rWaitName) == WaitItems.end())
        WaitItems.push_back(rWaitName);
    // Update hides the panel only when no name is pending, so it stays up even though MinWaitTime
    // has not been reached.
    if (bImmediately) ShowPanel(true);
}

void UIWait::EndWait(const std::string& rWaitName) {
    // Hiding is left to the next Update: a wait that starts before then keeps the panel up and the
    // timer running.
    std::erase(WaitItems, rWaitName);
}

void UIWait::Update() {
    if (WaitItems.empty()) {
        ShowPanel(false);
        CurWaitTime = 0.0f;
        return;
    }
    // One timer serves all names and restarts only once the list is seen empty, so a name added at
    // 0.9 s inherits that time.
    CurWaitTime += Platform::Time::deltaTime();
    if (CurWaitTime >= MinWaitTime) ShowPanel(true);
}

CLIENT_CLASS(Toast, "Framework.UI.Toast", void) {
    c.Mark(::UI::ComponentClass::Of<Toast>());
    c.Property("TipBG", &Toast::TipBG);
    c.Property("TipText", &Toast::TipText);
    c.Property("TipGroup", &Toast::TipGroup);
}
CLIENT_CLASS(ClickMenu, "Framework.UI.ClickMenu", void) {
    c.Mark(::UI::ComponentClass::Of<ClickMenu>());
    c.Property("mLeftTop", &ClickMenu::mLeftTop);
    c.Property("mRightTop", &ClickMenu::mRightTop);
    c.Property("mRightBottom", &ClickMenu::mRightBottom);
    c.Property("mLeftBottom", &ClickMenu::mLeftBottom);
    c.Property("mCanvas", &ClickMenu::mCanvas);
}
CLIENT_CLASS(UIWait, "Framework.UI.UIWait", void) {
    c.Mark(::UI::ComponentClass::Of<UIWait>());
    c.Property("WaitPanelGO", &UIWait::WaitPanelGO);
    c.Property("TxtWaitTips", &UIWait::TxtWaitTips);
    c.Property("MinWaitTime", &UIWait::MinWaitTime);
}

// The constant exists for its initializer, which registers the reference types during static
// initialization.
[[maybe_unused]] const bool kOverlayFields = [] {
    ::UI::FieldTypes::RegisterReference<Platform::Image>();
    ::UI::FieldTypes::RegisterReference<Platform::Text>();
    ::UI::FieldTypes::RegisterReference<Platform::CanvasGroup>();
    ::UI::FieldTypes::RegisterReference<Platform::Canvas>();
    return true;
}();

}  // namespace Framework::UI
