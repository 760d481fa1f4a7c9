/*
 * Small UI components turn platform input into events and state that templates can bind to.
 * Clicks, text changes, press lengths, drags and drops arrive through platform handlers or
 * listeners and leave through a component's own event or callback. A tab's toggle change runs
 * Apply, which switches the tab's pages and then reports to the strip it belongs to. The item pool
 * is built on first use, so its prefab has to be assigned by then. The registrations at the end
 * publish properties by name, and some of those names lead to setters with side effects, such as
 * hiding an object.
 */
#include "shell/ui/widgets/InteractionWidgets.h"

#include <algorithm>
#include <cmath>

#include "containers/GLog.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/framework/SoundPlayer.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace Framework::UI {

using Core::WidgetEventAttribute;
using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// ButtonAssist, InputFieldAssist, DelayClickEvent

void ButtonAssist::Awake() {
    // A button assigned beforehand wins; the lookup on the own object is only the fallback. With
    // neither, the component stays idle and its onClick is not fired by a press.
    if (!Button) Button = GetComponent<Platform::Button>();
    if (Button) Button->onClick.Add([this] { OnClick(); });
}

// The invalid branch returns before onClick.Invoke, so listeners of this component never hear a
// blocked click, although the platform button itself still fired. A missing sound player silences
// either branch but does not stop the relay.
void ButtonAssist::OnClick() {
    Core::ISoundPlayer* sound = Core::SoundPlayer::Instance();
    if (IsInValid) {
        if (sound) sound->PlayMulti(AudioDisableClipName);
        return;
    }
    if (sound) sound->PlayMulti(AudioClipName);
    onClick.Invoke();
}

void ButtonAssist::OnDestroy() {
    // The listener added in Awake captures this, so the button must not keep it after the
    // component is gone.
    if (Button) Button->onClick.Clear();
}

void InputFieldAssist::Awake() {
    // Unlike ButtonAssist, this lookup replaces whatever InputField held before. The token from
    // Add is kept so that OnDestroy can take off this one listener and leave those of others in
    // place.
    InputField = GetComponent<Platform::InputField>();
    if (InputField)
        token_ = InputField->onValueChanged.Add(
            [this](const std::string& text) { OnChangedFunc.Invoke(text); });
}

void InputFieldAssist::OnDestroy() {
    if (InputField) InputField->onValueChanged.Remove(token_);
}

std::string InputFieldAssist::Content() const {
    return InputField ? InputField->text() : "";
}

// The text goes through the field's SetText, so a value set from code reaches OnChangedFunc by the
// same listener as typed text. Without a field the value is dropped and Content stays empty.
void InputFieldAssist::SetContent(std::string value) {
    if (InputField) InputField->SetText(std::move(value));
}

// The base handler runs first in all three overrides, so the ordinary button behaviour is kept. A
// pressTime_ of zero or more means a press is being timed; -1 means none is.
void DelayClickEvent::OnPointerDown(Platform::PointerEventData& eventData) {
    Platform::Button::OnPointerDown(eventData);
    pressTime_ = Platform::Time::realtimeSinceStartupAsDouble();
}

void DelayClickEvent::OnPointerUp(Platform::PointerEventData& eventData) {
    Platform::Button::OnPointerUp(eventData);
    // A release without a timed press reports nothing. That covers a pointer that left the button,
    // since OnPointerExit resets the time, and a second release after the first.
    if (pressTime_ < 0.0) return;
    // The whole press counts, in whole milliseconds (a press of a minute or more is still long).
    const double heldMs = static_cast<double>(
        std::llround((Platform::Time::realtimeSinceStartupAsDouble() - pressTime_) * 1000.0));
    // The reset comes before the event, so listeners already find the button idle.
    pressTime_ = -1.0;
    // The limit itself counts as long: with 0.5 s, a press of 499.9996 ms rounds to 500 and passes
    // 500 <= 500. With the default limit of 0 every reported press is long.
    OnLongClick.Invoke(static_cast<double>(mLongClickLimitTime) * 1000.0 <= heldMs);
}

void DelayClickEvent::OnPointerExit(Platform::PointerEventData& eventData) {
    Platform::Button::OnPointerExit(eventData);
    pressTime_ = -1.0;
}

// ---------------------------------------------------------------------------------------------
// Drag relays

void DragPanel::OnBeginDrag(Platform::PointerEventData& e) {
    // Calling an empty std::function throws, so each callback is tested first; both may be left
    // unset.
    if (OnDragBeginEvent) OnDragBeginEvent(e);
}
void DragPanel::OnDrag(Platform::PointerEventData& e) {
    if (OnDragEvent) OnDragEvent(e);
}
void DragPanel::OnDrop(Platform::PointerEventData&) {
    // Listeners receive the object that was dropped onto, not the one being dragged, because the
    // event data is ignored here.
    OnDropHandler.Invoke(gameObject());
}

// In each of the three handlers the list moves first, so a callback that reads its position sees
// the result of this event. Without a list the callback still runs.
void ScrollRectOnDrag::OnBeginDrag(Platform::PointerEventData& e) {
    if (ScrollRect) ScrollRect->OnBeginDrag(e);
    if (OnBeginDragHandler) OnBeginDragHandler(gameObject());
}
void ScrollRectOnDrag::OnDrag(Platform::PointerEventData& e) {
    if (ScrollRect) ScrollRect->OnDrag(e);
    if (OnDragHandler) OnDragHandler(gameObject());
}
void ScrollRectOnDrag::OnEndDrag(Platform::PointerEventData& e) {
    if (ScrollRect) ScrollRect->OnEndDrag(e);
    if (OnEndDragHandler) OnEndDragHandler(gameObject());
}

// ---------------------------------------------------------------------------------------------
// Tabs

void TabView::OnTabChanged(TabButton* button) {
    // The current tab is stored before the event, so a listener can read CurTabBtn. The event
    // carries the button's TabIndex, which is set freely and need not equal its position in
    // TabButtons, the number CurTabIndex returns.
    CurTabBtn = Platform::Ref<TabButton>(button);
    OnTabChangedFunc.Invoke(button ? button->TabIndex : -1);
}

int TabView::CurTabIndex() const {
    for (size_t i = 0; i < TabButtons.size(); ++i)
        if (TabButtons[i] && TabButtons[i]->isOn()) return static_cast<int>(i);
    return -1;
}

void TabView::SetCurTabIndex(int index) {
    // Switching every button off needs the group's consent for the moment.
    const bool allow = allowSwitchOff;
    // The old setting is put back at the end, so a strip that normally insists on one active tab
    // does so again afterwards.
    allowSwitchOff = true;
    // The others go off before the chosen one goes on. For index 1 of three tabs, 0 and 2 are
    // switched off, then 1 on. An index of -1 matches no position, so the loop alone clears the
    // strip. Empty references are skipped.
    for (size_t i = 0; i < TabButtons.size(); ++i)
        if (TabButtons[i] && static_cast<int>(i) != index) TabButtons[i]->SetIsOn(false);
    if (index >= 0 && index < static_cast<int>(TabButtons.size()) && TabButtons[index])
        TabButtons[index]->SetIsOn(true);
    allowSwitchOff = allow;
}

void TabButton::Awake() {
    Platform::Toggle::Awake();
    onValueChanged.Add([this](bool on) { Apply(on); });
    // The listener hears only later changes, so the pages are brought in line with the starting
    // state here. A tab that starts on also reports to its strip at this point.
    Apply(isOn());
}

void TabButton::Apply(bool on) {
    for (auto& go : TabContents)
        if (go) go->SetActive(on);
    for (auto& go : DeactiveTabContents)
        if (go) go->SetActive(!on);
    // A tab going off only swaps its pages. Moving from one tab to another therefore gives one
    // report, and with all tabs off CurTabBtn still holds the last one switched on.
    if (!on) return;
    // The cast yields null for a tab without a group or in a plain toggle group, and then nothing
    // is reported. The pages are already switched when the strip's listeners run.
    if (auto* view = dynamic_cast<TabView*>(group())) view->OnTabChanged(this);
}

void TabButton::OnCloned(const Platform::CloneMap& map) {
    Platform::Toggle::OnCloned(map);
    // The copy constructor copied references to the original's pages. Without this mapping the
    // clone would switch the pages of the tab it was copied from.
    for (auto& go : TabContents) go = map.Map(go);
    for (auto& go : DeactiveTabContents) go = map.Map(go);
}

// ---------------------------------------------------------------------------------------------
// UIArrayPool

Platform::GameObject* UIArrayPool::GetObject() {
    // The flag is set only once the pool exists. A call without a prefab logs and returns null,
    // and a later call can still succeed after the prefab is assigned.
    if (!mIsInited) {
        if (!PrefabObj) {
            GLog::LogErrorFormat("UIArrayPool {0} has no prefab", name());
            return nullptr;
        }
        // Without a pool root of its own the idle items wait under a hidden child.
        if (RootPoolObj)
            mObjectPool =
                std::make_unique<Core::SceneObjectPool>(RootPoolObj.get(), PrefabObj.get(), 0);
        else
            mObjectPool = std::make_unique<Core::SceneObjectPool>(name() + "_Pool", PrefabObj.get(),
                                                                  gameObject(), 0);
        mIsInited = true;
    }
    return mObjectPool->Alloc(nullptr);
}

// Does nothing for null or while there is no pool, such as before the first GetObject.
void UIArrayPool::Free(Platform::GameObject* go) {
    if (mObjectPool && go) mObjectPool->Free(go);
}

std::vector<Platform::GameObject*> UIArrayPool::Preload(int nCount, int nUseCount,
                                                        Platform::Transform* rTrans) {
    std::vector<Platform::GameObject*> taken;
    // All instances are taken before any is given back. Freeing inside this loop would let the
    // next GetObject hand out the same item again, and no spares would build up.
    for (int i = 0; i < nCount; ++i)
        if (Platform::GameObject* go = GetObject()) taken.push_back(go);
    std::vector<Platform::GameObject*> kept;
    for (size_t i = 0; i < taken.size(); ++i) {
        // With nCount 3 and nUseCount 2, items 0 and 1 go under rTrans and item 2 returns to the
        // pool. The result is shorter than nUseCount when nCount is smaller, and empty when there
        // is no prefab.
        if (static_cast<int>(i) < nUseCount) {
            taken[i]->transform()->SetParent(rTrans, false);
            kept.push_back(taken[i]);
        } else {
            Free(taken[i]);
        }
    }
    return kept;
}

void UIArrayPool::OnDestroy() {
    mObjectPool.reset();
}

// ---------------------------------------------------------------------------------------------
// Switches, size follower, screen adaptor

void SceneObjectActive::SetIsActive(bool value) {
    mIsActive = value;
    // The comparison uses the object's real flag, not the last value set here, so a change made
    // elsewhere is overridden by the next set even if the value is the same.
    if (gameObject()->activeSelf() != value) gameObject()->SetActive(value);
}

void SceneObjectActiveOrDel::SetSceneObjectName(std::string value) {
    mSceneObjectName = std::move(value);
    // An empty or equal name leaves the object as it is; it does not show an object that an
    // earlier name hid.
    if (mSceneObjectName.empty() || mSceneObjectName == gameObject()->name()) return;
    // The handle is read at this moment, so it must be set before the name; until then a differing
    // name only hides the object.
    if (mSceneObjectHandle == SceneObjectHandle::Active)
        gameObject()->SetActive(false);
    else
        Platform::Destroy(gameObject());
}

void RectTransformSizeFollow::Follow() {
    Platform::RectTransform* own = gameObject()->rectTransform();
    // Without a target the present size is kept.
    if (!own || !FollowTarget) return;
    const Platform::Rect target = FollowTarget->rect();
    // Only the width and height of PaddingRect count, as totals for both sides. The cap comes
    // after the padding: a target 200 wide with padding 20 and MaxWidth 210 gives 210.
    float width = target.width + PaddingRect.width;
    float height = target.height + PaddingRect.height;
    if (LimitMaxWidth) width = std::min(width, static_cast<float>(MaxWidth));
    if (LimitMaxHeight) height = std::min(height, static_cast<float>(MaxHeight));
    own->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, width);
    own->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, height);
}

Platform::Rect UIScreenAdaptor::ViewportFor(float width, float height) {
    // A screen without a size gets the full viewport, which also keeps zero out of the divisions
    // below.
    if (width <= 0.0f || height <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float ratio = height / width;
    // Too tall: the width stays full and the height shrinks to 0.61 of it. For 1000 by 800, h is
    // 610 / 800 = 0.7625, and half of the remaining 0.2375 gives y = 0.11875.
    if (ratio > 0.61f) {
        const float h = width * 0.61f / height;
        return {0.0f, (1.0f - h) * 0.5f, 1.0f, h};
    }
    // Too wide: the height stays full. For 1000 by 500, w is 500 / 0.56 / 1000, about 0.8929, with
    // about 0.0536 free on either side. Both limits themselves belong to the band and fall through
    // to the full screen.
    if (ratio < 0.56f) {
        const float w = height / 0.56f / width;
        return {(1.0f - w) * 0.5f, 0.0f, w, 1.0f};
    }
    return {0.0f, 0.0f, 1.0f, 1.0f};
}

// The size is read once, so a later change of resolution does not move the viewport.
void UIScreenAdaptor::Start() {
    screenHeight = static_cast<float>(Platform::Screen::height());
    screenWidth = static_cast<float>(Platform::Screen::width());
    if (auto* camera = GetComponent<Platform::Camera>())
        camera->SetRect(ViewportFor(screenWidth, screenHeight));
}

// ---------------------------------------------------------------------------------------------
// Registrations

CLIENT_CLASS(ButtonAssist, "Framework.UI.ButtonAssist", void) {
    // The strings below are the names binding paths use, so renaming a C++ member is harmless to
    // templates but changing its string is not.
    c.Mark(::UI::ComponentClass::Of<ButtonAssist>());
    c.Property("Button", &ButtonAssist::Button);
    c.Property("UIAudioClips", &ButtonAssist::UIAudioClips);
    c.Property("IsInValid", &ButtonAssist::IsInValid);
    c.Property("AudioClipName", &ButtonAssist::AudioClipName);
    c.Property("AudioDisableClipName", &ButtonAssist::AudioDisableClipName);
    c.Mark(WidgetEventAttribute::Of("onClick", &ButtonAssist::onClick));
}
CLIENT_CLASS(InputFieldAssist, "Framework.UI.InputFieldAssist", void) {
    c.Mark(::UI::ComponentClass::Of<InputFieldAssist>());
    // Bound through the getter and setter, so the value lives in the input field and not in a copy
    // here.
    c.Property("Content", &InputFieldAssist::Content, &InputFieldAssist::SetContent);
    c.Mark(WidgetEventAttribute::Of("OnChangedFunc", &InputFieldAssist::OnChangedFunc));
}
CLIENT_CLASS(DelayClickEvent, "Framework.UI.DelayClickEvent", void) {
    c.Mark(::UI::ComponentClass::Of<DelayClickEvent>());
    c.Property("mLongClickLimitTime", &DelayClickEvent::mLongClickLimitTime);
    c.Mark(WidgetEventAttribute::Of("OnLongClick", &DelayClickEvent::OnLongClick));
}
CLIENT_CLASS(DragPanel, "Framework.UI.DragPanel", void) {
    c.Mark(::UI::ComponentClass::Of<DragPanel>());
    c.Mark(WidgetEventAttribute::Of("OnDropHandler", &DragPanel::OnDropHandler));
}
CLIENT_CLASS(ScrollRectOnDrag, "Framework.UI.ScrollRectOnDrag", void) {
    c.Mark(::UI::ComponentClass::Of<ScrollRectOnDrag>());
    c.Property("ScrollRect", &ScrollRectOnDrag::ScrollRect);
}
CLIENT_CLASS(ScrollDragManager, "Framework.UI.ScrollDragManager", void) {
    c.Mark(::UI::ComponentClass::Of<ScrollDragManager>());
}
// A tab strip is a toggle group and a tab a toggle (its group, graphics and interactable come from
// the base), so that a template can put its tabs in the strip and a tap switches them.
CLIENT_CLASS(TabView, "Framework.UI.TabView", Platform::ToggleGroup) {
    c.Mark(::UI::ComponentClass::Of<TabView>());
    c.Property("TabTemplateGo", &TabView::TabTemplateGo);
    c.Property("TabButtons", &TabView::TabButtons);
    // Assigning this property runs SetCurTabIndex and so switches pages and fires events.
    c.Property("CurTabIndex", &TabView::CurTabIndex, &TabView::SetCurTabIndex);
    c.Mark(WidgetEventAttribute::Of("OnTabChangedFunc", &TabView::OnTabChangedFunc));
}
CLIENT_CLASS(TabButton, "Framework.UI.TabButton", Platform::Toggle) {
    c.Mark(::UI::ComponentClass::Of<TabButton>());
    c.Property("TabContents", &TabButton::TabContents);
    c.Property("DeactiveTabContents", &TabButton::DeactiveTabContents);
    c.Property("TabIndex", &TabButton::TabIndex);
    c.Property("isOn", &TabButton::isOn, &TabButton::SetIsOn);
}
CLIENT_CLASS(UIArrayPool, "Framework.UI.UIArrayPool", void) {
    c.Mark(::UI::ComponentClass::Of<UIArrayPool>());
    c.Property("RootPoolObj", &UIArrayPool::RootPoolObj);
    c.Property("PrefabObj", &UIArrayPool::PrefabObj);
}
CLIENT_CLASS(SceneObjectActive, "Framework.UI.SceneObjectActive", void) {
    c.Mark(::UI::ComponentClass::Of<SceneObjectActive>());
    // Both names work on the same active flag with opposite sense, so a template can bind a
    // condition without negating it.
    c.Property("IsActive", &SceneObjectActive::IsActive, &SceneObjectActive::SetIsActive);
    c.Property("IsDeActive", &SceneObjectActive::IsDeActive, &SceneObjectActive::SetIsDeActive);
}
CLIENT_CLASS(SceneObjectActiveOrDel, "Framework.UI.SceneObjectActiveOrDel", void) {
    c.Mark(::UI::ComponentClass::Of<SceneObjectActiveOrDel>());
    c.Property("mSceneObjectHandle", &SceneObjectActiveOrDel::mSceneObjectHandle);
    // The assignment is what triggers the comparison with the object's name.
    c.Property("SceneObjectName", &SceneObjectActiveOrDel::SceneObjectName,
               &SceneObjectActiveOrDel::SetSceneObjectName);
}
CLIENT_CLASS(RectTransformSizeFollow, "Framework.UI.RectTransformSizeFollow", void) {
    c.Mark(::UI::ComponentClass::Of<RectTransformSizeFollow>());
    c.Property("FollowTarget", &RectTransformSizeFollow::FollowTarget);
    c.Property("LimitMaxWidth", &RectTransformSizeFollow::LimitMaxWidth);
    c.Property("MaxWidth", &RectTransformSizeFollow::MaxWidth);
    c.Property("LimitMaxHeight", &RectTransformSizeFollow::LimitMaxHeight);
    c.Property("MaxHeight", &RectTransformSizeFollow::MaxHeight);
}
CLIENT_CLASS(UIScreenAdaptor, "Framework.UI.UIScreenAdaptor", void) {
    c.Mark(::UI::ComponentClass::Of<UIScreenAdaptor>());
}

// A namespace-scope constant whose initializer runs for its side effect at program start: it
// registers the reference, array and enum types that properties such as TabButtons and
// mSceneObjectHandle need. The value itself carries no meaning.
[[maybe_unused]] const bool kInteractionFields = [] {
    ::UI::FieldTypes::RegisterReference<Platform::Button>();
    ::UI::FieldTypes::RegisterReference<Platform::ScrollRect>();
    ::UI::FieldTypes::RegisterReference<TabView>();
    ::UI::FieldTypes::RegisterReference<TabButton>();
    ::UI::FieldTypes::RegisterArray<Platform::Ref<TabButton>>();
    ::UI::FieldTypes::RegisterReference<UIArrayPool>();
    ::UI::FieldTypes::RegisterArray<Platform::Ref<Platform::RectTransform>>();
    ::UI::FieldTypes::RegisterEnum<SceneObjectActiveOrDel::SceneObjectHandle>();
    return true;
}();

}  // namespace Framework::UI
