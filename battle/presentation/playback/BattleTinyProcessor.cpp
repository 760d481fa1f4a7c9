/*
 * Plays the small steps of battle playback, such as card reveals and moves, draws, zone and round
 * displays, the king cut-in and the game result. Process takes one step, picks a routine by its
 * kind and, for most kinds, waits until that routine has finished. The routines read the battle
 * model, drive the views through the playback scene and often end with an event that tells
 * listeners the step is over. They follow the model rather than decide the play: a moved card, for
 * example, is expected to stand in its new list already. Because the battle can end during a wait,
 * several routines fetch the model again afterwards and stop when it is gone.
 */
#include "battle/presentation/playback/BattleTinyProcessor.h"

#include <algorithm>
#include <cmath>

#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/playback/PlaybackCommon.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "containers/GLog.h"
#include "data/tables/GameUtility.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/timeline/Timeline.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Battle::Presentation {

using Data::BattleDataManager;
using Data::CardRoleData;
using Kind = Data::BattleTinyProcessData::Type;
using State = Data::BattleGameData::State;
namespace Helper = BattleProcessorHelper;

namespace {

// Seconds of score pulse for one zone. ApplyGameResult counts this down by frame time, zone after
// zone, so two decided zones take about 1.5 s.
constexpr float kScorePulseTime = 0.75f;

// The card's configuration id for the tutorial events (0 without one).
int ConfigId(const CardRoleData& card) {
    const auto* config = card.currentConfig();
    return config ? config->ID : 0;
}

// The own hand slot of a card; the end (-1) when it is not listed.
int HandIndex(const BattleDataManager& data, uint64_t handle) {
    // The opponent's hand is not searched, so an enemy card gives -1 even while it is in that
    // hand.
    const auto& hand = data.handCardData->handAreaCards;
    auto it = std::find(hand.begin(), hand.end(), handle);
    return it == hand.end() ? -1 : int(it - hand.begin());
}

// Whether the card stands in one of the model's lists (a hand or a zone side).
bool IsListed(const BattleDataManager& data, uint64_t handle) {
    // The card's own warZoneIndex decides where to look. A card that says zone 1 but is listed in
    // zone 0 counts as not listed, because record and list must agree.
    const CardRoleData* card = data.FindCard(handle);
    if (!card) return false;
    auto has = [handle](const std::vector<uint64_t>& list) {
        return std::find(list.begin(), list.end(), handle) != list.end();
    };
    // Index -1 stands for a hand. Either hand will do, and the enemy hand data may be absent.
    if (card->warZoneIndex == -1)
        return has(data.handCardData->handAreaCards) ||
               (data.enemyHandCardData && has(data.enemyHandCardData->handAreaCards));
    const auto& zones = data.warZoneDataManager->zoneDataArray;
    // Guards the array access below: with three zones, an index of 3 or of -2 is refused.
    if (card->warZoneIndex < 0 || card->warZoneIndex >= int(zones.size())) return false;
    const int side = card->playerOwner == 0 ? 0 : 1;
    return has(zones[card->warZoneIndex].cardPositionArray[side]);
}

// Does nothing for an unknown card, a card in hand or a zone outside the board. The slot is looked
// up at the moment of the call, so the dust appears where the model has the card by then, not
// where it stood when an animation began.
void ShowDustAtSlot(const BattleDataManager& data, uint64_t handle) {
    const CardRoleData* card = data.FindCard(handle);
    if (!card || card->warZoneIndex < 0) return;
    const auto& zones = data.warZoneDataManager->zoneDataArray;
    if (card->warZoneIndex >= int(zones.size())) return;
    const int slot = zones[card->warZoneIndex].GetCardIndex(handle, card->playerOwner);
    PlaybackScene::Get().ShowDust(card->warZoneIndex, SideOf(card->playerOwner), slot);
}

// Id 0 means no skill and gives an empty text without a log line. An id missing from the table
// gives an empty text too, but with a warning, so the caller can join the results without checking
// them.
std::string SkillText(int32_t skillId) {
    if (skillId == 0) return {};
    const auto* table = Config::SkillTemplateManager::instance();
    const Config::SkillConfig* row = table ? table->dataIdMap().Find(skillId) : nullptr;
    if (!row) {
        Qk::GLog::LogWarningFormat("zone reveal: skill {0} is not in the skill table", skillId);
        return {};
    }
    return Config::GameUtility::GetLanguageByKey(row->descIndex);
}

}  // namespace

// An awaited routine ends before Process does, which keeps the steps in order for a caller that
// awaits Process. ENTER_ROUNDING and APPLY_WAR_ZONE_STATE call plain functions and take no frame
// of their own.
Platform::Routine BattleTinyProcessor::Process(Step processCmd) {
    switch (processCmd.type) {
        case Kind::REVEAL_CARD:
            co_await RevalCard(processCmd);
            break;
        case Kind::BACK_SIDE_CREATE:
            co_await CreateBackSide(processCmd);
            break;
        case Kind::CLIENT_MOVE_CARD:
            co_await ClientMoveCard(processCmd);
            // A move can shift the slots of other cards, so the zones are laid out again
            // afterwards. This also runs when the move itself was skipped.
            co_await RefreshWarZonePreview();
            break;
        case Kind::WAR_ZONE_SHOW:
            co_await ShowWarZone(processCmd);
            break;
        case Kind::WAR_ZONE_READY_SHOW:
            co_await ReadyForWarZone(processCmd);
            break;
        case Kind::ROUND_START_SHOW:
            co_await PlayUIRoundShow(processCmd);
            break;
        case Kind::SELF_DRAW_CARD:
            co_await SelfDrawCard(processCmd);
            break;
        case Kind::GAME_END:
            co_await ApplyGameResult(processCmd);
            break;
        case Kind::REFRESH_WAR_ZONE:
            co_await RefreshWarZonePreview();
            break;
        case Kind::ENTER_ROUNDING:
            OnEnterRounding(processCmd);
            break;
        case Kind::WAIT_FRAME:
            co_await WaitFrame(processCmd);
            break;
        case Kind::APPLY_GAME_START:
            co_await ApplyGameStart();
            break;
        case Kind::KING_KILL_START_PLAY:
            co_await ApplyKingSkillStartPlay(processCmd);
            break;
        case Kind::REQ_ROUND_END:
            co_await ApplyReqEnd();
            break;
        case Kind::APPLY_WAR_ZONE_STATE:
            ApplyWarZoneState();
            break;
        default:
            break;  // REFRESH_WAR_ZONE_SCORE_ONLY and unknown kinds end at once
    }
}

// ---- cards ----------------------------------------------------------------------------------

Platform::Routine BattleTinyProcessor::RevalCard(Step data) {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    const uint64_t handle = data.GetHandle(0);
    const CardRoleData* found = model->FindCard(handle);
    if (!found) {
        Qk::GLog::LogWarningFormat("card reveal: card {0} is unknown; skipped", handle);
        co_return;
    }
    // Copied because the routine waits below: the event at the end still needs the card's
    // configuration, and the model's record may have changed or gone by then.
    const CardRoleData card = *found;
    co_await Platform::WaitForSeconds(0.2);
    if (HasView(*model, handle, "card reveal")) {
        IPlaybackScene& scene = PlaybackScene::Get();
        co_await scene.PlayRevealAnimation(handle);
        scene.ResetToCardRoot(handle);
        ShowDustAtSlot(*model, handle);
    }
    // Sent even when the card has no view. Only the animation and the dust are left out, so a
    // listener waiting for the reveal still hears of it.
    co_await Helper::YieldDispatch(EEventType::BATTLE_CARD_REVAL_COMPLETE, ConfigId(card));
}

// Prepares the listed cards face down. Own cards need nothing further, while enemy cards are
// gathered in enemyCardAnimArray_ and enter together in one animation.
Platform::Routine BattleTinyProcessor::CreateBackSide(Step data) {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    IPlaybackScene& scene = PlaybackScene::Get();
    for (int i = 0; i < data.handArrayCount; ++i) {
        const uint64_t handle = data.GetHandle(i);
        // This check must come first and must turn away unknown handles, since the next line uses
        // the result of FindCard without a null test.
        if (!HasView(*model, handle, "face-down entry")) continue;
        const bool isEnemy = model->FindCard(handle)->playerOwner != 0;
        scene.PrepareBackSide(handle, isEnemy);
        if (isEnemy) enemyCardAnimArray_.push_back(handle);
    }
    // With own cards alone there is no entry to play, so the half-second pause is skipped as well.
    if (enemyCardAnimArray_.empty()) co_return;
    // The shared list is taken over and emptied before the first wait. The loops below then work
    // on a fixed set, and the next step starts with an empty list instead of replaying these
    // cards.
    const std::vector<uint64_t> entering = std::move(enemyCardAnimArray_);
    enemyCardAnimArray_.clear();
    co_await scene.PlayEnemyEntries(entering);
    for (uint64_t handle : entering) ShowDustAtSlot(*model, handle);
    co_await Platform::WaitForSeconds(0.5);
    scene.ReprepareBackSides(entering);
}

// Brings the view of a card to the place the model already gives it, in a hand or in a zone slot.
// The card may be listed before its view exists, so the routine first waits up to
// kClientMoveViewWait seconds for the view.
Platform::Routine BattleTinyProcessor::ClientMoveCard(Step data) {
    const uint64_t handle = data.GetHandle(0);
    float waited = 0.0f;
    // Model and lists are checked again on each pass, because the battle may end or the card may
    // leave its list between two frames.
    while (true) {
        BattleDataManager* model = PlaybackData();
        if (!model || !IsListed(*model, handle)) {
            Qk::GLog::LogWarningFormat("card move: card {0} is in no hand or zone; skipped",
                                       handle);
            co_return;
        }
        // A handle other than 0 means the view exists. FindCard cannot return null here, as
        // IsListed has just found the card.
        if (model->FindCard(handle)->performerHandle != 0) break;
        if (waited >= kClientMoveViewWait) {
            Qk::GLog::LogWarningFormat("card move: card {0} got no view in {1} s; skipped", handle,
                                       kClientMoveViewWait);
            co_return;
        }
        co_await Platform::NextFrame();
        waited += Platform::Time::deltaTime();
    }
    // Neither pointer needs a test: the loop is left by its break right after model and card were
    // found, with no wait in between.
    BattleDataManager& model = *PlaybackData();
    // A copy, so that the zone index and owner used after the flight are the ones the target was
    // computed from.
    const CardRoleData card = *model.FindCard(handle);
    IPlaybackScene& scene = PlaybackScene::Get();
    // The card is detached before both branches, since each attaches it to a new place.
    scene.UnAttach(handle);
    if (card.warZoneIndex == -1) {
        // For an enemy card HandIndex gives -1, which places it at the end.
        scene.AttachToHand(handle, HandIndex(model, handle));
        co_await Helper::YieldDispatch(EEventType::BATTLE_CARD_REVERT_TO_HAND, ConfigId(card));
        co_return;
    }
    const ZoneSide side = SideOf(card.playerOwner);
    // IsListed has confirmed that the zone index is in range and that the card is in its side's
    // list, so the slot is a real one.
    const int slot = model.warZoneDataManager->zoneDataArray[card.warZoneIndex].GetCardIndex(
        handle, card.playerOwner);
    const glm::vec3 target = scene.ZoneSlotPosition(card.warZoneIndex, side, slot);
    // Switched on for the flight and off again after the card is attached. The two calls form a
    // pair, so an early exit added between them must also switch it off.
    scene.AddStepOrder(handle, true);
    LerpPositionHelper move = LerpPositionHelper::Create();
    move.Push(scene.CardView(handle), target, LerpPositionHelper::LerpType::POW_LERP, 5.0f, true);
    co_await move.Play(0.2f);
    scene.AttachToZone(handle, card.warZoneIndex, side, slot, true, false);
    scene.AddStepOrder(handle, false);
    co_await Helper::YieldDispatch(GameEvents::SingleParaEvent2<uint64_t, int>{
        EEventType::BATTLE_CARD_PLACE_WAR_ZONE, handle, card.warZoneIndex});
}

// Moves the zone cards to the slots the model gives them, all in one group of 0.4 s, and then
// attaches them.
Platform::Routine BattleTinyProcessor::RefreshWarZonePreview() {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    // A move step also leads here, so the zones may not exist yet. That is logged and skipped
    // rather than dereferenced.
    if (!model->warZoneDataManager) {
        Qk::GLog::LogErrorFormat("zone refresh: the war zones are not set up yet; skipped");
        co_return;
    }
    LerpPositionHelper group = LerpPositionHelper::Create();
    const auto placed = Helper::PushZoneCardsToSlots(
        *model, group, LerpPositionHelper::LerpType::PROGRESS_LERP, 0.0f);
    co_await group.Play(0.4f);
    // Attaching comes after the movement and uses the list made before it, so the cards attached
    // are those that were moved.
    Helper::AttachZoneCards(placed);
}

Platform::Routine BattleTinyProcessor::PlayDrawCard(uint64_t cardHandle, int index) {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    const CardRoleData* card = model->FindCard(cardHandle);
    // Read before the animation, so the event does not depend on the record still being there. An
    // unknown card gives 0, and the event is sent all the same.
    const int id = card ? ConfigId(*card) : 0;
    if (HasView(*model, cardHandle, "card draw")) {
        IPlaybackScene& scene = PlaybackScene::Get();
        // The card is shown and put at the next hand slot before the animation starts, and becomes
        // part of the hand when the animation is over.
        scene.SetShow(cardHandle, true);
        scene.PlaceAtNextHandSlot(cardHandle);
        co_await scene.PlaySelfDrawAnimation(cardHandle);
        scene.AttachToHand(cardHandle, index);
    }
    co_await Helper::YieldDispatch(EEventType::BATTLE_SELF_GET_HAND_CARD, id);
}

Platform::Routine BattleTinyProcessor::SelfDrawCard(Step data) {
    // Index -1 adds the card at the end of the hand.
    co_await PlayDrawCard(data.GetHandle(0), -1);
}

// ---- zones ----------------------------------------------------------------------------------

Platform::Routine BattleTinyProcessor::ShowWarZone(Step data) {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    // The step's first handle holds a zone number here, not a card.
    const int zone = int(data.GetHandle(0));
    const auto& zones = model->warZoneDataManager->zoneDataArray;
    if (zone < 0 || zone >= int(zones.size())) {
        Qk::GLog::LogWarningFormat("zone reveal: zone {0} is outside the board; skipped", zone);
        co_return;
    }
    // A copy, because the texts and the background are applied over several waits, during which
    // the model's zone array may change.
    const Data::WarZoneData copy = zones[zone];
    // A zone without configuration shows no text, name or background, yet the completion event
    // below is still sent.
    if (copy.config) {
        const std::string description =
            SkillText(copy.config->SkillID_1) + SkillText(copy.config->SkillID_2);
        IPlaybackScene& scene = PlaybackScene::Get();
        co_await scene.ApplyZoneDescription(
            zone, Config::GameUtility::GetLanguageByKey("sys_map_1"), description);
        scene.SetZoneName(zone, Config::GameUtility::GetLanguageByKey(copy.config->nameIndex));
        co_await scene.LoadZoneBackground(zone, copy.config->artResourceIndex);
    }
    co_await Helper::YieldDispatch(EEventType::BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE, zone);
}

Platform::Routine BattleTinyProcessor::ReadyForWarZone(Step data) {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    // Read once before the waits, so that the zones of this step count from the same round.
    const int32_t round = model->gameData->round;
    for (int i = 0; i < data.handArrayCount; ++i) {
        const int zone = int(data.GetHandle(i));
        const auto& zones = model->warZoneDataManager->zoneDataArray;
        if (zone < 0 || zone >= int(zones.size())) continue;
        // Rounds left until the reveal. With revalRound 3, round 1 gives 2 and the text with a
        // number; round 2 gives 1 and the fixed text for the next round; round 3 gives 0 and an
        // empty text, which is still applied and so replaces the old one.
        const int32_t d = zones[zone].revalRound - round;
        std::string text;
        if (d > 1)
            text = Config::GameUtility::GetLanguageByKey("sys_map_3", d);
        else if (d == 1)
            text = Config::GameUtility::GetLanguageByKey("sys_map_2", 1);
        co_await PlaybackScene::Get().ApplyZoneDescription(zone, std::move(text), {});
    }
}

// Marks the zones whose DESTROY bit is set, whatever other bits the flag holds. Nothing is undone
// for a zone without the bit.
void BattleTinyProcessor::ApplyWarZoneState() {
    BattleDataManager* model = PlaybackData();
    if (!model) return;
    const auto& zones = model->warZoneDataManager->zoneDataArray;
    for (int z = 0; z < int(zones.size()); ++z)
        if (zones[z].flag & Data::WarZoneData::DESTROY)
            PlaybackScene::Get().SetWarZoneDestroyState(z);
}

// ---- rounds ---------------------------------------------------------------------------------

Platform::Routine BattleTinyProcessor::PlayUIRoundShow(Step) {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    // Sent before the round display begins, not after it, so the request does not wait for the
    // events or the HUD.
    if (BattleMsgProxy* proxy = PlaybackProxy()) proxy->ReqClientPlayCommandComplete();
    // The model already holds the new round. When round 3 begins, this event carries 2 and
    // BATTLE_ROUND_START below carries 3.
    co_await Helper::YieldDispatch(EEventType::BATTLE_BEFORE_ROUND_START,
                                   model->gameData->round - 1);
    co_await PlaybackScene::Get().HudRoundStart(model->gameData->round);
    model = PlaybackData();
    if (!model) co_return;
    // Both removals come before the start event, so its listeners meet the model with the old
    // records already dropped.
    model->skillManager->RemoveCompleteSkillData(*model);
    model->buffManager->RemoveDestroyData(*model);
    co_await Helper::YieldDispatch(EEventType::BATTLE_ROUND_START, model->gameData->round);
}

void BattleTinyProcessor::OnEnterRounding(const Step& data) {
    BattleDataManager* model = PlaybackData();
    if (!model) return;
    // A first handle of 1 selects ROUND_NONE_INPUT and any other value ROUNDING. The choice
    // matters later: ApplyReqEnd sends its request in ROUNDING alone. The state is set before the
    // proxy is called, so the proxy finds the new one.
    model->gameData->currentState =
        data.GetHandle(0) == 1 ? State::ROUND_NONE_INPUT : State::ROUNDING;
    if (BattleMsgProxy* proxy = PlaybackProxy()) proxy->DelayRoundStartMsgNodes();
}

// Waits frameCount + 2 frames for counts from 0 up. A count of 2 passes the loop with 2, 1 and 0,
// which is three frames, and the last line adds a fourth. A negative count waits one frame.
Platform::Routine BattleTinyProcessor::WaitFrame(Step data) {
    while (data.frameCount >= 0) {
        --data.frameCount;
        co_await Platform::NextFrame();
    }
    co_await Platform::NextFrame();
}

Platform::Routine BattleTinyProcessor::ApplyReqEnd() {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    // Set before the event, so that a listener can clear the flag and thereby hold back the
    // request.
    model->SetReqRoundEnable(true);
    co_await Helper::YieldDispatch(EEventType::CLICK_ROUND_END_CHECK, 0);
    model = PlaybackData();
    // The round end goes out only while the round is still open: the tutorial may have cleared the
    // flag, and the model may have left ROUNDING while the event waited.
    if (!model || !model->isReqRoundEndEnable) co_return;
    if (model->gameData->currentState != State::ROUNDING) {
        Qk::GLog::LogWarning("round end: the round is no longer open; no request sent");
        co_return;
    }
    if (BattleMsgProxy* proxy = PlaybackProxy()) proxy->ReqRoundEnd();
}

// ---- game start and end ---------------------------------------------------------------------

Platform::Routine BattleTinyProcessor::ApplyGameStart() {
    IPlaybackScene& scene = PlaybackScene::Get();
    // The pause gives the tweens time to run and is left out when none were started.
    if (scene.PlayGameStartTweens()) co_await Platform::WaitForSeconds(0.8);
    co_await scene.HudGameStart();
    // Fetched after the HUD display. Without a model the start event is still sent, with map id 0.
    BattleDataManager* model = PlaybackData();
    co_await Helper::YieldDispatch(EEventType::BATTLE_START, model ? model->mapId() : 0);
}

Platform::Routine BattleTinyProcessor::ApplyGameResult(Step) {
    BattleDataManager* model = PlaybackData();
    if (!model) co_return;
    IPlaybackScene& scene = PlaybackScene::Get();
    Data::BattleGameData& game = *model->gameData;
    // Applies when the sixth round was the last of six and nobody escaped. The pending snap score
    // then becomes the current one before SyncDoubleSnap runs. A game that ends in round 4, or one
    // with seven rounds, keeps its score as it is.
    if (game.round == 6 && game.maxGameRound == 6 && !model->isEscape) {
        game.snapScore = game.nextRoundSnapScore;
        model->SyncDoubleSnap();
        scene.HudSetNextRoundSnapHide();
        co_await Platform::WaitForSeconds(0.3);
    }
    co_await Platform::WaitForSeconds(0.75);
    // Fetched again after the waits; the reference game from above must not be used beyond this
    // point.
    model = PlaybackData();
    if (!model) co_return;
    // A game over before the zones were set up still shows its result, with no zone pulses.
    std::vector<Data::WarZoneData> zones;
    if (model->warZoneDataManager)
        zones = model->warZoneDataManager->zoneDataArray;
    else
        Qk::GLog::LogErrorFormat("game result: the war zones are not set up yet; no zone pulses");
    for (int z = 0; z < int(zones.size()); ++z) {
        // Scores of 5 to 3 pulse the DOWN side and 3 to 5 the UP side, while a tie shows nothing
        // and costs no time.
        const auto [own, other] = std::pair{zones[z].scores[0], zones[z].scores[1]};
        if (own == other) continue;
        scene.StartScorePulse(z, own > other ? ZoneSide::DOWN : ZoneSide::UP);
        float remaining = kScorePulseTime;
        // The test includes 0, so the pulse ends on the first frame that takes the rest below it.
        // At 0.25 s a frame it goes 0.5, 0.25, 0, -0.25, which makes four frames.
        while (remaining >= 0.0f) {
            co_await Platform::NextFrame();
            const float dt = Platform::Time::deltaTime();
            scene.AdvanceScorePulse(z, dt);
            remaining -= dt;
        }
    }
    co_await Helper::YieldDispatch(EEventType::BATTLE_GAME_RESULT_PLAY_COMPLETE, model->mapId());
    // The result appears after the listeners of the event have had their turn, and not at all if
    // the battle is gone by then.
    if ((model = PlaybackData())) scene.ShowResult(model->gameData->currentState);
}

Platform::Routine BattleTinyProcessor::ApplyKingSkillStartPlay(Step data) {
    BattleDataManager* model = PlaybackData();
    if (!model || !model->kingDataManager) co_return;
    const int32_t instanceId = int32_t(data.GetHandle(0));
    const auto& kings = model->kingDataManager->kingDataArray;
    // An unknown instance id would give the own king (index 0): no cut-in instead.
    auto it = std::find_if(kings.begin(), kings.end(), [instanceId](const auto& king) {
        // The second test keeps a step that carries -1 from matching a king entry whose id is -1
        // as well.
        return king.instanceId == instanceId && king.instanceId != -1;
    });
    if (it == kings.end() || !it->config) {
        Qk::GLog::LogWarningFormat("king cut-in: king {0} is not in the battle; none played",
                                   instanceId);
        co_return;
    }
    // The position in the array is the side: 0 is the own king, anything else the opponent's.
    const int side = int(it - kings.begin());
    UI::PoolGameNode instance;
    // The callback writes into a local variable by reference. That works because the routine stays
    // suspended here, with its locals alive, until the load is done.
    co_await UI::PoolResProcessor::LoadNode(
        it->config->CastDisplayResourceIndex,
        [&instance](UI::PoolGameNode node) { instance = node; });
    if (!instance.valid()) {
        Qk::GLog::LogWarningFormat("king cut-in: the display of king {0} did not load", instanceId);
        co_return;
    }
    Platform::GameObject* root = instance.get();
    BattlePerformerManager* performer = BattleSceneContext::performer();
    const Platform::Ref<Platform::GameObject> kept(root);
    // Registered for the length of the cut-in, so that a battle shutting down in the middle can
    // destroy the display. The entry is removed again below, before the node is freed.
    if (performer) performer->lastKeepResources.push_back(kept);
    auto* director = root->GetComponentInChildren<Platform::Timeline::PlayableDirector>(true);
    const float x = side == 0 ? 1.0f : -1.0f;
    if (director) {
        // The opponent's cut-in is mirrored by an x scale of -1. Parts named Word get the same
        // scale once more, and -1 times -1 is 1, so their lettering is not reversed.
        director->transform()->SetLocalScale({x, 1.0f, 1.0f});
        for (auto* t : director->GetComponentsInChildren<Platform::Transform>(true))
            if (t->gameObject()->name() == "Word") t->SetLocalScale({x, 1.0f, 1.0f});
        director->Play();
    }
    // The wait below ends when the timeline stops or the node is gone. The node is tested before
    // the director is asked, since the director belongs to the display and goes with it.
    co_await Platform::NextFrame();
    while (director && instance.node && director->playing()) co_await Platform::NextFrame();
    // The battle may have ended meanwhile (its shut-down destroyed what was kept).
    if ((performer = BattleSceneContext::performer()))
        std::erase(performer->lastKeepResources, kept);
    instance.FreeSelf();
    // Only the own king's cut-in is reported to the HUD.
    if (side == 0) PlaybackScene::Get().HudPlayKingSkillComplete(false);
    co_await Platform::NextFrame();
}

}  // namespace Battle::Presentation
