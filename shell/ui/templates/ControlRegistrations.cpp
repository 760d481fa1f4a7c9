// Class-registry entries of the interactive controls (selectables, buttons, toggles, sliders,
// input fields, scroll rects and the paged scroll view), so that object templates can make them by
// name and set their serialized fields.
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace UI::Registrations {

using Platform::Button;
using Platform::ColorBlock;
using Platform::InputField;
using Platform::Ref;
using Platform::ScrollRect;
using Platform::Selectable;
using Platform::Slider;
using Platform::Toggle;
using Platform::ToggleGroup;

// A value class, not a component, so it has no component mark. RegisterRecord below lets a
// template lay a JSON object over the current colors: {"fadeDuration": 0.2} changes that member
// and keeps the rest. If one member fails to convert, the whole block stays as it was.
CLIENT_CLASS_NAMED(ColorBlock, ColorBlock, "Platform.ColorBlock", void) {
    c.Property("normalColor", &ColorBlock::normalColor);
    c.Property("highlightedColor", &ColorBlock::highlightedColor);
    c.Property("pressedColor", &ColorBlock::pressedColor);
    c.Property("selectedColor", &ColorBlock::selectedColor);
    c.Property("disabledColor", &ColorBlock::disabledColor);
    c.Property("colorMultiplier", &ColorBlock::colorMultiplier);
    c.Property("fadeDuration", &ColorBlock::fadeDuration);
}
// Base entry of Button, Toggle, Slider and InputField, whose templates can therefore set these
// fields too. ApplyFields casts the object up to the owning class before it calls a setter.
CLIENT_CLASS_NAMED(Selectable, Selectable, "Platform.Selectable", void) {
    c.Mark(ComponentClass::Of<Selectable>());
    c.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    // Given as an integer through the RegisterEnum converter below; without that entry the field
    // would be reported as not serializable.
    c.Property("transition", &Selectable::transition);
    c.Property("colors", &Selectable::colors);
    c.Property("targetGraphic", &Selectable::targetGraphic);
    c.Property("selectOnPress", &Selectable::selectOnPress);
}
// Adds the click event alone; interactable, colors and the like come from Selectable.
CLIENT_CLASS_NAMED(Button, Button, "Platform.Button", Selectable) {
    c.Mark(ComponentClass::Of<Button>());
    c.Mark(Framework::Core::WidgetEventAttribute::Of("onClick", &Button::onClick));
}
CLIENT_CLASS_NAMED(Toggle, Toggle, "Platform.Toggle", Selectable) {
    c.Mark(ComponentClass::Of<Toggle>());
    c.Mark(Framework::Core::WidgetEventAttribute::Of("onValueChanged", &Toggle::onValueChanged));
    // Set from a template without notifying: nobody listens yet.
    c.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    // The tick shown while the toggle is on.
    c.Property("graphic", &Toggle::graphic);
    // Exposed as a Ref because the reference converter is keyed by that exact type; a JSON null
    // arrives as an empty Ref. JSON object members are visited in key order, so "group" is applied
    // before "isOn" and the toggle has its group when its state is set.
    c.Property(
        "group", [](Toggle& t) { return Ref<ToggleGroup>(t.group()); },
        [](Toggle& t, Ref<ToggleGroup> g) { t.SetGroup(g.get()); });
}
CLIENT_CLASS_NAMED(ToggleGroup, ToggleGroup, "Platform.ToggleGroup", void) {
    c.Mark(ComponentClass::Of<ToggleGroup>());
    c.Property("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}
CLIENT_CLASS_NAMED(Slider, Slider, "Platform.Slider", Selectable) {
    c.Mark(ComponentClass::Of<Slider>());
    c.Mark(Framework::Core::WidgetEventAttribute::Of("onValueChanged", &Slider::onValueChanged));
    c.Property("fillRect", &Slider::fillRect);
    c.Property("handleRect", &Slider::handleRect);
    c.Property("direction", &Slider::direction, &Slider::SetDirection);
    // Replaces one end of the range and keeps the other. With keys in sorted order, a slider at 0
    // to 1 given minValue 10 and maxValue 20 gets SetRange(0, 20), then SetRange(10, 20).
    c.Property("minValue", &Slider::minValue,
               [](Slider& s, float v) { s.SetRange(v, s.maxValue()); });
    c.Property("maxValue", &Slider::maxValue,
               [](Slider& s, float v) { s.SetRange(s.minValue(), v); });
    c.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
    // Sorts after maxValue and minValue, so the final range is in place when the value is set.
    c.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
}

// Not a Selectable: a template that sets interactable or colors here gets them back as unresolved.
CLIENT_CLASS_NAMED(ScrollRect, ScrollRect, "Platform.ScrollRect", void) {
    c.Mark(ComponentClass::Of<ScrollRect>());
    c.Mark(
        Framework::Core::WidgetEventAttribute::Of("onValueChanged", &ScrollRect::onValueChanged));
    c.Property("content", &ScrollRect::content);
    c.Property("viewport", &ScrollRect::viewport);
    c.Property("horizontal", &ScrollRect::horizontal);
    c.Property("vertical", &ScrollRect::vertical);
    c.Property("movementType", &ScrollRect::movementType);
    c.Property("elasticity", &ScrollRect::elasticity);
    c.Property("inertia", &ScrollRect::inertia);
    c.Property("decelerationRate", &ScrollRect::decelerationRate);
    c.Property("scrollSensitivity", &ScrollRect::scrollSensitivity);
}
CLIENT_CLASS_NAMED(InputField, InputField, "Platform.InputField", Selectable) {
    c.Mark(ComponentClass::Of<InputField>());
    c.Mark(
        Framework::Core::WidgetEventAttribute::Of("onValueChanged", &InputField::onValueChanged));
    // characterLimit sorts before text, so a limit from the same template is already set when the
    // text arrives.
    c.Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
    // The shown text and the hint shown while the field is empty.
    c.Property("textComponent", &InputField::textComponent);
    c.Property("placeholder", &InputField::placeholder);
    c.Property("characterLimit", &InputField::characterLimit);
}
// The paged scroll view (shell/ui/scroll); its direction is stored as an integer.
CLIENT_CLASS_NAMED(ScrollViewPage, ScrollViewPage, "Framework.UI.ScrollViewPage", void) {
    using P = ScrollViewPage;
    c.Mark(ComponentClass::Of<P>());
    c.Property(
        "pageCount", [](const P& p) { return p.pageCount; }, [](P& p, int v) { p.pageCount = v; });
    c.Property(
        "smooting", [](const P& p) { return p.smooting; }, [](P& p, float v) { p.smooting = v; });
    // Typed as int, so the built-in integer converter handles it and ScrollDirection needs no
    // RegisterEnum entry.
    c.Property(
        "mDirection", [](const P& p) { return static_cast<int>(p.mDirection); },
        [](P& p, int v) { p.mDirection = static_cast<ScrollDirection>(v); });
}

// Runs at static initialisation. The record converter looks up its class when it converts, so the
// order of these calls and the class entries above does not matter.
[[maybe_unused]] const bool kControlFields = [] {
    FieldTypes::RegisterRecord<ColorBlock>();
    FieldTypes::RegisterEnum<Selectable::Transition>();
    FieldTypes::RegisterEnum<Slider::Direction>();
    FieldTypes::RegisterEnum<ScrollRect::MovementType>();
    FieldTypes::RegisterReference<Selectable>();
    FieldTypes::RegisterReference<ToggleGroup>();
    return true;
}();

}  // namespace UI::Registrations

namespace UI::detail {
// Empty on purpose: a call from another file makes the linker take this object file out of a
// static library, and the static registrations above come with it.
void LinkControlRegistrations() {}
}  // namespace UI::detail
