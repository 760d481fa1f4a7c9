// Class-registry entries of the interface kit's own widgets and screen-fitting components, so that
// window templates and scene files can make them by name and set their fields:
//  - the kit's buttons, toggles, images, texts and raw images, and the small helpers beside them
//    (text size fitter, material swapper, press position reporter);
//  - the safe-area anchors, the root match beside a canvas scaler and the client's input module.
// Sprites are named by their picture's address ("Art/Login/panel.png"), read once through the
// sprite library; materials are written out in the material form of the content system.
#include "platform/content/Assets.h"
#include "platform/render2d/SpriteLibrary.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/kit/ButtonPosHelper.h"
#include "shell/ui/kit/DefWidgets.h"
#include "shell/ui/kit/QuillInputModule.h"
#include "shell/ui/kit/ScreenAdaptation.h"
#include "shell/ui/kit/TextFitting.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace UI::Registrations {

using Framework::UI::AnchorSafeArea;
using Framework::UI::AutoUIRootMatch;
using Framework::UI::ButtonPosHelper;
using Framework::UI::DefButton;
using Framework::UI::DefImage;
using Framework::UI::DefImageText;
using Framework::UI::DefRawImage;
using Framework::UI::DefText;
using Framework::UI::DefTextSizeFitter;
using Framework::UI::DefToggle;
using Framework::UI::MultiplyMaterial;
using Framework::UI::QuillInputModule;
using Platform::Ref;

// ---- widgets ----------------------------------------------------------------------------------

// The kit's button: its clicks also go out, by object name, on the kit's global click event
// (the guide listens there).
CLIENT_CLASS_NAMED(DefButton, DefButton, "Framework.UI.DefButton", Platform::Button) {
    c.Mark(ComponentClass::Of<DefButton>());
    c.Property("label", &DefButton::label);
    c.Property("icon", &DefButton::icon);
    c.Property(
        "key", [](const DefButton& b) { return static_cast<int>(b.key); },
        [](DefButton& b, int v) { b.key = static_cast<std::uint8_t>(v); });
    c.Property("switchSprite", &DefButton::switchSprite);
    c.Property("nativeSizeAuto", &DefButton::nativeSizeAuto);
    c.Property("sprites", &DefButton::sprites);
}
CLIENT_CLASS_NAMED(DefToggle, DefToggle, "Framework.UI.DefToggle", Platform::Toggle) {
    c.Mark(ComponentClass::Of<DefToggle>());
    c.Property("label", &DefToggle::label);
    c.Property("data", &DefToggle::data);
}
CLIENT_CLASS_NAMED(DefImage, DefImage, "Framework.UI.DefImage", Platform::Image) {
    c.Mark(ComponentClass::Of<DefImage>());
    c.Property("switchSprite", &DefImage::switchSprite);
    c.Property("nativeSizeAuto", &DefImage::nativeSizeAuto);
    c.Property("sprites", &DefImage::sprites);
    c.Property("AlphaHitTestMinimumThreshold", &DefImage::AlphaHitTestMinimumThreshold);
}
using AtuoLineFeed = DefText::AtuoLineFeed;
CLIENT_CLASS_NAMED(AtuoLineFeed, AtuoLineFeed, "Framework.UI.DefText.AtuoLineFeed", void) {
    c.Property("TextMaxWidth", &AtuoLineFeed::TextMaxWidth);
    c.Property("TextMinHeight", &AtuoLineFeed::TextMinHeight);
    c.Property("ContentSizeFitter", &AtuoLineFeed::ContentSizeFitter);
    c.Property("SetRectSize", &AtuoLineFeed::SetRectSize);
}
CLIENT_CLASS_NAMED(DefText, DefText, "Framework.UI.DefText", Platform::Text) {
    c.Mark(ComponentClass::Of<DefText>());
    // Written through the kit's setter, so that bindings get the automatic line feed.
    c.Property("text", &DefText::text, &DefText::SetText);
    c.Property("enableTextAtuoLineFeed", &DefText::enableTextAtuoLineFeed);
    c.Property("atuoLineFeed", &DefText::atuoLineFeed);
}
CLIENT_CLASS_NAMED(DefRawImage, DefRawImage, "Framework.UI.DefRawImage", Platform::Graphic) {
    c.Mark(ComponentClass::Of<DefRawImage>());
}
CLIENT_CLASS_NAMED(DefImageText, DefImageText, "Framework.UI.DefImageText", void) {
    c.Mark(ComponentClass::Of<DefImageText>());
    c.Property("label", &DefImageText::label);
    c.Property("image", &DefImageText::image);
}
CLIENT_CLASS_NAMED(DefTextSizeFitter, DefTextSizeFitter, "Framework.UI.DefTextSizeFitter", void) {
    c.Mark(ComponentClass::Of<DefTextSizeFitter>());
    c.Property("MaxWidth", &DefTextSizeFitter::MaxWidth);
    c.Property("MaxHeight", &DefTextSizeFitter::MaxHeight);
    c.Property("RefreshParentLayout", &DefTextSizeFitter::RefreshParentLayout);
}
CLIENT_CLASS_NAMED(MultiplyMaterial, MultiplyMaterial, "Framework.UI.MultiplyMaterial", void) {
    c.Mark(ComponentClass::Of<MultiplyMaterial>());
    c.Property("otherMaterials", &MultiplyMaterial::otherMaterials);
}
CLIENT_CLASS_NAMED(ButtonPosHelper, ButtonPosHelper, "Framework.UI.ButtonPosHelper", void) {
    c.Mark(ComponentClass::Of<ButtonPosHelper>());
    // The press position and whether it is a press (true) or a release, for bindings.
    c.Mark(Framework::Core::WidgetEventAttribute::Of("ButtonEvent", &ButtonPosHelper::ButtonEvent));
}

// ---- screen adaptation ------------------------------------------------------------------------

// On a rectangle under a canvas.
CLIENT_CLASS_NAMED(AnchorSafeArea, AnchorSafeArea, "Framework.UI.AnchorSafeArea", void) {
    c.Mark(ComponentClass::Of<AnchorSafeArea>());
    c.Property("mSuitData", &AnchorSafeArea::mSuitData);
}
// The safe area's per-device table, as scene data.
CLIENT_CLASS_NAMED(SpecialScreen, Game::SpecialScreen, "Game.SpecialScreen", void) {
    c.Property("DeviceName", &Game::SpecialScreen::DeviceName);
    c.Property("WidthPlus", &Game::SpecialScreen::WidthPlus);
    c.Property("HightPlus", &Game::SpecialScreen::HightPlus);
}
CLIENT_CLASS_NAMED(SpcialScreenData, Game::SpcialScreenData, "Game.SpcialScreenData", void) {
    c.Property("Data", &Game::SpcialScreenData::Data);
}
// Beside the canvas scaler it sets.
CLIENT_CLASS_NAMED(AutoUIRootMatch, AutoUIRootMatch, "Framework.UI.AutoUIRootMatch", void) {
    c.Mark(ComponentClass::Of<AutoUIRootMatch>());
    c.Property("mCanvasScaler", &AutoUIRootMatch::mCanvasScaler);
}
// Beside the event system.
CLIENT_CLASS_NAMED(QuillInputModule, QuillInputModule, "Framework.UI.QuillInputModule", void) {
    c.Mark(ComponentClass::Of<QuillInputModule>());
}

// ---- field types ------------------------------------------------------------------------------

namespace {

bool ConvertSprite(const nlohmann::json& in, FieldTypes::Value& value, const TemplateIds&,
                   std::string& problem) {
    if (in.is_null()) {
        value = std::shared_ptr<Platform::Sprite>();
        return true;
    }
    if (!in.is_string()) {
        problem = "a sprite is named by its picture's address";
        return false;
    }
    // A missing picture gives no sprite; the sprite library logs it once.
    value = Platform::SpriteLibrary::Get(in.get<std::string>());
    return true;
}

bool ConvertMaterial(const nlohmann::json& in, FieldTypes::Value& value, const TemplateIds&,
                     std::string& problem) {
    if (in.is_null()) {
        value = std::shared_ptr<Platform::Material>();
        return true;
    }
    if (!in.is_object()) {
        problem = "a material is written out as {\"shader\": ..., \"keywords\": [...], ...}";
        return false;
    }
    auto material = Platform::Content::DecodeMaterial(in.dump(), "template material", problem);
    if (!material) return false;
    value = std::move(material);
    return true;
}

}  // namespace

[[maybe_unused]] const bool kKitFields = [] {
    FieldTypes::Register(typeid(std::shared_ptr<Platform::Sprite>), &ConvertSprite);
    FieldTypes::RegisterArray<std::shared_ptr<Platform::Sprite>>();
    FieldTypes::Register(typeid(std::shared_ptr<Platform::Material>), &ConvertMaterial);
    FieldTypes::RegisterArray<std::shared_ptr<Platform::Material>>();
    FieldTypes::RegisterRecord<AtuoLineFeed>();
    FieldTypes::RegisterRecord<Game::SpecialScreen>();
    FieldTypes::RegisterArray<Game::SpecialScreen>();
    FieldTypes::RegisterRecord<Game::SpcialScreenData>();
    FieldTypes::RegisterReference<DefText>();
    FieldTypes::RegisterReference<DefImage>();
    FieldTypes::RegisterReference<Platform::ContentSizeFitter>();
    FieldTypes::RegisterReference<Platform::RectTransform>();
    FieldTypes::RegisterReference<Platform::CanvasScaler>();
    return true;
}();

}  // namespace UI::Registrations

namespace UI::detail {
void LinkKitRegistrations() {}
}  // namespace UI::detail
