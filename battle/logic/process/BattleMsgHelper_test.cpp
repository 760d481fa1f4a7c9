// Effect messages to process records: the repeat chain of a skill, the round-show removal, the
// record marking and command order of each message kind with its header and rows, and the COMMON
// header's changes to cards, players and zones.
#include "battle/logic/process/BattleMsgHelper.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/listeners/ListenerManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "containers/LeakChecked_testutil.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/log/Log.h"

namespace Battle::Process {
namespace {

using Data::BattleCommandData;
using Step = Data::BattleTinyProcessData::Type;
using Cmd = BattleCommandData::Type;
using Queue = std::vector<std::pair<Cmd, int32_t>>;  // command type, step type (-1 for records)

// Guids of the records that SetUp creates: kSkill comes from table row 301, kOtherSkill from 302
// and kBuff from 401.
constexpr int32_t kSkill = 900, kOtherSkill = 901, kBuff = 950;

// Sends messages through the proxy's handler table instead of calling the routines directly, so
// the choice of handler is covered too. Every test starts from two skills, one opponent buff, one
// own hand card and an empty command queue.
class EffectTest : public Qk::LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        // The tables are filled before any record is created, since the skill and buff records
        // below are made from these ids.
        skills.ProcessCSV("ID\tCardOpenDisplay\n301\t0\n302\t1\n");
        // CardOpenDisplay is 0, so effects of kBuff create no back sides.
        buffs.ProcessCSV("ID\tBuffEffectID\tCardOpenDisplay\n401\t7\t0\n");
        data = std::make_unique<Data::BattleDataManager>();
        data->Init("room", 1);
        // Sets up the players and war zones that most tests rely on; it has to come before the
        // records and the hand card.
        Testing::StartGame(*data);
        proxy.UseDataRoot(data.get());
        Skill(kSkill, 301);
        Skill(kOtherSkill, 302);
        msg::CSRspBody body;
        auto* buff = body.mutable_rspsyncbuffinfo();
        buff->set_buffguid(kBuff);
        buff->set_buffid(401);
        // With the opponent as owner, the record's source becomes player index 1 and its source
        // type PLAYER.
        buff->set_type(msg::INIT_PLAYER);
        buff->set_playerid(Testing::kOtherId);
        proxy.OnSyncBuffInit(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_BUFF_INIT, body));
        // Card guid 501 from config 1001, with power 2 and cost 1, in the own hand. Later
        // expectations such as an unchanged cost of 1 go back to these values.
        own = data->AddHandCard(1001, 501, 2, 1, 0, 0, Data::ProcessOwnerType::CARD,
                                Data::CardRoleData::ProcessSource::ROUND_START);
        // Drops whatever the setup queued, so that each test sees its own commands only.
        data->commandManager->commandQueue.clear();
    }
    void ReleaseAll() override { data.reset(); }
    // Announces a skill whose source is the war zone with guid 2. Nothing is executed yet.
    void Skill(int32_t guid, int32_t id) {
        msg::CSRspBody body;
        auto* s = body.mutable_rspsyncskillinfo();
        s->set_skillguid(guid);
        s->set_skillid(id);
        s->set_type(msg::INIT_WARZONE);
        s->set_guid(2);
        proxy.OnSyncSkillInit(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_SKILL_INIT, body));
    }
    // Returns the queue in readable form and empties it, so each call covers the messages since
    // the last one. Tiny steps are looked up in their pool to show their type.
    Queue TakeQueue() {
        Queue out;
        for (const BattleCommandData& c : data->commandManager->commandQueue)
            out.push_back(
                {c.type, c.type == Cmd::TINY_PROCESS
                             ? int32_t(data->tinyProcessManager->dataPool.Get(c.handle).type)
                             : -1});
        data->commandManager->commandQueue.clear();
        return out;
    }
    uint64_t LastRecord() const {
        // Searched from the back and past tiny steps, because a zone refresh may sit behind the
        // record's command. Call it before TakeQueue, which empties the queue; with no record
        // command it gives 0.
        for (auto it = data->commandManager->commandQueue.rbegin();
             it != data->commandManager->commandQueue.rend(); ++it)
            if (it->type != Cmd::TINY_PROCESS) return it->handle;
        return 0;
    }
    // Copies the row list of a record. R must be the row type that was stored with the header, or
    // the list would be read as the wrong type.
    template <typename R, typename T>
    std::vector<R> Rows(TargetBaseDataContainer<T>& store, uint64_t h) {
        const auto& r = store.Get(h);
        // Handle 0 means that the record has no list.
        if (r.repeatDataHandle == 0) return {};
        auto list = data->targetListDataComManager->GetDataListByHandle<R>(r.repeatDataHandle);
        std::vector<R> out;
        for (int32_t i = 0; i < list.Length(); ++i) out.push_back(list[i]);
        return out;
    }
    // H must match the header type that was stored last, since the record keeps one header at a
    // time.
    template <typename H, typename T>
    H Header(TargetBaseDataContainer<T>& store, uint64_t h) {
        return data->targetDataComManager->GetData<H>(store.Get(h).header.dataHandle);
    }
    BattleSkillDataManager& skillStore() { return *data->skillManager; }
    BattleBuffDataManager& buffStore() { return *data->buffManager; }
    // Finds the handler by message id, as the proxy registers it. An id without an entry does
    // nothing.
    void Dispatch(msg::CSMsgID id, const msg::CSRspBody& body) {
        Net::MsgHandlerTable table = BattleMsgProxy::BuildMsgHandlers();
        for (const auto& e : table.entries())
            if (e.id == id) e.method(proxy, Net::MsgNode::CreateFromRsp(id, body));
    }

    // The tables are declared ahead of data, so they are destroyed after it and outlive the battle
    // that was built from them.
    Config::SkillTemplateManager skills;
    Config::BuffTemplateManager buffs;
    Testing::BattleTables tables;
    std::unique_ptr<Data::BattleDataManager> data;
    // Declared after data, whose address it gets in SetUp, and so destroyed before it.
    BattleMsgProxy proxy;
    // Handle of the own hand card with guid 501.
    uint64_t own = 0;
};

// The usual message of these tests: it leaves the model's cards alone and queues exactly one
// refresh. Section 3 is what the chain test later expects as each record's index.
msg::CSRspBody RemoveCards(msg::CMD_TYPE type, int32_t guid, std::vector<int32_t> cards) {
    msg::CSRspBody body;
    auto* m = body.mutable_rspremovecards();
    m->set_type(type);
    m->set_guid(guid);
    m->set_section(3);
    for (int32_t c : cards) m->add_removeguid(c);
    return body;
}

// Repeats of one skill must not overwrite each other, since an earlier execution may still be
// waiting to be played when the next one arrives.
TEST_F(EffectTest, EveryExecutionGetsItsOwnChainRecord) {
    std::vector<uint64_t> handles;
    for (int i = 0; i < 3; ++i) {
        Dispatch(msg::RSP_SYNC_REMOVE_CARDS, RemoveCards(msg::SKILL_EXECUTE, kSkill, {501}));
        // Read before TakeQueue clears the queue.
        handles.push_back(LastRecord());
        TakeQueue();
    }
    // The map leads from the guid to the first record only; the repeats are reached from there
    // through nextHandle.
    const uint64_t first = skillStore().hashKeyMap().at(kSkill);
    EXPECT_EQ(handles[0], first);
    EXPECT_EQ(skillStore().Get(first).data.nextHandle, handles[1]);
    EXPECT_EQ(skillStore().Get(handles[1]).data.nextHandle, handles[2]);
    // The count is kept on the first record for the whole chain.
    EXPECT_EQ(skillStore().Get(first).data.executeCount, 3);
    for (uint64_t h : handles) {
        // Every record of the chain has its own section, header and rows, not just the first.
        EXPECT_EQ(skillStore().Get(h).index, 3);
        EXPECT_EQ(skillStore().Get(h).header.msgId, HeaderType::REMOVE_CARDS_PROCESS);
        EXPECT_NE(skillStore().Get(h).repeatDataHandle, 0u);
    }
    // The two repeats hold separate row lists, so freeing one cannot empty the other.
    EXPECT_NE(skillStore().Get(handles[1]).repeatDataHandle,
              skillStore().Get(handles[2]).repeatDataHandle);
}

// Cleanup frees a record only when it is done with: a skill once its execution was played, a buff
// once it was stopped.
TEST_F(EffectTest, RoundShowRemovesPlayedSkillsAndDestroyedBuffsOnce) {
    Dispatch(msg::RSP_SYNC_REMOVE_CARDS, RemoveCards(msg::SKILL_EXECUTE, kSkill, {501}));
    const uint64_t played = LastRecord();
    msg::CSRspBody stop;
    stop.mutable_rspsynccmd()->set_type(msg::BUFF_STOP);
    stop.mutable_rspsynccmd()->set_guid(kBuff);
    Dispatch(msg::RSP_SYNC_CMD, stop);
    // Saved while the guid is still mapped, as cleanup removes the mapping.
    const uint64_t buff = buffStore().hashKeyMap().at(kBuff);
    // A second stop for the same buff must not leave an extra list behind or free anything twice;
    // the count below would show it.
    Dispatch(msg::RSP_SYNC_CMD, stop);
    // At this point both the skill's rows and the stopped buff's list are alive.
    const size_t liveLists = data->targetListDataComManager->LiveCount();
    ASSERT_GE(liveLists, 2u);
    // The executed skill is not played yet; the never executed one goes.
    skillStore().RemoveCompleteSkillData(*data);
    buffStore().RemoveDestroyData(*data);
    EXPECT_TRUE(skillStore().IsMapped(kSkill));
    // kOtherSkill was never executed, so there is nothing left to play and it goes in the first
    // pass.
    EXPECT_FALSE(skillStore().IsMapped(kOtherSkill));
    EXPECT_FALSE(buffStore().IsMapped(kBuff));
    EXPECT_FALSE(buffStore().Exists(buff));
    // Exactly one list is given back, the buff's, although its stop arrived twice.
    EXPECT_EQ(data->targetListDataComManager->LiveCount(), liveLists - 1);
    // Marks the execution as played. From here on the next cleanup may remove the skill.
    skillStore().SetExecuteComplete(played);
    skillStore().RemoveCompleteSkillData(*data);
    EXPECT_FALSE(skillStore().Exists(played));
    // Both pools end empty, so every header and row list was released with its record.
    EXPECT_EQ(data->targetListDataComManager->LiveCount(), 0u);
    EXPECT_EQ(data->targetDataComManager->LiveCount(), 0u);
}

// Nothing may be queued or marked for another command type or an unknown guid; a known skill or
// buff gets its command followed by a refresh.
TEST_F(EffectTest, OnlyExecutionsAndTriggersOfKnownRecordsAct) {
    struct Row {
        const char* what;
        msg::CMD_TYPE type;
        int32_t guid;
        Queue queue;
    };
    // BUFF_START names a known buff and is still ignored, while 12345 belongs to no record. Step
    // type 8 is the zone refresh that ProcessRemoveCards queues.
    const Row rows[] = {
        {"buff start", msg::BUFF_START, kBuff, {}},
        {"unknown skill", msg::SKILL_EXECUTE, 12345, {}},
        {"unknown buff", msg::BUFF_TRIGGER, 12345, {}},
        {"skill", msg::SKILL_EXECUTE, kSkill, {{Cmd::SKILL, -1}, {Cmd::TINY_PROCESS, 8}}},
        {"buff", msg::BUFF_TRIGGER, kBuff, {{Cmd::BUFF, -1}, {Cmd::TINY_PROCESS, 8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Dispatch(msg::RSP_SYNC_REMOVE_CARDS, RemoveCards(row.type, row.guid, {501}));
        EXPECT_EQ(TakeQueue(), row.queue);
    }
    const auto& buff = buffStore().Get(buffStore().hashKeyMap().at(kBuff));
    EXPECT_EQ(buff.data.state, BattleBuffData::State::TRIGGER);
    EXPECT_EQ(buff.sourceType, Data::ProcessOwnerType::PLAYER);
    // The opponent's player index, taken from the buff's announcement.
    EXPECT_EQ(buff.source, 1u);
    // The dropped messages left the count alone; just the one valid execution was counted.
    EXPECT_EQ(skillStore().Get(skillStore().hashKeyMap().at(kSkill)).data.executeCount, 1);
}

// Every message here triggers the same buff. Its single record is overwritten each time, so header
// and rows must be read before the next trigger.
TEST_F(EffectTest, HeadersAndRowsOfTheMessageKinds) {
    const uint64_t buff = buffStore().hashKeyMap().at(kBuff);
    // Fills a body, dispatches it and returns just the commands it caused.
    auto trigger = [&](msg::CSMsgID id, auto fill) {
        msg::CSRspBody body;
        fill(body);
        Dispatch(id, body);
        return TakeQueue();
    };
    // The two queues an effect can give: the buff alone, or the buff with a zone refresh behind
    // it.
    const Queue plain{{Cmd::BUFF, -1}};
    const Queue refresh{{Cmd::BUFF, -1}, {Cmd::TINY_PROCESS, int32_t(Step::REFRESH_WAR_ZONE)}};

    // Hand cards, ADD: a failed entry adds nothing and gives no row; the status is kept.
    EXPECT_EQ(trigger(msg::RSP_SYNC_HAND_CARDS,
                      [](msg::CSRspBody& b) {
                          auto* m = b.mutable_rspcmdhandcards();
                          m->set_type(msg::BUFF_TRIGGER);
                          m->set_guid(kBuff);
                          m->set_playerid(Testing::kOwnId);
                          // Guid 601 succeeds and 602 fails. No status is set, so the message
                          // carries its default, which is ADD.
                          for (auto [guid, ok] : {std::pair{601, true}, {602, false}}) {
                              auto* c = m->add_cards();
                              c->set_id(1002);
                              c->set_guid(guid);
                              c->set_result(ok);
                          }
                      }),
              refresh);
    const uint64_t added = data->FindRoleDataByInstanceId(601);
    ASSERT_NE(added, 0u);
    EXPECT_EQ(data->FindRoleDataByInstanceId(602), 0u);
    // The new card inherits the buff's source type, which shows that the record's origin is passed
    // on.
    EXPECT_EQ(data->FindCard(added)->sourceOwnerType, Data::ProcessOwnerType::PLAYER);
    auto handRows = Rows<HandCardsProcessHeader::Data>(buffStore(), buff);
    ASSERT_EQ(handRows.size(), 1u);
    EXPECT_EQ(handRows[0].handle, added);
    // The value of ADD.
    EXPECT_EQ(Header<HandCardsProcessHeader>(buffStore(), buff).status, 0);

    // Destroy: an unknown card keeps its row with handle 0.
    EXPECT_EQ(trigger(msg::RSP_SYNC_DESTROY_CARDS,
                      [](msg::CSRspBody& b) {
                          auto* m = b.mutable_rspcmddestroycards();
                          m->set_type(msg::BUFF_TRIGGER);
                          m->set_guid(kBuff);
                          m->add_cards()->set_guid(501);
                          m->add_cards()->set_guid(777);
                      }),
              refresh);
    auto destroyRows = Rows<DestroyCardRow>(buffStore(), buff);
    ASSERT_EQ(destroyRows.size(), 2u);
    EXPECT_EQ(destroyRows[0].cardHandle, own);
    // Guid 777 names no card, yet its row stays so that the rows match the message entries.
    EXPECT_EQ(destroyRows[1].cardHandle, 0u);

    // Push: the card goes into its zone; a zone past the board is skipped.
    EXPECT_EQ(trigger(msg::RSP_SYNC_PUSH_CARDS,
                      [](msg::CSRspBody& b) {
                          auto* m = b.mutable_rspcmdpushcards();
                          m->set_type(msg::BUFF_TRIGGER);
                          m->set_guid(kBuff);
                          m->set_playerid(Testing::kOtherId);
                          // Zone 1 exists and zone 5 does not, so just 701 is placed.
                          for (auto [guid, zone] : {std::pair{701, 1}, {702, 5}}) {
                              auto* c = m->add_newcards();
                              c->set_id(1001);
                              c->set_guid(guid);
                              c->set_warzoneguid(zone);
                          }
                      }),
              plain);  // the buff's row does not reveal cards: no back side
    const uint64_t pushed = data->FindRoleDataByInstanceId(701);
    // The second index is the side: the card was pushed for the opponent and lies under 1.
    EXPECT_EQ(data->warZoneDataManager->zoneDataArray[1].cardPositionArray[1],
              (std::vector<uint64_t>{pushed}));
    auto pushRows = Rows<PushCardsProcessHeader::Data>(buffStore(), buff);
    // The skipped placement of 702 gives no row.
    ASSERT_EQ(pushRows.size(), 1u);
    EXPECT_EQ(Header<PushCardsProcessHeader>(buffStore(), buff).playerIndex, 1);

    // Exchange with two ids: the third is 0, no rows, and the zones keep their order.
    const uint64_t zone0Card = data->warZoneDataManager->zoneDataArray[1].cardPositionArray[1][0];
    EXPECT_EQ(trigger(msg::RSP_EXCHANGE_WARZONE,
                      [](msg::CSRspBody& b) {
                          auto* m = b.mutable_rspcmdexchangewarzone();
                          m->set_type(msg::BUFF_TRIGGER);
                          m->set_guid(kBuff);
                          // Just two ids: the missing third becomes 0 and repeats the second, so
                          // this is no valid new order.
                          m->add_warzones(1);
                          m->add_warzones(0);
                      }),
              plain);
    EXPECT_EQ(buffStore().Get(buff).header.msgId, HeaderType::EXCHANGE_WARZONE_PROCESS);
    const auto exchange = Header<ExchangeWarZoneHeader>(buffStore(), buff);
    EXPECT_EQ(std::tuple(exchange.zoneId0, exchange.zoneId1, exchange.zoneId2),
              std::tuple(1, 0, 0));
    // An exchange is described by its header alone.
    EXPECT_TRUE((Rows<CardRow<HeaderType::EXCHANGE_WARZONE_PROCESS>>(buffStore(), buff).empty()));
    EXPECT_EQ(data->warZoneDataManager->zoneDataArray[1].cardPositionArray[1][0], zone0Card);

    // First card rule: a listener bound to the message's guid; its buff's stop removes it.
    EXPECT_EQ(trigger(msg::RSP_NEXT_MUST_PUSH_CARD,
                      [](msg::CSRspBody& b) {
                          auto* m = b.mutable_rspcmdmustpushcard();
                          m->set_type(msg::BUFF_TRIGGER);
                          m->set_guid(kBuff);
                          m->set_warzoneguid(1);
                      }),
              plain);
    ASSERT_EQ(data->listenerManager->count(), 1u);
    // The rule names zone 1, so zone 0 is closed for now.
    EXPECT_EQ(data->warZoneDataManager->zoneDataArray[0].flag, Data::WarZoneData::TEMP_DISABLE);
    msg::CSRspBody stop;
    stop.mutable_rspsynccmd()->set_type(msg::BUFF_STOP);
    stop.mutable_rspsynccmd()->set_guid(kBuff);
    // The stop carries the guid the listener was bound to, which is how the rule is found and
    // lifted.
    Dispatch(msg::RSP_SYNC_CMD, stop);
    EXPECT_EQ(data->listenerManager->count(), 0u);
    // The temporary closing of zone 0 goes with its listener.
    EXPECT_EQ(data->warZoneDataManager->zoneDataArray[0].flag, 0);
}

// The two hand statuses beside ADD: DISCARD gives rows only for entries that succeeded and shows
// the opponent's discarded cards in its hand; BACK changes nothing and gives a row per entry.
TEST_F(EffectTest, DiscardAndBackHandStatusesGiveTheirRows) {
    using Status = HandCardsProcessHeader::HAND_CARD_PARAM;
    // One card of the message: its guid and whether the server reports success.
    struct Entry {
        int32_t guid;
        bool result;
    };
    // A status for one player, with the rows it must leave and the cards that the opponent's hand
    // must gain.
    struct Row {
        const char* what;
        const char* player;
        Status status;
        std::vector<Entry> entries;
        std::vector<std::pair<int32_t, bool>> rows;  // guid (0: no card), isSuccess
        std::vector<int32_t> enemyHand;              // guids the opponent's hand gains
    };
    // Guids 603, 802 and 604 fail. In the two discards the failed one has no row; for BACK it
    // stays as {0, false}, because no card has that guid.
    const Row rows[] = {
        {"own discard",
         Testing::kOwnId,
         Status::DISCARD,
         {{501, true}, {603, false}},
         {{501, true}},
         {}},
        {"opponent discard",
         Testing::kOtherId,
         Status::DISCARD,
         {{801, true}, {802, false}},
         {{801, true}},
         {801}},
        {"back",
         Testing::kOwnId,
         Status::BACK,
         {{501, true}, {604, false}},
         {{501, true}, {0, false}},
         {}},
    };
    const uint64_t buff = buffStore().hashKeyMap().at(kBuff);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Measured anew for each case, since all cases share one battle and the opponent discard
        // makes its hand grow.
        const size_t ownHand = data->handCardData->handAreaCards.size();
        const size_t enemyHand = data->enemyHandCardData->handAreaCards.size();
        msg::CSRspBody body;
        auto* m = body.mutable_rspcmdhandcards();
        m->set_type(msg::BUFF_TRIGGER);
        m->set_guid(kBuff);
        m->set_playerid(row.player);
        m->set_status(msg::HAND_CARD_PARAM(row.status));
        for (const Entry& e : row.entries) {
            auto* c = m->add_cards();
            c->set_id(1002);
            c->set_guid(e.guid);
            c->set_result(e.result);
        }
        Dispatch(msg::RSP_SYNC_HAND_CARDS, body);
        // The refresh follows for both statuses, even for BACK, which changes no card.
        EXPECT_EQ(TakeQueue(),
                  (Queue{{Cmd::BUFF, -1}, {Cmd::TINY_PROCESS, int32_t(Step::REFRESH_WAR_ZONE)}}));
        const auto header = Header<HandCardsProcessHeader>(buffStore(), buff);
        EXPECT_EQ(header.status, int32_t(row.status));
        EXPECT_EQ(header.playerIndex, row.player == Testing::kOwnId ? 0 : 1);
        std::vector<std::pair<int32_t, bool>> got;
        // Turns handles back into guids so the rows can be compared with the table. Handle 0 must
        // not be looked up as a card.
        for (const auto& r : Rows<HandCardsProcessHeader::Data>(buffStore(), buff))
            got.push_back({r.handle == 0 ? 0 : data->FindCard(r.handle)->instanceId, r.isSuccess});
        EXPECT_EQ(got, row.rows);
        // A discard of the own card is recorded but does not yet take it out of the hand.
        EXPECT_EQ(data->handCardData->handAreaCards.size(), ownHand);
        std::vector<int32_t> gained;
        // Added cards are appended, so the ones from the old size onward are the new ones.
        for (size_t i = enemyHand; i < data->enemyHandCardData->handAreaCards.size(); ++i)
            gained.push_back(data->FindCard(data->enemyHandCardData->handAreaCards[i])->instanceId);
        EXPECT_EQ(gained, row.enemyHand);
        // A failed entry must not create a card under its guid.
        for (const Entry& e : row.entries)
            if (!e.result) EXPECT_EQ(data->FindRoleDataByInstanceId(e.guid), 0u) << e.guid;
    }
}

// The record first gets a REMOVE_CARDS_PROCESS header, so that there is one to keep when the own
// player's message arrives.
TEST_F(EffectTest, OwnSkillInvalidKeepsTheRecordsHeader) {
    Dispatch(msg::RSP_SYNC_REMOVE_CARDS, RemoveCards(msg::BUFF_TRIGGER, kBuff, {501}));
    TakeQueue();
    const uint64_t buff = buffStore().hashKeyMap().at(kBuff);
    // The own player comes first and is ignored by the routine; the opponent's message then
    // replaces the header.
    for (const char* player : {Testing::kOwnId, Testing::kOtherId}) {
        msg::CSRspBody body;
        auto* m = body.mutable_rspcmdskillinvalid();
        m->set_type(msg::BUFF_TRIGGER);
        m->set_guid(kBuff);
        m->set_playerid(player);
        m->add_cardguid(501);
        Dispatch(msg::RSP_SKILL_INVALID, body);
        // The command is queued in both cases, because that happens before the routine looks at
        // the player.
        EXPECT_EQ(TakeQueue(), (Queue{{Cmd::BUFF, -1}}));
    }
    EXPECT_EQ(buffStore().Get(buff).header.msgId, HeaderType::CARD_SKILL_INVALID_PROCESS);
}

// Two parts: first the translation of immunity values, then one message that mixes valid and
// skipped targets.
TEST_F(EffectTest, CommonTargetsChangeCardsPlayersAndZones) {
    struct Immunity {
        int32_t immune;
        int32_t flag;
    };
    // Sent immunity and the flags it must give: 0 clears them, 1 to 4 give one bit each, and 7 and
    // -1 both give 14, which is 2 + 4 + 8.
    for (Immunity row : std::initializer_list<Immunity>{
             {0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {7, 14}, {-1, 14}}) {
        SCOPED_TRACE(row.immune);
        msg::CSRspBody body;
        auto* cmd = body.mutable_rspsynccmd();
        cmd->set_type(msg::BUFF_START);
        cmd->set_guid(kBuff);
        auto* t = cmd->add_target();
        t->set_targettype(msg::CARD);
        t->set_guid(501);
        // Bit 2 marks the immunity as changed; without it the value would be ignored.
        t->mutable_card()->set_bitmap(1 << 2);
        t->mutable_card()->set_immune(row.immune);
        Dispatch(msg::RSP_SYNC_CMD, body);
        EXPECT_EQ(data->FindCard(own)->stateFlag, row.flag);
    }
    // Creates a card that has a guid and no data yet, for the skipped target below.
    data->AddEmptyCardData(888);
    Data::WarZoneData& zone = data->warZoneDataManager->zoneDataArray[2];
    // Gives the zone a range of forbidden costs that the message must clear.
    zone.SetDisableCardCost(1, 2);
    msg::CSRspBody body;
    auto* cmd = body.mutable_rspsynccmd();
    cmd->set_type(msg::SKILL_EXECUTE);
    cmd->set_guid(kSkill);
    auto add = [&](msg::TARGET_TYPE type, int32_t guid, const char* player) {
        auto* t = cmd->add_target();
        t->set_targettype(type);
        t->set_guid(guid);
        t->set_playerid(player);
        return t;
    };
    auto* card = add(msg::CARD, 501, "");
    // Only the power bit is set. The cost of 5 sent along must not reach the card.
    card->mutable_card()->set_bitmap(1);
    card->mutable_card()->set_power(9);
    card->mutable_card()->set_cost(5);
    add(msg::CARD, 888, "")->mutable_card()->set_bitmap(1);  // known by guid only: no row
    auto* grid = add(msg::GRID, 2, Testing::kOwnId);
    // Bit 1 marks the card limit and bit 4 the forbidden costs. As no costs are filled in, the
    // latter is read as a removal of the range.
    grid->mutable_grid()->set_bitmap(1 | 4);
    // More than the zone takes: the limit ends at 4, as expected below.
    grid->mutable_grid()->set_maxpushnum(9);
    add(msg::GRID, 7, Testing::kOwnId)->mutable_grid()->set_bitmap(1);  // past the zones
    auto* player = add(msg::PLAYER, 0, Testing::kOtherId);
    // Bit 1 marks the energy and bit 2 the number of plays, so both values are applied.
    player->mutable_player()->set_bitmap(1 | 2);
    player->mutable_player()->set_energy(6);
    player->mutable_player()->set_maxpushnum(2);
    // An id outside the battle: it is logged and has no row.
    add(msg::PLAYER, 0, "stranger")->mutable_player()->set_bitmap(1);
    add(msg::WAR_ZONE, 1, "");
    Dispatch(msg::RSP_SYNC_CMD, body);
    EXPECT_EQ(TakeQueue().back(), (std::pair{Cmd::SKILL, -1}));
    EXPECT_EQ(data->FindCard(own)->power, 9);
    // The cost the card was created with.
    EXPECT_EQ(data->FindCard(own)->cost, 1);
    // Left from the last immunity case, as this message did not mark the immunity as changed.
    EXPECT_EQ(data->FindCard(own)->stateFlag, 14);
    EXPECT_EQ(zone.maxPushCount[0], 4);
    EXPECT_EQ(zone.disableCardCostRange, (std::pair{-1, -1}));
    EXPECT_EQ(data->playerDataManager->playerDataArray[1].energy, 6);
    EXPECT_EQ(data->playerDataManager->playerDataArray[1].maxPushCardCount, 2);
    const uint64_t h = skillStore().hashKeyMap().at(kSkill);
    const auto rows = Rows<CommonTargetDataNode>(skillStore(), h);
    std::vector<std::pair<int32_t, uint64_t>> got;
    for (const auto& r : rows) got.emplace_back(r.targetType, r.zoneOrCardHandle);
    // Seven targets were sent and four rows remain, in message order. The card known by guid only,
    // the grid past the zones and the unknown player are gone. A player row uses playerIndex, so
    // its handle stays 0.
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, uint64_t>>{
                       {msg::CARD, own}, {msg::GRID, 2}, {msg::PLAYER, 0}, {msg::WAR_ZONE, 1}}));
    // A whole war zone belongs to no side.
    EXPECT_EQ(rows[3].playerIndex, -1);
    EXPECT_EQ(rows[2].playerIndex, 1);
}

// Goes through the remaining kinds with one unknown guid each. The cases build on each other: the
// card with guid 701 is moved twice, and later expectations depend on where it was left.
TEST_F(EffectTest, CardChangingKindsSkipUnknownCardsAndRecordKindsKeepThem) {
    const uint64_t buff = buffStore().hashKeyMap().at(kBuff);
    // An opponent card in zone 0, placed directly through the model and not by a message.
    const uint64_t zoned = data->PushCardToWarZone(1001, 701, 2, 1, 0, 1, nullptr, 0,
                                                   Data::CardRoleData::ProcessSource::SYNC_CARD);
    data->commandManager->commandQueue.clear();
    // Checks that the buff's command comes first and returns whether a zone refresh stands last in
    // the queue.
    auto send = [&](msg::CSMsgID id, auto fill) {
        msg::CSRspBody body;
        fill(body);
        Dispatch(id, body);
        Queue q = TakeQueue();
        EXPECT_EQ(q.front(), (std::pair{Cmd::BUFF, -1}));
        return q.size() > 1 && q.back().second == int32_t(Step::REFRESH_WAR_ZONE);
    };
    // Works for each message type, as they all have a type and a guid.
    auto head = [&](auto* m) {
        m->set_type(msg::BUFF_TRIGGER);
        m->set_guid(kBuff);
    };
    // Record-only kinds: the unknown guid keeps its row with handle 0.
    EXPECT_FALSE(send(msg::RSP_BACK_DECK, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmdbackdeck();
        head(m);
        m->add_cardguid(501);
        m->add_cardguid(777);
    }));
    EXPECT_EQ(buffStore().Get(buff).header.msgId, HeaderType::CARD_BACK_TO_DECK_PROCESS);
    {
        auto r = Rows<CardRow<HeaderType::CARD_BACK_TO_DECK_PROCESS>>(buffStore(), buff);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].cardHandle, own);
        EXPECT_EQ(r[1].cardHandle, 0u);
    }
    EXPECT_FALSE(send(msg::RSP_SYNC_STEAL_SKILL, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmdstealskill();
        head(m);
        // The unknown source card still gives a row.
        m->add_skills()->set_source(777);
    }));
    EXPECT_EQ((Rows<CardRow<HeaderType::STEAL_CARD_SKILL_PROCESS>>(buffStore(), buff).size()), 1u);
    // Card-changing kinds: the unknown guid is skipped.
    EXPECT_TRUE(send(msg::RSP_SYNC_MOVE_CARDS, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmdmovecards();
        head(m);
        // Just 701 exists, so 777 changes nothing and has no row.
        m->add_cards(701);
        m->add_cards(777);
    }));
    {
        auto r = Rows<CardRow<HeaderType::MOVE_CARD_TO_DIFFERENT_PLAYER_ZONE_PROCESS>>(buffStore(),
                                                                                       buff);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].cardHandle, zoned);
        // The card belonged to player 1 and has changed sides.
        EXPECT_EQ(data->FindCard(zoned)->playerOwner, 0);
    }
    EXPECT_FALSE(send(msg::RSP_SYNC_REPLACE_CARD, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmdreplacecard();
        head(m);
        for (int32_t guid : {501, 777}) {
            auto* c = m->add_cards();
            c->set_replaceguid(guid);
            c->set_cardid(1003);
            c->set_power(6);
            c->set_cost(5);
        }
    }));
    {
        auto r = Rows<ReplaceCardRow>(buffStore(), buff);
        ASSERT_EQ(r.size(), 1u);
        // The new power and cost are found in the row, for whoever plays the effect.
        EXPECT_EQ(std::tuple(r[0].cardHandle, r[0].power, r[0].cost), std::tuple(own, 6, 5));
        // The config is replaced as soon as the message is handled.
        EXPECT_EQ(data->FindCard(own)->config->ID, 1003);
    }
    EXPECT_TRUE(send(msg::RSP_MOVE_ASSIGN_CARDS, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmdmoveassigncards();
        head(m);
        // One valid move, one unknown card, and the same card again to a zone outside the board.
        // The last must fail without taking the card out of zone 2.
        for (auto [guid, zone] : {std::pair{701, 2}, {777, 1}, {701, 9}}) {
            auto* c = m->add_cards();
            c->set_cardguid(guid);
            c->set_warguid(zone);
        }
    }));
    EXPECT_EQ(
        (Rows<CardRow<HeaderType::MOVE_CARD_TO_ASSIGN_ZONE_PROCESS>>(buffStore(), buff).size()),
        1u);
    EXPECT_EQ(data->FindCard(zoned)->warZoneIndex, 2);
    // Listed on side 0, because the earlier move to the other side made the own player its owner.
    EXPECT_EQ(data->warZoneDataManager->zoneDataArray[2].cardPositionArray[0],
              (std::vector<uint64_t>{zoned}));
    EXPECT_FALSE(send(msg::RSP_EXCHANGE_CARD, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmdexchangecard();
        head(m);
        // The unknown card comes first, which shows that a skipped entry does not stop the rest.
        for (int32_t guid : {777, 501}) {
            auto* c = m->add_cards();
            c->set_backcardguid(guid);
            c->mutable_pushcard()->set_id(1002);
            // The incoming cards get guids 1777 and 1501; only 1501 is created, as the swap for
            // 777 is skipped.
            c->mutable_pushcard()->set_guid(guid + 1000);
        }
    }));
    {
        auto r = Rows<SwapCardRow>(buffStore(), buff);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].srcHandle, own);
        EXPECT_EQ(r[0].destHandle, data->FindRoleDataByInstanceId(1501));
    }
    EXPECT_FALSE(send(msg::RSP_DESTROY_WARZONE, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmddestroywarzone();
        head(m);
        m->add_warzones(1);
        // Outside the board, so it is skipped and has no row.
        m->add_warzones(8);
    }));
    {
        auto r = Rows<ZoneRow>(buffStore(), buff);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].zoneId, 1);
        // A destroyed zone stays in the array and is marked by a flag bit.
        EXPECT_NE(data->warZoneDataManager->zoneDataArray[1].flag & Data::WarZoneData::DESTROY, 0);
    }
    EXPECT_FALSE(send(msg::RSP_SYNC_DISCARD_CARDS, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmddiscardcards();
        head(m);
        auto* c = m->add_cards();
        c->set_id(1001);
        c->set_guid(801);
        c->set_plrid(Testing::kOtherId);
    }));
    // The row's handle must be that of the card just created for display, so guid 801 is now
    // known.
    EXPECT_EQ((Rows<CardRow<HeaderType::DISCARD_IN_DECK_CARDS_PROCESS>>(buffStore(), buff)),
              (std::vector<CardRow<HeaderType::DISCARD_IN_DECK_CARDS_PROCESS>>{
                  {data->FindRoleDataByInstanceId(801)}}));
    EXPECT_FALSE(send(msg::RSP_NEW_CARD_BACK_DECK, [&](msg::CSRspBody& b) {
        auto* m = b.mutable_rspcmdnewcardbackdeck();
        head(m);
        m->set_playerid(Testing::kOwnId);
        auto* c = m->add_cards();
        c->set_id(1001);
        c->set_guid(802);
    }));
    EXPECT_EQ(buffStore().Get(buff).header.msgId, HeaderType::NEW_CARD_BACK_TO_DECK_PROCESS);
    // The new card was created from the message, although it goes to a deck and not to a hand.
    EXPECT_NE(data->FindRoleDataByInstanceId(802), 0u);
}

// An own hand card the server sends to a zone leaves the hand: it is listed once, in the zone.
TEST_F(EffectTest, AHandCardSentToAZoneLeavesTheHand) {
    // The starting point: the card is in the hand and nowhere else.
    ASSERT_EQ(data->handCardData->handAreaCards, (std::vector<uint64_t>{own}));
    msg::CSRspBody body;
    auto* m = body.mutable_rspcmdmoveassigncards();
    m->set_type(msg::BUFF_TRIGGER);
    m->set_guid(kBuff);
    auto* move = m->add_cards();
    move->set_cardguid(501);
    move->set_warguid(1);
    // Captures the log from here, so the check below covers the move alone.
    Platform::LogCapture log;
    Dispatch(msg::RSP_MOVE_ASSIGN_CARDS, body);
    // Neither the card nor the zone was unknown, and leaving the hand raised no error.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    EXPECT_TRUE(data->handCardData->handAreaCards.empty());
    EXPECT_EQ(data->warZoneDataManager->zoneDataArray[1].cardPositionArray[0],
              (std::vector<uint64_t>{own}));
    // The card's own zone index has to match the list it is in.
    EXPECT_EQ(data->FindCard(own)->warZoneIndex, 1);
    EXPECT_EQ(TakeQueue(),
              (Queue{{Cmd::BUFF, -1}, {Cmd::TINY_PROCESS, int32_t(Step::REFRESH_WAR_ZONE)}}));
}

// Before the game start the battle has no war zones: each zone effect logs, changes nothing of
// the board and still leaves its record; no zone refresh is queued.
TEST_F(EffectTest, ZoneEffectsBeforeTheGameStartSkipTheirZonePart) {
    // Puts the battle back into the state before the zones are made, while the buff and the hand
    // card stay.
    data->warZoneDataManager.reset();
    const uint64_t buff = buffStore().hashKeyMap().at(kBuff);
    // The name doubles as the prefix the routine gives its log entry, so it must match the text
    // passed to ZonesOf.
    struct Case {
        const char* name;
        msg::CSMsgID id;
        std::function<void(msg::CSRspBody&)> fill;
    };
    const std::vector<Case> cases{
        {"grid target", msg::RSP_SYNC_CMD,
         [](msg::CSRspBody& b) {
             auto* cmd = b.mutable_rspsynccmd();
             cmd->set_type(msg::BUFF_START);
             cmd->set_guid(kBuff);
             auto* t = cmd->add_target();
             t->set_targettype(msg::GRID);
             t->set_guid(1);
             t->set_playerid(Testing::kOwnId);
             t->mutable_grid()->set_bitmap(1);
             t->mutable_grid()->set_maxpushnum(2);
         }},
        {"move to an assigned zone", msg::RSP_MOVE_ASSIGN_CARDS,
         [](msg::CSRspBody& b) {
             auto* m = b.mutable_rspcmdmoveassigncards();
             m->set_type(msg::BUFF_TRIGGER);
             m->set_guid(kBuff);
             auto* move = m->add_cards();
             move->set_cardguid(501);
             move->set_warguid(1);
         }},
        {"zone exchange", msg::RSP_EXCHANGE_WARZONE,
         [](msg::CSRspBody& b) {
             auto* m = b.mutable_rspcmdexchangewarzone();
             m->set_type(msg::BUFF_TRIGGER);
             m->set_guid(kBuff);
             // A valid permutation, so the missing zones are the sole reason why nothing is
             // exchanged.
             for (int z : {2, 0, 1}) m->add_warzones(z);
         }},
        {"zone destroy", msg::RSP_DESTROY_WARZONE,
         [](msg::CSRspBody& b) {
             auto* m = b.mutable_rspcmddestroywarzone();
             m->set_type(msg::BUFF_TRIGGER);
             m->set_guid(kBuff);
             m->add_warzones(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msg::CSRspBody body;
        c.fill(body);
        Platform::LogCapture log;
        Dispatch(c.id, body);
        EXPECT_TRUE(log.Contains(std::string(c.name) + ": the war zones are not set up yet"));
        // The buff's command is still queued, but without a refresh, even for the move to a zone,
        // which queues one when zones exist.
        EXPECT_EQ(TakeQueue(), (Queue{{Cmd::BUFF, -1}}));
        // The routines must not create the zones on their own.
        EXPECT_EQ(data->warZoneDataManager, nullptr);
    }
    // The hand card stayed where it was.
    EXPECT_EQ(data->handCardData->handAreaCards, (std::vector<uint64_t>{own}));
    // -1 means that the card is in no zone.
    EXPECT_EQ(data->FindCard(own)->warZoneIndex, -1);
    EXPECT_TRUE(buffStore().Exists(buff));
}

}  // namespace
}  // namespace Battle::Process
