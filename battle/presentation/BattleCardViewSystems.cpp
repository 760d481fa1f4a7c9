// The card-view systems of the battle world (views built, hidden, released, refreshed and
// greyed; placeholders swapped for the art) and the war-zone picking step.
#include <algorithm>

#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/WarZoneRefreshHelper.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/tables/GameUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Battle::Presentation {

using Data::BattleDataManager;
using Data::CardRoleData;
using HideState = CardRoleData::HideState;
using Source = CardRoleData::ProcessSource;

namespace {

// An instance of the template of `key` when it is loaded (starting its load otherwise); a
// template that failed to load gives none (its pool logged why).
UI::PoolGameNode TryAllocate(int32_t key) {
    try {
        return UI::PoolResProcessor::TryAllocateNodeAsync(key);
    } catch (const std::exception&) {
        return {};
    }
}

// Polls the pool for `key` without taking an instance. A standard exception becomes false, so one
// bad template cannot break off the frame's update.
bool KeepLoading(int32_t key) {
    try {
        return UI::PoolResProcessor::CheckLoadEnable(key);
    } catch (const std::exception&) {
        return false;
    }
}

// Null both for an empty node and for a node whose object carries no CardPreview. Callers
// therefore look at `node.node` as well before they free an instance of the wrong kind.
CardPreview* ViewIn(const UI::PoolGameNode& node) {
    return node.node ? node.node->GetComponent<CardPreview>() : nullptr;
}

// Turns a registry handle back into its view. Handle 0 means "no view", and a handle the registry
// no longer holds gives null too, so a card may keep its handle across frames and callers need
// only test the result.
CardPreview* RegisteredView(BattlePerformerManager* pm, uint64_t handle) {
    if (!pm || !pm->previewCardArray || handle == 0) return nullptr;
    try {
        if (!pm->previewCardArray->Exists(handle)) return nullptr;
        return CardPreview::FromKey(pm->previewCardArray->Get(handle));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Without a scene the default-constructed parameters are used. The pool is copied onto the view's
// data because the node is a local of the caller, while later releases go through that data's
// FreeSelf.
void InitView(CardPreview& view, const UI::PoolGameNode& node, const BattleMainScene* scene) {
    const BattleGlobalParama defaults;
    const BattleGlobalParama& p = scene ? scene->globalParama : defaults;
    view.OnInit(p.cardStiffness, p.cardDamping);
    if (EntityUserData* data = view.logicData()) data->attachPool = node.attachPool;
}

}  // namespace

// ---- card views -------------------------------------------------------------------------------

CardPreview* BattleCardRoleSystem::TryLoadCardRes(uint64_t handle, CardRoleData& card) {
    // Tries the card's own art first and the shared loading placeholder second. When neither is
    // available it returns null before anything is registered, so the card keeps having no view
    // and the next walk tries again.
    BattlePerformerManager* pm = BattleSceneContext::performer();
    BattleMainScene* scene = BattleSceneContext::mainScene();
    if (!pm || !pm->previewCardArray) return nullptr;
    const Config::CardConfig* config = card.currentConfig();
    const int32_t art = config ? config->ArtResourceIndex : 0;
    UI::PoolGameNode node = art ? TryAllocate(art) : UI::PoolGameNode{};
    bool placeholder = false;
    if (!ViewIn(node)) {
        if (node.node) node.FreeSelf();  // an art template without a card view: content error
        node = TryAllocate(BattlePerformerManager::S_LOADING_CARD_KEY());
        placeholder = true;
    }
    CardPreview* view = ViewIn(node);
    if (!view) return nullptr;
    // The placeholder's object is named after the art it stands in for.
    if (placeholder && art) node.node->SetName(Qk::StringMap::instance().GetValue(art));
    InitView(*view, node, scene);
    if (scene && scene->cardRoot) view->transform()->SetParent(scene->cardRoot.get(), true);
    view->SetNumberScale(scene ? scene->globalParama.cardNumberInWarScale : 1.0f);
    // Ties the view back to its card: UnloadCardRes reads this handle to find the swap still
    // queued for the view.
    if (EntityUserData* data = view->logicData()) data->logicHandle = handle;
    if (CardInputBase* input = view->inputData())
        input->inputManager = BattleWorld::GetSys<BattleInputManagerSystem>();
    view->SetRoleName(config ? Config::GameUtility::GetLanguageByKey(config->nameIndex)
                             : std::string());
    BattlePerformerHelper::SetCardCost(*view, config, card.cost);
    BattlePerformerHelper::SetCardPower(*view, config, card.power);
    // The card holds the registry's handle and not the view itself. That lets the art swap replace
    // the entry behind the handle without touching the card.
    card.performerHandle = pm->previewCardArray->AddItem(CardPreview::KeyOf(view));
    // Cost and power were written just above from the card's present values, so a refresh asked
    // for earlier is already done.
    card.needRefresh = 0;
    // An opponent's hand card waits where the opponent's hand is drawn.
    if (card.playerOwner != 0 && card.warZoneIndex == -1 && scene)
        view->transform()->SetPosition(scene->enemyHandCardPosition());
    // A swap is queued only when there is art to wait for. A card with no config, or with art
    // index 0, keeps the placeholder.
    if (placeholder && art)
        if (auto* loads = BattleWorld::GetSys<BattleCardPreviewLoadSystem>())
            loads->loadInputs.push_back({handle, card.performerHandle, art});
    // Cards from these sources start out of sight. For player 0's hand this also keeps
    // RefreshCardRole from placing the new view in the arc, since it attaches shown views only.
    if (card.processSource == Source::ROUND_START || card.processSource == Source::SYNC_CARD ||
        card.processSource == Source::SKILL_OR_BUFF_CONTROL)
        view->SetShow(false);
    return view;
}

// With `isDestroy` false the view is merely hidden and stays registered under the card's handle;
// with true it is released and the card forgets it. A pending entry in cardDestroyPreProcessArray
// is handled first in both cases.
void BattleCardRoleSystem::UnloadCardRes(CardRoleData& card, CardPreview& view, bool isDestroy) {
    auto it = std::find(cardDestroyPreProcessArray.begin(), cardDestroyPreProcessArray.end(),
                        card.instanceId);
    // The entry is used up whether or not a reveal clip is found. Removal moves the last id into
    // the gap, so the order is not kept: taking 5 out of {5, 6, 7} leaves {7, 6}.
    if (it != cardDestroyPreProcessArray.end()) {
        *it = cardDestroyPreProcessArray.back();
        cardDestroyPreProcessArray.pop_back();
        // Only a reveal clip that holds a card back as its second child is taken apart.
        Platform::Transform* parent = view.transform()->parent();
        auto* clip = parent ? parent->gameObject()->GetComponent<CardDoTweenEx>() : nullptr;
        Platform::Transform* second =
            parent && parent->childCount() > 1 ? parent->GetChild(1) : nullptr;
        auto* back = second ? second->gameObject()->GetComponent<CardBackPreview>() : nullptr;
        if (clip && clip->clipIndex == int(AnimationClipIndex::REVAL) && back) {
            // The back and the card both leave the clip before the clip is handed to Free;
            // otherwise they would still be its children at that point.
            second->SetParent(nullptr, true);
            if (auto* data = back->GetComponent<EntityUserData>()) data->FreeSelf();
            BattleMainScene* scene = BattleSceneContext::mainScene();
            view.transform()->SetParent(scene && scene->cardRoot ? scene->cardRoot.get() : nullptr,
                                        true);
            if (CardAnimation* anim = view.animData()) anim->Detach();
            if (auto* collection = CardAnimationCollection::s_instance.get())
                collection->Free(clip);
        } else {
            Qk::GLog::LogWarningFormat(
                "card views: card {0} is not in a reveal clip with a card back; nothing taken "
                "apart",
                card.instanceId);
        }
    }
    if (!isDestroy) {
        view.SetShow(false);
        return;
    }
    // Must come before the data's FreeSelf below, because the handle that identifies the queued
    // swap is read from that data. A view without data passes 0.
    if (auto* loads = BattleWorld::GetSys<BattleCardPreviewLoadSystem>())
        loads->RemoveLoadInput(view.logicData() ? view.logicData()->logicHandle : 0);
    view.SetNumberScale(1.0f);
    BattlePerformerManager* pm = BattleSceneContext::performer();
    if (pm && pm->previewCardArray && card.performerHandle) {
        // An exception from the registry is swallowed so that the view is still freed and the
        // card's handle still cleared.
        try {
            pm->previewCardArray->RemoveItem(card.performerHandle);
        } catch (const std::exception&) {
        }
    }
    if (EntityUserData* data = view.logicData()) data->FreeSelf();
    // With the handle at 0 RegisteredView finds nothing, so the next RefreshCardRole for this card
    // loads a new view.
    card.performerHandle = 0;
}

// Brings one card's view in line with its data; RunUpdate calls it for the listed cards on every
// frame. A `warZoneIndex` of -1 stands for a hand, and `index` is the card's place in the list
// being walked.
void BattleCardRoleSystem::RefreshCardRole(uint64_t handle, int warZoneIndex, int index,
                                           BattleDataManager& data) {
    CardRoleData* card = data.FindCard(handle);
    if (!card) return;
    BattlePerformerManager* pm = BattleSceneContext::performer();
    BattleMainScene* scene = BattleSceneContext::mainScene();
    CardPreview* view = RegisteredView(pm, card->performerHandle);
    // Handled before any loading, so no view is built for a card on its way out. The state moves
    // on even when there was no view to hide.
    if (card->hideState == HideState::HIDING) {
        if (view) {
            view->UnAttach();
            UnloadCardRes(*card, *view, false);
        }
        card->hideState = HideState::HIDING_COMPLETE;
        return;
    }
    const PosIndex side = card->playerOwner == 0 ? PosIndex::DOWN : PosIndex::UP;
    if (!view) {
        view = TryLoadCardRes(handle, *card);
        if (view && scene) {
            if (warZoneIndex == -1) {
                // Only shown cards of player 0 join the arc. An opponent's hand card stays at the
                // position TryLoadCardRes gave it.
                if (view->IsShow() && card->playerOwner == 0)
                    view->AttachArcSquare(scene->handArea.get(), index, false);
            } else {
                view->AttachWarZone(scene->zone(warZoneIndex), side, index, false, false);
            }
        }
        if (!view) return;
    }
    // While a card is in another hide state, its numbers, cost display and greying are left as
    // they are.
    if (card->hideState != HideState::UN_HIDE) return;
    // The flag is cleared here, so one change of cost or power leads to one redraw and not one per
    // frame.
    if (card->needRefresh == 1) {
        card->needRefresh = 0;
        BattlePerformerHelper::SetCardCost(*view, card->currentConfig(), card->cost);
        BattlePerformerHelper::SetCardPower(*view, card->currentConfig(), card->power);
    }
    // Brings out a synced card that was loaded hidden, once it lies in a zone and is attached to
    // none. Showing it makes the IsShow test fail on later frames, so the card is not attached
    // again and again.
    if (card->processSource == Source::SYNC_CARD && warZoneIndex != -1 && !view->IsShow() &&
        !view->attachZonePreview() && scene) {
        view->SetShow(true);
        view->AttachWarZone(scene->zone(warZoneIndex), side, index, false, false);
    }
    view->SetCostShow(warZoneIndex == -1);
    // Greying is touched only when the flag differs from the last one seen. For player 0's hand
    // card a change from 3 to 0 greys it and a change back to 3 clears it; a zone card or an
    // opponent's card is passed false.
    if (card->inputFlag != view->logicDataAttach.lastInputFlag) {
        view->logicDataAttach.lastInputFlag = card->inputFlag;
        view->SetGray(card->playerOwner == 0 && warZoneIndex == -1 && card->inputFlag == 0);
    }
}

// Forced reloads run before the walks, so a card released here can get its new view within the
// same frame if it is still in a list.
void BattleCardRoleSystem::RunUpdate() {
    BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data || !data->gameData ||
        int(data->gameData->currentState) <= int(Data::BattleGameData::State::INIT))
        return;
    BattlePerformerManager* pm = BattleSceneContext::performer();
    // Each view found is destroyed, not hidden, which clears the card's handle. A handle listed
    // twice does no harm: the second time no view is found and it is skipped.
    for (uint64_t handle : manulyRefreshResArray) {
        CardRoleData* card = data->FindCard(handle);
        CardPreview* view = card ? RegisteredView(pm, card->performerHandle) : nullptr;
        if (!view) continue;
        view->UnAttach();
        UnloadCardRes(*card, *view, true);
    }
    manulyRefreshResArray.clear();
    // A walk may change the list it walks: each list is copied into the kept walk list first.
    auto walk = [&](const std::vector<uint64_t>& list, int zone) {
        walkList_.assign(list.begin(), list.end());
        // A card that joins the original list during the walk is first visited on the next frame.
        for (size_t i = 0; i < walkList_.size(); ++i)
            RefreshCardRole(walkList_[i], zone, int(i), *data);
    };
    if (data->handCardData) walk(data->handCardData->handAreaCards, -1);
    if (data->warZoneDataManager) {
        const auto& zones = data->warZoneDataManager->zoneDataArray;
        for (size_t z = 0; z < zones.size(); ++z)
            for (const auto& sideList : zones[z].cardPositionArray) walk(sideList, int(z));
    }
    if (data->enemyHandCardData) walk(data->enemyHandCardData->handAreaCards, -1);
}

// ---- art swaps --------------------------------------------------------------------------------

void BattleCardPreviewLoadSystem::RemoveLoadInput(uint64_t logicHandle) {
    // Removes the first match and moves the last entry into its slot, so the queue's order is not
    // kept. An unknown handle changes nothing.
    for (size_t i = 0; i < loadInputs.size(); ++i)
        if (loadInputs[i].logicHandle == logicHandle) {
            loadInputs[i] = loadInputs.back();
            loadInputs.pop_back();
            return;
        }
}

// Swaps placeholders for art that has arrived. Entries stay queued until their art gives a view or
// their placeholder is gone.
void BattleCardPreviewLoadSystem::RunUpdate() {
    if (loadInputs.empty()) return;
    BattlePerformerManager* pm = BattleSceneContext::performer();
    BattleDataManager* data = BattleModelSource::dataRoot();
    BattleMainScene* scene = BattleSceneContext::mainScene();
    // While a command is playing no view is exchanged, so an animation does not lose the view it
    // moves. The loads are still polled meanwhile.
    const bool busy = data && data->commandManager && data->commandManager->isBusy;
    for (size_t i = 0; i < loadInputs.size();) {
        // A copy, because `drop` overwrites this slot with the last entry while the values are
        // still in use.
        const Input in = loadInputs[i];
        CardPreview* placeholder = RegisteredView(pm, in.handle);
        auto drop = [&] {
            loadInputs[i] = loadInputs.back();
            loadInputs.pop_back();
        };
        if (!placeholder) {
            // `i` is not advanced after a drop, since the slot now holds another entry. With three
            // entries, dropping slot 0 puts entry 2 there, and it is looked at next.
            drop();
            continue;
        }
        if (busy) {
            (void)KeepLoading(in.resUrl);
            ++i;
            continue;
        }
        UI::PoolGameNode node = TryAllocate(in.resUrl);
        CardPreview* view = ViewIn(node);
        if (!view) {
            if (node.node) node.FreeSelf();
            ++i;
            continue;
        }
        InitView(*view, node, scene);
        // The new view takes over the placeholder's state first, then its registry entry, and only
        // then is the placeholder freed. Freeing it earlier would leave CopyFrom reading a
        // released view.
        view->CopyFrom(*placeholder);
        // Overwrites the key in place, so the card's performerHandle stays valid and now leads to
        // the art view.
        pm->previewCardArray->Get(in.handle) = CardPreview::KeyOf(view);
        if (EntityUserData* d = placeholder->logicData()) d->FreeSelf();
        drop();
    }
}

// ---- zone picking -------------------------------------------------------------------------------

void BattleWarZoneRefreshSystem::RunUpdate() {
    if (WarZoneRefreshHelper* picker = BattleSceneContext::picker()) picker->Update();
}

}  // namespace Battle::Presentation
