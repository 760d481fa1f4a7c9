/*
 * Turns pointer events on card views into drags and clicks, and a drop into one request to the
 * battle model. CardInput only forwards; the manager system holds one dragged card at a time.
 * OnBeginDrag claims the model's current handle and lifts the card, RunUpdate keeps it under the
 * pointer, and OnEndDrag casts the card's box away from the camera to find the hand area, a zone
 * or nothing. When the state leaves ROUNDING in mid-drag, RunUpdate ends the drag through Abandon
 * instead. OnCreate has to run first, because LayerMask shifts by the layer numbers stored there.
 */
#include "battle/presentation/input/CardInput.h"

#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "battle/presentation/views/InfoParameters.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Battle::Presentation {

using State = Data::BattleGameData::State;

// ---- the card's component -------------------------------------------------------------------

void CardInput::Awake() {
    owner_ = Platform::Ref<CardPreview>(GetComponent<CardPreview>());
}

void CardInput::OnBeginDrag(Platform::PointerEventData&) {
    isDrag_ = true;
    if (inputManager) inputManager->OnBeginDrag(owner_.get());
}

void CardInput::OnEndDrag(Platform::PointerEventData&) {
    isDrag_ = false;
    if (inputManager) inputManager->OnEndDrag();
}

void CardInput::OnPointerClick(Platform::PointerEventData&) {
    if (!isDrag_) {
        if (inputManager) inputManager->OnPointerClick(owner_.get());
        // The announcement stands outside the manager check, so the tutorial hears of the click
        // even when no input manager is set.
        LogicData::QueueGameEvent(GameEvents::SingleParaEvent<int>{
            GameEvents::EEventType::CLICK_GAME_OBJECT,
            Qk::StringMap::instance().GetKey(gameObject()->name())});
    }
    // A drag mark still standing here swallows this one click and is then cleared, so the next
    // click gets through.
    isDrag_ = false;
}

// ---- the input manager ----------------------------------------------------------------------

namespace {

Data::BattleDataManager* Model() {
    return BattleModelSource::dataRoot();
}

// Gives 0 both for a null view and for a view without logic data, so callers can pass any view on
// without testing it first.
uint64_t HandleOf(CardPreview* view) {
    EntityUserData* entity = view ? view->logicData() : nullptr;
    return entity ? entity->logicHandle : 0;
}

void DisableFly(CardPreview* view, bool isResetRotate) {
    if (CardFlyEffect* fly = view->flyEffect()) fly->SetEnabled(false, isResetRotate);
}

// Where a refused drop puts the card back: a hand card to its slot as the hand stands now (a draw
// during the drag re-lays the hand, so the place the drag began at is no longer its slot), any
// other card to where the drag began.
glm::vec3 PutBackPosition(CardPreview* card, const glm::vec3& dragStart) {
    // The slot stays -1 for a card without a hand area and for one its hand area does not list;
    // both fall back to the start of the drag.
    ArcSquareArea* hand = card->attachSquareArea();
    const int slot = hand ? hand->IndexOf(card->transform()) : -1;
    if (slot < 0) return dragStart;
    float rotate = 0.0f;
    return hand->GetSquarePosition(slot, rotate);
}

}  // namespace

void BattleInputManagerSystem::OnCreate() {
    Platform::NamedLayers::Ensure();
    currentSelectedCard_.reset();
    handAreaLayer_ = Platform::NamedLayers::Layer("Battle_HandArea");
    warZoneLayer_ = Platform::NamedLayers::Layer("Battle_WarZone");
    guideSceneLayer_ = Platform::NamedLayers::Layer("GuideScene");
    // Negative means not measured yet; the first drag that finds a main camera fills it in.
    dragDepth_ = -1.0f;
}

// The guide layer may be missing: a negative number adds no bit, since shifting by it would be
// undefined.
uint32_t BattleInputManagerSystem::LayerMask() const {
    return (1u << handAreaLayer_) | (1u << warZoneLayer_) |
           (guideSceneLayer_ >= 0 ? 1u << guideSceneLayer_ : 0u);
}

void BattleInputManagerSystem::OnBeginDrag(CardPreview* inputObj) {
    // One drag at a time: a second card is ignored until OnEndDrag or Abandon has emptied the
    // selection.
    if (currentSelectedCard_ || !inputObj) return;
    Data::BattleDataManager* data = Model();
    if (!data || !data->IsProcessEnable()) return;
    const uint64_t handle = HandleOf(inputObj);
    // The model is asked before the view is touched, so a refused card keeps its position,
    // rotation and order.
    if (!data->inputData->TrySetCurrentHandle(handle)) return;
    IPlaybackScene& scene = PlaybackScene::Get();
    Platform::Camera* camera = Platform::Camera::main();
    // The depth is measured once and kept for later drags: the point DISTANCE from the hand area
    // towards the camera, converted to screen space, of which only z is used. Without a camera it
    // stays negative and the next drag tries again.
    if (dragDepth_ < 0.0f && camera) {
        Platform::Transform* hand = scene.HandArea();
        const glm::vec3 at =
            (hand ? hand->position() : glm::vec3(0.0f)) - DISTANCE * camera->transform()->forward();
        dragDepth_ = camera->WorldToScreenPoint(at).z;
    }
    currentSelectedCard_ = Platform::Ref<CardPreview>(inputObj);
    sourcePosition_ = inputObj->transform()->position();
    // The identity rotation (glm takes w first): the card drops its local tilt for the time of the
    // drag.
    inputObj->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Paired with AddStepOrder(false) in OnEndDrag and in Abandon; whichever ends the drag has to
    // undo it once.
    inputObj->AddStepOrder(true);
    if (CardFlyEffect* fly = inputObj->flyEffect()) fly->SetEnabled(true, false);
    const Data::CardRoleData* card = data->FindCard(handle);
    // A handle the model does not know is shown the zone tip for cost 0.
    scene.ShowZoneTip(data->warZoneDataManager->GetShowFlag(card ? card->cost : 0));
    const Platform::BoxCollider* box = inputObj->boxCollider();
    scene.StartZonePick(inputObj->transform(), box ? box->size() : glm::vec3(0.0f), LayerMask());
}

void BattleInputManagerSystem::RunUpdate() {
    CardPreview* card = currentSelectedCard_.get();
    if (!card) {
        // With no card behind it the reference is emptied, so that it cannot hold off the next
        // OnBeginDrag.
        currentSelectedCard_.reset();
        return;
    }
    Data::BattleDataManager* data = Model();
    Platform::Camera* camera = Platform::Camera::main();
    if (data && data->gameData->currentState == State::ROUNDING &&
        card->gameObject()->activeInHierarchy() && camera) {
        const glm::vec2 pointer = Platform::Input::mousePosition();
        // Only x and y follow the pointer; the fixed depth keeps the card on one plane in front of
        // the camera.
        card->transform()->SetPosition(
            camera->ScreenToWorldPoint({pointer.x, pointer.y, dragDepth_}));
        return;
    }
    Abandon();
}

// Ends a drag without a drop: no move is requested from the model, and the lift, the fly effect,
// the zone tip and the zone pick from OnBeginDrag are undone.
void BattleInputManagerSystem::Abandon() {
    CardPreview* card = currentSelectedCard_.get();
    if (card) {
        card->AddStepOrder(false);
        DisableFly(card, true);
        // Nothing is staged: the view goes back to where the card's record places it (its hand
        // slot or zone slot) instead of hanging where the pointer left it.
        if (const uint64_t handle = HandleOf(card))
            card->transform()->SetPosition(PlaybackScene::Get().CardTargetPosition(handle));
    }
    PlaybackScene::Get().ClearZoneTip();
    PlaybackScene::Get().ClearZonePick();
    currentSelectedCard_.reset();
}

void BattleInputManagerSystem::OnEndDrag() {
    CardPreview* card = currentSelectedCard_.get();
    if (!card) return;
    IPlaybackScene& scene = PlaybackScene::Get();
    scene.ClearZonePick();
    card->AddStepOrder(false);
    Data::BattleDataManager* data = Model();
    Platform::Camera* camera = Platform::Camera::main();
    // Turns false only when a zone takes the card; a refused drop, the hand area and empty space
    // all let the fly effect reset the rotation.
    bool isResetRotate = true;
    if (data && camera) {
        const glm::vec3 center = card->transform()->position();
        const Platform::BoxCollider* box = card->boxCollider();
        // BoxCast takes half extents, so a collider of size (2, 3, 0.2) is cast as (1, 1.5, 0.1).
        const glm::vec3 half = (box ? box->size() : glm::vec3(0.0f)) * 0.5f;
        // The cast runs along the line from the camera through the card, so it finds what the
        // player sees behind the card rather than what lies below it in the world.
        const glm::vec3 direction = center - camera->transform()->position();
        Platform::RaycastHit hit;
        // A card the guide lifted shares the lifted zone's layer: its own collider is no target.
        Platform::BoxCollider* own = card->boxCollider();
        const bool ownOff = own && own->enabled() && guideSceneLayer_ >= 0 &&
                            card->gameObject()->layer() == guideSceneLayer_;
        if (ownOff) own->SetEnabled(false);
        // The length test comes first because a zero vector has no direction to normalize.
        const bool hitSomething =
            glm::length(direction) > 0.0f &&
            Platform::Physics::BoxCast(center, half, glm::normalize(direction), hit, kCastDistance,
                                       LayerMask());
        if (ownOff) own->SetEnabled(true);
        Platform::Transform* hitTransform = hitSomething ? hit.transform() : nullptr;
        // -1 means nothing was hit. The guide layer can be -1 as well, which is why the test below
        // asks for layer >= 0 before comparing the two.
        int layer = hitTransform ? hitTransform->gameObject()->layer() : -1;
        // A lifted hit is what it is below the guide's overlay: a zone or the hand area.
        if (layer >= 0 && layer == guideSceneLayer_)
            layer = hitTransform == scene.HandArea() ? handAreaLayer_ : warZoneLayer_;
        int zoneIndex = -1;
        if (layer == warZoneLayer_) {
            // The zone's colliders sit two levels below its root.
            Platform::Transform* parent = hitTransform->parent();
            Platform::Transform* root = parent ? parent->parent() : nullptr;
            // A collider whose parents match none of the three zone views leaves zoneIndex at -1
            // and ends in the last branch, like a miss.
            for (int i = 0; root && i < 3; ++i)
                if (scene.ZoneView(i) == root) zoneIndex = i;
        }
        if (layer == handAreaLayer_) {
            // Result 2 is the refusal: only then is the view put back by hand.
            if (data->inputData->TryMoveBackToHandArea(true) == 2)
                card->transform()->SetPosition(PutBackPosition(card, sourcePosition_));
        } else if (zoneIndex != -1) {
            if (data->inputData->TryMoveToTargetZone(zoneIndex, true) == 2)
                card->transform()->SetPosition(PutBackPosition(card, sourcePosition_));
            else
                isResetRotate = false;
        } else {
            // Nothing hit, or a zone-layer collider that belongs to no listed zone.
            data->inputData->TryMoveToEmpty();
        }
    }
    DisableFly(card, isResetRotate);
    scene.ClearZoneTip();
    currentSelectedCard_.reset();
}

// Cost and power come from the card's record in the battle, not from its configuration, so the
// window shows the values as they stand now.
void BattleInputManagerSystem::OnPointerClick(CardPreview* inputObj) {
    Data::BattleDataManager* data = Model();
    const Data::CardRoleData* card = data ? data->FindCard(HandleOf(inputObj)) : nullptr;
    if (!card || !card->config) return;  // a card without configuration opens nothing
    PlaybackScene::Get().OpenWindow(
        CardInfoUI::kBattleCardInfoUI,
        CardInfoUI::Parameter{card->config, card->cost, card->power, false, card->instanceId});
}

}  // namespace Battle::Presentation
