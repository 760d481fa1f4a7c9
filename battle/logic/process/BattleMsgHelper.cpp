/*
 * Turns one decoded server effect message into a play command and a filled record.
 * ProcessSkillOrBuffMsg finds the record for the guid, marks it, queues its command and then calls
 * the routine for the message kind. That routine changes the model through the BattleDataManager,
 * gathers rows of card handles or zone ids and normally ends in Store, which writes the header and
 * rows to the record. The command is queued before the routine runs, so a zone refresh that the
 * routine queues lands behind it. The templates are instantiated at the end for the skill store
 * and the buff store.
 */
#include "battle/logic/process/BattleMsgHelper.h"

#include <vector>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/listeners/ListenerManager.h"
#include "containers/GLog.h"
#include "protocol/EffectTargets.h"

namespace Battle::Process::BattleMsgHelper {

namespace {

using Data::BattleDataManager;
using Data::CardRoleData;
using Source = CardRoleData::ProcessSource;
using Step = Data::BattleTinyProcessData::Type;
// The CardOpenDisplay value for which SourceOf asks for a back side; 0 or a missing config row
// asks for none.
constexpr int32_t CARD_REVEAL = 1;

// Index 0 is the own player and 1 the opponent. A negative result means no such player, so it must
// be tested before it indexes playerDataArray.
int PlayerIndex(const BattleDataManager& data, const std::string& playerId) {
    return data.playerDataManager ? data.playerDataManager->GetPlayerIndex(playerId) : -1;
}

// A silent lookup: 0 stands for no card. Routines that merely record a card put that 0 into the
// row, while those that must change the card go through NeededCard.
uint64_t CardOf(const BattleDataManager& data, int32_t guid) {
    return data.FindRoleDataByInstanceId(guid);
}

// The card a routine must change; 0 (logged) when no card has the guid.
uint64_t NeededCard(const BattleDataManager& data, int32_t guid, const char* what) {
    const uint64_t h = CardOf(data, guid);
    if (h == 0)
        Qk::GLog::LogErrorFormat("{0}: card guid {1} names no card; entry skipped", what, guid);
    return h;
}

// The handle must name an existing record. The rows are passed as a span over the caller's vector,
// so their type R has to be the one that readers of this header type ask for. An empty vector is
// allowed and still writes the header.
template <typename T, typename H, typename R>
void Store(BattleDataManager& data, TargetBaseDataContainer<T>& store, uint64_t handle,
           HeaderType type, const H& header, const std::vector<R>& rows) {
    TargetDataHelper::CreateTargetDataHeader(
        store.Get(handle), type, header, *data.targetDataComManager, *data.targetListDataComManager,
        std::span<const R>(rows.data(), rows.size()));
}

// The battle's war zones; none (logged) before the game start or the reconnect snapshot made
// them, when a routine skips its zone part.
Data::WarZoneDataManager* ZonesOf(BattleDataManager& data, const char* what) {
    if (!data.warZoneDataManager)
        Qk::GLog::LogErrorFormat("{0}: the war zones are not set up yet; zone part skipped", what);
    return data.warZoneDataManager.get();
}

// Appends to the same command queue as the record's own command, which was pushed before the
// routine started, so the zones are refreshed after the effect.
void QueueRefresh(BattleDataManager& data) {
    data.QueueStep(Step::REFRESH_WAR_ZONE, uint64_t(0));
}

// The origin that pushed cards carry, plus the back side choice. configData can be null and then
// counts as not revealing.
template <typename T>
Data::EffectCardSource SourceOf(const TargetBaseData<T>& record) {
    return {record.source, record.sourceType,
            record.configData && record.configData->CardOpenDisplay == CARD_REVEAL};
}

// Rows of one card each, from a list of guids (or of entries with a guid).
template <HeaderType K, typename List, typename GuidOf>
std::vector<CardRow<K>> CardRows(const BattleDataManager& data, const List& list, GuidOf guidOf) {
    // One row per entry, in message order. An unknown guid keeps its place with handle 0: guids
    // 501 and 777, with 777 unknown, give the rows {handle of 501} and {0}.
    std::vector<CardRow<K>> rows;
    for (const auto& entry : list) rows.push_back({CardOf(data, guidOf(entry))});
    return rows;
}
// The guidOf for lists that hold bare guids instead of entries.
const auto kSelf = [](int32_t guid) { return guid; };

}  // namespace

// The section is used for skills only. Both branches check the guid before they mark or queue
// anything, so an unknown record leaves no command behind.
template <typename M>
void ProcessSkillOrBuffMsg(BattleDataManager& data, msg::CMD_TYPE cmdType, int32_t guid,
                           int32_t section, const M& message,
                           OnProcessCommandCallback<BattleSkillData, M> skillFunc,
                           OnProcessCommandCallback<BattleBuffData, M> buffFunc) {
    if (cmdType == msg::SKILL_EXECUTE) {
        BattleSkillDataManager& skills = *data.skillManager;
        if (!skills.IsMapped(guid)) {
            Qk::GLog::LogErrorFormat("skill effect: skill guid {0} is unknown; message dropped",
                                     guid);
            return;
        }
        // Looked up for each message and not remembered, because every execution of a skill has
        // its own record: three executions of one guid give three handles, chained behind the
        // first. It is taken before SetExecute counts this execution, and the later steps use this
        // handle.
        const uint64_t h = skills.GetHandleByInstanceId(guid);
        skills.SetExecute(guid);
        // Set by handle and not by guid, so it lands on this execution's record and not on an
        // earlier one in the chain.
        skills.SetSkillSection(h, section);
        // Must come before skillFunc: the routine may queue a zone refresh, which would otherwise
        // be played ahead of the skill.
        data.commandManager->PushSkillMsg(h);
        skillFunc(data, h, skills, message);
    } else if (cmdType == msg::BUFF_TRIGGER) {
        BattleBuffDataManager& buffs = *data.buffManager;
        // A buff has one record for all its triggers, so the header and rows of a later trigger
        // take the place of the earlier ones. 0 means the guid is unknown.
        const uint64_t h = buffs.GetHandleByInstanceId(guid);
        if (h == 0) {
            Qk::GLog::LogErrorFormat("buff effect: buff guid {0} is unknown; message dropped",
                                     guid);
            return;
        }
        buffs.SetState(h, BattleBuffData::State::TRIGGER);
        // Queued ahead of buffFunc for the same reason as the skill command.
        data.commandManager->PushBuffMsg(h);
        buffFunc(data, h, buffs, message);
    }
}

// Writes each target's changed values to the model at once and keeps a row that says what was
// touched. A continue inside the switch goes on with the next target, so a skipped target changes
// nothing and has no row.
template <typename T>
void ApplyTargetInfoToManager(BattleDataManager& data, uint64_t handle,
                              TargetBaseDataContainer<T>& store,
                              const google::protobuf::RepeatedPtrField<msg::TargetInfo>& targets) {
    std::vector<CommonTargetDataNode> rows;
    for (const msg::TargetInfo& target : targets) {
        CommonTargetDataNode row;
        row.targetType = target.targettype();
        switch (target.targettype()) {
            case msg::CARD: {
                const uint64_t h = CardOf(data, target.guid());
                // A card known by guid only has no values to change yet. It is passed over without
                // a log entry, as is an unknown guid.
                if (h == 0 || data.IsUnInitCard(h)) continue;
                CardRoleData& card = *data.FindCard(h);
                row.zoneOrCardHandle = h;
                // The bitmap is kept in the row as sent, so a reader of the record can tell which
                // values changed.
                row.cardData.flag = target.card().bitmap();
                // A value is set here only if the bitmap marks it as changed. With bitmap 1, power
                // 9 and cost 5, the card's power becomes 9 and its cost stays as it was.
                const Protocol::CardChange change = Protocol::ChangedValues(target.card());
                if (change.power) card.power = *change.power;
                if (change.cost) card.cost = *change.cost;
                // ChangedValues has already turned the sent immunity into flag bits, for example 3
                // into 4, 4 into 8, and 7 or -1 into 14. The result replaces the old flags and is
                // not added to them.
                if (change.immunity) card.stateFlag = int32_t(*change.immunity);
                break;
            }
            case msg::PLAYER: {
                const int p = PlayerIndex(data, target.playerid());
                // Tested before the index is used on playerDataArray below; an id that is not in
                // the battle gives a negative index.
                if (p < 0) {
                    Qk::GLog::LogErrorFormat(
                        "effect target: player {0} is not in the battle; "
                        "target skipped",
                        target.playerid());
                    continue;
                }
                row.playerIndex = p;
                row.playerData.flag = target.player().bitmap();
                Data::BattlePlayerData& player = data.playerDataManager->playerDataArray[size_t(p)];
                const Protocol::PlayerChange change = Protocol::ChangedValues(target.player());
                if (change.energy) player.energy = *change.energy;
                if (change.playsLeft) player.maxPushCardCount = *change.playsLeft;
                break;
            }
            case msg::GRID: {
                Data::WarZoneDataManager* zones = ZonesOf(data, "grid target");
                // Zone returns null for a guid outside the board and logs it under the given name.
                // Without zones, ZonesOf has logged already.
                Data::WarZoneData* zone =
                    zones ? zones->Zone(target.guid(), "grid target") : nullptr;
                if (!zone) continue;  // logged
                row.zoneOrCardHandle = uint64_t(target.guid());
                // Unlike in the PLAYER case, a negative index is kept here: the row is still
                // stored and the limits below are left alone.
                row.playerIndex = PlayerIndex(data, target.playerid());
                row.gridData.flag = target.grid().bitmap();
                // Limits are applied for the own side alone. A grid change for the opponent is
                // recorded in the row without touching the zone.
                if (row.playerIndex == 0) {
                    const Protocol::GridChange change = Protocol::ChangedValues(target.grid());
                    if (change.cardLimit) zone->SetMaxPushCount(0, *change.cardLimit);
                    if (change.forbiddenCosts) {
                        // A change of the forbidden costs is either a removal or a new range.
                        // Removal resets the range to -1, -1; otherwise low and high replace the
                        // old range.
                        if (change.forbiddenCosts->cleared())
                            zone->ClearDisableCardCost();
                        else
                            zone->SetDisableCardCost(change.forbiddenCosts->low,
                                                     change.forbiddenCosts->high);
                    }
                }
                break;
            }
            case msg::WAR_ZONE:
                // The zone itself is named and not one side of it, hence no player. The guid is
                // recorded without a lookup, since nothing in the zone changes.
                row.playerIndex = -1;
                row.zoneOrCardHandle = uint64_t(target.guid());
                break;
            default:
                // Another target type still gives a row, with just its targetType filled in.
                break;
        }
        rows.push_back(row);
    }
    // Written even when no target was left, so the record then has a COMMON header without rows.
    Store(data, store, handle, HeaderType::COMMON, PlaceholderHeader{}, rows);
}

// The guid is the one ProcessFirstCardMushPushToZone gave its listener, so stopping the buff lifts
// the rule it set up. Stopping a buff before a listener manager exists does nothing.
void OnBuffStop(BattleDataManager& data, int32_t guid) {
    if (data.listenerManager) data.listenerManager->RemoveListenerNode(guid);
}

// ---- the effect routines ------------------------------------------------------------------------

template <typename T>
void ProcessHandCards(BattleDataManager& data, uint64_t handle, TargetBaseDataContainer<T>& store,
                      const msg::CmdHandCards& message) {
    const int player = PlayerIndex(data, message.playerid());
    const int status = message.status();
    // The record's source and source type are handed to added cards, so that a card can name what
    // created it.
    const TargetBaseData<T>& record = store.Get(handle);
    const uint64_t source = record.source;
    const ProcessOwnerType sourceType = record.sourceType;
    std::vector<HandCardsProcessHeader::Data> rows;
    for (const msg::HandCard& card : message.cards()) {
        // BACK changes no card. Each entry gives a row, failed ones included, and a guid that
        // names no card gives handle 0: {501, true} and {604, false} become two rows.
        if (status == HandCardsProcessHeader::BACK) {
            rows.push_back({CardOf(data, card.guid()), card.result()});
            continue;
        }
        // For the other statuses a failed entry creates no card and leaves no row.
        if (!card.result()) continue;
        if (status == HandCardsProcessHeader::DISCARD) {
            // The own card is already in the hand and can be looked up. The opponent's card may be
            // new to this client, so it is put into the enemy hand first to get a handle.
            if (player != 0)
                data.AddCardToEnemyHand(card.id(), card.guid(), card.power(), card.cost(),
                                        Source::SKILL_OR_BUFF_CONTROL);
        } else if (status == HandCardsProcessHeader::ADD) {
            // A source of 1 or more is the guid of the card that was copied. Handle 0 means that
            // there is none or that it is unknown.
            const uint64_t copied = card.source() >= 1 ? CardOf(data, card.source()) : 0;
            if (player != 0)
                data.AddCardToEnemyHand(card.id(), card.guid(), card.power(), card.cost(), copied,
                                        source, sourceType, Source::SKILL_OR_BUFF_CONTROL);
            else
                data.AddHandCard(card.id(), card.guid(), card.power(), card.cost(), copied, source,
                                 sourceType, Source::SKILL_OR_BUFF_CONTROL);
        } else {
            // An unhandled status leaves its entries without rows, yet the header below is stored
            // with that status.
            continue;
        }
        // Looked up after the add above, because a new guid has no handle before it.
        rows.push_back({CardOf(data, card.guid()), card.result()});
    }
    Store(data, store, handle, HeaderType::HAND_CARDS_PROCESS,
          HandCardsProcessHeader{player, status}, rows);
    // Queued for every status, BACK included, and with an empty row list too.
    QueueRefresh(data);
}

// Places new cards straight into war zones. No refresh is queued here, unlike in the hand, destroy
// and move routines.
template <typename T>
void ProcessPushCards(BattleDataManager& data, uint64_t handle, TargetBaseDataContainer<T>& store,
                      const msg::CmdPushCards& message) {
    const int player = PlayerIndex(data, message.playerid());
    // Taken once and passed by address to each placement. Its createsBackSide is set when the
    // effect's config row reveals cards.
    const Data::EffectCardSource effect = SourceOf(store.Get(handle));
    std::vector<PushCardsProcessHeader::Data> rows;
    for (const msg::PushCard& card : message.newcards()) {
        const uint64_t copied = card.source() >= 1 ? CardOf(data, card.source()) : 0;
        const uint64_t h = data.PushCardToWarZone(card.id(), card.guid(), card.power(), card.cost(),
                                                  card.warzoneguid(), player, &effect, copied,
                                                  Source::SKILL_OR_BUFF_CONTROL);
        if (h != 0) rows.push_back({h});  // a skipped placement (logged) gives no row
    }
    Store(data, store, handle, HeaderType::PUSH_CARDS_PROCESS, PushCardsProcessHeader{player},
          rows);
}

template <typename T>
void ProcessDestroyCards(BattleDataManager& data, uint64_t handle,
                         TargetBaseDataContainer<T>& store, const msg::CmdDestroyCards& message) {
    // The cards stay where they are: the routine records which were hit and whether they were
    // immune. An unknown guid keeps its row with handle 0.
    std::vector<DestroyCardRow> rows;
    for (const msg::DestroyCard& card : message.cards())
        rows.push_back({CardOf(data, card.guid()), card.immune()});
    Store(data, store, handle, HeaderType::DESTROY_CARDS_PROCESS, PlaceholderHeader{}, rows);
    QueueRefresh(data);
}

template <typename T>
void ProcessRemoveCards(BattleDataManager& data, uint64_t handle, TargetBaseDataContainer<T>& store,
                        const msg::CmdRemoveCards& message) {
    // Record only, like destroy: no card is taken out of its list here.
    Store(data, store, handle, HeaderType::REMOVE_CARDS_PROCESS, PlaceholderHeader{},
          CardRows<HeaderType::REMOVE_CARDS_PROCESS>(data, message.removeguid(), kSelf));
    QueueRefresh(data);
}

template <typename T>
void ProcessDiscardInDeck(BattleDataManager& data, uint64_t handle,
                          TargetBaseDataContainer<T>& store, const msg::CmdDiscardCards& message) {
    // Cards that leave a deck have no handle yet, so each is created for display and its new
    // handle goes into the row. The player is read per card, as one message can name cards of both
    // sides.
    std::vector<CardRow<HeaderType::DISCARD_IN_DECK_CARDS_PROCESS>> rows;
    for (const msg::DiscardDeckCard& card : message.cards())
        rows.push_back({data.AddCardToTempShow(card.id(), card.guid(), card.power(), card.cost(),
                                               PlayerIndex(data, card.plrid()))});
    Store(data, store, handle, HeaderType::DISCARD_IN_DECK_CARDS_PROCESS, PlaceholderHeader{},
          rows);
}

template <typename T>
void ProcessMoveCardToDifferentPlayerZone(BattleDataManager& data, uint64_t handle,
                                          TargetBaseDataContainer<T>& store,
                                          const msg::CmdMoveCards& message) {
    std::vector<CardRow<HeaderType::MOVE_CARD_TO_DIFFERENT_PLAYER_ZONE_PROCESS>> rows;
    for (int32_t guid : message.cards()) {
        // Skipped before the model is touched, so each row names a card that really changed sides.
        const uint64_t h = NeededCard(data, guid, "move to the other side");
        if (h == 0) continue;
        data.SetCardToDifferentPlayerZone(h);
        rows.push_back({h});
    }
    Store(data, store, handle, HeaderType::MOVE_CARD_TO_DIFFERENT_PLAYER_ZONE_PROCESS,
          PlaceholderHeader{}, rows);
    QueueRefresh(data);
}

template <typename T>
void ProcessCardStealSkill(BattleDataManager& data, uint64_t handle,
                           TargetBaseDataContainer<T>& store, const msg::CmdStealSkill& message) {
    // Keeps the card each skill is taken from, one row per entry. The model is not changed.
    Store(data, store, handle, HeaderType::STEAL_CARD_SKILL_PROCESS, PlaceholderHeader{},
          CardRows<HeaderType::STEAL_CARD_SKILL_PROCESS>(
              data, message.skills(), [](const msg::StealSkill& s) { return s.source(); }));
}

template <typename T>
void ProcessReplaceCard(BattleDataManager& data, uint64_t handle, TargetBaseDataContainer<T>& store,
                        const msg::CmdReplaceCard& message) {
    std::vector<ReplaceCardRow> rows;
    for (const msg::ReplaceCard& card : message.cards()) {
        const uint64_t h = NeededCard(data, card.replaceguid(), "card replace");
        if (h == 0) continue;
        // The card keeps its handle and guid and gets another config row at once. The new power
        // and cost travel in the row and are not passed to this call.
        data.ReplaceCardConfig(h, card.cardid());
        rows.push_back({h, card.power(), card.cost()});
    }
    Store(data, store, handle, HeaderType::REPLACE_CARD_PROCESS, PlaceholderHeader{}, rows);
}

template <typename T>
void ProcessFirstCardMushPushToZone(BattleDataManager& data, uint64_t handle,
                                    TargetBaseDataContainer<T>& store,
                                    const msg::CmdMustPushCard& message) {
    // A single row with the zone id as sent; the zone is not looked up here.
    const std::vector<ZoneRow> rows{{message.warzoneguid()}};
    auto listener = ListenerNode::CreateListenerNode<FirstCardToZoneListener>(message.guid());
    // Has to precede AddListenerNode: the pointer is moved away there, and once it is added the
    // rule needs its zone to decide which other zones to disable.
    listener->SetInfo(message.warzoneguid());
    data.listenerManager->AddListenerNode(std::move(listener));
    Store(data, store, handle, HeaderType::FIRST_CARD_MUST_PUSH_TO_ZONE_PROCESS,
          PlaceholderHeader{}, rows);
}

template <typename T>
void ProcessCardSkillInvalid(BattleDataManager& data, uint64_t handle,
                             TargetBaseDataContainer<T>& store,
                             const msg::CmdSkillInvalid& message) {
    // For the own player the record keeps whatever header it had, though its command is already
    // queued. Only another player's cards are recorded.
    if (PlayerIndex(data, message.playerid()) == 0) return;
    Store(data, store, handle, HeaderType::CARD_SKILL_INVALID_PROCESS, PlaceholderHeader{},
          CardRows<HeaderType::CARD_SKILL_INVALID_PROCESS>(data, message.cardguid(), kSelf));
}

template <typename T>
void ProcessCardBackToDeck(BattleDataManager& data, uint64_t handle,
                           TargetBaseDataContainer<T>& store, const msg::CmdBackDeck& message) {
    // Record only, with no refresh; unknown guids keep a row with handle 0.
    Store(data, store, handle, HeaderType::CARD_BACK_TO_DECK_PROCESS, PlaceholderHeader{},
          CardRows<HeaderType::CARD_BACK_TO_DECK_PROCESS>(data, message.cardguid(), kSelf));
}

template <typename T>
void ProcessNewCardBackToDeck(BattleDataManager& data, uint64_t handle,
                              TargetBaseDataContainer<T>& store,
                              const msg::CmdNewCardBackDeck& message) {
    // One player for the whole message, whereas ProcessDiscardInDeck reads one per card.
    const int player = PlayerIndex(data, message.playerid());
    std::vector<CardRow<HeaderType::NEW_CARD_BACK_TO_DECK_PROCESS>> rows;
    for (const msg::HandCard& card : message.cards())
        rows.push_back(
            {data.AddCardToTempShow(card.id(), card.guid(), card.power(), card.cost(), player)});
    Store(data, store, handle, HeaderType::NEW_CARD_BACK_TO_DECK_PROCESS, PlaceholderHeader{},
          rows);
}

template <typename T>
void ProcessCardMoveToAssignZone(BattleDataManager& data, uint64_t handle,
                                 TargetBaseDataContainer<T>& store,
                                 const msg::CmdMoveAssignCards& message) {
    Data::WarZoneDataManager* zones = ZonesOf(data, "move to an assigned zone");
    std::vector<CardRow<HeaderType::MOVE_CARD_TO_ASSIGN_ZONE_PROCESS>> rows;
    for (const msg::AssignMove& move : message.cards()) {
        // Without zones no entry is handled, but the header is still stored with no rows.
        if (!zones) break;
        const uint64_t h = NeededCard(data, move.cardguid(), "move to an assigned zone");
        // Card and zone are both checked before LeavePlace. A move to a zone outside the board
        // thus leaves the card in its present list instead of in none.
        if (h == 0 || !zones->Zone(move.warguid(), "move to an assigned zone")) continue;
        // Out of the list it is in now: a hand card leaves its hand, a zone card its zone.
        data.LeavePlace(h, *data.FindCard(h));
        // Looked up again instead of keeping a reference across LeavePlace.
        CardRoleData& card = *data.FindCard(h);
        // The card's owner picks the side of the zone; this move does not change the owner.
        zones->AddCardToWarZone(move.warguid(), h, card.playerOwner, false);
        // Must agree with the zone list the card was just added to.
        card.warZoneIndex = move.warguid();
        rows.push_back({h});
    }
    Store(data, store, handle, HeaderType::MOVE_CARD_TO_ASSIGN_ZONE_PROCESS, PlaceholderHeader{},
          rows);
    // Skipped without zones, as there is nothing to refresh.
    if (zones) QueueRefresh(data);
}

template <typename T>
void ProcessExchangeWarZone(BattleDataManager& data, uint64_t handle,
                            TargetBaseDataContainer<T>& store,
                            const msg::CmdExchangeWarZone& message) {
    const auto& ids = message.warzones();
    // Missing ids become 0. A message with just 1 and 0 gives (1, 0, 0), which repeats 0 and so is
    // no permutation.
    const ExchangeWarZoneHeader header{ids.size() > 0 ? ids[0] : 0, ids.size() > 1 ? ids[1] : 0,
                                       ids.size() > 2 ? ids[2] : 0};
    // Anything but a permutation is logged by the zones, which keep their order. Before the zones
    // exist only the views change places, and those are alike until a zone is shown.
    if (Data::WarZoneDataManager* zones = ZonesOf(data, "zone exchange"))
        (void)zones->RefreshWarZonePosition(header.zoneId0, header.zoneId1, header.zoneId2, &data);
    // Stored even if the zones kept their order. The empty vector just supplies the row type.
    Store(data, store, handle, HeaderType::EXCHANGE_WARZONE_PROCESS, header,
          std::vector<CardRow<HeaderType::EXCHANGE_WARZONE_PROCESS>>{});
}

template <typename T>
void ProcessDestroyWarZones(BattleDataManager& data, uint64_t handle,
                            TargetBaseDataContainer<T>& store,
                            const msg::CmdDestroyWarZone& message) {
    Data::WarZoneDataManager* zones = ZonesOf(data, "zone destroy");
    std::vector<ZoneRow> rows;
    for (int32_t zone : message.warzones()) {
        // A zone outside the board gets no row: ids 1 and 8 leave the single row {1}.
        if (!zones || !zones->Zone(zone, "zone destroy")) continue;
        zones->DestroyWarZone(zone);
        rows.push_back({zone});
    }
    Store(data, store, handle, HeaderType::DESTROY_WARZONE_PROCESS, PlaceholderHeader{}, rows);
}

template <typename T>
void ProcessSwapCardFromDeck(BattleDataManager& data, uint64_t handle,
                             TargetBaseDataContainer<T>& store,
                             const msg::CmdExchangeCard& message) {
    // Read once from the effect's record and applied to every swap of the message.
    const bool createBack = SourceOf(store.Get(handle)).createsBackSide;
    std::vector<SwapCardRow> rows;
    for (const msg::ExchangeCard& swap : message.cards()) {
        const uint64_t s = NeededCard(data, swap.backcardguid(), "card swap");
        if (s == 0) continue;
        const msg::PushCard& card = swap.pushcard();
        // Pairs the card that leaves with the one that takes its place. ExChangeCard runs while
        // the row is built, so the new handle is known by then.
        rows.push_back({s, data.ExChangeCard(s, card.id(), card.guid(), card.power(), card.cost(),
                                             createBack)});
    }
    Store(data, store, handle, HeaderType::SWAP_CARD_FROM_DECK_PROCESS, PlaceholderHeader{}, rows);
}

// ---- instances ---------------------------------------------------------------------------------

template void ApplyTargetInfoToManager(BattleDataManager&, uint64_t,
                                       TargetBaseDataContainer<BattleSkillData>&,
                                       const google::protobuf::RepeatedPtrField<msg::TargetInfo>&);
template void ApplyTargetInfoToManager(BattleDataManager&, uint64_t,
                                       TargetBaseDataContainer<BattleBuffData>&,
                                       const google::protobuf::RepeatedPtrField<msg::TargetInfo>&);

// The templates are defined in this source file, so other sources can link only to what is
// instantiated here. Each use makes the routine for both stores and the dispatcher for its message
// type. A message type can therefore be listed once only: a second routine for it would
// instantiate the same dispatcher twice, which C++ forbids.
#define BATTLE_EFFECT_INSTANCES(Name, Msg)                                                      \
    template void Name(BattleDataManager&, uint64_t, TargetBaseDataContainer<BattleSkillData>&, \
                       const Msg&);                                                             \
    template void Name(BattleDataManager&, uint64_t, TargetBaseDataContainer<BattleBuffData>&,  \
                       const Msg&);                                                             \
    template void ProcessSkillOrBuffMsg(BattleDataManager&, msg::CMD_TYPE, int32_t, int32_t,    \
                                        const Msg&,                                             \
                                        OnProcessCommandCallback<BattleSkillData, Msg>,         \
                                        OnProcessCommandCallback<BattleBuffData, Msg>);
// A new routine needs a line here and one in the header's matching list.
BATTLE_EFFECT_INSTANCES(ProcessHandCards, msg::CmdHandCards)
BATTLE_EFFECT_INSTANCES(ProcessPushCards, msg::CmdPushCards)
BATTLE_EFFECT_INSTANCES(ProcessDestroyCards, msg::CmdDestroyCards)
BATTLE_EFFECT_INSTANCES(ProcessRemoveCards, msg::CmdRemoveCards)
BATTLE_EFFECT_INSTANCES(ProcessDiscardInDeck, msg::CmdDiscardCards)
BATTLE_EFFECT_INSTANCES(ProcessMoveCardToDifferentPlayerZone, msg::CmdMoveCards)
BATTLE_EFFECT_INSTANCES(ProcessCardStealSkill, msg::CmdStealSkill)
BATTLE_EFFECT_INSTANCES(ProcessReplaceCard, msg::CmdReplaceCard)
BATTLE_EFFECT_INSTANCES(ProcessFirstCardMushPushToZone, msg::CmdMustPushCard)
BATTLE_EFFECT_INSTANCES(ProcessCardSkillInvalid, msg::CmdSkillInvalid)
BATTLE_EFFECT_INSTANCES(ProcessCardBackToDeck, msg::CmdBackDeck)
BATTLE_EFFECT_INSTANCES(ProcessNewCardBackToDeck, msg::CmdNewCardBackDeck)
BATTLE_EFFECT_INSTANCES(ProcessCardMoveToAssignZone, msg::CmdMoveAssignCards)
BATTLE_EFFECT_INSTANCES(ProcessExchangeWarZone, msg::CmdExchangeWarZone)
BATTLE_EFFECT_INSTANCES(ProcessDestroyWarZones, msg::CmdDestroyWarZone)
BATTLE_EFFECT_INSTANCES(ProcessSwapCardFromDeck, msg::CmdExchangeCard)
#undef BATTLE_EFFECT_INSTANCES

}  // namespace Battle::Process::BattleMsgHelper
