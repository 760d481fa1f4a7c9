/*
 * Flips an on/off state from clicks and submits, and coordinates toggles that share a group.
 * Toggles register with their group while enabled, and Set consults the group before settling the
 * new state. Switching one on makes the group call Set(false) on the others, so each updates its
 * own mark and listeners. ToggleGroup also repairs its state on enable and start.
 */
#include "platform/ui/controls/Toggle.h"

#include <algorithm>

namespace Platform {

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving the old group comes first, so that it no longer counts this toggle or switches it
    // off.
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = group;
    if (group && isActiveAndEnabled()) group->Register(this);
    if (group && isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic = map.Map(graphic);
    group_ = map.Map(group_);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the group is asked, because AnyTogglesOn reads it. When another toggle takes
    // over, that one already counts as on, so this one may go off. If this was the last one on,
    // the test finds none and isOn_ returns to true, which is also what listeners receive.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowMark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
    SetGraphicAlpha(graphic.get(), isOn_ ? 1.0f : 0.0f);
}

void Toggle::InternalToggle() {
    // Guards user input; SetIsOn from code works on a disabled control too.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

// ---- ToggleGroup -------------------------------------------------------------------------------

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end())
        toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Dead references are dropped in the same pass.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Listeners run inside the loop and may register or unregister toggles, which would invalidate
    // iterators into toggles_.
    const auto copy = toggles_;
    for (const auto& r : copy) {
        Toggle* t = r.get();
        if (!t || t == toggle) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // Without this, Set would switch the last toggle back on. The group's own setting is restored
    // after the loop.
    allowSwitchOff = true;
    const auto copy = toggles_;
    for (const auto& t : copy) {
        if (!t) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        NotifyToggleOn(toggles_.front().get());
    }
    const auto on = ActiveToggles();
    // The earliest registered toggle wins: with the states off, on, on, the second stays on and
    // the third goes off. This applies even when allowSwitchOff is set.
    if (on.size() > 1) NotifyToggleOn(on.front());
}

}  // namespace Platform
