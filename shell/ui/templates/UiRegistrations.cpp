// Class-registry entries of the interface kit's canvases, graphics and layout components, so that
// object templates can make them by name and set their serialized fields. Enumerations are stored
// as their integer values, padding as a record, colours as arrays of four numbers.
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace UI::Registrations {

using namespace Platform;

// A template may leave properties out: {"type": "Platform.Canvas"} alone is a valid component, and
// the fields it does not mention are not set from the template.
CLIENT_CLASS_NAMED(Canvas, Canvas, "Platform.Canvas", void) {
    c.Mark(ComponentClass::Of<Canvas>());
    // Stored as the integer of RenderMode, which kUiFields registers below.
    c.Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode);
    c.Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance);
    // The layer is stored by its id, not by a layer name.
    c.Property("sortingLayerID", &Canvas::sortingLayerID, &Canvas::SetSortingLayerID);
    c.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
    c.Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
}
CLIENT_CLASS_NAMED(CanvasScaler, CanvasScaler, "Platform.CanvasScaler", void) {
    c.Mark(ComponentClass::Of<CanvasScaler>());
    c.Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode);
    c.Property("referenceResolution", &CanvasScaler::referenceResolution,
               &CanvasScaler::SetReferenceResolution);
    c.Property("screenMatchMode", &CanvasScaler::screenMatchMode,
               &CanvasScaler::SetScreenMatchMode);
    c.Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
               &CanvasScaler::SetMatchWidthOrHeight);
}
// In a template that sets blocksRaycasts to false on a cover of 1080 x 400 at the bottom left, a
// press at (300, 200) reaches a button underneath that spans x 100 to 500 and y 100 to 300. With
// true, the cover takes the press.
CLIENT_CLASS_NAMED(CanvasGroup, CanvasGroup, "Platform.CanvasGroup", void) {
    c.Mark(ComponentClass::Of<CanvasGroup>());
    c.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    c.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable);
    c.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    c.Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
               &CanvasGroup::SetIgnoreParentGroups);
}
// Graphic has no Mark, so this entry carries no component class. It is here to share its two
// properties with Image and Text, which name it as their base.
CLIENT_CLASS_NAMED(Graphic, Graphic, "Platform.Graphic", void) {
    // Four numbers, the last being alpha: [0, 0, 0, 0.5] is half-transparent black. An Image or
    // Text accepts "color" through this line, as neither registers it again.
    c.Property("color", &Graphic::color, &Graphic::SetColor);
    c.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}
CLIENT_CLASS_NAMED(Image, Image, "Platform.Image", Graphic) {
    c.Mark(ComponentClass::Of<Image>());
    // By the picture's address (the kit's registrations convert sprites).
    c.Property("sprite", &Image::sprite, &Image::SetSprite);
    // The type and fillMethod properties use separate enums nested in Image, so their integers are
    // not interchangeable.
    c.Property("type", &Image::type, &Image::SetType);
    c.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
    c.Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter);
    c.Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
    c.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    c.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
    c.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
    c.Property("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold,
               &Image::SetAlphaHitTestMinimumThreshold);
}
CLIENT_CLASS_NAMED(Text, Text, "Platform.Text", Graphic) {
    c.Mark(ComponentClass::Of<Text>());
    // The font style, alignment and overflow modes below are enums stored as integers, while the
    // text itself is an ordinary string.
    c.Property("text", &Text::text, &Text::SetText);
    c.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
    c.Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle);
    c.Property("alignment", &Text::alignment, &Text::SetAlignment);
    c.Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow);
    c.Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    // The best-fit switch and its two size limits are independent properties. This entry does not
    // compare the minimum with the maximum.
    c.Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit);
    c.Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize);
    c.Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize);
    c.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
    c.Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText);
}
// Unlike Graphic, Shadow is both a component that can be made by name and the base of another
// entry.
CLIENT_CLASS_NAMED(Shadow, Shadow, "Platform.Shadow", void) {
    c.Mark(ComponentClass::Of<Shadow>());
    c.Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor);
    c.Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance);
    c.Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
}
// Outline adds no properties and takes the effect colour, distance and alpha switch from Shadow.
// It still needs its own Mark, since its component class differs from its base's.
CLIENT_CLASS_NAMED(Outline, Outline, "Platform.Outline", Shadow) {
    c.Mark(ComponentClass::Of<Outline>());
}
CLIENT_CLASS_NAMED(Mask, Mask, "Platform.Mask", void) {
    c.Mark(ComponentClass::Of<Mask>());
    c.Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
}
CLIENT_CLASS_NAMED(RectMask2D, RectMask2D, "Platform.RectMask2D", void) {
    c.Mark(ComponentClass::Of<RectMask2D>());
    c.Property("padding", &RectMask2D::padding, &RectMask2D::SetPadding);
}
// A plain value and not a component, hence no Mark and no setters. It describes the record used
// for padding, such as {"left": 10, "top": 30}, where sides may be left out.
CLIENT_CLASS_NAMED(RectOffset, RectOffset, "Platform.RectOffset", void) {
    c.Property("left", &RectOffset::left);
    c.Property("right", &RectOffset::right);
    c.Property("top", &RectOffset::top);
    c.Property("bottom", &RectOffset::bottom);
}
// A base without Mark: it supplies padding and alignment to the linear and grid groups.
CLIENT_CLASS_NAMED(LayoutGroup, LayoutGroup, "Platform.LayoutGroup", void) {
    // The record is handed to SetPadding as a whole, so the group learns of the change. With left
    // 10 and top 30, a first child of 200 x 100 in a top-left column has its centre at x = 10 +
    // 100 = 110 and y = -(30 + 50) = -80.
    c.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding);
    c.Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
}
using LinearGroup = HorizontalOrVerticalLayoutGroup;
// The middle level between LayoutGroup and the horizontal and vertical groups. The alias merely
// shortens the C++ name; the registered string keeps the full one.
CLIENT_CLASS_NAMED(LinearGroup, LinearGroup, "Platform.HorizontalOrVerticalLayoutGroup",
                   LayoutGroup) {
    // The gap between neighbours. With top padding 30, a first child 100 high and spacing 20, a
    // second child 60 high has its centre at y = -(30 + 100 + 20 + 30) = -180.
    c.Property("spacing", &LinearGroup::spacing, &LinearGroup::SetSpacing);
    // The expand and control switches decide whether the group may alter its children's sizes. A
    // template that wants children to keep their own sizes, say 200 x 100 and 300 x 60, sets these
    // four to false.
    c.Property("childForceExpandWidth", &LinearGroup::childForceExpandWidth,
               &LinearGroup::SetChildForceExpandWidth);
    c.Property("childForceExpandHeight", &LinearGroup::childForceExpandHeight,
               &LinearGroup::SetChildForceExpandHeight);
    c.Property("childControlWidth", &LinearGroup::childControlWidth,
               &LinearGroup::SetChildControlWidth);
    c.Property("childControlHeight", &LinearGroup::childControlHeight,
               &LinearGroup::SetChildControlHeight);
    c.Property("childScaleWidth", &LinearGroup::childScaleWidth, &LinearGroup::SetChildScaleWidth);
    c.Property("childScaleHeight", &LinearGroup::childScaleHeight,
               &LinearGroup::SetChildScaleHeight);
    c.Property("reverseArrangement", &LinearGroup::reverseArrangement,
               &LinearGroup::SetReverseArrangement);
}
// Both concrete groups add just their component class. Their properties come from two levels up:
// spacing and the child switches from LinearGroup, padding and childAlignment from LayoutGroup.
CLIENT_CLASS_NAMED(HorizontalLayoutGroup, HorizontalLayoutGroup, "Platform.HorizontalLayoutGroup",
                   LinearGroup) {
    c.Mark(ComponentClass::Of<HorizontalLayoutGroup>());
}
CLIENT_CLASS_NAMED(VerticalLayoutGroup, VerticalLayoutGroup, "Platform.VerticalLayoutGroup",
                   LinearGroup) {
    c.Mark(ComponentClass::Of<VerticalLayoutGroup>());
}
// The grid extends LayoutGroup directly, so it has none of the linear group's child switches and
// must register a spacing of its own.
CLIENT_CLASS_NAMED(GridLayoutGroup, GridLayoutGroup, "Platform.GridLayoutGroup", LayoutGroup) {
    c.Mark(ComponentClass::Of<GridLayoutGroup>());
    c.Property("startCorner", &GridLayoutGroup::startCorner, &GridLayoutGroup::SetStartCorner);
    c.Property("startAxis", &GridLayoutGroup::startAxis, &GridLayoutGroup::SetStartAxis);
    c.Property("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::SetCellSize);
    c.Property("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::SetSpacing);
    c.Property("constraint", &GridLayoutGroup::constraint, &GridLayoutGroup::SetConstraint);
    c.Property("constraintCount", &GridLayoutGroup::constraintCount,
               &GridLayoutGroup::SetConstraintCount);
}
CLIENT_CLASS_NAMED(LayoutElement, LayoutElement, "Platform.LayoutElement", void) {
    c.Mark(ComponentClass::Of<LayoutElement>());
    c.Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);
    c.Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth);
    c.Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight);
    c.Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth);
    c.Property("preferredHeight", &LayoutElement::preferredHeight,
               &LayoutElement::SetPreferredHeight);
    c.Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth);
    c.Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight);
    c.Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
}
// Width and height are fitted independently, but both modes use the one FitMode enum.
CLIENT_CLASS_NAMED(ContentSizeFitter, ContentSizeFitter, "Platform.ContentSizeFitter", void) {
    c.Mark(ComponentClass::Of<ContentSizeFitter>());
    c.Property("horizontalFit", &ContentSizeFitter::horizontalFit,
               &ContentSizeFitter::SetHorizontalFit);
    c.Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::SetVerticalFit);
}

[[maybe_unused]] const bool kUiFields = [] {
    // Statics within one source file are initialised from top to bottom, so this block runs after
    // any that the entries above define. Keep it below them, as the record conversion for
    // RectOffset builds on that type's entry.
    FieldTypes::RegisterRecord<RectOffset>();
    // An enum property added above needs its type in this list to be stored as an integer.
    // Reordering enumerators silently changes the meaning of templates already written.
    FieldTypes::RegisterEnum<RenderMode>();
    FieldTypes::RegisterEnum<CanvasScaler::ScaleMode>();
    FieldTypes::RegisterEnum<CanvasScaler::ScreenMatchMode>();
    FieldTypes::RegisterEnum<Image::Type>();
    FieldTypes::RegisterEnum<Image::FillMethod>();
    FieldTypes::RegisterEnum<FontStyle>();
    // One registration covers both Text::alignment and the childAlignment of layout groups; 0
    // places children from the top-left corner.
    FieldTypes::RegisterEnum<TextAnchor>();
    FieldTypes::RegisterEnum<HorizontalWrapMode>();
    FieldTypes::RegisterEnum<VerticalWrapMode>();
    FieldTypes::RegisterEnum<GridLayoutGroup::Corner>();
    FieldTypes::RegisterEnum<GridLayoutGroup::Axis>();
    FieldTypes::RegisterEnum<GridLayoutGroup::Constraint>();
    FieldTypes::RegisterEnum<ContentSizeFitter::FitMode>();
    // References let a field point at a component in the same template: {"$ref": 1} finds the
    // component that carries "$id": 1. Graphic is listed although it has no component class of its
    // own, since a field such as a button's targetGraphic can refer to an Image through it.
    FieldTypes::RegisterReference<Graphic>();
    FieldTypes::RegisterReference<Image>();
    FieldTypes::RegisterReference<Text>();
    FieldTypes::RegisterReference<Canvas>();
    return true;
}();

}  // namespace UI::Registrations

namespace UI::detail {
// Does nothing when called; a reference to it keeps this object file, and with it the static
// registrations above, from being left out when linking from a static library. It covers this file
// alone, so the platform entries need their own link function.
void LinkUiRegistrations() {}
}  // namespace UI::detail
