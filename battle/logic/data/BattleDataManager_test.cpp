// The data root: lookups, round hooks, game start and reconnect snapshots, the round's card
// synchronisation, card creation, the swap with a deck card, the moves, and the guards against
// unchecked server data.
//
// Sections: fixture - lookups and round hooks - snapshots - synchronisation and guards - moves -
// creating cards - lifetime
#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "containers/LeakChecked_testutil.h"
#include "platform/log/Log.h"

namespace Battle::Data {
namespace {

using Battle::Testing::BattleTables;
using Battle::Testing::RecordingBattlePorts;
using Platform::LogCapture;
using Platform::LogLevel;
using Source = CardRoleData::ProcessSource;
using StepType = BattleTinyProcessData::Type;

struct Step {
    StepType type;
    std::vector<uint64_t> handles;
    bool operator==(const Step&) const = default;
};

// ---- fixture ----------------------------------------------------------------------------------

// A data root after the game start, with the ports recorded; leaks are checked at the end.
class DataRootTest : public Qk::LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        BattlePorts::Install(ports);
        data = std::make_unique<BattleDataManager>();
        data->Init("room-1", 1);
        Battle::Testing::StartGame(*data);
    }
    void ReleaseAll() override {
        data.reset();
        BattlePorts::Reset();
    }
    // The queued steps, oldest first, taken out of the queue.
    std::vector<Step> TakeSteps() {
        std::vector<Step> out;
        for (const BattleCommandData& c : data->commandManager->commandQueue) {
            const BattleTinyProcessData& s = data->tinyProcessManager->dataPool.Get(c.handle);
            out.push_back({s.type, {s.handleArray, s.handleArray + s.handArrayCount}});
        }
        data->commandManager->commandQueue.clear();
        return out;
    }
    CardRoleData& Card(uint64_t h) { return *data->FindCard(h); }
    BattlePlayerData& Self() { return data->playerDataManager->playerDataArray[0]; }
    WarZoneData& Zone(int i) { return data->warZoneDataManager->zoneDataArray[size_t(i)]; }
    static msg::CardPlace Place(int zone, int guid, int id, const char* player) {
        msg::CardPlace p;
        p.set_warzoneidx(zone);
        p.set_cardguid(guid);
        p.set_cardid(id);
        p.set_power(7);
        p.set_cost(2);
        p.set_plrid(player);
        return p;
    }

    BattleTables tables;
    std::shared_ptr<RecordingBattlePorts> ports = std::make_shared<RecordingBattlePorts>();
    std::unique_ptr<BattleDataManager> data;
};

// ---- lookups and round hooks -------------------------------------------------------------------

TEST_F(DataRootTest, LookupsByGuidAndConfiguration) {
    const uint64_t first = data->AddEmptyCardData(500);
    const uint64_t second = data->AddEmptyCardData(500);
    EXPECT_NE(first, second);
    EXPECT_EQ(data->FindRoleDataByInstanceId(500), first);
    EXPECT_EQ(data->FindRoleDataByInstanceId(501), 0u);
    EXPECT_TRUE(data->IsUnInitCard(first));
    EXPECT_EQ(data->FindRoleDataById(1001), 0u);  // records without configuration never match
    const uint64_t hand =
        data->AddHandCard(1001, 501, 2, 1, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    EXPECT_EQ(data->FindRoleDataById(1001), hand);
    EXPECT_EQ(data->FindRoleDataByIdWithHandCard(1001), hand);
    EXPECT_EQ(data->FindRoleDataByIdWithHandCard(1002), 0u);

    // Last in hand only once the staged moves are flushed, by the first entry naming the card.
    data->inputData->sourceCardPool = {{hand, -1}};
    data->inputData->commandStack.push_back({});
    EXPECT_FALSE(data->IsSelfCardLastInHand(hand));
    data->inputData->commandStack.clear();
    EXPECT_TRUE(data->IsSelfCardLastInHand(hand));
    data->inputData->sourceCardPool = {{hand, 1}, {hand, -1}};
    EXPECT_FALSE(data->IsSelfCardLastInHand(hand));
}

TEST_F(DataRootTest, GameStartStateAndRoundHooks) {
    EXPECT_EQ(data->gameData->currentState, BattleGameData::State::GAME_START);
    EXPECT_EQ(data->gameData->round, 0);
    EXPECT_EQ(data->gameData->snapRound, -1);
    EXPECT_EQ(data->gameData->snapScore, 2);
    EXPECT_EQ(data->gameData->nextRoundSnapScore, 2);
    EXPECT_EQ(data->gameData->lastSnapCount, 1);
    EXPECT_EQ(Zone(2).revalRound, 3);
    EXPECT_EQ(data->playerDataManager->playerDataArray[0].nickName, "Me");
    EXPECT_FALSE(data->IsProcessEnable());
    EXPECT_TRUE(TakeSteps().empty());

    // Zone 0 revealed at this round start, zone 1 destroyed before its reveal.
    data->warZoneDataManager->DestroyWarZone(1);
    data->OnGameRoundBegin();
    data->ApplyShowWarZone(501, 0);
    data->OnGameRoundRefreshEnd();
    EXPECT_EQ(TakeSteps(), (std::vector<Step>{{StepType::ROUND_START_SHOW, {0}},
                                              {StepType::WAR_ZONE_SHOW, {0}},
                                              {StepType::WAR_ZONE_READY_SHOW, {1}},
                                              {StepType::WAR_ZONE_READY_SHOW, {2}}}));
    EXPECT_EQ(Zone(0).config->ID, 501);

    data->gameData->currentState = BattleGameData::State::ROUND_NONE_INPUT;
    EXPECT_FALSE(data->IsProcessEnable());
    data->gameData->currentState = BattleGameData::State::ROUNDING;
    EXPECT_TRUE(data->IsProcessEnable());
    data->SyncPlayerSnap();
    data->SyncDoubleSnap();
    EXPECT_EQ(ports->log, (Battle::Testing::Log{"snap:player", "snap:double"}));
}

// ---- snapshots ----------------------------------------------------------------------------------

TEST_F(DataRootTest, ReconnectSnapshotGivesTheExactModel) {
    data = std::make_unique<BattleDataManager>();
    data->Init("room-2", 1);
    data->ownPlayerId = "me";
    msg::Reconnect r;
    r.set_round(3);
    r.set_snap(4);
    r.set_residuesnap(0);
    r.set_snapround(3);
    for (int g : {600, 601}) r.add_cardguids(g);
    auto* them = r.add_players();
    them->set_key("them");
    them->mutable_value()->mutable_info()->set_nickname("Them");
    them->mutable_value()->set_maxpushnum(9);
    auto* me = r.add_players();
    me->set_key("me");
    me->mutable_value()->set_maxpushnum(2);
    me->mutable_value()->set_roundtime(25);
    me->mutable_value()->mutable_info()->set_energy(5);
    me->mutable_value()->mutable_info()->mutable_king()->set_id(11);
    me->mutable_value()->mutable_info()->mutable_king()->set_guid(70);
    for (int i = 0; i < 2; ++i) {
        msg::Card* c = me->mutable_value()->add_handcards();
        c->set_guid(610 + i);
        c->set_cardid(1002);
        c->set_power(4);
        c->set_cost(3);
    }
    auto* revealed0 = r.add_warzones();  // zone 0 revealed
    revealed0->set_id(501);
    revealed0->set_round(8);
    auto* hidden = r.add_warzones();  // zone 1 still hidden
    hidden->set_round(4);
    auto* destroyed = r.add_warzones();  // zone 2 destroyed
    destroyed->set_id(503);
    destroyed->set_isdestroy(1);
    for (int limit : {5, 6, 7}) r.add_grids()->set_maxpushnum(limit);
    *r.add_cards() = Place(0, 600, 1001, "me");
    *r.add_cards() = Place(1, 601, 1003, "them");

    LogCapture log;
    data->ApplyReconnect(r);

    const BattleGameData& g = *data->gameData;
    EXPECT_EQ(g.currentState, BattleGameData::State::ROUNDING);
    EXPECT_EQ(g.round, 3);
    EXPECT_EQ(g.snapScore, 4);
    EXPECT_EQ(g.nextRoundSnapScore, 4);
    EXPECT_EQ(g.snapRound, 3);
    EXPECT_EQ(Self().playerId, "me");
    EXPECT_EQ(Self().energy, 5);
    EXPECT_EQ(Self().maxPushCardCount, 2);
    EXPECT_FLOAT_EQ(Self().roundTime(), 25.0f);
    EXPECT_EQ(data->kingDataManager->kingDataArray[0].instanceId, 70);

    EXPECT_EQ(Zone(0).config->ID, 501);
    EXPECT_EQ(Zone(0).revalRound, 0);
    EXPECT_EQ(Zone(1).config, nullptr);
    EXPECT_EQ(Zone(1).revalRound, 4);
    EXPECT_EQ(Zone(2).flag & WarZoneData::DESTROY, WarZoneData::DESTROY);
    EXPECT_EQ(Zone(2).config, nullptr);
    // Three limit entries: zone 0 only.
    EXPECT_EQ(Zone(0).maxPushCount, (std::array<int32_t, 2>{5, 6}));
    EXPECT_EQ(Zone(1).maxPushCount, (std::array<int32_t, 2>{4, 4}));

    const uint64_t own = data->FindRoleDataByInstanceId(600);
    const uint64_t other = data->FindRoleDataByInstanceId(601);
    EXPECT_EQ(Zone(0).cardPositionArray[0], std::vector<uint64_t>{own});
    EXPECT_EQ(Zone(1).cardPositionArray[1], std::vector<uint64_t>{other});
    EXPECT_EQ(Card(own).processSource, Source::RECONNECT);
    EXPECT_EQ(Card(own).createRound, 3);
    EXPECT_EQ(Card(other).playerOwner, 1);
    EXPECT_EQ(Card(other).warZoneIndex, 1);
    ASSERT_EQ(data->handCardData->handAreaCards.size(), 2u);
    for (uint64_t h : data->handCardData->handAreaCards) {
        EXPECT_EQ(Card(h).warZoneIndex, -1);
        EXPECT_EQ(Card(h).processSource, Source::RECONNECT);
        EXPECT_EQ(Card(h).inputFlag, CardRoleData::ALL);
    }
    EXPECT_TRUE(data->enemyHandCardData->handAreaCards.empty());
    // One show step per revealed zone, in zone order; no draw steps for reconnect hand cards.
    EXPECT_EQ(TakeSteps(), (std::vector<Step>{{StepType::WAR_ZONE_SHOW, {0}}}));
    EXPECT_TRUE(log.Contains("3 push limits for 3 war zones"));

    // Two revealed zones around a hidden one: their show steps in zone order.
    msg::Reconnect two;
    two.add_warzones()->set_id(502);
    two.add_warzones()->set_round(5);
    two.add_warzones()->set_id(501);
    data = std::make_unique<BattleDataManager>();
    data->Init("room-3", 1);
    data->ApplyReconnect(two);
    EXPECT_EQ(TakeSteps(),
              (std::vector<Step>{{StepType::WAR_ZONE_SHOW, {0}}, {StepType::WAR_ZONE_SHOW, {2}}}));
    EXPECT_EQ(Zone(2).config->ID, 501);
    EXPECT_EQ(Zone(1).revalRound, 5);
}

// ---- synchronisation and guards -----------------------------------------------------------------

TEST_F(DataRootTest, CardSynchronisationQueuesMovesBeforeBackSides) {
    const uint64_t inZone =
        data->PushCardToWarZone(1001, 700, 1, 1, 0, 1, nullptr, 0, Source::SYNC_CARD);
    const uint64_t fromHand = data->AddCardToEnemyHand(0, 701, 0, 0, Source::ROUND_START);
    const uint64_t played =
        data->AddHandCard(1002, 702, 4, 3, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    const uint64_t shifted =
        data->AddHandCard(1003, 703, 6, 5, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    ASSERT_TRUE(data->MoveSelfCard(false, played, 1, -1));
    ASSERT_TRUE(data->MoveSelfCard(false, shifted, 2, -1));
    data->inputData->sourceCardPool = {{played, -1}, {shifted, 0}};
    TakeSteps();
    ports->log.clear();

    google::protobuf::RepeatedPtrField<msg::CardPlace> places;
    for (const msg::CardPlace& p : {Place(2, 700, 1001, "them"), Place(1, 701, 1002, "them"),
                                    Place(1, 702, 1002, "me"), Place(2, 703, 1003, "me")})
        *places.Add() = p;
    data->ApplySyncCards(places);

    EXPECT_EQ(TakeSteps(), (std::vector<Step>{{StepType::CLIENT_MOVE_CARD, {inZone, shifted}},
                                              {StepType::BACK_SIDE_CREATE, {fromHand, played}}}));
    EXPECT_EQ(ports->log, (Battle::Testing::Log{"refresh:" + std::to_string(played)}));
    EXPECT_TRUE(Zone(0).cardPositionArray[1].empty());
    EXPECT_EQ(Zone(2).cardPositionArray[1], std::vector<uint64_t>{inZone});
    EXPECT_EQ(Zone(1).cardPositionArray[1], std::vector<uint64_t>{fromHand});
    EXPECT_EQ(Card(fromHand).config->ID, 1002);
    EXPECT_EQ(Card(fromHand).processSource, Source::SYNC_CARD);
    EXPECT_EQ(Card(played).inputFlag, 0);
}

TEST_F(DataRootTest, UncheckedServerDataIsLoggedAndSkipped) {
    struct Case {
        msg::CardPlace place;
        const char* logged;
    };
    const Case cases[] = {{Place(0, 800, 1001, "stranger"), "player stranger is not in"},
                          {Place(5, 801, 1001, "them"), "5 is outside 0..2"},
                          {Place(-2, 802, 1001, "them"), "-2 is outside 0..2"},
                          {Place(0, 803, 1001, "me"), "own card 803 is unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LogCapture log;
        google::protobuf::RepeatedPtrField<msg::CardPlace> places;
        *places.Add() = c.place;
        data->ApplySyncCards(places);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(TakeSteps().empty());
        for (int z = 0; z < 3; ++z) EXPECT_TRUE(Zone(z).cardPositionArray[1].empty());
    }

    // Reveal rounds that do not match the zone count, and a zone count beyond three.
    LogCapture log;
    msg::SCRspGameStart start = Battle::Testing::GameStart(3);
    start.mutable_showround()->Truncate(1);
    data->ApplyGameStart(0, 1, 3, 0, start.players(), Battle::Testing::ShowRounds(start));
    EXPECT_EQ(Zone(0).revalRound, 1);
    EXPECT_EQ(Zone(2).revalRound, 0);
    data->ApplyGameStart(0, 1, 7, 0, start.players(), Battle::Testing::ShowRounds(start));
    EXPECT_EQ(data->warZoneDataManager->zoneCount(), 3);
    EXPECT_TRUE(log.Contains("1 reveal rounds for 3 war zones"));
    EXPECT_TRUE(log.Contains("7 zones asked for"));
    data->ApplyShowWarZone(501, 3);
    data->ApplyShowWarZone(999, 0);
    EXPECT_EQ(Zone(0).config, nullptr);
    EXPECT_TRUE(TakeSteps().empty());
}

// ---- moves --------------------------------------------------------------------------------------

TEST_F(DataRootTest, OwnMovesSpendAndRefundOnlyWhenTheCardMoves) {
    Self().energy = 6;
    Self().maxPushCardCount = 3;
    const uint64_t card =
        data->AddHandCard(1002, 900, 4, 3, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    const uint64_t theirs = data->AddCardToEnemyHand(1001, 901, 1, 1, Source::SYNC_CARD);
    TakeSteps();

    data->ProcessMoveCard(card, 1, -1, true);
    EXPECT_EQ(Self().energy, 3);
    EXPECT_EQ(Self().maxPushCardCount, 2);
    EXPECT_EQ(Zone(1).cardPositionArray[0], std::vector<uint64_t>{card});
    EXPECT_TRUE(data->handCardData->handAreaCards.empty());
    data->ProcessMoveCard(card, 1, -1, true);    // to its own zone: nothing but the step
    data->ProcessMoveCard(theirs, 0, -1, true);  // an opponent card: nothing but the step
    data->ProcessMoveCard(card, 2, -1, true);    // zone to zone: no cost
    EXPECT_EQ(Self().energy, 3);
    data->ProcessMoveCard(card, -1, -1, true);
    EXPECT_EQ(Self().energy, 6);
    EXPECT_EQ(Self().maxPushCardCount, 3);
    EXPECT_EQ(data->handCardData->handAreaCards, std::vector<uint64_t>{card});
    EXPECT_EQ(TakeSteps().size(), 5u);

    // A zone that refuses the card: card, lists, energy and push count stay, with a log line.
    data->warZoneDataManager->SetWarZoneTempDisable(0, true);
    LogCapture log;
    data->ProcessMoveCard(card, 0, -1, true);
    EXPECT_EQ(Card(card).warZoneIndex, -1);
    EXPECT_EQ(data->handCardData->handAreaCards, std::vector<uint64_t>{card});
    EXPECT_TRUE(Zone(0).cardPositionArray[0].empty());
    EXPECT_EQ(Self().energy, 6);
    EXPECT_EQ(Self().maxPushCardCount, 3);
    EXPECT_TRUE(log.Contains("zone 0 refuses card 900"));
    EXPECT_EQ(TakeSteps(), (std::vector<Step>{{StepType::CLIENT_MOVE_CARD, {card}}}));
}

// ---- creating cards -----------------------------------------------------------------------------

TEST_F(DataRootTest, CardsPutByEffects) {
    // Opponent card into the hand: opponent hand, no step.
    const uint64_t theirs =
        data->PushCardToWarZone(1001, 950, 1, 1, -1, 1, nullptr, 0, Source::SKILL_OR_BUFF_CONTROL);
    EXPECT_EQ(data->enemyHandCardData->handAreaCards, std::vector<uint64_t>{theirs});
    EXPECT_TRUE(TakeSteps().empty());

    // Without a skill or buff: always a back-side step; with one, only when it reveals.
    const uint64_t plain =
        data->PushCardToWarZone(1001, 951, 1, 1, 2, 1, nullptr, 0, Source::SKILL_OR_BUFF_CONTROL);
    const EffectCardSource quiet{5, ProcessOwnerType::KING, false};
    const EffectCardSource reveals{7, ProcessOwnerType::CARD, true};
    const uint64_t a =
        data->PushCardToWarZone(1001, 952, 1, 1, 2, 1, &quiet, 33, Source::SKILL_OR_BUFF_CONTROL);
    const uint64_t b =
        data->PushCardToWarZone(1001, 953, 1, 1, 2, 1, &reveals, 0, Source::SKILL_OR_BUFF_CONTROL);
    EXPECT_EQ(TakeSteps(), (std::vector<Step>{{StepType::BACK_SIDE_CREATE, {plain}},
                                              {StepType::BACK_SIDE_CREATE, {b}}}));
    EXPECT_EQ(Card(a).sourceHandle, 5u);
    EXPECT_EQ(Card(a).sourceOwnerType, ProcessOwnerType::KING);
    EXPECT_EQ(Card(a).copyedSourceCardHandle, 33u);
    EXPECT_EQ(Zone(2).cardPositionArray[1], (std::vector<uint64_t>{plain, a, b}));

    // A new own card put into the hand joins the own hand; an existing own card moves there.
    const uint64_t mine =
        data->PushCardToWarZone(1002, 954, 4, 3, -1, 0, nullptr, 0, Source::SKILL_OR_BUFF_CONTROL);
    EXPECT_EQ(data->handCardData->handAreaCards, std::vector<uint64_t>{mine});
    EXPECT_EQ(Card(mine).warZoneIndex, -1);
    Card(mine).performerHandle = 88;
    const uint64_t again =
        data->PushCardToWarZone(1002, 954, 9, 3, 1, 0, nullptr, 0, Source::SKILL_OR_BUFF_CONTROL);
    EXPECT_EQ(again, mine);
    EXPECT_TRUE(data->handCardData->handAreaCards.empty());
    EXPECT_EQ(Zone(1).cardPositionArray[0], std::vector<uint64_t>{mine});
    EXPECT_EQ(Card(mine).power, 9);
    EXPECT_EQ(ports->log, (Battle::Testing::Log{"refresh:" + std::to_string(mine)}));
}

TEST_F(DataRootTest, RecordsForAKnownGuidKeepTheirView) {
    const uint64_t h =
        data->AddHandCard(1001, 960, 2, 1, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    Card(h).performerHandle = 41;
    Card(h).stateFlag = CardRoleData::IMMUNITY_MOVE;
    // The own hand always rebuilds the record, keeping only its view.
    EXPECT_EQ(data->AddHandCard(1002, 960, 4, 3, 0, 0, ProcessOwnerType::CARD, Source::ROUND_START),
              h);
    EXPECT_EQ(Card(h).config->ID, 1002);
    EXPECT_EQ(Card(h).performerHandle, 41u);
    EXPECT_EQ(Card(h).stateFlag, 0);
    EXPECT_EQ(data->handCardData->handAreaCards, std::vector<uint64_t>{h});  // listed once
    EXPECT_EQ(TakeSteps(), (std::vector<Step>{{StepType::SELF_DRAW_CARD, {h}}}));

    // The opponent hand keeps a configured record's other fields.
    const uint64_t e = data->AddCardToEnemyHand(1001, 961, 2, 1, Source::SYNC_CARD);
    Card(e).performerHandle = 42;
    Card(e).backupConfig = Card(e).config;
    Card(e).hideState = CardRoleData::HideState::HIDING_COMPLETE;
    data->AddCardToEnemyHand(1003, 961, 6, 5, Source::SKILL_OR_BUFF_CONTROL);
    EXPECT_EQ(Card(e).config->ID, 1001);
    EXPECT_EQ(Card(e).power, 6);
    EXPECT_EQ(Card(e).hideState, CardRoleData::HideState::HIDING_COMPLETE);
    EXPECT_EQ(Card(e).performerHandle, 42u);
    EXPECT_EQ(data->enemyHandCardData->handAreaCards, std::vector<uint64_t>{e});
}

TEST_F(DataRootTest, ExchangeWithTheDeck) {
    const uint64_t first =
        data->AddHandCard(1001, 970, 2, 1, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    const uint64_t old =
        data->AddHandCard(1002, 971, 4, 3, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    const uint64_t last =
        data->AddHandCard(1003, 972, 6, 5, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    TakeSteps();
    const uint64_t fresh = data->ExChangeCard(old, 1003, 973, 8, 7, true);
    EXPECT_EQ(data->handCardData->handAreaCards, (std::vector<uint64_t>{first, fresh, last}));
    EXPECT_EQ(data->enemyHandCardData->handAreaCards, std::vector<uint64_t>{old});
    EXPECT_EQ(Card(fresh).warZoneIndex, -1);
    EXPECT_EQ(Card(fresh).playerOwner, 0);
    EXPECT_EQ(Card(fresh).processSource, Source::SKILL_OR_BUFF_CONTROL);
    EXPECT_EQ(Card(old).config->ID, 1002);  // the old record is not changed
    EXPECT_EQ(TakeSteps(), (std::vector<Step>{{StepType::BACK_SIDE_CREATE, {fresh}}}));

    const uint64_t zoned =
        data->PushCardToWarZone(1001, 974, 1, 1, 1, 1, nullptr, 0, Source::SYNC_CARD);
    const uint64_t swapped = data->ExChangeCard(zoned, 1002, 975, 4, 3, false);
    EXPECT_EQ(Zone(1).cardPositionArray[1], std::vector<uint64_t>{swapped});
    EXPECT_EQ(Card(swapped).warZoneIndex, 1);
    EXPECT_EQ(Card(swapped).playerOwner, 1);
}

TEST_F(DataRootTest, SideChangesTemporaryShowsAndGuidLists) {
    const uint64_t zoned =
        data->PushCardToWarZone(1001, 980, 1, 1, 2, 1, nullptr, 0, Source::SYNC_CARD);
    data->SetCardToDifferentPlayerZone(zoned);
    EXPECT_TRUE(Zone(2).cardPositionArray[1].empty());
    EXPECT_EQ(Zone(2).cardPositionArray[0], std::vector<uint64_t>{zoned});
    EXPECT_EQ(Card(zoned).playerOwner, 0);
    const uint64_t inHand =
        data->AddHandCard(1001, 981, 1, 1, 0, 0, ProcessOwnerType::CARD, Source::SYNC_CARD);
    LogCapture log;
    data->SetCardToDifferentPlayerZone(inHand);  // not in a zone: logged, nothing changes
    EXPECT_TRUE(log.Contains("is not in a zone"));
    EXPECT_EQ(Card(inHand).playerOwner, 0);

    // Shown for a moment: the opponent hand list, whatever the side.
    const uint64_t shown = data->AddCardToTempShow(1002, 982, 4, 3, 0);
    EXPECT_EQ(data->enemyHandCardData->handAreaCards, std::vector<uint64_t>{shown});
    EXPECT_EQ(Card(shown).playerOwner, 0);
    EXPECT_EQ(Card(shown).processSource, Source::SKILL_OR_BUFF_CONTROL);

    const int32_t guids[] = {980, 999, 982};
    EXPECT_EQ(BattleCommonDefine::ConvertGUIDToArray(guids, *data),
              (std::vector<uint64_t>{zoned, 0, shown}));
    const std::string ids[] = {"them", "x", "me"};
    EXPECT_EQ(BattleCommonDefine::ConvertPlayerGUIDToPlayerIndices(ids, *data->playerDataManager),
              (std::vector<int64_t>{1, -1, 0}));
}

// ---- lifetime -----------------------------------------------------------------------------------

TEST_F(DataRootTest, MissingMapRowAndDisposal) {
    LogCapture log;
    BattleDataManager other;
    other.Init("r", 77);
    EXPECT_TRUE(log.Contains("map id 77 is not in the map table"));
    EXPECT_EQ(other.mapConfig, nullptr);
    EXPECT_EQ(other.mapId(), 77);
    EXPECT_FLOAT_EQ(other.playCardTimeExtraMax(), 0.0f);
    EXPECT_FLOAT_EQ(data->playCardTimeExtraMax(), 2.0f);
    other.Dispose();
    EXPECT_TRUE(other.attributeInfoDataManager->isDisposed());
    other.Dispose();  // twice is harmless
}

}  // namespace
}  // namespace Battle::Data
