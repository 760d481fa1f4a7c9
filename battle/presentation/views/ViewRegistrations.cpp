// Class-registry entries of the battle scene's components (the engine's renderers, colliders and
// cameras, and the battle's views), so that the battle scene and the card, card-back and clip
// templates can make them by name and set their fields. Sprites are named by picture address
// ("Art/Battle/digit_0.png") and shared through the sprite library (the interface kit's
// registrations convert them).
#include "battle/presentation/views/ViewRegistrations.h"

#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CameraHelpers.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/CardPreviewAssets.h"
#include "battle/presentation/views/CardPreviewLobby.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "battle/presentation/views/EffectRegistrations.h"
#include "battle/presentation/views/LateUpdateWorld.h"
#include "battle/presentation/views/Movers.h"
#include "battle/presentation/views/PanelWidgets.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayer.h"
#include "platform/render2d/LineRenderer.h"
#include "platform/render2d/TextMesh.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation::Registrations {

using namespace Platform;
using UI::ComponentClass;
using UI::FieldTypes;

namespace {
// Sorting layers are named in the files; a new name becomes a layer drawn after the others.
std::string LayerName(int id) {
    // The reading half of the sorting-layer properties: renderers hold a numeric id, while the
    // files hold the name.
    return SortingLayer::IDToName(id);
}
// The writing half. Since an unknown name is added on the spot, the order in which new names are
// first read decides their drawing order, and a misspelt name makes a new layer instead of an
// error.
int LayerId(const std::string& name) {
    return SortingLayer::Add(name);
}
}  // namespace

// ---- engine components --------------------------------------------------------------------------

CLIENT_CLASS_NAMED(SpriteRenderer, SpriteRenderer, "Platform.SpriteRenderer", void) {
    // Each class body in these registrations starts with this Mark for its own type; a new class
    // should do the same, with the type matching the class being registered.
    c.Mark(ComponentClass::Of<SpriteRenderer>());
    // Engine components are filled through their getter and setter, so the setter's own work runs
    // when a template assigns a value. The battle classes further down mostly give a plain member
    // pointer, which names the field itself and runs no setter.
    c.Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite);
    c.Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
    c.Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX);
    // The two functions translate between the stored id and the name in the file. SortingGroup and
    // TextMesh below use the same pair, so one layer name means the same layer for all three.
    c.Property(
        "sortingLayer", [](SpriteRenderer& r) { return LayerName(r.sortingLayerID()); },
        [](SpriteRenderer& r, std::string n) { r.SetSortingLayerID(LayerId(n)); });
    c.Property("sortingOrder", &SpriteRenderer::sortingOrder, &SpriteRenderer::SetSortingOrder);
}
// There is no sorting layer here. For a mesh under a SpritePlane, SetSpriteRender writes both the
// layer and the order from the plane's own fields, so a sortingOrder given here lasts only until
// the plane refreshes.
CLIENT_CLASS_NAMED(MeshRenderer, MeshRenderer, "Platform.MeshRenderer", void) {
    c.Mark(ComponentClass::Of<MeshRenderer>());
    c.Property("planeSize", &MeshRenderer::planeSize, &MeshRenderer::SetPlaneSize);
    c.Property("sortingOrder", &MeshRenderer::sortingOrder, &MeshRenderer::SetSortingOrder);
}
CLIENT_CLASS_NAMED(SortingGroup, SortingGroup, "Platform.SortingGroup", void) {
    c.Mark(ComponentClass::Of<SortingGroup>());
    c.Property(
        "sortingLayer", [](SortingGroup& r) { return LayerName(r.sortingLayerID()); },
        [](SortingGroup& r, std::string n) { r.SetSortingLayerID(LayerId(n)); });
    c.Property("sortingOrder", &SortingGroup::sortingOrder, &SortingGroup::SetSortingOrder);
}
CLIENT_CLASS_NAMED(TextMesh, TextMesh, "Platform.TextMesh", void) {
    c.Mark(ComponentClass::Of<TextMesh>());
    c.Property("text", &TextMesh::text, &TextMesh::SetText);
    c.Property("color", &TextMesh::color, &TextMesh::SetColor);
    c.Property("characterSize", &TextMesh::characterSize, &TextMesh::SetCharacterSize);
    c.Property("maxWidth", &TextMesh::maxWidth, &TextMesh::SetMaxWidth);
    c.Property(
        "sortingLayer", [](TextMesh& r) { return LayerName(r.sortingLayerID()); },
        [](TextMesh& r, std::string n) { r.SetSortingLayerID(LayerId(n)); });
    c.Property("sortingOrder", &TextMesh::sortingOrder, &TextMesh::SetSortingOrder);
}
// Only the colour and the number of points can come from a file; the positions of the points have
// no property here.
CLIENT_CLASS_NAMED(LineRenderer, LineRenderer, "Platform.LineRenderer", void) {
    c.Mark(ComponentClass::Of<LineRenderer>());
    c.Property("color", &LineRenderer::color, &LineRenderer::SetColor);
    c.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount);
}
CLIENT_CLASS_NAMED(BoxCollider, BoxCollider, "Platform.BoxCollider", void) {
    c.Mark(ComponentClass::Of<BoxCollider>());
    c.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    c.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
}
CLIENT_CLASS_NAMED(Camera, Camera, "Platform.Camera", void) {
    c.Mark(ComponentClass::Of<Camera>());
    // Both the field of view and the orthographic size can be given; the orthographic flag decides
    // which of them shapes the picture.
    c.Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView);
    c.Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic);
    c.Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize);
    c.Property("depth", &Camera::depth, &Camera::SetDepth);
    c.Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane);
    c.Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane);
    c.Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor);
    // The layers seen, by name.
    c.Property(
        "cullingLayers", [](Camera&) { return std::vector<std::string>{}; },
        [](Camera& cam, std::vector<std::string> names) {
            // The mask starts empty, so only the listed layers are seen. Names at layers 5 and 8
            // give 32 + 256 = 288. A name without a layer comes back negative and is skipped,
            // since shifting by a negative count is undefined. An empty list gives 0, which sees
            // nothing.
            int mask = 0;
            for (const auto& n : names)
                if (int l = LayerMask::NameToLayer(n); l >= 0) mask |= 1 << l;
            // Replaces the whole mask instead of adding to it. The getter above returns an empty
            // list whatever the mask is, so this property is for writing only: storing back what
            // was read would clear the mask.
            cam.SetCullingMask(mask);
        });
}
CLIENT_CLASS_NAMED(PhysicsRaycaster, PhysicsRaycaster, "Platform.PhysicsRaycaster", void) {
    c.Mark(ComponentClass::Of<PhysicsRaycaster>());
}

// ---- digits, planes, layering ---------------------------------------------------------------

CLIENT_CLASS(SpriteNumberRes, "Battle.SpriteNumberRes", void) {
    c.Mark(ComponentClass::Of<SpriteNumberRes>());
    // The order in the file matters, because At uses the position as the digit: entries 0 to 9 are
    // the digits and entry 10 is the minus sign.
    c.Property("numberRes", &SpriteNumberRes::numberRes);
}
CLIENT_CLASS(SpriteNumber, "Battle.SpriteNumber", void) {
    c.Mark(ComponentClass::Of<SpriteNumber>());
    // Only the picture set comes from the file. SetNumber does nothing until it is set, and the
    // number, colour and colour scale are left to code.
    c.Property("res", &SpriteNumber::res);
}
CLIENT_CLASS(ImageNumber, "Battle.ImageNumber", void) {
    c.Mark(ComponentClass::Of<ImageNumber>());
    // Refers to the same SpriteNumberRes type as SpriteNumber does, so one picture set can serve
    // both kinds of number.
    c.Property("res", &ImageNumber::res);
}
CLIENT_CLASS(SpritePlane, "Battle.SpritePlane", void) {
    c.Mark(ComponentClass::Of<SpritePlane>());
    // A number here, unlike the named sorting layers of the engine components above, so the file
    // must give the layer's id and not its name.
    c.Property("layerId", &SpritePlane::layerId);
    c.Property("sortId", &SpritePlane::sortId);
    // These are plain fields, so assigning them redraws nothing. The values reach the mesh when
    // SetSpriteRender runs, which OnEnable does; a field changed on an enabled plane needs a
    // Refresh.
    c.Property("mainSprite", &SpritePlane::mainSprite);
    c.Property("depthTexture", &SpritePlane::depthTexture);
    c.Property("color", &SpritePlane::color);
}
CLIENT_CLASS(EntityUserData, "Battle.EntityUserData", void) {
    c.Mark(ComponentClass::Of<EntityUserData>());
}
CLIENT_CLASS(UIPanel, "Battle.UIPanel", void) {
    c.Mark(ComponentClass::Of<UIPanel>());
}
CLIENT_CLASS(CanvasNodeManager, "Battle.CanvasNodeManager", void) {
    c.Mark(ComponentClass::Of<CanvasNodeManager>());
    c.Property("sortLayer", &CanvasNodeManager::sortLayer);
}
CLIENT_CLASS(LanguageText, "Battle.LanguageText", void) {
    c.Mark(ComponentClass::Of<LanguageText>());
    c.Property("ComType", &LanguageText::ComType);
    c.Property("languageId", &LanguageText::languageId);
}
CLIENT_CLASS(LevelUpBtnWatcher, "Battle.LevelUpBtnWatcher", void) {
    c.Mark(ComponentClass::Of<LevelUpBtnWatcher>());
    c.Property("watchButton", &LevelUpBtnWatcher::watchButton);
    c.Property("mmrScore", &LevelUpBtnWatcher::mmrScore);
}
CLIENT_CLASS(CardSpriteCollection, "Battle.CardSpriteCollection", void) {
    c.Mark(ComponentClass::Of<CardSpriteCollection>());
    c.Property("borderSprites", &CardSpriteCollection::borderSprites);
}
CLIENT_CLASS(LateUpdateWorld, "Battle.LateUpdateWorld", void) {
    c.Mark(ComponentClass::Of<LateUpdateWorld>());
}
CLIENT_CLASS(AutoCheckLayer, "Battle.AutoCheckLayer", void) {
    c.Mark(ComponentClass::Of<AutoCheckLayer>());
}

// ---- cards, clips, zones ----------------------------------------------------------------------

CLIENT_CLASS(CardPreview, "Battle.CardPreview", void) {
    // No properties follow, so a template can add this component but cannot give it values. The
    // same holds for the information, interface, card-back and animation classes that come next;
    // whatever they need has to be supplied by code.
    c.Mark(ComponentClass::Of<CardPreview>());
}
CLIENT_CLASS(CardPreviewInfo, "Battle.CardPreviewInfo", void) {
    c.Mark(ComponentClass::Of<CardPreviewInfo>());
}
CLIENT_CLASS(CardPreviewUI, "Battle.CardPreviewUI", void) {
    c.Mark(ComponentClass::Of<CardPreviewUI>());
}
CLIENT_CLASS(CardBackPreview, "Battle.CardBackPreview", void) {
    c.Mark(ComponentClass::Of<CardBackPreview>());
}
CLIENT_CLASS(CardAnimation, "Battle.CardAnimation", void) {
    c.Mark(ComponentClass::Of<CardAnimation>());
}
CLIENT_CLASS(CardDoTweenEx, "Battle.CardDoTweenEx", void) {
    c.Mark(ComponentClass::Of<CardDoTweenEx>());
    c.Property("clipIndex", &CardDoTweenEx::clipIndex);
}
CLIENT_CLASS(CardCommonMotion, "Battle.CardCommonMotion", void) {
    c.Mark(ComponentClass::Of<CardCommonMotion>());
    c.Property("startValue", &CardCommonMotion::startValue);
    c.Property("endValue", &CardCommonMotion::endValue);
    c.Property("endOffset", &CardCommonMotion::endOffset);
}
CLIENT_CLASS(CardAnimationCollection, "Battle.CardAnimationCollection", void) {
    c.Mark(ComponentClass::Of<CardAnimationCollection>());
    c.Property("animationAssets", &CardAnimationCollection::animationAssets);
}
CLIENT_CLASS(CommonDoTweenEx, "Battle.CommonDoTweenEx", void) {
    c.Mark(ComponentClass::Of<CommonDoTweenEx>());
}
CLIENT_CLASS(WarZoneInfoTemplate, "Battle.WarZoneInfoTemplate", void) {
    c.Mark(ComponentClass::Of<WarZoneInfoTemplate>());
    c.Property("bgRenderer", &WarZoneInfoTemplate::bgRenderer);
    c.Property("uiName", &WarZoneInfoTemplate::uiName);
    c.Property("uiDesc", &WarZoneInfoTemplate::uiDesc);
    c.Property("powers", &WarZoneInfoTemplate::powers);
    c.Property("downScoreEffect", &WarZoneInfoTemplate::downScoreEffect);
    c.Property("upScoreEffect", &WarZoneInfoTemplate::upScoreEffect);
}
CLIENT_CLASS(WarZonePreview, "Battle.WarZonePreview", void) {
    // Has no properties of its own, yet it can be the target of other components' fields, since
    // its reference and array types are registered at the end.
    c.Mark(ComponentClass::Of<WarZonePreview>());
}
CLIENT_CLASS(KingPreviewUI, "Battle.KingPreviewUI", void) {
    c.Mark(ComponentClass::Of<KingPreviewUI>());
}
CLIENT_CLASS(ArcSquareArea, "Battle.ArcSquareArea", void) {
    c.Mark(ComponentClass::Of<ArcSquareArea>());
    c.Property("heightScale", &ArcSquareArea::heightScale);
    c.Property("radianScale", &ArcSquareArea::radianScale);
    c.Property("initPosPercent", &ArcSquareArea::initPosPercent);
    c.Property("squareWidth", &ArcSquareArea::squareWidth);
    c.Property("cardScale", &ArcSquareArea::cardScale);
    // The key repeats the member's spelling. Template files must use exactly this text, so
    // correcting the spelling means changing the files along with it.
    c.Property("orginOffset", &ArcSquareArea::orginOffset);
    c.Property("lerpTime", &ArcSquareArea::lerpTime);
}
CLIENT_CLASS(CopyFromCamera, "Battle.CopyFromCamera", void) {
    c.Mark(ComponentClass::Of<CopyFromCamera>());
}
CLIENT_CLASS(Billboard, "Battle.Billboard", void) {
    c.Mark(ComponentClass::Of<Billboard>());
}
CLIENT_CLASS(SinLineRender, "Battle.SinLineRender", void) {
    c.Mark(ComponentClass::Of<SinLineRender>());
    // Separate from the property of the same name on LineRenderer: each belongs to its own class,
    // so an object with both components can hold two different counts.
    c.Property("positionCount", &SinLineRender::positionCount);
}
CLIENT_CLASS(SceneCameraSettings, "Battle.SceneCameraSettings", void) {
    c.Mark(ComponentClass::Of<SceneCameraSettings>());
    c.Property("fov", &SceneCameraSettings::fov);
    c.Property("cameraDistance", &SceneCameraSettings::cameraDistance);
    c.Property("xRotate", &SceneCameraSettings::xRotate);
}

// ---- field types ------------------------------------------------------------------------------

[[maybe_unused]] const bool kFieldTypes = [] {
    // This runs as the initializer of a namespace-scope constant, so it happens once, by itself,
    // without a call. The returned value only gives the constant something to hold, which is why
    // it is marked as possibly unused.
    FieldTypes::RegisterArray<Ref<GameObject>>();
    FieldTypes::RegisterArray<std::string>();
    FieldTypes::RegisterReference<SpriteNumberRes>();
    FieldTypes::RegisterReference<SpriteNumber>();
    // A single reference and an array of references are separate entries, so SpriteNumber and
    // WarZonePreview, which have both, take two lines each. A property with a new field type needs
    // its own entry here unless another registration covers it.
    FieldTypes::RegisterArray<Ref<SpriteNumber>>();
    FieldTypes::RegisterReference<SpriteRenderer>();
    FieldTypes::RegisterReference<TextMesh>();
    FieldTypes::RegisterReference<WarZonePreview>();
    FieldTypes::RegisterArray<Ref<WarZonePreview>>();
    FieldTypes::RegisterReference<ArcSquareArea>();
    // Enumerations are registered type by type as well, so adding a value to one of these needs no
    // new line, but a new enumeration does.
    FieldTypes::RegisterEnum<CardCommonMotion::PositionIndex>();
    FieldTypes::RegisterEnum<LanguageText::TextComType>();
    return true;
}();

}  // namespace Battle::Presentation::Registrations

namespace Battle::Presentation {
// Gives other code a symbol to call in this translation unit. When the program is linked from
// static libraries, a unit that nothing refers to is left out, and its self-running registrations
// would vanish with it. The call inside does the same for the effect registrations, so one call at
// start-up reaches both. It should come before the first template that names these classes is
// built.
void LinkViewRegistrations() {
    LinkEffectRegistrations();
}
}  // namespace Battle::Presentation
