/*
 * Answers playback's scene calls by looking up the battle scene, card view, zone view or HUD anew
 * on each call and forwarding to what it finds. A failed lookup turns the call into a no-op, a
 * null or zero answer, or the base class's routine, so callers can run without a battle scene.
 * What has to last between calls sits in the shared PlaybackState: enemy entry clips keyed by
 * card, and score pulses keyed by zone. PrepareBackSide files an enemy entry, PlayEnemyEntries
 * runs it, and ReprepareBackSides takes it out and swaps its clip for a reveal clip. Likewise
 * StartScorePulse must come before AdvanceScorePulse has anything to step.
 */
#include "battle/presentation/playback/MainScenePlayback.h"

#include <cmath>
#include <map>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/WarZoneRefreshHelper.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/playback/PlaybackState.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "battle/presentation/views/ViewContext.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "shell/ui/pools/PoolResProcessor.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenAnimation.h"

namespace Battle::Presentation {

namespace {

// The running battle's playback state (entries and pulses); none outside a battle world.
PlaybackState* State() {
    return BattleCommandPlaySystem::CurrentPlaybackState();
}

// The index goes to the scene unchecked; callers treat a null result as a zone without a view.
WarZonePreview* Zone(int index) {
    BattleMainScene* scene = BattleMainScene::Current();
    return scene ? scene->zone(index) : nullptr;
}

// Reads the card's logic data, not its view, so a card can have one without the other. Callers
// that need both test both.
const Data::CardRoleData* Record(uint64_t cardHandle) {
    const Data::BattleDataManager* data = BattleModelSource::dataRoot();
    return data ? data->FindCard(cardHandle) : nullptr;
}

}  // namespace

BattleMainScene* MainScenePlayback::Scene() {
    return BattleMainScene::Current();
}

// The scene is tested first, so the helper is not asked for a view when no battle scene is
// running.
CardPreview* MainScenePlayback::View(uint64_t cardHandle) {
    return Scene() ? BattlePerformerHelper::GetCardPreview(cardHandle) : nullptr;
}

// The scene keeps its HUD as a plain component, hence the cast; a component of another type counts
// as no HUD.
BattleMainUI* MainScenePlayback::Hud() {
    BattleMainScene* scene = Scene();
    Platform::Component* ui = scene ? scene->mainUI.get() : nullptr;
    return ui ? dynamic_cast<BattleMainUI*>(ui) : nullptr;
}

// ---- card views -----------------------------------------------------------------------------

Platform::Transform* MainScenePlayback::CardView(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    return view ? view->transform() : nullptr;
}

Platform::Transform* MainScenePlayback::CardAttach(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    return view ? BattlePerformerHelper::GetCardPreviewAttach(*view) : nullptr;
}

// The zero vector doubles as the answer for a card without a view, so a caller cannot tell that
// case from a card really placed at the origin.
glm::vec3 MainScenePlayback::CardTargetPosition(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    return view ? BattlePerformerHelper::GetCardComputePosition(*view) : glm::vec3(0.0f);
}

void MainScenePlayback::PlaceAtEffectSource(uint64_t cardHandle) {
    if (CardPreview* view = View(cardHandle))
        BattlePerformerHelper::ComputeCardDataPositionForSkillOrBuff(*view);
}

void MainScenePlayback::SetShow(uint64_t cardHandle, bool shown) {
    if (CardPreview* view = View(cardHandle)) view->SetShow(shown);
}

void MainScenePlayback::AddStepOrder(uint64_t cardHandle, bool isAdd) {
    if (CardPreview* view = View(cardHandle)) view->AddStepOrder(isAdd);
}

void MainScenePlayback::UnAttach(uint64_t cardHandle) {
    if (CardPreview* view = View(cardHandle)) view->UnAttach();
}

void MainScenePlayback::AttachToHand(uint64_t cardHandle, int index) {
    CardPreview* view = View(cardHandle);
    BattleMainScene* scene = Scene();
    if (view && scene && scene->handArea)
        view->AttachArcSquare(scene->handArea.get(), index, false);
}

// Needs both the card view and the zone view; with either missing the card stays where it is. The
// side is converted by its number, so ZoneSide and PosIndex must keep matching values. The other
// zone calls that take a side for a slot or a score rely on the same match.
void MainScenePlayback::AttachToZone(uint64_t cardHandle, int zone, ZoneSide side, int slot,
                                     bool isShowDust, bool isResetRotation) {
    CardPreview* view = View(cardHandle);
    WarZonePreview* preview = Zone(zone);
    if (view && preview)
        view->AttachWarZone(preview, PosIndex(int32_t(side)), slot, isShowDust, isResetRotation);
}

// Brings the parent to the card without moving the card on screen. The position is copied first,
// because moving the parent drags the card along. With an unrotated, unscaled parent at (0,0,0)
// and the card at (3,0,1), the parent moves to (3,0,1), the card is carried to (6,0,2), and the
// last call puts it back at (3,0,1).
void MainScenePlayback::PlaceParentAtView(uint64_t cardHandle) {
    Platform::Transform* view = CardView(cardHandle);
    BattleMainScene* scene = Scene();
    Platform::Transform* parent = view ? view->parent() : nullptr;
    // The card root is left out because it is the shared parent of card views; moving it would
    // shift the other cards under it.
    if (!parent || !scene || parent == scene->cardRoot.get()) return;
    const glm::vec3 at = view->position();
    parent->SetPosition(at);
    view->SetPosition(at);
}

// The clip number is checked against the collection's count before it is cast to the enum, so a
// number outside 0 to kCount - 1 gets the base class's routine, as does a card without a view or
// animation data.
Platform::Routine MainScenePlayback::PlayCardClip(uint64_t cardHandle, int clip) {
    CardPreview* view = View(cardHandle);
    CardAnimation* animation = view ? view->animData() : nullptr;
    if (!animation || clip < 0 || clip >= CardAnimationCollection::kCount)
        return IPlaybackScene::PlayCardClip(cardHandle, clip);
    return animation->ApplyAnimation(AnimationClipIndex(clip));
}

Platform::Routine MainScenePlayback::PlayRevealAnimation(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    CardAnimation* animation = view ? view->animData() : nullptr;
    return animation ? animation->ApplyRevalAnimation()
                     : IPlaybackScene::PlayRevealAnimation(cardHandle);
}

Platform::Routine MainScenePlayback::PlaySelfDrawAnimation(uint64_t cardHandle) {
    return PlayCardClip(cardHandle, int(AnimationClipIndex::SELF_DRAW_CARD));
}

// The rotation is reset after the reparenting, so that it is neutral relative to the new parent.
// Without a card root the card keeps its parent but still loses its local rotation. The
// quaternion's first argument is w, so (1, 0, 0, 0) means no rotation.
void MainScenePlayback::ResetToCardRoot(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    BattleMainScene* scene = Scene();
    if (!view || !scene) return;
    if (scene->cardRoot) view->transform()->SetParent(scene->cardRoot.get());
    view->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

namespace {

// A card back from its pool (preloaded by the performer manager's start-up), its pool noted for
// its return; none while the template is not loaded or when it failed (logged).
Platform::GameObject* TakeCardBack() {
    // Stays invalid if the allocation throws, so a failed template and one that is not ready take
    // the same path below.
    UI::PoolGameNode back;
    try {
        back =
            UI::PoolResProcessor::TryAllocateNodeAsync(BattlePerformerManager::S_CARD_BACK_KEY());
    } catch (const std::exception&) {
    }
    if (!back.valid()) {
        Qk::GLog::LogWarning("face-down entry: no card back available; the card stays hidden");
        return nullptr;
    }
    if (auto* data = back.node->GetComponent<EntityUserData>()) data->attachPool = back.attachPool;
    WarZonePreview::s_shadowAreaList().emplace_back(back.node->transform());
    return back.node.get();
}

}  // namespace

// Hangs the card and a pooled back on a clip, ready to be played later; nothing is started here.
// An enemy's clip is played through PlayEnemyEntries, an own card's through PlayRevealAnimation.
void MainScenePlayback::PrepareBackSide(uint64_t cardHandle, bool isEnemy) {
    CardPreview* view = View(cardHandle);
    BattleMainScene* scene = Scene();
    CardAnimation* animation = view ? view->animData() : nullptr;
    auto* collection = CardAnimationCollection::s_instance.get();
    if (!view || !scene) return;
    // The card is hidden before the checks for animation, back and clip, so when one of those is
    // missing it stays hidden rather than showing its face.
    view->SetShow(false);
    view->SetTempRaycastEnable();
    if (!animation || !collection) return;
    Platform::GameObject* back = TakeCardBack();
    if (!back) return;
    const auto clipIndex = isEnemy ? AnimationClipIndex::ENEMY_ENTER : AnimationClipIndex::REVAL;
    CardDoTweenEx* clip = collection->Allocate(clipIndex, ViewContext::positionGetter);
    // The back is already out of its pool at this point but not yet tied to a clip, so it has to
    // be handed back here or nothing would return it.
    if (!clip) {
        if (auto* data = back->GetComponent<EntityUserData>()) data->FreeSelf();
        return;
    }
    if (isEnemy) {
        animation->ReadyForEnemyEnter(back, clip);
        // The entry is keyed by card, so preparing the same card again replaces the earlier one.
        // Without a playback state the clip is still set up, but PlayEnemyEntries cannot find it.
        if (PlaybackState* state = State())
            state->enemyEntries[cardHandle] = {Platform::Ref<CardDoTweenEx>(clip),
                                               Platform::Ref<Platform::GameObject>(back)};
    } else {
        animation->ReadForRevalAnimation(back, clip);
    }
    if (scene->cardRoot) clip->transform()->SetParent(scene->cardRoot.get(), true);
}

// Starts the clips of all listed cards that have an entry in the same frame, then waits for the
// last one started. For cards 7, 8 and 9 where 8 has no entry, 7 and 9 start together and the
// routine ends when 9's clip completes. If none starts, it ends without waiting a frame. The
// entries stay in the map, because ReprepareBackSides needs them afterwards. The list is taken by
// value so that it outlives the caller's copy while the routine is suspended.
Platform::Routine MainScenePlayback::PlayEnemyEntries(std::vector<uint64_t> cardHandles) {
    Platform::Ref<CardDoTweenEx> last;
    PlaybackState* state = State();
    for (uint64_t handle : cardHandles) {
        if (!state) break;
        auto it = state->enemyEntries.find(handle);
        if (it == state->enemyEntries.end() || !it->second.clip) continue;
        it->second.clip->PlaySelf();
        last = it->second.clip;
    }
    while (last && !last->isComplete()) co_await Platform::NextFrame();
}

// Turns each listed enemy card from its entry clip to a reveal clip, reusing the same card back.
// Call it after the entries have played, since it frees their clips. Cards without an entry are
// skipped, so a second call for the same card does nothing.
void MainScenePlayback::ReprepareBackSides(const std::vector<uint64_t>& cardHandles) {
    auto* collection = CardAnimationCollection::s_instance.get();
    BattleMainScene* scene = Scene();
    PlaybackState* state = State();
    if (!state) return;
    for (uint64_t handle : cardHandles) {
        auto it = state->enemyEntries.find(handle);
        if (it == state->enemyEntries.end()) continue;
        // Copied before the erase, which destroys the map's element and would leave the iterator
        // dangling.
        PlaybackState::EnemyEntry entry = it->second;
        state->enemyEntries.erase(it);
        CardPreview* view = View(handle);
        // The back and the card are taken out from under the entry clip before it is freed;
        // otherwise they would go back to the collection along with it.
        if (entry.back) entry.back->transform()->SetParent(nullptr, true);
        if (view) view->transform()->SetParent(nullptr, true);
        if (collection && entry.clip) collection->Free(entry.clip.get());
        CardAnimation* animation = view ? view->animData() : nullptr;
        // A reveal clip is requested only when there is a back and an animation to put on it, so
        // none is taken that would then have to be returned.
        CardDoTweenEx* reveal =
            collection && animation && entry.back
                ? collection->Allocate(AnimationClipIndex::REVAL, ViewContext::positionGetter)
                : nullptr;
        // Without a reveal clip the back goes to its pool and the card is left with no parent. The
        // loop goes on with the remaining cards.
        if (!reveal) {
            if (entry.back)
                if (auto* data = entry.back->GetComponent<EntityUserData>()) data->FreeSelf();
            continue;
        }
        animation->ReadForRevalAnimation(entry.back.get(), reveal);
        // The reveal clip goes under the scene's own transform, not under the card root that
        // PrepareBackSide uses.
        if (scene) reveal->transform()->SetParent(scene->transform(), true);
    }
}

// Only sets the card's pose at the arc's next free place; joining the hand is a separate step,
// done by AttachToHand.
void MainScenePlayback::PlaceAtNextHandSlot(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    BattleMainScene* scene = Scene();
    if (!view || !scene || !scene->handArea) return;
    float rotate = 0.0f;
    // This call also fills in the slot's angle, so it must run before the rotation is built below.
    view->transform()->SetPosition(scene->handArea->GetNextPosition(rotate));
    const glm::vec3 euler = glm::eulerAngles(view->transform()->rotation());
    // Only the z angle is replaced; the card keeps its x and y tilt. The arc gives degrees while
    // glm works in radians, so an angle of 90 becomes about 1.571.
    view->transform()->SetRotation(glm::quat(glm::vec3(euler.x, euler.y, glm::radians(rotate))));
}

// The number shown comes from the card's data record at the moment of the call, so the record has
// to be up to date first. SetCardCost works the same way.
void MainScenePlayback::SetCardPower(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    const Data::CardRoleData* card = Record(cardHandle);
    if (view && card)
        BattlePerformerHelper::SetCardPower(*view, card->currentConfig(), card->power);
}

void MainScenePlayback::SetCardCost(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    const Data::CardRoleData* card = Record(cardHandle);
    if (view && card) BattlePerformerHelper::SetCardCost(*view, card->currentConfig(), card->cost);
}

Platform::GameObject* MainScenePlayback::CardPowerObject(uint64_t cardHandle) {
    CardPreview* view = View(cardHandle);
    return view ? view->GetPower() : nullptr;
}

// The raw pointers are turned into references right at the call, before the routine is created, so
// the animation does not hold bare pointers over the frames it runs.
Platform::Routine MainScenePlayback::PlayAddPowerAnimation(
    std::vector<Platform::GameObject*> changed) {
    std::vector<Platform::Ref<Platform::GameObject>> nodes;
    for (Platform::GameObject* go : changed) nodes.emplace_back(go);
    return CardAnimation::ApplyCommonAnimation(std::move(nodes), AnimationClipIndex::ADD_POWER);
}

// Only queues the card for the card-role system. Repeated calls queue it repeatedly, as duplicates
// are not filtered.
void MainScenePlayback::RequestManualRefresh(uint64_t cardHandle) {
    if (auto* roles = BattleWorld::GetSys<BattleCardRoleSystem>())
        roles->manulyRefreshResArray.push_back(cardHandle);
}

// ---- zone views -----------------------------------------------------------------------------

Platform::Transform* MainScenePlayback::ZoneView(int zone) {
    WarZonePreview* preview = Zone(zone);
    return preview ? preview->transform() : nullptr;
}

glm::vec3 MainScenePlayback::ZoneSlotPosition(int zone, ZoneSide side, int slot) {
    WarZonePreview* preview = Zone(zone);
    return preview ? preview->GetTargetPosition(PosIndex(int32_t(side)), slot) : glm::vec3(0.0f);
}

void MainScenePlayback::ShowDust(int zone, ZoneSide side, int slot) {
    if (WarZonePreview* preview = Zone(zone)) preview->ShowDust(PosIndex(int32_t(side)), slot);
}

Platform::Routine MainScenePlayback::ApplyZoneDescription(int zone, std::string first,
                                                          std::string second) {
    WarZonePreview* preview = Zone(zone);
    WarZoneInfoTemplate* info = preview ? preview->infoTemplate() : nullptr;
    if (!info) return IPlaybackScene::ApplyZoneDescription(zone, first, second);
    // An empty second text selects the one-text form of the animation. The strings are moved only
    // from here on, because the fallback above still needs them whole.
    if (second.empty()) return info->ApplyDescription(std::move(first));
    return info->ApplyDescription(std::move(first), std::move(second));
}

void MainScenePlayback::SetZoneName(int zone, const std::string& name) {
    WarZonePreview* preview = Zone(zone);
    if (WarZoneInfoTemplate* info = preview ? preview->infoTemplate() : nullptr)
        info->SetName(name);
}

Platform::Routine MainScenePlayback::LoadZoneBackground(int zone, int32_t artKey) {
    WarZonePreview* preview = Zone(zone);
    WarZoneInfoTemplate* info = preview ? preview->infoTemplate() : nullptr;
    return info ? info->ApplyStartLoadBG(artKey) : IPlaybackScene::LoadZoneBackground(zone, artKey);
}

void MainScenePlayback::SetWarZoneDestroyState(int zone) {
    if (Scene()) BattlePerformerHelper::SetWarZoneDestroyState(zone);
}

// Each order entry names the old index of the view that goes into that slot. With views A, B, C
// and the order 2, 0, 1 the result is C, A, B. An order of a different length is ignored as a
// whole. Only the array changes; the views are not moved here.
void MainScenePlayback::ReorderZoneViews(const std::vector<int>& order) {
    BattleMainScene* scene = Scene();
    if (!scene || order.size() != scene->zonePreviewArray.size()) return;
    // A full copy is needed because slots are overwritten while later ones still read old views.
    const auto old = scene->zonePreviewArray;
    // An index out of range leaves that slot with the view it had.
    for (size_t slot = 0; slot < order.size(); ++slot)
        if (order[slot] >= 0 && size_t(order[slot]) < old.size())
            scene->zonePreviewArray[slot] = old[size_t(order[slot])];
}

// Creates the pulse and plays the zone's sound, but the scale moves only through later
// AdvanceScorePulse calls. Without a score object there is neither pulse nor sound.
void MainScenePlayback::StartScorePulse(int zone, ZoneSide side) {
    WarZonePreview* preview = Zone(zone);
    Platform::GameObject* score = preview ? preview->GetScore(PosIndex(int32_t(side))) : nullptr;
    if (!score) return;
    auto pulse =
        std::make_unique<ScoreScaleAnimation>(score->transform(), 300.0f, 6.0f, 0.5f, 3.0f);
    pulse->SetEnable(true);
    // There is one pulse per zone, not per side, so starting one for the other side drops the
    // pulse that was running. Without a playback state the new pulse is destroyed on return,
    // though the sound still plays.
    if (PlaybackState* state = State()) state->scorePulses[zone] = std::move(pulse);
    if (auto* sound = preview->GetComponent<Platform::AudioSource>()) sound->Play();
}

// Steps the zone's pulse by the given time and leaves it in the map, where it stays until
// something replaces or removes it.
void MainScenePlayback::AdvanceScorePulse(int zone, float dt) {
    PlaybackState* state = State();
    if (!state) return;
    auto it = state->scorePulses.find(zone);
    if (it != state->scorePulses.end()) it->second->Step(dt);
}

glm::vec3 MainScenePlayback::ZoneScoreEffectPosition(int zone) {
    WarZonePreview* preview = Zone(zone);
    WarZoneInfoTemplate* info = preview ? preview->infoTemplate() : nullptr;
    return info && info->downScoreEffect ? info->downScoreEffect->position() : glm::vec3(0.0f);
}

// Any side other than UP uses the lower effect node. A missing node gives the same zero vector as
// a missing zone.
glm::vec3 MainScenePlayback::ZoneSideEffectPosition(int zone, ZoneSide side) {
    WarZonePreview* preview = Zone(zone);
    Platform::Transform* node = !preview               ? nullptr
                                : side == ZoneSide::UP ? preview->upEffect()
                                                       : preview->downEffect();
    return node ? node->position() : glm::vec3(0.0f);
}

// ---- anchors, tips and picking --------------------------------------------------------------

Platform::Transform* MainScenePlayback::EffectRoot() {
    BattleMainScene* scene = Scene();
    return scene ? scene->effectRoot.get() : nullptr;
}

Platform::Transform* MainScenePlayback::HandArea() {
    BattleMainScene* scene = Scene();
    return scene && scene->handArea ? scene->handArea->transform() : nullptr;
}

glm::vec3 MainScenePlayback::ScreenEffectPosition() {
    BattleMainScene* scene = Scene();
    return scene ? scene->screenEffectPosition() : glm::vec3(0.0f);
}

// Side 0 is the own player and any other value the enemy.
glm::vec3 MainScenePlayback::PlayerPoint(int side) {
    BattleMainScene* scene = Scene();
    if (!scene) return glm::vec3(0.0f);
    const auto& point = side != 0 ? scene->enemyPlayerPoint : scene->selfPlayerPoint;
    return point ? point->position() : glm::vec3(0.0f);
}

glm::vec3 MainScenePlayback::SelfDeckPosition() {
    BattleMainScene* scene = Scene();
    return scene ? scene->selfDeckPosition() : glm::vec3(0.0f);
}

// Answers 0 when there is no scene to search, as do the destroy and remove lookups below.
int32_t MainScenePlayback::FindDiscardCardEffect(int32_t configId) {
    BattleMainScene* scene = Scene();
    return scene ? scene->FindDiscardCardEffect(configId) : 0;
}

int32_t MainScenePlayback::FindDestroyCardEffect(int32_t configId) {
    BattleMainScene* scene = Scene();
    return scene ? scene->FindDestroyCardEffect(configId) : 0;
}

int32_t MainScenePlayback::FindRemoveCardEffect(int32_t configId) {
    BattleMainScene* scene = Scene();
    return scene ? scene->FindRemoveCardEffect(configId) : 0;
}

// Restarts all tweens on the terrain object, but only those with the start id in the HUD. The
// result speaks for the HUD alone: if five terrain tweens restart and no HUD tween matches, the
// answer is still false.
bool MainScenePlayback::PlayGameStartTweens() {
    BattleMainScene* scene = Scene();
    if (!scene) return false;
    if (scene->terrainScene)
        for (auto* tween : scene->terrainScene->GetComponents<Platform::TweenAnimation>())
            tween->Restart();
    int played = 0;
    if (BattleMainUI* hud = Hud())
        for (auto* tween : hud->GetComponentsInChildren<Platform::TweenAnimation>(true))
            if (tween->id == "BattleStart") {
                tween->Restart();
                ++played;
            }
    return played > 0;
}

// The escape flag counts as false when there is no battle data. Without a scene no result is
// shown.
void MainScenePlayback::ShowResult(Data::BattleGameData::State state) {
    BattleMainScene* scene = Scene();
    const Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (scene) (void)scene->ShowResult(state, data && data->isEscape);
}

void MainScenePlayback::ShowZoneTip(int flag) {
    if (BattleMainScene* scene = Scene()) scene->ShowZoneTip(flag);
}

void MainScenePlayback::ClearZoneTip() {
    if (BattleMainScene* scene = Scene()) scene->ClearZoneTip();
}

// The mask keeps its bits in the conversion to unsigned, so -1 becomes 0xFFFFFFFF, with every
// layer bit set.
void MainScenePlayback::StartZonePick(Platform::Transform* probe, glm::vec3 size, int layerMask) {
    if (WarZoneRefreshHelper* picker = BattleSceneContext::picker())
        picker->ApplyCurrentContext(probe, size, std::uint32_t(layerMask));
}

// Answers -1 without a picker, because 0 is a real zone index.
int MainScenePlayback::PickedZone() {
    WarZoneRefreshHelper* picker = BattleSceneContext::picker();
    return picker ? picker->GetCurrentIndex() : -1;
}

void MainScenePlayback::ClearZonePick() {
    if (WarZoneRefreshHelper* picker = BattleSceneContext::picker()) picker->ClearContext();
}

// ---- HUD ------------------------------------------------------------------------------------

Platform::Routine MainScenePlayback::HudGameStart() {
    BattleMainUI* hud = Hud();
    return hud ? hud->ApplyGameStart() : IPlaybackScene::HudGameStart();
}

Platform::Routine MainScenePlayback::HudRoundStart(int32_t round) {
    BattleMainUI* hud = Hud();
    return hud ? hud->ApplyRoundStart(round) : IPlaybackScene::HudRoundStart(round);
}

void MainScenePlayback::HudSetNextRoundSnapHide() {
    if (BattleMainUI* hud = Hud()) hud->SetNextRoundSnapHide();
}

void MainScenePlayback::HudOnDoubleSnap() {
    if (BattleMainUI* hud = Hud()) hud->OnDoubleSnap();
}

void MainScenePlayback::HudPlayKingSkillComplete(bool isPlay) {
    if (BattleMainUI* hud = Hud()) hud->PlayKingSkillCompleteAnimation(isPlay);
}

}  // namespace Battle::Presentation
