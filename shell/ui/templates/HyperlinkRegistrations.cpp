// Class-registry entries of the texts with links, so that object templates can carry them: the
// hyperlink text with the platform text's fields (its text is scanned for links when a template
// sets it) and its click event for bindings, and the rich-text link opener with its camera.
#include "platform/render/Camera.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/kit/HyperlinkText.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace UI::Registrations {

using Framework::UI::HyperlinkRichText;
using Framework::UI::HyperlinkText;

CLIENT_CLASS_NAMED(HyperlinkText, HyperlinkText, "Framework.UI.HyperlinkText",
                   Framework::UI::DefText) {
    c.Mark(ComponentClass::Of<HyperlinkText>());
    c.Mark(Framework::Core::WidgetEventAttribute::Of("onHrefClick", &HyperlinkText::onHrefClick));
}
CLIENT_CLASS_NAMED(HyperlinkRichText, HyperlinkRichText, "Framework.UI.HyperlinkRichText", void) {
    c.Mark(ComponentClass::Of<HyperlinkRichText>());
    c.Property("UiCamera", &HyperlinkRichText::UiCamera);
}

[[maybe_unused]] const bool kHyperlinkFields = [] {
    FieldTypes::RegisterReference<Platform::Camera>();
    return true;
}();

}  // namespace UI::Registrations

namespace UI::detail {
void LinkHyperlinkRegistrations() {}
}  // namespace UI::detail
