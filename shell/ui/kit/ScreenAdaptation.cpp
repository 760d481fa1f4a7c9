/*
 * Fits the interface to the screen by polling: each component remembers the last value it acted on
 * and does its work again when that value differs. One turns the safe area in pixels into anchor
 * fractions. The other compares the screen's height over width with that of the root canvas's
 * design, which it reads once at start.
 */
#include "shell/ui/kit/ScreenAdaptation.h"

#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "shell/ui/kit/UIRootSeam.h"

namespace Framework::UI {

using namespace Platform;

// ---- AnchorSafeArea ----------------------------------------------------------------------------

void AnchorSafeArea::OnEnable() {
    mLastSafeArea = Screen::safeArea();
    ApplySafeArea();
}

void AnchorSafeArea::Start() {
    mLastSafeArea = Screen::safeArea();
    ApplySafeArea();
}

void AnchorSafeArea::Update() {
    const Rect area = Screen::safeArea();
    if (area == mLastSafeArea) return;
    mLastSafeArea = area;
    ApplySafeArea();
}

void AnchorSafeArea::ApplySafeArea() {
    if (!mAnchorTransform) mAnchorTransform = gameObject()->rectTransform();
    // The device runs the interface full screen; on the desktop the front end follows this only
    // when the client was started with --fullscreen.
    Screen::SetFullScreen(true);
    RectTransform* rt = mAnchorTransform.get();
    if (!rt) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Without a screen size the divisions below would be by zero, so the anchors stay as they are.
    if (w <= 0.0f || h <= 0.0f) return;
    const Rect& a = mLastSafeArea;
    rt->SetAnchorMin({a.x / w, a.y / h});
    // On a 1000 by 2000 screen, an area from y 100 with height 1800 gives 0.05 and 0.95.
    rt->SetAnchorMax({(a.x + a.width) / w, (a.y + a.height) / h});
}

// ---- AutoUIRootMatch ---------------------------------------------------------------------------

void AutoUIRootMatch::ChooseMatch() {
    const float w = static_cast<float>(Screen::width());
    mCurrAspect = w > 0.0f ? static_cast<float>(Screen::height()) / w : 0.0f;
    // With a 1080 by 1920 design (1.78), a height of 1600 gives 1.48 and matches the height; 2400
    // gives 2.22 and matches the width, as do equal aspects.
    if (CanvasScaler* scaler = mCanvasScaler.get())
        scaler->SetMatchWidthOrHeight(mCurrAspect < mRootAspect ? 1.0f : 0.0f);
}

void AutoUIRootMatch::Start() {
    const glm::vec2 design = UIRootSeam::canvasSize();
    mRootAspect = design.x > 0.0f ? design.y / design.x : 0.0f;
    ChooseMatch();
}

void AutoUIRootMatch::Update() {
    // Holds the seconds left until the next check, so a resize can go unnoticed for up to the
    // interval.
    rate -= Time::deltaTime();
    if (rate > 0.0f) return;
    rate = kCheckInterval;
    const float w = static_cast<float>(Screen::width());
    const float aspect = w > 0.0f ? static_cast<float>(Screen::height()) / w : 0.0f;
    if (aspect != mCurrAspect) ChooseMatch();
}

}  // namespace Framework::UI
