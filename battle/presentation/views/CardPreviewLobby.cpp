/*
 * A card record is turned into a pooled, filled-in view, and the view later goes back to its pool.
 * Each CreateFromPool routine waits for a node, looks up the view component on it, stores the pool
 * in the view's EntityUserData, writes name, power and cost, and ends with the callback. FreeSelf
 * relies on that stored pool to return the object. The parts the setters draw on are found by node
 * name in OnCreate; a part the template lacks stays null and its setter then does nothing.
 */
#include "battle/presentation/views/CardPreviewLobby.h"

#include "battle/presentation/views/SpriteNumber.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/GameUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Renderer.h"
#include "platform/ui/graphics/Image.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Battle::Presentation {

using Platform::SceneObjectExtension;
using Platform::Transform;

namespace {
// nameIndex is a key into the language texts, so the name is looked up when the card is created
// and is not stored in the record.
std::string NameOf(const Config::CardConfig& c) {
    return Config::GameUtility::GetLanguageByKey(c.nameIndex);
}
}  // namespace

// ---- detail card ------------------------------------------------------------------------------

void CardPreviewInfo::OnCreate() {
    // A second call would repeat the searches below, so the flag is set before any work is done.
    if (created_) return;
    created_ = true;
    CardPreviewSprite::OnCreate();
    if (Transform* role = SceneObjectExtension::FindChildDeep(transform(), "Role")) {
        roleSprite_ = role->gameObject()->GetComponent<Platform::SpriteRenderer>();
        // The plane is looked up only when the node has no sprite renderer, so this method fills
        // at most one of the two refs.
        if (!roleSprite_) roleSpritePlane_ = role->gameObject()->GetComponent<SpritePlane>();
    }
}

// False paints the role art opaque black, which leaves a silhouette; true paints it white, which
// shows the art in its own colours.
void CardPreviewInfo::ApplyRole(bool isNormal) {
    const Platform::Color c = isNormal ? Platform::Color(1.0f) : Platform::Color(0, 0, 0, 1);
    if (auto* r = roleSprite_.get()) r->SetColor(c);
    if (auto* p = roleSpritePlane_.get()) p->color = c;
}

// The colour is restored before the object goes back, because the pool may hand the same object
// out for another card.
void CardPreviewInfo::FreeSelf() {
    ApplyRole(true);
    if (EntityUserData* d = logicData()) d->FreeSelf();
}

Platform::Routine CardPreviewInfo::CreateFromPool(const Config::CardConfig* rConfig,
                                                  Platform::Ref<Transform> rParent,
                                                  Callback callback) {
    // A null record, an empty pool result or a node without the view component ends the routine
    // without running the callback. The record is read again after the wait, so it must outlive
    // the load.
    if (!rConfig) co_return;
    UI::PoolGameNode got;
    // The lambda holds a reference to a local, which stays valid across the wait because the
    // locals of a coroutine live in its frame.
    co_await UI::PoolResProcessor::LoadNode(rConfig->cardInfoResourceIndex,
                                            [&got](UI::PoolGameNode n) { got = std::move(n); });
    CardPreviewInfo* view = got.node ? got.node->GetComponent<CardPreviewInfo>() : nullptr;
    if (!view) co_return;
    view->transform()->SetParent(rParent.get(), false);
    // FreeSelf does nothing without attachPool. The handle goes to 0 so that a reused view does
    // not keep the one of its previous use.
    if (EntityUserData* d = view->logicData()) {
        d->attachPool = got.attachPool;
        d->logicHandle = 0;
    }
    view->SetRoleName(NameOf(*rConfig));
    view->SetPower(rConfig->Power);
    view->SetCost(rConfig->Cost);
    view->ShowQuality(rConfig->Quality, true);
    if (callback) callback(got.node.get(), view);
}

// ---- list card --------------------------------------------------------------------------------

void CardPreviewUI::OnCreate() {
    if (created_) return;
    created_ = true;
    CardPreviewBase::OnCreate();
    // The digits are searched below the named node, inactive ones included, so a number that is
    // hidden at creation is still found.
    auto digitsUnder = [&](std::string_view name) -> ImageNumber* {
        Transform* node = SceneObjectExtension::FindChildDeep(transform(), name);
        return node ? node->gameObject()->GetComponentInChildren<ImageNumber>(true) : nullptr;
    };
    power_ = digitsUnder("power");
    cost_ = digitsUnder("cost");
    if (Transform* role = SceneObjectExtension::FindChildDeep(transform(), "Role"))
        roleImage_ = role->gameObject()->GetComponentInChildren<Platform::Image>(true);
    dimmed_ = std::make_unique<DimmedProcessor>(gameObject());
}

void CardPreviewUI::SetPower(int number) {
    if (auto* p = power_.get()) p->SetNumber(number);
}

void CardPreviewUI::SetCost(int number) {
    if (auto* c = cost_.get()) c->SetNumber(number);
}

// Without user data the pool is dropped here, and a later FreeSelf has nowhere to return the
// object.
void CardPreviewUI::ApplyPool(std::shared_ptr<UI::PoolGameObject> pool) {
    if (EntityUserData* d = logicData()) d->attachPool = std::move(pool);
}

void CardPreviewUI::ApplyRole(bool isNormal) {
    if (auto* i = roleImage_.get())
        i->SetColor(isNormal ? Platform::Color(1.0f) : Platform::Color(0, 0, 0, 1));
}

// Repeated calls with the same value are harmless, since the processor ignores a state it is
// already in.
void CardPreviewUI::SetGrayEnable(bool isEnable) {
    if (!dimmed_) return;
    if (isEnable)
        dimmed_->Apply();
    else
        dimmed_->Revert();
}

void CardPreviewUI::FreeSelf() {
    ApplyRole(true);
    if (dimmed_) dimmed_->Revert();
    if (EntityUserData* d = logicData()) d->FreeSelf();
}

// The path is that of CardPreviewInfo::CreateFromPool, but the node comes from uiResourceIndex and
// no quality is shown.
Platform::Routine CardPreviewUI::CreateFromPool(const Config::CardConfig* rConfig,
                                                Platform::Ref<Transform> rParent,
                                                Callback callback) {
    if (!rConfig) co_return;
    UI::PoolGameNode got;
    co_await UI::PoolResProcessor::LoadNode(rConfig->uiResourceIndex,
                                            [&got](UI::PoolGameNode n) { got = std::move(n); });
    CardPreviewUI* view = got.node ? got.node->GetComponent<CardPreviewUI>() : nullptr;
    if (!view) co_return;
    view->ApplyPool(got.attachPool);
    view->SetRoleName(NameOf(*rConfig));
    view->SetPower(rConfig->Power);
    view->SetCost(rConfig->Cost);
    view->transform()->SetParent(rParent.get(), false);
    if (callback) callback(got.node.get(), view);
}

}  // namespace Battle::Presentation
