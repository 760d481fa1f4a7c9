#pragma once
// Base of the interactive controls: the interactable flag (also switched off by an enclosing
// canvas group that is not interactable), the selection state from the pointer and the event
// system's selection, and the colour transition of the target graphic for each state.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/PointerEventData.h"

namespace Platform {

struct ColorBlock {
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    glm::vec4 pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    glm::vec4 selectedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    glm::vec4 disabledColor{0.7843f, 0.7843f, 0.7843f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, and no enclosing canvas group forbids interaction.
    bool IsInteractable() const;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by the colour transition (usually the control's own image).
    Ref<Component> targetGraphic;
    // Whether a press selects the control (keyboard focus); off for plain buttons in lists.
    bool selectOnPress = true;

    SelectionState currentSelectionState() const;
    // The colour the transition last gave the target graphic.
    glm::vec4 currentTint() const { return tint_; }

    void Select();
    // Shows the state again after an enclosing canvas group changed its flags.
    void OnCanvasGroupChanged();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override { targetGraphic = map.Map(targetGraphic); }
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // Runs after every state change; `instant` skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant = false);

  private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    glm::vec4 tint_{1.0f};
};

// What the controls need of a graphic: a tint over its own colour and an alpha. The canvas code's
// graphics are reached through the functions below; other components can take part by
// implementing this.
class ITintTarget {
  public:
    virtual ~ITintTarget() = default;
    virtual void SetControlTint(const glm::vec4& color, float duration) = 0;
    virtual void SetControlAlpha(float alpha) = 0;
};

// Whether the controls can tint this component.
[[nodiscard]] bool IsTintable(const Component* c);
// Tints a graphic (through a GraphicTint on its object, or its own ITintTarget); does nothing
// for other components. `duration` 0 sets the colour at once.
void TintGraphic(Component* graphic, const glm::vec4& color, float duration);
// Sets a graphic's alpha (the toggle's check mark).
void SetGraphicAlpha(Component* graphic, float alpha);
// Whether every enclosing canvas group of `c` allows interaction.
[[nodiscard]] bool CanvasGroupsAllowInteraction(const Component* c);

}  // namespace Platform
