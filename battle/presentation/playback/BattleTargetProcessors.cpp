// Sections: reading records - effect sequences - card motions and removals - COMMON - hand, zone
// and deck changes - zone exchange and destruction - dispatch - processors
#include "battle/presentation/playback/BattleTargetProcessors.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/playback/PlaybackCommon.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "containers/GLog.h"
#include "platform/time/Time.h"

namespace Battle::Presentation {

using Data::BattleDataManager;
using Process::HeaderType;
using Process::TargetBaseData;
using Process::TargetBaseDataContainer;
namespace Helper = BattleProcessorHelper;

namespace {

using Nodes = std::vector<EffectPreviewAttachNode>;

// ---- reading records ------------------------------------------------------------------------

template <typename T>
constexpr int32_t IsBuff() {
    // Settled at compile time from the store's data type, so one set of templates serves skill and
    // buff records and still tells the effect calls which kind they handle.
    return std::is_same_v<T, Process::BattleBuffData> ? 1 : 0;
}

// The record's rows as a copy; none for a record without rows or with rows of another type
// (logged).
template <typename R, typename T>
std::vector<R> Rows(BattleDataManager& data, const TargetBaseData<T>& record) {
    // The callers wait between rows, often for many frames; with a copy they do not depend on the
    // manager's storage staying unchanged meanwhile.
    std::vector<R> out;
    if (record.repeatDataHandle == 0 ||
        !data.targetListDataComManager->Exists(record.repeatDataHandle))
        return out;
    try {
        auto list = data.targetListDataComManager->GetDataListByHandle<R>(record.repeatDataHandle);
        for (int32_t i = 0; i < list.Length(); ++i) out.push_back(list[i]);
    } catch (const std::exception& e) {
        Qk::GLog::LogErrorFormat("playback: rows of record {0} unreadable: {1}", record.instanceId,
                                 e.what());
        // Rows read before the exception are dropped too, so a caller gets the whole list or an
        // empty one, not a part of it.
        out.clear();
    }
    return out;
}

// Returns false for a record without header data and for data of another type, which is also
// logged. The caller decides what that means: the hand command warns and ends, the zone exchange
// ends silently.
template <typename H, typename T>
bool Header(BattleDataManager& data, const TargetBaseData<T>& record, H& out) {
    if (record.header.dataHandle == 0 ||
        !data.targetDataComManager->Exists(record.header.dataHandle))
        return false;
    try {
        out = data.targetDataComManager->GetData<H>(record.header.dataHandle);
        return true;
    } catch (const std::exception& e) {
        Qk::GLog::LogErrorFormat("playback: header of record {0} unreadable: {1}",
                                 record.instanceId, e.what());
        return false;
    }
}

int32_t ConfigIdOf(const Config::SkillOrBuffBaseConfig* config) {
    // 0 stands for no configuration; the id goes to the scene's lookups for destroy, remove and
    // discard effects.
    return config ? config->ID : 0;
}

// The entry of a display array at the record's section (none outside the arrays).
int32_t Entry(const Config::DisplayIndexList& list, int32_t index) {
    // For a list {12, 0}, index 0 gives 12, index 1 gives 0 and index 2 gives -1.
    // ApplyShowEffectInfoDispatcher skips 0 and below, so only the first of these plays.
    return index >= 0 && index < int32_t(list.size()) ? list[index] : -1;
}

BattleEffectSystem* Effects() {
    return BattleWorld::GetSys<BattleEffectSystem>();
}

Platform::Routine ShowTargetsEffectInfo(int32_t resUrl, bool isKeep, uint64_t handle,
                                        int32_t isBuff, EffectInfoLogic logic,
                                        Data::ProcessOwnerType sourceType, uint64_t source,
                                        Nodes nodes) {
    // The arguments are held by value because the routine outlives the call that starts it.
    // Without an effect system it finishes at once, and the playback goes on without effects.
    if (BattleEffectSystem* effects = Effects())
        co_await effects->ApplyShowTargetsEffectInfo(resUrl, isKeep, handle, isBuff, logic,
                                                     sourceType, source, std::move(nodes));
}

Platform::Routine ShowCardKeepEffect(int32_t resUrl, uint64_t card) {
    if (BattleEffectSystem* effects = Effects())
        co_await effects->ApplyShowCardKeepEffectInfo(resUrl, card);
}

// ---- effect sequences -----------------------------------------------------------------------

struct EffectStep {
    // Taken from a display list at the record's index; 0 or less means there is nothing to play
    // for this step.
    int32_t entry;
    // True only for the steps built from a buff's two Continue lists; the skill steps are all
    // played with false.
    bool isKeep;
    EffectInfoLogic logic;
};

// The order of the list is the order on screen, as the dispatcher waits for each step before the
// next: cast, fly, target. The same index reads all three lists, so a list too short for it only
// loses its own step.
std::vector<EffectStep> StepsOf(const TargetBaseData<Process::BattleSkillData>& record) {
    const Config::SkillConfig* c = record.data.config;
    if (!c) return {};
    return {{Entry(c->CastDisplayResourceIndex, record.index), false,
             EffectInfoLogic::BUFF_OR_SKILL_SOURCE},
            {Entry(c->FlyDisplayResourceIndex, record.index), false,
             EffectInfoLogic::BUFF_OR_SKILL_SELF},
            {Entry(c->TargetDisplayResourceIndex, record.index), false,
             EffectInfoLogic::BUFF_OR_SKILL_TARGET}};
}

// The steps depend on the record's state. TRIGGER gives cast, fly, target and a kept effect on the
// target; ACTIVATE gives one kept effect on the source; other states give none. A buff's cast step
// uses SELF, where a skill's uses SOURCE.
std::vector<EffectStep> StepsOf(const TargetBaseData<Process::BattleBuffData>& record) {
    const Config::BuffConfig* c = record.data.config;
    if (!c) return {};
    using S = Process::BattleBuffData::State;
    if (record.data.state == S::TRIGGER)
        return {{Entry(c->CastDisplayResourceIndex, record.index), false,
                 EffectInfoLogic::BUFF_OR_SKILL_SELF},
                {Entry(c->FlyDisplayResourceIndex, record.index), false,
                 EffectInfoLogic::BUFF_OR_SKILL_SELF},
                {Entry(c->TargetDisplayResourceIndex, record.index), false,
                 EffectInfoLogic::BUFF_OR_SKILL_TARGET},
                {Entry(c->TargetContinueDisplayResourceIndex, record.index), true,
                 EffectInfoLogic::BUFF_OR_SKILL_TARGET}};
    if (record.data.state == S::ACTIVATE)
        return {{Entry(c->CasterContinueDisplayResourceIndex, record.index), true,
                 EffectInfoLogic::BUFF_OR_SKILL_SOURCE}};
    return {};
}

template <typename T>
Platform::Routine ApplyShowEffectInfoDispatcher(uint64_t handle, TargetBaseDataContainer<T>& store,
                                                Nodes targetNodes) {
    if (!store.Exists(handle)) co_return;
    // The record is copied, as the loop below waits on effects and must not hold a reference into
    // the store over those waits.
    const TargetBaseData<T> record = store.Get(handle);
    for (const EffectStep& step : StepsOf(record)) {
        if (step.entry <= 0) continue;
        // Every step needs the same nodes, and ShowTargetsEffectInfo moves its argument away, so
        // each call is handed its own copy.
        co_await ShowTargetsEffectInfo(step.entry, step.isKeep, handle, IsBuff<T>(), step.logic,
                                       record.sourceType, record.source, targetNodes);
    }
}

template <typename T>
Nodes CardNodes(uint64_t handle, const std::vector<uint64_t>& cards) {
    // One node per handle in the given order; a card listed twice gets two nodes.
    Nodes nodes;
    for (uint64_t card : cards)
        nodes.push_back(EffectPreviewAttachNode::CreateFromCard(handle, IsBuff<T>(), card));
    return nodes;
}

template <typename R>
std::vector<uint64_t> CardsOf(const std::vector<R>& rows) {
    // Keeps the order and number of the rows, so position i in the result belongs to row i.
    std::vector<uint64_t> cards;
    for (const R& row : rows) cards.push_back(row.GetHandle());
    return cards;
}

template <typename T>
Platform::Routine CardEffectSequence(uint64_t handle, TargetBaseDataContainer<T>& store,
                                     const std::vector<uint64_t>& cards) {
    // The card list is a reference, and some callers pass a temporary. That holds because they
    // await this routine in the same expression, which keeps the list alive until the sequence
    // ends; a routine stored for later would lose it.
    co_await ApplyShowEffectInfoDispatcher(handle, store, CardNodes<T>(handle, cards));
}

// ---- card motions and removals --------------------------------------------------------------

using CardMotionCallback = std::function<Platform::Routine()>;

// Plays the configured clip on one card and then the callback. SelfCardMoveDisplayIndex decides
// for both sides whether there is a motion at all: with -1, or without a record or view, the
// routine ends at once and the callback is not run either.
Platform::Routine ApplyCardMotion(uint64_t card, BattleDataManager& data,
                                  const Config::SkillOrBuffBaseConfig* config,
                                  CardMotionCallback callback) {
    if (!config || config->SelfCardMoveDisplayIndex == -1) co_return;
    const Data::CardRoleData* record = data.FindCard(card);
    if (!record || !HasView(data, card, "card motion")) co_return;
    // Owner 0 is the own player. With a Self index of 3 and an Enemey index of 5, a card of owner
    // 1 plays clip 5.
    const int clip = record->playerOwner == 0 ? config->SelfCardMoveDisplayIndex
                                              : config->EnemeyCardMoveDisplayIndex;
    IPlaybackScene& scene = PlaybackScene::Get();
    // Raised for the clip and the callback together and lowered at the end. A return added between
    // the two calls would leave the card raised.
    scene.AddStepOrder(card, true);
    co_await scene.PlayCardClip(card, clip);
    co_await Platform::NextFrame();
    if (callback) co_await callback();
    scene.AddStepOrder(card, false);
}

Platform::Routine ApplyWarCardDestroyOrRemove(uint64_t card, BattleDataManager& data,
                                              int32_t configId, bool isDestroy) {
    IPlaybackScene& scene = PlaybackScene::Get();
    // The effect is looked up by the id of the skill or buff that removes the card, not by the
    // card's own id.
    const int32_t resUrl =
        isDestroy ? scene.FindDestroyCardEffect(configId) : scene.FindRemoveCardEffect(configId);
    if (resUrl > 0 && HasView(data, card, "card removal"))
        co_await ShowCardKeepEffect(resUrl, card);
    // Outside the effect check: a card without a view or without an effect still has to be taken
    // out through ApplyCardHideComplete.
    co_await Helper::ApplyCardHideComplete(card, data);
}

Platform::Routine ApplyHandCardDestroy(uint64_t card, BattleDataManager& data,
                                       const Config::SkillOrBuffBaseConfig* config) {
    IPlaybackScene& scene = PlaybackScene::Get();
    const int32_t resUrl = scene.FindDiscardCardEffect(ConfigIdOf(config));
    if (resUrl > 0) {
        const Data::CardRoleData* record = data.FindCard(card);
        // An opposing card is switched on first, so that its motion and the discard effect can be
        // seen.
        if (record && record->playerOwner != 0) scene.SetShow(card, true);
        // The effect is handed over as the callback, so it starts after the clip. The lambda
        // copies both values, and the routine it returns keeps its own copies.
        co_await ApplyCardMotion(card, data, config,
                                 [resUrl, card] { return ShowCardKeepEffect(resUrl, card); });
    }
    // Runs whether or not an effect was found, as hiding the card is the part of a discard that
    // must happen.
    co_await Helper::ApplyCardHideComplete(card, data);
}

// Shared by the three deck records, which RunHeaderRoutine tells apart by the two flags. The
// effects play once for all cards together; after that the cards are handled one by one.
template <typename T, typename R>
Platform::Routine ApplySingleCardMotion(uint64_t handle, TargetBaseDataContainer<T>& store,
                                        bool isShowPreviewBefore, bool isHideAfter) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const std::vector<uint64_t> cards = CardsOf(Rows<R>(*data, record));
    co_await CardEffectSequence(handle, store, cards);
    for (uint64_t c : cards) {
        if (record.configData && record.configData->SelfCardMoveDisplayIndex != -1) {
            // The card is shown only when a motion follows; without one it goes straight to the
            // hiding step and does not flash up.
            if (isShowPreviewBefore) PlaybackScene::Get().SetShow(c, true);
            co_await ApplyCardMotion(c, *data, record.configData, nullptr);
        }
        if (isHideAfter) co_await Helper::ApplyCardHideComplete(c, *data);
    }
}

// ---- COMMON ---------------------------------------------------------------------------------

void ApplyCardChanged(uint64_t card, const Process::TargetCardData& src,
                      std::vector<Platform::GameObject*>& changedCards) {
    IPlaybackScene& scene = PlaybackScene::Get();
    // The flag is a bit set: 1 refreshes the power, 2 the cost. A flag of 3 refreshes both but
    // adds just one object to changedCards, because only the power is animated.
    if (src.flag & 1) {
        scene.SetCardPower(card);
        if (Platform::GameObject* power = scene.CardPowerObject(card))
            changedCards.push_back(power);
    }
    if (src.flag & 2) scene.SetCardCost(card);
}

template <typename T>
Platform::Routine ApplyTargetInfoCommand(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const auto rows = Rows<Process::CommonTargetDataNode>(*data, record);
    // Two passes over the same rows: this one collects the targets for the effects, and the one
    // after the effects writes the new numbers, so a value does not change before its effect has
    // played.
    Nodes nodes;
    for (const auto& row : rows) {
        const int32_t b = IsBuff<T>();
        // The meaning of zoneOrCardHandle depends on the type: a card handle for 0, a grid number
        // for 2, a zone number for 3. Type 1 reads only playerIndex, and type 2 needs both fields.
        // Other types add no node.
        switch (row.targetType) {
            case 0:
                nodes.push_back(
                    EffectPreviewAttachNode::CreateFromCard(handle, b, row.zoneOrCardHandle));
                break;
            case 1:
                nodes.push_back(
                    EffectPreviewAttachNode::CreateFromPlayer(handle, b, row.playerIndex));
                break;
            case 2:
                nodes.push_back(EffectPreviewAttachNode::CreateFromGrid(handle, b, row.playerIndex,
                                                                        int(row.zoneOrCardHandle)));
                break;
            case 3:
                nodes.push_back(EffectPreviewAttachNode::CreateFromWarZone(
                    handle, b, int(row.zoneOrCardHandle)));
                break;
            default:
                break;
        }
    }
    co_await ApplyShowEffectInfoDispatcher(handle, store, std::move(nodes));
    std::vector<Platform::GameObject*> changed;
    for (const auto& row : rows)
        if (row.targetType == 0 && HasView(*data, row.zoneOrCardHandle, "card change"))
            ApplyCardChanged(row.zoneOrCardHandle, row.cardData, changed);
    // The changed power objects go over in one list, so their animation is started once for all
    // cards rather than card by card.
    co_await PlaybackScene::Get().PlayAddPowerAnimation(std::move(changed));
}

// ---- hand, zone and deck changes ------------------------------------------------------------

int OwnHandIndex(const BattleDataManager& data, uint64_t card) {
    const auto& hand = data.handCardData->handAreaCards;
    auto it = std::find(hand.begin(), hand.end(), card);
    // -1 when the own hand does not list the card; the callers pass this on to AttachToHand as it
    // is.
    return it == hand.end() ? -1 : int(it - hand.begin());
}

Platform::Routine MoveAttach(uint64_t card, glm::vec3 target, float seconds, float parameter) {
    // Moves the node the card hangs on, not the card view itself; the parameter is handed to the
    // power curve of the motion.
    LerpPositionHelper move = LerpPositionHelper::Create();
    move.Push(PlaybackScene::Get().CardAttach(card), target, LerpPositionHelper::LerpType::POW_LERP,
              parameter, false);
    co_await move.Play(seconds);
}

template <typename T>
Platform::Routine ApplyHandCardsChangedCommand(uint64_t handle, TargetBaseDataContainer<T>& store) {
    using H = Process::HandCardsProcessHeader;
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    H header;
    // Without the header the status is unknown, so none of the three cases could be chosen, and
    // the effects are left out as well.
    if (!Header(*data, record, header)) {
        Qk::GLog::LogWarningFormat("hand cards: record {0} has no header; played as empty",
                                   record.instanceId);
        co_return;
    }
    const auto rows = Rows<H::Data>(*data, record);
    const auto* config = record.configData;
    const bool hasMotion = config && config->SelfCardMoveDisplayIndex != -1;
    IPlaybackScene& scene = PlaybackScene::Get();
    std::vector<uint64_t> cards;
    for (const auto& row : rows) {
        // Added cards are set to the effect's source before the shared effects start. They are
        // placed there again right before their own motion, since the effects and the cards ahead
        // of them take time in between.
        if (header.status == H::ADD && hasMotion) scene.PlaceAtEffectSource(row.handle);
        cards.push_back(row.handle);
    }
    co_await CardEffectSequence(handle, store, cards);
    for (const auto& row : rows) {
        const Data::CardRoleData* found = data->FindCard(row.handle);
        if (!found) continue;
        // A copy again: the waits below can change the model's cards, and the pointer from
        // FindCard must not be used across them. Owner and view state are therefore those from the
        // start of this row.
        const Data::CardRoleData card = *found;
        const int configId = card.currentConfig() ? card.currentConfig()->ID : 0;
        // A card without a view is logged but not skipped: it still goes through the steps that
        // concern the model, only showing and attaching are left out.
        const bool viewed = card.performerHandle != 0;
        if (!viewed) Qk::GLog::LogWarningFormat("hand cards: card {0} has no view", row.handle);
        switch (header.status) {
            case H::ADD:
                if (viewed) {
                    scene.SetShow(row.handle, true);
                    if (hasMotion) scene.PlaceAtEffectSource(row.handle);
                    co_await ApplyCardMotion(row.handle, *data, config, nullptr);
                }
                // An opposing card has no slot in the own hand and is hidden after its motion; an
                // own card is attached at the slot where the model's hand lists it.
                if (card.playerOwner != 0)
                    co_await Helper::ApplyCardHideComplete(row.handle, *data);
                else if (viewed)
                    scene.AttachToHand(row.handle, OwnHandIndex(*data, row.handle));
                co_await Helper::YieldDispatch(EEventType::BATTLE_SELF_GET_HAND_CARD, configId);
                break;
            case H::DISCARD:
                co_await ApplyHandCardDestroy(row.handle, *data, config);
                break;
            case H::BACK:
                // A return that failed ends as a destruction, with the effect of the skill or
                // buff. The break leaves only the switch, so the remaining rows are still played.
                if (!row.isSuccess) {
                    co_await ApplyWarCardDestroyOrRemove(row.handle, *data, ConfigIdOf(config),
                                                         true);
                    break;
                }
                // The model moves the card before the view does, because OwnHandIndex further down
                // searches the model's hand for the slot.
                if (card.playerOwner == 0) {
                    (void)data->MoveSelfCardToHand(row.handle);
                    // A card hidden on its way to the deck gave up its configuration; back in
                    // the hand it is a card to play (and to read) again.
                    if (Data::CardRoleData* back = data->FindCard(row.handle);
                        back && !back->config)
                        back->config = back->backupConfig;
                    // Detached before the motion plays; the card is attached to the hand only
                    // after the clip and the short pause.
                    scene.UnAttach(row.handle);
                }
                co_await ApplyCardMotion(row.handle, *data, config, nullptr);
                co_await Platform::WaitForSeconds(0.3);
                if (card.playerOwner != 0) {
                    co_await Helper::ApplyCardHideComplete(row.handle, *data);
                } else {
                    if (viewed) {
                        // A card back from the deck had its view hidden there: a hidden card
                        // would hold an empty slot of the hand.
                        scene.SetShow(row.handle, true);
                        scene.AttachToHand(row.handle, OwnHandIndex(*data, row.handle));
                    }
                    co_await Helper::YieldDispatch(EEventType::BATTLE_SELF_GET_HAND_CARD, configId);
                }
                break;
            default:
                break;
        }
    }
}

template <typename T>
Platform::Routine ApplyPushCardsToWarZoneCommand(uint64_t handle,
                                                 TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const std::vector<uint64_t> cards =
        CardsOf(Rows<Process::PushCardsProcessHeader::Data>(*data, record));
    co_await CardEffectSequence(handle, store, cards);
    const auto* config = record.configData;
    // A missing configuration counts as 0. The value belongs to the whole record, so 1 leaves
    // every card as it is and only the effects play.
    const int32_t open = config ? config->CardOpenDisplay : 0;
    IPlaybackScene& scene = PlaybackScene::Get();
    for (uint64_t card : cards) {
        if (open == 1) continue;
        if (!HasView(*data, card, "card push")) continue;
        Platform::Transform* view = scene.CardView(card);
        scene.SetShow(card, true);
        // The clip is the whole movement in this case: the continue passes over the direct
        // placement at the end of the loop.
        if (open == 0 && config && config->SelfCardMoveDisplayIndex != -1) {
            scene.PlaceAtEffectSource(card);
            co_await ApplyCardMotion(card, *data, config, nullptr);
            continue;
        }
        // Two cases arrive here, 0 without a motion and a value other than 0 or 1. Only the second
        // is logged; both set the card to its target position at once, so that it does not stay
        // where it was last shown.
        if (open != 0)
            Qk::GLog::LogErrorFormat("Push card 翻牌配置有问题 {0} CardOpenDisplay {1}",
                                     ConfigIdOf(config), open);
        if (view) view->SetPosition(scene.CardTargetPosition(card));
    }
}

template <typename T>
Platform::Routine ApplyDestroyCardsCommand(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const auto rows = Rows<Process::DestroyCardRow>(*data, record);
    // The effects aim at all rows, immune ones included, while the loop below removes only the
    // others. Three rows with one immune card give three effect targets and two removals.
    co_await CardEffectSequence(handle, store, CardsOf(rows));
    for (const auto& row : rows)
        if (!row.Immune)
            co_await ApplyWarCardDestroyOrRemove(row.cardHandle, *data,
                                                 ConfigIdOf(record.configData), true);
}

template <typename T>
Platform::Routine ApplyRemoveCardsCommand(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const auto cards =
        CardsOf(Rows<Process::CardRow<HeaderType::REMOVE_CARDS_PROCESS>>(*data, record));
    // The counterpart of the destroy command with isDestroy false, which selects the scene's
    // remove effect; these rows carry no immunity to check.
    co_await CardEffectSequence(handle, store, cards);
    for (uint64_t card : cards)
        co_await ApplyWarCardDestroyOrRemove(card, *data, ConfigIdOf(record.configData), false);
}

template <typename T, typename R>
Platform::Routine EffectsOnRowCards(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    // Only effects are played for these records, the stolen and the invalidated cards; the rows
    // serve to aim them, and no card is moved, shown or hidden.
    co_await CardEffectSequence(handle, store, CardsOf(Rows<R>(*data, store.Get(handle))));
}

template <typename T>
Platform::Routine ApplyMoveToDifferentPlayerZone(uint64_t handle,
                                                 TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const auto cards =
        CardsOf(Rows<Process::CardRow<HeaderType::MOVE_CARD_TO_DIFFERENT_PLAYER_ZONE_PROCESS>>(
            *data, record));
    co_await CardEffectSequence(handle, store, cards);
    for (uint64_t card : cards) {
        if (!HasView(*data, card, "side change")) continue;
        // Without a configured clip the card glides to the place the scene gives for it. The cards
        // go one after another, so three of them take about 1.5 seconds.
        if (!record.configData || record.configData->SelfCardMoveDisplayIndex == -1) {
            LerpPositionHelper move = LerpPositionHelper::Create();
            move.Push(PlaybackScene::Get().CardView(card),
                      PlaybackScene::Get().CardTargetPosition(card),
                      LerpPositionHelper::LerpType::POW_LERP, 3.0f, false);
            co_await move.Play(0.5f);
        } else {
            co_await ApplyCardMotion(card, *data, record.configData, nullptr);
        }
    }
}

template <typename T>
Platform::Routine ApplyMoveCardToAssginZone(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const auto cards = CardsOf(
        Rows<Process::CardRow<HeaderType::MOVE_CARD_TO_ASSIGN_ZONE_PROCESS>>(*data, record));
    co_await CardEffectSequence(handle, store, cards);
    IPlaybackScene& scene = PlaybackScene::Get();
    ParabolaMoveHelper flight = ParabolaMoveHelper::Create();  // all cards fly together
    // Holds just the cards whose order was raised, so that the loop after the flight lowers those
    // and not the ones skipped for having no view.
    std::vector<uint64_t> flying;
    for (uint64_t card : cards) {
        if (!HasView(*data, card, "assign zone")) continue;
        scene.AddStepOrder(card, true);
        flight.PushNode(scene.CardAttach(card), scene.CardTargetPosition(card));
        flying.push_back(card);
    }
    // One flight carries all cards, so the time stays 0.6 seconds for one card or for four.
    co_await flight.Play(0.6f);
    for (uint64_t card : flying) scene.AddStepOrder(card, false);
}

template <typename T>
Platform::Routine ApplyReplaceCard(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const auto rows = Rows<Process::ReplaceCardRow>(*data, record);
    co_await CardEffectSequence(handle, store, CardsOf(rows));
    for (const auto& row : rows) {
        // The model takes the new power and cost first; the refresh requested next is for a view
        // that shows them.
        data->ApplyCardInfo(row.cardHandle, row.power, row.cost);
        PlaybackScene::Get().RequestManualRefresh(row.cardHandle);
        // The view handle is first tested three frames after the request; tested at once, it could
        // still be the one from before.
        for (int i = 0; i < 3; ++i) co_await Platform::NextFrame();
        float waited = 0.0f;
        // The wait ends when the card is gone, when it has a view, or after 5 seconds of summed
        // frame time, about 300 frames at 60 per second. A view that does not arrive thus delays
        // the playback but cannot stop it.
        while (waited < 5.0f) {
            const Data::CardRoleData* card = data->FindCard(row.cardHandle);
            if (!card || card->performerHandle != 0) break;
            co_await Platform::NextFrame();
            waited += Platform::Time::deltaTime();
        }
        // Looked up again because the loop may have ended for any of the three reasons, and only a
        // card with a view can be shown.
        const Data::CardRoleData* card = data->FindCard(row.cardHandle);
        if (card && card->performerHandle != 0) PlaybackScene::Get().SetShow(row.cardHandle, true);
    }
}

template <typename T>
Platform::Routine ApplySwapCardFromDeck(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    const auto rows = Rows<Process::SwapCardRow>(*data, record);
    std::vector<uint64_t> sources;
    // The effects aim at the cards leaving the hand side of the swap, the source handles; the
    // cards coming from the deck get none.
    for (const auto& row : rows) sources.push_back(row.srcHandle);
    co_await CardEffectSequence(handle, store, sources);
    IPlaybackScene& scene = PlaybackScene::Get();
    for (const auto& row : rows) {
        const glm::vec3 deck = scene.SelfDeckPosition();
        if (HasView(*data, row.srcHandle, "deck swap"))
            co_await MoveAttach(row.srcHandle, deck, 0.5f, 2.0f);
        // Outside the view check: the source card is taken out even when there was no view to fly
        // to the deck.
        co_await Helper::ApplyCardHideComplete(row.srcHandle, *data);
        if (HasView(*data, row.destHandle, "deck swap")) {
            // The incoming card is set on the deck before it is switched on; the other way round
            // it would appear for a moment at its old place.
            if (Platform::Transform* attach = scene.CardAttach(row.destHandle))
                attach->SetPosition(deck);
            scene.SetShow(row.destHandle, true);
            co_await MoveAttach(row.destHandle, scene.CardTargetPosition(row.destHandle), 0.5f,
                                2.0f);
        }
        co_await Platform::NextFrame();
    }
}

// ---- zone exchange and destruction ----------------------------------------------------------

template <typename T>
Platform::Routine ApplyExchangeWarZone(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const TargetBaseData<T> record = store.Get(handle);
    Process::ExchangeWarZoneHeader header;
    if (!Header(*data, record, header)) co_return;
    // Position is the slot and value the zone that goes there. With (2, 0, 1), zone 2 moves to
    // slot 0, zone 0 to slot 1 and zone 1 to slot 2.
    const std::vector<int> order{header.zoneId0, header.zoneId1, header.zoneId2};
    Nodes nodes;
    for (int id : order)
        nodes.push_back(EffectPreviewAttachNode::CreateFromWarZone(handle, IsBuff<T>(), id));
    co_await ApplyShowEffectInfoDispatcher(handle, store, std::move(nodes));
    // Sorting a copy is the permutation test: (2, 0, 1) becomes (0, 1, 2) and passes, (0, 0, 2)
    // does not. The order itself has to stay unsorted for the moves. The effects have already
    // played by this point.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != std::vector<int>{0, 1, 2}) {
        // As the model does: anything but a permutation leaves the zones where they are.
        Qk::GLog::LogWarningFormat("zone exchange ({0}, {1}, {2}) is not a permutation; views kept",
                                   order[0], order[1], order[2]);
        co_return;
    }
    IPlaybackScene& scene = PlaybackScene::Get();
    std::vector<Platform::Transform*> old;
    for (int i = 0; i < 3; ++i) old.push_back(scene.ZoneView(i));
    LerpPositionHelper move = LerpPositionHelper::Create();
    for (int slot = 0; slot < 3; ++slot)  // every target is read before anything moves
        if (old[order[slot]] && old[slot])
            move.Push(old[order[slot]], old[slot]->position(),
                      LerpPositionHelper::LerpType::POW_LERP, 3.0f, false);
    // The model already lists the cards under their new zones, and each zone view ends where the
    // slot's view stands now: the card views travel with their zones and are attached to them,
    // so no card is shown under a zone that does not count it.
    const auto placed =
        Helper::PushZoneCardsToSlots(*data, move, LerpPositionHelper::LerpType::POW_LERP, 3.0f);
    co_await move.Play(0.5f);
    // Comes after the flight and before the attaching, so that the cards join zone views already
    // listed in their new order.
    scene.ReorderZoneViews(order);
    Helper::AttachZoneCards(placed);
}

template <typename T>
Platform::Routine ApplyDestroyWarZones(uint64_t handle, TargetBaseDataContainer<T>& store) {
    BattleDataManager* data = PlaybackData();
    if (!data || !store.Exists(handle)) co_return;
    const auto rows = Rows<Process::ZoneRow>(*data, store.Get(handle));
    Nodes nodes;
    for (const auto& row : rows)
        nodes.push_back(
            EffectPreviewAttachNode::CreateFromWarZone(handle, IsBuff<T>(), row.zoneId));
    co_await ApplyShowEffectInfoDispatcher(handle, store, std::move(nodes));
    // The states are set after the effects have ended and without a wait in between, so several
    // zones change in the same frame.
    for (const auto& row : rows) PlaybackScene::Get().SetWarZoneDestroyState(row.zoneId);
}

// ---- dispatch -------------------------------------------------------------------------------

template <typename T>
Platform::Routine RunHeaderRoutine(HeaderType type, uint64_t handle,
                                   TargetBaseDataContainer<T>& s) {
    using P = Process::PushCardsProcessHeader;
    // Creates the routine that fits the record's type and hands it back without waiting for it.
    // The store is passed on by reference and has to live until that routine has finished.
    switch (type) {
        case HeaderType::COMMON:
            return ApplyTargetInfoCommand(handle, s);
        case HeaderType::HAND_CARDS_PROCESS:
            return ApplyHandCardsChangedCommand(handle, s);
        case HeaderType::PUSH_CARDS_PROCESS:
            return ApplyPushCardsToWarZoneCommand(handle, s);
        case HeaderType::DESTROY_CARDS_PROCESS:
            return ApplyDestroyCardsCommand(handle, s);
        case HeaderType::REMOVE_CARDS_PROCESS:
            return ApplyRemoveCardsCommand(handle, s);
        case HeaderType::DISCARD_IN_DECK_CARDS_PROCESS:
            // The flags are show before the motion and hide after it: a card discarded inside the
            // deck is switched on for its clip and hidden again.
            return ApplySingleCardMotion<
                T, Process::CardRow<HeaderType::DISCARD_IN_DECK_CARDS_PROCESS>>(handle, s, true,
                                                                                true);
        case HeaderType::MOVE_CARD_TO_DIFFERENT_PLAYER_ZONE_PROCESS:
            return ApplyMoveToDifferentPlayerZone(handle, s);
        case HeaderType::STEAL_CARD_SKILL_PROCESS:
            return EffectsOnRowCards<T, Process::CardRow<HeaderType::STEAL_CARD_SKILL_PROCESS>>(
                handle, s);
        case HeaderType::REPLACE_CARD_PROCESS:
            return ApplyReplaceCard(handle, s);
        case HeaderType::FIRST_CARD_MUST_PUSH_TO_ZONE_PROCESS:
            // Nothing is shown for this type, only a frame passes. The lambda captures nothing,
            // which matters because the lambda object is gone before its routine has finished.
            return [](auto) -> Platform::Routine { co_await Platform::NextFrame(); }(0);
        case HeaderType::CARD_SKILL_INVALID_PROCESS:
            return EffectsOnRowCards<T, Process::CardRow<HeaderType::CARD_SKILL_INVALID_PROCESS>>(
                handle, s);
        case HeaderType::CARD_BACK_TO_DECK_PROCESS:
            // The first flag is false here: the card is not switched on for its motion, unlike the
            // new card of the next case.
            return ApplySingleCardMotion<T,
                                         Process::CardRow<HeaderType::CARD_BACK_TO_DECK_PROCESS>>(
                handle, s, false, true);
        case HeaderType::NEW_CARD_BACK_TO_DECK_PROCESS:
            return ApplySingleCardMotion<
                T, Process::CardRow<HeaderType::NEW_CARD_BACK_TO_DECK_PROCESS>>(handle, s, true,
                                                                                true);
        case HeaderType::MOVE_CARD_TO_ASSIGN_ZONE_PROCESS:
            return ApplyMoveCardToAssginZone(handle, s);
        case HeaderType::EXCHANGE_WARZONE_PROCESS:
            return ApplyExchangeWarZone(handle, s);
        case HeaderType::DESTROY_WARZONE_PROCESS:
            return ApplyDestroyWarZones(handle, s);
        case HeaderType::SWAP_CARD_FROM_DECK_PROCESS:
            return ApplySwapCardFromDeck(handle, s);
        default:
            (void)sizeof(P);
            // An empty routine for types without a playback; ProcessEffect tests valid() before
            // awaiting, so such a record only costs its one frame.
            return {};
    }
}

}  // namespace

// ---- processors -----------------------------------------------------------------------------

template <typename T>
Platform::Routine BattleTargetDataProcessorBase::ProcessEffect(uint64_t handle,
                                                               TargetBaseDataContainer<T>& store) {
    // A handle the store does not know is passed over without an error.
    if (store.Exists(handle)) {
        Platform::Routine played = RunHeaderRoutine(store.Get(handle).header.msgId, handle, store);
        if (played.valid()) co_await std::move(played);
    }
    // Stands outside the check, so every record takes at least one frame, even one that is missing
    // or has nothing to play.
    co_await Platform::NextFrame();
}

Platform::Routine BattleSkillProcessor::Process(uint64_t handle,
                                                Process::BattleSkillDataManager& skillManager) {
    co_await ProcessEffect(handle, skillManager);
    // Set only after the whole playback has been awaited, so the mark means that the skill's
    // effects and motions are over, not merely started.
    skillManager.SetExecuteComplete(handle);
}

Platform::Routine BattleBuffProcessor::Process(uint64_t handle,
                                               Process::BattleBuffDataManager& buffManager) {
    // Buff records use the same playback, but no completion mark is set for them here.
    co_await ProcessEffect(handle, buffManager);
}

}  // namespace Battle::Presentation
