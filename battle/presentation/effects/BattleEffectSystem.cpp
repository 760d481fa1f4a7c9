/*
 * Spawns pooled battle effects, places them at a zone, a player point, a card or the screen, and
 * frees them when their time or their owner is gone. The ApplyShow routines wait for the resource,
 * create and position the effect, and start its timeline if it has the normal timeline type. Kept
 * effects go to keepEffectArray_, while played-out ones go to autoDestroyEffectArray_ with a
 * countdown. RunUpdate must be called regularly, because it moves the followers in attachParents_
 * and empties the other two lists. The lists hold Refs, so an effect destroyed elsewhere shows up
 * as an empty entry and is dropped.
 */
#include <algorithm>

#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/effects/EffectTimelineClips.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/timeline/Timeline.h"

namespace Battle::Presentation {

using Data::ProcessOwnerType;
using AttachType = EffectPreviewAttachNode::AttachType;

namespace {

void SetLayerRecursive(Platform::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursive(t->GetChild(i), layer);
}

// An inactive object counts as gone as well, so hiding either end of an attachment ends it.
bool Alive(const Platform::Ref<Platform::Transform>& t) {
    return t && t->gameObject()->activeInHierarchy();
}

// Whether the effect's timeline has finished (backward players report completion only).
bool TimelineFinished(EffectPreview& effect) {
    if (effect.isPlayComplete()) return true;
    // TimeLineInvertPlay pauses the director and steps its time by hand, so playing() would be no
    // sign of progress here.
    if (effect.isInvertPlay()) return false;
    auto* director = effect.director();
    // An effect without a director counts as finished, so a wait on it cannot hang.
    return !director || !director->playing();
}

// A missing store counts as a missing record, so effects that depend on it are released.
template <typename Container>
bool RecordGone(Container* store, uint64_t handle) {
    return !store || !store->Exists(handle);
}

}  // namespace

void BattleEffectSystem::OnCreate() {
    RegisterEffectTimelineTypes();
    autoDestroyEffectArray_.clear();
    attachParents_.clear();
    keepEffectArray_.clear();
}

void BattleEffectSystem::OnDestroy() {
    autoDestroyEffectArray_.clear();
    attachParents_.clear();
    keepEffectArray_.clear();
}

// Makes the child follow the parent without reparenting it: RunUpdate copies the position and
// layer for as long as both are alive. A parent on kHiddenLayer does not pass its layer on, so the
// child keeps the one it had.
void BattleEffectSystem::PushAttach(Platform::Transform* child, Platform::Transform* parent) {
    if (!child || !parent) return;
    if (parent->gameObject()->layer() != kHiddenLayer)
        SetLayerRecursive(child, parent->gameObject()->layer());
    attachParents_.push_back(
        {Platform::Ref<Platform::Transform>(child), Platform::Ref<Platform::Transform>(parent)});
}

// Only a card source can fail: it must still be in the battle data and have a non-zero
// performerHandle. Other source types pass without a lookup.
bool BattleEffectSystem::CheckSource(ProcessOwnerType sourceType, uint64_t sourceHandle) const {
    if (sourceType != ProcessOwnerType::CARD) return true;
    const Data::BattleDataManager* data = BattleModelSource::dataRoot();
    const Data::CardRoleData* card = data ? data->FindCard(sourceHandle) : nullptr;
    return card && card->performerHandle != 0;
}

bool BattleEffectSystem::CheckAttachNode(const EffectPreviewAttachNode& node) const {
    if (node.attachType != AttachType::CARD) return true;
    const Data::BattleDataManager* data = BattleModelSource::dataRoot();
    const Data::CardRoleData* card = data ? data->FindCard(node.holdHandle) : nullptr;
    return card && card->performerHandle != 0;
}

// Besides returning a position, this may register the effect as a follower of the source card, so
// call it once for each placement. A zone or card without a view yields the origin.
glm::vec3 BattleEffectSystem::GetSourcePosition(ProcessOwnerType sourceType, uint64_t sourceHandle,
                                                EffectPreview& effect) {
    IPlaybackScene& scene = PlaybackScene::Get();
    // Screen effects are tested first because their place does not depend on the source at all.
    if (effect.tinyAttachType == EffectPreview::AttachType::SCREEN_EFFECT)
        return scene.ScreenEffectPosition();
    switch (sourceType) {
        case ProcessOwnerType::WAR_ZONE: {
            Platform::Transform* zone = scene.ZoneView(int(sourceHandle));
            return zone ? zone->position() : glm::vec3(0.0f);
        }
        case ProcessOwnerType::PLAYER:
            // Handle 0 selects point 0 and any other handle selects point 1.
            return scene.PlayerPoint(sourceHandle != 0 ? 1 : 0);
        case ProcessOwnerType::CARD: {
            Platform::Transform* view = scene.CardView(sourceHandle);
            if (!view) return glm::vec3(0.0f);
            // With isKeepWorld set, the effect takes the card's position once and stays there when
            // the card moves.
            if (!effect.isKeepWorld) PushAttach(effect.transform(), view);
            return view->position();
        }
        default:
            return glm::vec3(0.0f);
    }
}

// The counterpart of GetSourcePosition for a target node, with the same side effect for cards and
// the same fallback to the origin.
glm::vec3 BattleEffectSystem::GetAttachNodePosition(const EffectPreviewAttachNode& node,
                                                    EffectPreview& effect) {
    IPlaybackScene& scene = PlaybackScene::Get();
    if (effect.tinyAttachType == EffectPreview::AttachType::SCREEN_EFFECT)
        return scene.ScreenEffectPosition();
    switch (node.attachType) {
        case AttachType::WAR_ZONE: {
            Platform::Transform* zone = scene.ZoneView(int(node.holdHandle));
            return zone ? zone->position() : glm::vec3(0.0f);
        }
        case AttachType::WAR_ZONE_GRID:
            // The score node is the zone's own (lower) one whatever the side.
            if (effect.tinyAttachType == EffectPreview::AttachType::WAR_ZONE_SCORE_NODE)
                return scene.ZoneScoreEffectPosition(int(node.holdHandle));
            // playerIndex 0 gives the DOWN side of the zone and any other value the UP side.
            return scene.ZoneSideEffectPosition(
                int(node.holdHandle), node.playerIndex != 0 ? ZoneSide::UP : ZoneSide::DOWN);
        case AttachType::CARD: {
            Platform::Transform* view = scene.CardView(node.holdHandle);
            if (!view) return glm::vec3(0.0f);
            if (!effect.isKeepWorld) PushAttach(effect.transform(), view);
            return view->position();
        }
        default:
            return glm::vec3(0.0f);
    }
}

// Polls once a frame until the resource can be allocated. The result goes through the pointer, so
// the caller's flag must outlive this routine; both callers await it with a local. A load error is
// logged and leaves the flag false, which makes them stop.
Platform::Routine BattleEffectSystem::WaitLoaded(int32_t resUrl, bool* loaded) {
    *loaded = false;
    while (true) {
        try {
            if (UI::PoolResProcessor::CheckLoadEnable(resUrl)) break;
        } catch (const std::exception& e) {
            Qk::GLog::LogErrorFormat("battle effect {0} did not load: {1}", resUrl, e.what());
            co_return;
        }
        co_await Platform::NextFrame();
    }
    *loaded = true;
}

// Call this after WaitLoaded has succeeded. It returns null when allocation throws, when the node
// is invalid or when the prefab has no EffectPreview, so callers must test the result.
EffectPreview* BattleEffectSystem::CreateEffect(int32_t resUrl) {
    UI::PoolGameNode node;
    try {
        node = UI::PoolResProcessor::TryAllocateNodeAsync(resUrl);
    } catch (const std::exception& e) {
        Qk::GLog::LogErrorFormat("battle effect {0} did not load: {1}", resUrl, e.what());
        return nullptr;
    }
    if (!node.valid()) return nullptr;
    auto* effect = node.get()->GetComponent<EffectPreview>();
    if (!effect) {
        Qk::GLog::LogErrorFormat("battle effect {0} has no EffectPreview; freed", resUrl);
        // Nothing else holds the node yet, so without this call it would never get back to the
        // pool.
        node.FreeSelf();
        return nullptr;
    }
    // EffectPreview::FreeSelf releases the effect through this handle; without it the object would
    // be destroyed instead of reused.
    effect->logicData = node;
    if (Platform::Transform* root = PlaybackScene::Get().EffectRoot())
        effect->transform()->SetParent(root);
    return effect;
}

Platform::Routine BattleEffectSystem::ApplyShowCardKeepEffectInfo(int32_t resUrl,
                                                                  uint64_t cardHandle) {
    bool loaded = false;
    co_await WaitLoaded(resUrl, &loaded);
    if (!loaded) co_return;
    EffectPreview* created = CreateEffect(resUrl);
    if (!created) co_return;
    // With isTrackSelf off and a CARD node, FreeEffect ties the effect's life to the card in
    // holdHandle, not to a buff or skill.
    created->isTrackSelf = false;
    created->attachNode = EffectPreviewAttachNode{};
    created->attachNode.attachType = AttachType::CARD;
    created->attachNode.holdHandle = cardHandle;
    created->transform()->SetPosition(GetAttachNodePosition(created->attachNode, *created));
    if (created->currentType != EffectPreview::EffectType::NORMAL_TIME_LINE) co_return;
    created->PlayTimeLine();
    // The effect can be destroyed while this routine is suspended, so from here on it is reached
    // through the Ref and tested after each frame.
    Platform::Ref<EffectPreview> effect(created);
    while (effect && !TimelineFinished(*effect)) co_await Platform::NextFrame();
    if (effect) autoDestroyEffectArray_.push_back({effect, DESTROY_TIME});
}

// Shows one effect at the source, or one on each valid target node. The nodes are taken by value
// because the routine suspends while loading, and a reference could dangle by then.
Platform::Routine BattleEffectSystem::ApplyShowTargetsEffectInfo(
    int32_t resUrl, bool isKeep, uint64_t buffOrSkillHandle, int32_t isBuff,
    EffectInfoLogic logicType, ProcessOwnerType sourceType, uint64_t sourceHandle,
    std::vector<EffectPreviewAttachNode> targetNodes) {
    bool loaded = false;
    co_await WaitLoaded(resUrl, &loaded);
    if (!loaded) co_return;
    const bool atSource = logicType == EffectInfoLogic::BUFF_OR_SKILL_SOURCE ||
                          logicType == EffectInfoLogic::BUFF_OR_SKILL_SELF;
    // A source or self effect is created once, a target effect once per node, so three nodes give
    // up to three effects. Any other logic type gives 0 and shows nothing.
    const size_t count = atSource                                             ? 1
                         : logicType == EffectInfoLogic::BUFF_OR_SKILL_TARGET ? targetNodes.size()
                                                                              : 0;
    std::vector<Platform::Ref<EffectPreview>> temporary;  // this invocation's own
    Platform::Ref<EffectPreview> last;
    for (size_t i = 0; i < count; ++i) {
        // The check comes after the load wait, so a card that left the battle in the meantime is
        // skipped without stopping the others.
        if (atSource ? !CheckSource(sourceType, sourceHandle) : !CheckAttachNode(targetNodes[i]))
            continue;
        EffectPreview* effect = CreateEffect(resUrl);
        if (!effect) continue;
        if (atSource) {
            effect->isTrackSelf = true;
            effect->attachNode = EffectPreviewAttachNode{};
            // FreeEffect later uses isBuff and the handle to look for the owner among the buffs
            // (isBuff 1) or the skills (any other value).
            effect->attachNode.isBuff = isBuff;
            effect->attachNode.buffOrSkillHandle = buffOrSkillHandle;
            effect->transform()->SetPosition(GetSourcePosition(sourceType, sourceHandle, *effect));
        } else {
            effect->isTrackSelf = false;
            effect->attachNode = targetNodes[i];
            effect->transform()->SetPosition(GetAttachNodePosition(targetNodes[i], *effect));
        }
        if (effect->currentType == EffectPreview::EffectType::NORMAL_TIME_LINE)
            effect->PlayTimeLine();
        // The effects of one call share a resource and start together, so the last one created
        // stands for the whole batch in the wait below.
        last = Platform::Ref<EffectPreview>(effect);
        (isKeep ? keepEffectArray_ : temporary).push_back(last);
    }
    if (isKeep || temporary.empty()) co_return;
    if (!last || last->currentType != EffectPreview::EffectType::NORMAL_TIME_LINE) co_return;
    co_await Platform::NextFrame();
    while (last && !TimelineFinished(*last)) co_await Platform::NextFrame();
    for (auto& effect : temporary)
        if (effect) autoDestroyEffectArray_.push_back({effect, DESTROY_TIME});
}

// Frees the effect if what it depends on is gone. A self-tracking effect depends on its buff or
// skill, and a card effect on its card; with isCheckOwner, one that passes those tests also needs
// its buff or skill. After true the effect is released, so the caller must drop its entry.
bool BattleEffectSystem::FreeEffect(EffectPreview& effect, bool isCheckOwner) {
    const Data::BattleDataManager* data = BattleModelSource::dataRoot();
    auto ownerGone = [&] {
        const uint64_t h = effect.attachNode.buffOrSkillHandle;
        if (!data) return true;
        return effect.attachNode.isBuff == 1 ? RecordGone(data->buffManager.get(), h)
                                             : RecordGone(data->skillManager.get(), h);
    };
    bool freed = false;
    if (effect.isTrackSelf)
        freed = ownerGone();
    else if (effect.attachNode.attachType == AttachType::CARD &&
             (!data || !data->FindCard(effect.attachNode.holdHandle)))
        freed = true;
    else if (isCheckOwner)
        freed = ownerGone();
    if (freed) effect.FreeSelf();
    return freed;
}

void BattleEffectSystem::RunUpdate() {
    // Without battle data the lists stand still, countdowns included.
    if (!BattleModelSource::dataRoot()) return;
    for (size_t i = 0; i < attachParents_.size();) {
        AttachParent& entry = attachParents_[i];
        if (!Alive(entry.node) || !Alive(entry.parent)) {
            // The last entry fills the gap and i stays put, so the moved entry is handled next:
            // removing A from A, B, C leaves C, B. The order of the list therefore means nothing.
            entry = attachParents_.back();
            attachParents_.pop_back();
            continue;
        }
        entry.node->SetPosition(entry.parent->position());
        // The layer is copied on each pass because the parent can change layers while the effect
        // follows it.
        if (entry.parent->gameObject()->layer() != kHiddenLayer)
            SetLayerRecursive(entry.node.get(), entry.parent->gameObject()->layer());
        ++i;
    }
    const float dt = Platform::Time::deltaTime();
    for (size_t i = 0; i < autoDestroyEffectArray_.size();) {
        AutoDestroyNode& entry = autoDestroyEffectArray_[i];
        bool remove = !entry.effectNode;
        // False lets a target effect play out its countdown even when the buff or skill that
        // caused it has already ended.
        if (!remove && FreeEffect(*entry.effectNode, false)) remove = true;
        // With 0.05 s left and frames of 0.02 s, the entry drops to 0.03, then 0.01, and is freed
        // on the third pass.
        if (!remove && entry.destroyTime - dt <= 0.0f) {
            entry.effectNode->FreeSelf();
            remove = true;
        }
        if (remove) {
            entry = autoDestroyEffectArray_.back();
            autoDestroyEffectArray_.pop_back();
            continue;
        }
        entry.destroyTime -= dt;
        ++i;
    }
    for (size_t i = 0; i < keepEffectArray_.size();) {
        // Kept effects have no countdown, so the end of their owner is what releases them. The
        // empty test must come first, since FreeEffect takes a reference.
        if (!keepEffectArray_[i] || FreeEffect(*keepEffectArray_[i], true)) {
            keepEffectArray_[i] = keepEffectArray_.back();
            keepEffectArray_.pop_back();
            continue;
        }
        ++i;
    }
}

}  // namespace Battle::Presentation
