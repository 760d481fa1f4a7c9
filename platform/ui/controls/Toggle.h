#pragma once
// A check box or tab: a click flips isOn and raises onValueChanged. In a toggle group, switching
// one on switches the others off, and the last one on stays on unless the group allows none.
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/controls/Selectable.h"

namespace Platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    Toggle() = default;
    Toggle(const Toggle& other)
        : Selectable(other), graphic(other.graphic), group_(other.group_), isOn_(other.isOn_) {}

    // The check mark, shown (alpha 1) while on.
    Ref<Component> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

  private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void InternalToggle();
    void ShowMark();

    Ref<ToggleGroup> group_;
    bool isOn_ = true;
};

class ToggleGroup : public Component {
  public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other)
        : Component(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;

    // Switches every other toggle of the group off (with notification).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // With allowSwitchOff off, exactly one toggle on: the first one when none is.
    void EnsureValidState();
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Platform
