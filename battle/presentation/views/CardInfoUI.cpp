/*
 * Shows one card on an info panel and lets the player turn it. Showing the panel adjusts the
 * camera, then requests a card view from the pool; a callback stores that view in attachCard_,
 * which the rest of the class works through. The view is then moved to the panel's layer, the
 * skill text is filled in and rotation is set up if the view supports it. Leaving restores the
 * camera and hands the view back, so the two panel routines must run as a pair.
 */
#include "battle/presentation/views/CardInfoUI.h"

#include "battle/presentation/views/CardPreviewLobby.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "battle/presentation/views/Movers.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/events/PointerEventData.h"
#include "platform/ui/graphics/Text.h"
#include "shell/GameRoot.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/utility/GameUtility.h"

namespace Battle::Presentation {

using UtilitySet::GameUtility;

// ---- attach -----------------------------------------------------------------------------------

InfoUIAttachComponent::InfoUIAttachComponent() {
    const int layer = Platform::NamedLayers::Layer("Default");
    // A negative lookup result falls back to layer 0, so Revert3DObj never passes a negative
    // index.
    sceneLayer_ = layer < 0 ? 0 : layer;
}

void InfoUIAttachComponent::Apply3DObj(Platform::GameObject* object, int layer) const {
    if (object) Platform::SceneObjectExtension::SetLayer(object, layer);
}

// Puts the object on the layer found at construction, not the one it had before Apply3DObj, which
// isn't recorded.
void InfoUIAttachComponent::Revert3DObj(Platform::GameObject* object) const {
    if (object) Platform::SceneObjectExtension::SetLayer(object, sceneLayer_);
}

// ---- camera -----------------------------------------------------------------------------------

void ApplyInfoPanelCamera(bool isShow) {
    const Game::GameRoot* root = Game::GameRoot::s_instance();
    // During a battle the camera is left alone, on show and on leave alike; without a root the
    // change still goes ahead.
    if (root && root->currentStateType() == Game::StateType::BATTLE) return;
    Platform::Camera* camera = Platform::Camera::main();
    if (!camera) return;
    if (auto* settings = camera->GetComponent<SceneCameraSettings>()) {
        if (isShow)
            settings->SetCameraSettings();
        else
            settings->SetEmptyRotate();
    } else if (!isShow) {
        // A scene without the rig still gets its tilt undone.
        camera->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// ---- panel ------------------------------------------------------------------------------------

const Config::CardTemplateManager* CardInfoUI::cardTemplateManager() {
    return Config::CardTemplateManager::instance();
}

CardInfoUI::Parameter CardInfoUI::ParameterOf(const std::any& parameter) {
    // The pointer form of any_cast yields null on an empty or differently typed value instead of
    // throwing, so such input gives a default Parameter.
    if (const auto* p = std::any_cast<Parameter>(&parameter)) return *p;
    return {};
}

std::string CardInfoUI::SkillDescriptionOf(const Config::CardConfig* config) {
    std::string text;
    const auto* skills = Config::SkillTemplateManager::instance();
    if (!config || !skills) return text;
    // Texts are joined in slot order with no separator. Id 0 and ids without a row add nothing:
    // ids 0 and 12 give just the text of 12.
    for (const int32_t id : {config->SkillID_1, config->SkillID_2}) {
        if (id == 0) continue;
        if (const Config::SkillConfig* skill = skills->dataIdMap().Find(id))
            text += GameUtility::GetLanguageByKey(skill->descIndex);
    }
    return text;
}

void CardInfoUI::Awake() {
    DoTweenMode::Awake();
    attachComponent_ = InfoUIAttachComponent();
}

void CardInfoUI::Update() {
    GameUtility::GyroUpdate();
}

Platform::Routine CardInfoUI::OnPanelShow(std::any parameter) {
    const Parameter p = ParameterOf(parameter);
    ApplyInfoPanelCamera(true);
    co_await CreatCard(p);
}

Platform::Routine CardInfoUI::OnPanelLeave() {
    ApplyInfoPanelCamera(false);
    DelCurrCard();
    co_await Platform::NextFrame();
}

// Runs as the CreateFromPool callback, and storing the view in attachCard_ is how CreatCard gets
// hold of it.
void CardInfoUI::ReceiveCard(Platform::GameObject*, CardPreviewInfo* view) {
    if (!view) return;
    if (DepthProcessor* depth = view->depthProcessor()) {
        const Platform::Canvas* canvas =
            mUIPanel ? mUIPanel->GetComponent<Platform::Canvas>() : nullptr;
        depth->SetRenderLayer(canvas ? canvas->sortingLayerID() : 0);
        // Starts one above the panel's canvas so the card sorts in front: canvas order 10 gives
        // 11, no canvas gives 1.
        depth->SetStartOrder((canvas ? canvas->sortingOrder() : 0) + 1);
    }
    attachCard_ = view;
    OnProcessRole(view);
}

// The parameter is taken by value, so it lives in the coroutine frame and can still be read after
// the wait.
Platform::Routine CardInfoUI::CreatCard(Parameter parameter) {
    const Config::CardConfig* row = parameter.config;
    if (row && raceImageReplace) raceImageReplace->SetSpriteKey(row->raceIconResourceIndex);
    co_await CardPreviewInfo::CreateFromPool(
        row, roleAttach,
        [this](Platform::GameObject* object, CardPreviewInfo* view) { ReceiveCard(object, view); });
    CardPreviewInfo* view = attachCard_.get();
    // Without a SpritePlane in the view, rotation is never initialised and OnDrag ignores input.
    isRotate_ = view && view->GetComponentInChildren<SpritePlane>(true) != nullptr;
    if (view) attachComponent_.Apply3DObj(view->gameObject(), gameObject()->layer());
    cardConfig_ = row;
    OnProcessSkillDescription(parameter);
    if (view && isRotate_) GameUtility::RotateInit(view->transform());
}

// A null config yields an empty string, which clears the text of the card shown before.
void CardInfoUI::OnProcessSkillDescription(const Parameter& parameter) {
    if (Platform::Text* text = uiSkillDesc.get())
        text->SetText(SkillDescriptionOf(parameter.config));
}

// The layer, quality display and parent are undone while the view is still held; FreeSelf comes
// last. With no card attached, just the reference reset and RotateDisable run.
void CardInfoUI::DelCurrCard() {
    if (CardPreviewInfo* view = attachCard_.get()) {
        attachComponent_.Revert3DObj(view->gameObject());
        if (cardConfig_) view->ShowQuality(cardConfig_->Quality, false);
        view->transform()->SetParent(nullptr, false);
        view->FreeSelf();
    }
    attachCard_.reset();
    GameUtility::RotateDisable();
}

void CardInfoUI::OnDrag(Platform::PointerEventData& eventData) {
    if (!attachCard_ || !isRotate_) return;
    // The axes are swapped: vertical movement is the first argument, horizontal the second. A
    // delta of x 10, y 4 passes 4 and 10, each times kDragToDegrees.
    GameUtility::Rotate(eventData.delta.y * kDragToDegrees, eventData.delta.x * kDragToDegrees);
}

// Panels name their UIPanel in their templates.
[[maybe_unused]] const bool kPanelFieldTypes = [] {
    // The lambda is called by the constant's initialiser, so registration happens without an
    // explicit call.
    UI::FieldTypes::RegisterReference<UIPanel>();
    return true;
}();

CLIENT_CLASS(CardInfoUI, "Battle.CardInfoUI", UI::DoTweenMode) {
    c.Property("uiSkillDesc", &CardInfoUI::uiSkillDesc);
    c.Property("roleAttach", &CardInfoUI::roleAttach);
    c.Property("raceImageReplace", &CardInfoUI::raceImageReplace);
    c.Property("mUIPanel", &CardInfoUI::mUIPanel);
}

}  // namespace Battle::Presentation
