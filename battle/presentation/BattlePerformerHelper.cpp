/*
 * Connects the logic data of cards to their views. A logic handle leads to the card record, whose
 * performerHandle leads to the view; the position, colour and refresh helpers build on these
 * lookups and mostly fall back to the view's own position or do nothing when a link is absent.
 * BattleScenePosGetter turns a motion's position index into a world point, from the anchors stored
 * by the main scene or from the card helpers here.
 */
#include "battle/presentation/BattlePerformerHelper.h"

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/time/Time.h"

namespace Battle::Presentation {

using Data::CardRoleData;
using Platform::Color;

namespace {

// Takes the performer handle, not the logic handle. Zero means no view, and Exists is asked before
// Get; an exception from either ends as null, so callers have a single case to handle.
CardPreview* ViewOfHandle(uint64_t performerHandle) {
    BattlePerformerManager* pm = BattleSceneContext::performer();
    if (!pm || !pm->previewCardArray || performerHandle == 0) return nullptr;
    try {
        if (!pm->previewCardArray->Exists(performerHandle)) return nullptr;
        return CardPreview::FromKey(pm->previewCardArray->Get(performerHandle));
    } catch (const std::exception&) {
        return nullptr;  // a handle of another table: no view
    }
}

const Color kWhite(1.0f);

}  // namespace

CardRoleData* BattlePerformerHelper::GetRoleData(const CardPreview& preview) {
    auto* data = BattleModelSource::dataRoot();
    // The cast is needed only to call logicData() on a const view; nothing is changed through it
    // here.
    auto* logic = const_cast<CardPreview&>(preview).logicData();
    return data && logic ? data->FindCard(logic->logicHandle) : nullptr;
}

CardPreview* BattlePerformerHelper::GetCardPreview(uint64_t handle) {
    auto* data = BattleModelSource::dataRoot();
    const CardRoleData* card = data && handle ? data->FindCard(handle) : nullptr;
    return card ? ViewOfHandle(card->performerHandle) : nullptr;
}

// A card in the hand has zone index -1, for which zone() gives null, so such a card is reported
// where its view stands now.
glm::vec3 BattlePerformerHelper::GetCardWarZoneCenterPosition(const CardPreview& preview) {
    const CardRoleData* card = GetRoleData(preview);
    BattleMainScene* scene = BattleSceneContext::mainScene();
    WarZonePreview* zone = card && scene ? scene->zone(card->warZoneIndex) : nullptr;
    return zone ? zone->transform()->position() : preview.transform()->position();
}

// Finds where the card belongs rather than where it is: its place in the hand arc, or its slot on
// its owner's side of the zone. When the data or views needed are absent it returns the current
// position, so a motion towards it goes nowhere.
glm::vec3 BattlePerformerHelper::GetCardComputePosition(const CardPreview& preview) {
    const CardRoleData* card = GetRoleData(preview);
    BattleMainScene* scene = BattleSceneContext::mainScene();
    auto* data = BattleModelSource::dataRoot();
    if (!card || !scene || !data) return preview.transform()->position();
    // Cannot be null at this point, since GetRoleData found a card only by way of the same logic
    // data.
    auto* logic = const_cast<CardPreview&>(preview).logicData();
    const uint64_t handle = logic->logicHandle;
    if (card->warZoneIndex == -1) {
        ArcSquareArea* hand = scene->handArea.get();
        if (!hand || !data->handCardData) return preview.transform()->position();
        const auto& list = data->handCardData->handAreaCards;
        const auto it = std::find(list.begin(), list.end(), handle);
        float rotate = 0;
        // The place in handAreaCards is the place on the arc. A handle not in the list gives the
        // list size, one past the last card: index 4 for a hand of four.
        return hand->GetSquarePosition(int(it - list.begin()), rotate);
    }
    WarZonePreview* zone = scene->zone(card->warZoneIndex);
    const auto* zones = data->warZoneDataManager.get();
    if (!zone || !zones || size_t(card->warZoneIndex) >= zones->zoneDataArray.size())
        return preview.transform()->position();
    const int slot =
        zones->zoneDataArray[size_t(card->warZoneIndex)].GetCardIndex(handle, card->playerOwner);
    return zone->GetTargetPosition(card->playerOwner == 0 ? PosIndex::DOWN : PosIndex::UP, slot);
}

// Colours the number by comparison with the configured power: with 3 in the config, 5 takes
// cardAddPowerColor and 2 takes cardSubPowerColor. An equal value, or no config or scene to
// compare with, stays white.
void BattlePerformerHelper::SetCardPower(CardPreviewSprite& view, const Config::CardConfig* config,
                                         int power) {
    view.SetPower(power);
    BattleMainScene* scene = BattleSceneContext::mainScene();
    Color c = kWhite;
    if (config && scene) {
        if (power > config->Power) c = scene->globalParama.cardAddPowerColor;
        if (power < config->Power) c = scene->globalParama.cardSubPowerColor;
    }
    view.SetPowerColor(c);
}

// The comparison is reversed from that of power, because a lower cost favours the player: a
// configured 4 shown as 2 takes cardAddPowerColor, shown as 5 cardSubPowerColor.
void BattlePerformerHelper::SetCardCost(CardPreviewSprite& view, const Config::CardConfig* config,
                                        int cost) {
    view.SetCost(cost);
    BattleMainScene* scene = BattleSceneContext::mainScene();
    Color c = kWhite;
    if (config && scene) {
        if (cost < config->Cost) c = scene->globalParama.cardAddPowerColor;
        if (cost > config->Cost) c = scene->globalParama.cardSubPowerColor;
    }
    view.SetCostColor(c);
}

void BattlePerformerHelper::SetWarZoneDestroyState(int index) {
    BattleMainScene* scene = BattleSceneContext::mainScene();
    WarZonePreview* zone = scene ? scene->zone(index) : nullptr;
    WarZoneInfoTemplate* info = zone ? zone->infoTemplate() : nullptr;
    if (!info) return;
    info->gameObject()->SetActive(false);
    Platform::Transform* parent = info->transform()->parent();
    // Relies on the order of children in the scene: the second child of the template's parent is
    // the one switched on in its place.
    if (parent && parent->childCount() > 1) parent->GetChild(1)->gameObject()->SetActive(true);
}

void BattlePerformerHelper::ComputeCardDataPositionForSkillOrBuff(CardPreview& view) {
    const CardRoleData* card = GetRoleData(view);
    if (!card || card->processSource != CardRoleData::ProcessSource::SKILL_OR_BUFF_CONTROL) return;
    Platform::Transform* t = view.transform();
    // A copied card starts at its original. This case ends the method even when the original has
    // no view, so the other source is not tried and the view stays put.
    if (card->copyedSourceCardHandle != 0) {
        if (CardPreview* source = GetCardPreview(card->copyedSourceCardHandle))
            t->SetPosition(source->transform()->position());
        return;
    }
    if (card->sourceOwnerType == Data::ProcessOwnerType::WAR_ZONE) {
        BattleMainScene* scene = BattleSceneContext::mainScene();
        // The meaning of sourceHandle depends on the owner type: here it is a zone index, so 2
        // means zone(2), while for CARD below it is a logic card handle.
        if (WarZonePreview* zone = scene ? scene->zone(int(card->sourceHandle)) : nullptr)
            t->SetPosition(zone->transform()->position());
    } else if (card->sourceOwnerType == Data::ProcessOwnerType::CARD) {
        if (CardPreview* source = GetCardPreview(card->sourceHandle))
            t->SetPosition(source->transform()->position());
    }
}

// A parent other than the common card root is taken as the object that carries the view, and
// attachments go there. Directly under the root they go to the view itself, as the root is shared
// by other cards. Without a scene the root cannot be recognized, so any parent is accepted.
Platform::Transform* BattlePerformerHelper::GetCardPreviewAttach(CardPreview& view) {
    BattleMainScene* scene = BattleSceneContext::mainScene();
    Platform::Transform* parent = view.transform()->parent();
    if (parent && (!scene || parent != scene->cardRoot.get())) return parent;
    return view.transform();
}

void BattlePerformerHelper::SyncGameObjectLayer(const Platform::GameObject* keep,
                                                Platform::GameObject* dest) {
    if (keep && dest && keep->layer() != dest->layer())
        Platform::SceneObjectExtension::SetLayer(dest, keep->layer());
}

// Whoever awaits this routine continues only two frames after the card is marked. The wait also
// takes place when data is null.
Platform::Routine BattlePerformerHelper::ApplyCardHideComplete(uint64_t cardHandle,
                                                               Data::BattleDataManager* data) {
    if (data) data->SetCardRoleHide(cardHandle);
    co_await Platform::NextFrame();
    co_await Platform::NextFrame();
}

// Queues the card for a refresh and, if it must be shown, waits for its view. After three frames
// it looks once per frame until about five seconds of frame time are used up, roughly 250 tries at
// 0.02 s, then ends without showing anything.
Platform::Routine BattlePerformerHelper::RefreshCardPreview(uint64_t cardHandle,
                                                            BattleCardRoleSystem* roleResSystem,
                                                            bool isMustShow) {
    if (roleResSystem) roleResSystem->manulyRefreshResArray.push_back(cardHandle);
    if (!isMustShow) co_return;
    for (int i = 0; i < 3; ++i) co_await Platform::NextFrame();
    float left = 5.0f;
    while (left >= 0) {
        if (CardPreview* view = GetCardPreview(cardHandle)) {
            view->SetShow(true);
            co_return;
        }
        left -= Platform::Time::deltaTime();
        co_await Platform::NextFrame();
    }
}

// Anchor cases return the points stored by BattleMainScene::ComputePosition, which are zero until
// it has run. Card cases are worked out at each call from the motion's view, so they follow later
// changes. With no scene or no view the result is the origin.
glm::vec3 BattleScenePosGetter::GetPosition(CardCommonMotion::PositionIndex index,
                                            CardCommonMotion* motion) {
    using P = CardCommonMotion::PositionIndex;
    CardPreview* view = motion ? motion->preview.get() : nullptr;
    const BattleMainScene* s = owner_;
    switch (index) {
        case P::CURRENT:
            return view ? view->transform()->position() : glm::vec3(0);
        case P::ENEMY_DISCARD:
            return s ? s->enemyDiscardCardPosition() : glm::vec3(0);
        case P::ENEMY_HAND:
            return s ? s->enemyHandCardPosition() : glm::vec3(0);
        case P::SELF_GET_CARD:
            return s ? s->selfGetCardPosition() : glm::vec3(0);
        case P::ENEMY_GET_CARD:
            return s ? s->enemyGetCardPosition() : glm::vec3(0);
        case P::WAR_ZONE_CENTER:
            return view ? BattlePerformerHelper::GetCardWarZoneCenterPosition(*view) : glm::vec3(0);
        case P::SELF_DECK:
            return s ? s->selfDeckPosition() : glm::vec3(0);
        case P::ENEMY_DECK:
            return s ? s->enemyDeckPosition() : glm::vec3(0);
        case P::CARD_POSITION:
            return view ? BattlePerformerHelper::GetCardComputePosition(*view) : glm::vec3(0);
        case P::CUSTOM_1:
            return s ? s->custom1Position() : glm::vec3(0);
    }
    return glm::vec3(0);
}

}  // namespace Battle::Presentation
