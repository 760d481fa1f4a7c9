// The battle message handlers: the handler table, the round start's steps, zone powers, the game
// result, king state, the input phase's opening and closing, the reconnect round end, the award,
// and the requests' checks before sending.
#include <gtest/gtest.h>

#include <set>

#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/logic/process/TargetData.h"
#include "containers/LeakChecked_testutil.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/log/Log.h"
#include "shell/net/GameConnector.h"

namespace Battle {
namespace {

using Data::BattleGameData;
using Step = Data::BattleTinyProcessData::Type;
using State = BattleGameData::State;
using Steps = std::vector<std::pair<Step, std::vector<uint64_t>>>;

// Writes each port call into the shared log as a short text, so a test can compare which calls
// came and in what order.
struct HandlerPorts : Testing::RecordingBattlePorts {
    void OnEndCatch() override { Note("catch:end"); }
    void OnBeginCatch() override { Note("catch:begin"); }
    void GameAwardFromSer(const msg::GameAward& award) override {
        Note("award:" + std::to_string(award.exp()));
    }
    void PreDestroyBackCards(std::span<const int32_t> guids) override {
        for (int32_t g : guids) Note("back:" + std::to_string(g));
    }
};

class HandlerTest : public ::testing::Test {
  protected:
    // Every test begins in a started battle with an empty command queue, so the steps it finds
    // there come from its own calls and not from the game start.
    void SetUp() override {
        BattlePorts::Install(ports);
        data.Init("room", 1);
        Testing::StartGame(data);
        proxy.UseDataRoot(&data);
        data.commandManager->commandQueue.clear();
    }
    // The ports are installed globally, so they are taken out again before another test runs.
    void TearDown() override { BattlePorts::Reset(); }
    // Looks up the step behind each queued command and returns its type and handles in queue
    // order. It also empties the queue, so a second call gives only what was queued in between,
    // and anything else to be read from a command has to be read before.
    Steps TakeSteps() {
        Steps out;
        for (const auto& c : data.commandManager->commandQueue) {
            const auto& s = data.tinyProcessManager->dataPool.Get(c.handle);
            // The handle array is only filled up to `handArrayCount`, so just that part is copied.
            out.push_back({s.type, {s.handleArray, s.handleArray + s.handArrayCount}});
        }
        data.commandManager->commandQueue.clear();
        return out;
    }
    static Net::MsgNode Rsp(msg::CSMsgID id, const msg::CSRspBody& body = {}) {
        return Net::MsgNode::CreateFromRsp(id, body);
    }
    State state() const { return data.gameData->currentState; }

    // Members are destroyed in reverse order: the proxy goes before the data root it points to,
    // and the tables outlive both.
    Testing::BattleTables tables;
    std::shared_ptr<HandlerPorts> ports = std::make_shared<HandlerPorts>();
    Data::BattleDataManager data;
    BattleMsgProxy proxy;
};

TEST_F(HandlerTest, TheTableBindsEveryHandledIdOnceAndLeavesSixWithout) {
    // A multiset keeps duplicates, so an id bound twice shows up with a count of 2; a plain set
    // would hide it.
    std::multiset<int32_t> ids;
    const Net::MsgHandlerTable table = BattleMsgProxy::BuildMsgHandlers();
    for (const auto& entry : table.entries()) ids.insert(entry.id);
    for (int32_t id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
    for (int32_t id : {5013, 5022, 5026, 5036, 5052, 5053}) EXPECT_EQ(ids.count(id), 0u) << id;
    for (int32_t id : {5010, 5011, 5012, 5014, 5018, 5023, 5024, 5025, 5027, 5028, 5029, 5030,
                       5031, 5032, 5033, 5034, 5035, 5037, 5049, 5050, 5054, 6006, 6007, 6021})
        EXPECT_EQ(ids.count(id), 1u) << id;
    // The table and `IsBattleMsg` have to agree: an id with a handler must also be recognised as a
    // battle message.
    for (int32_t id : ids) EXPECT_TRUE(BattleMsgProxy::IsBattleMsg(id)) << id;
}

TEST_F(HandlerTest, RoundStartQueuesTheShowTheRevealsAndEntering) {
    for (bool opLock : {false, true}) {
        SCOPED_TRACE(opLock);
        // Each pass starts the battle afresh, so nothing the first one left behind, such as the
        // round number or the revealed zone, reaches the second.
        data.Init("room", 1);
        Testing::StartGame(data);
        data.commandManager->commandQueue.clear();
        msg::CSRspBody body;
        auto* start = body.mutable_rsproundstart();
        start->set_energy(4);
        start->set_maxpushcount(2);
        start->set_roundtime(30);
        start->set_oplock(opLock);
        // The guid names the zone by its index: zone 1 gets the reveal step below, while zones 0
        // and 2 get the ready step.
        start->mutable_showwarzone()->set_warzoneguid(1);
        start->mutable_showwarzone()->set_warzoneid(502);
        ports->log.clear();
        proxy.OnGameRoundStart(Rsp(msg::RSP_ROUND_START, body));
        // Ending the catch has to be the first port call of a round start, ahead of whatever else
        // the handler reports.
        EXPECT_EQ(ports->log.front(), "catch:end");
        EXPECT_EQ(data.gameData->round, 1);
        for (const auto& p : data.playerDataManager->playerDataArray) {
            EXPECT_EQ(p.energy, 4);
            EXPECT_EQ(p.maxPushCardCount, 2);
        }
        EXPECT_EQ(data.playerDataManager->playerDataArray[0].roundTime(), 30.f);
        // The order matters as well as the content: the round's show, the revealed zone, the zones
        // still waiting, and last the entering step, whose only value carries the opponent lock as
        // 1 or 0.
        EXPECT_EQ(TakeSteps(), (Steps{{Step::ROUND_START_SHOW, {0}},
                                      {Step::WAR_ZONE_SHOW, {1}},
                                      {Step::WAR_ZONE_READY_SHOW, {0}},
                                      {Step::WAR_ZONE_READY_SHOW, {2}},
                                      {Step::ENTER_ROUNDING, {opLock ? 1u : 0u}}}));
    }
}

// The message lists powers per player, while the step wants (own, opponent) per zone. Own {3, 0,
// 5} and opponent {1, 2, 0} become (3, 1), (0, 2), (5, 0), and this must depend on each entry's
// key, not on its position.
TEST_F(HandlerTest, ZonePowersPairOwnAndOpponentWhateverTheEntryOrder) {
    for (bool ownFirst : {true, false}) {
        SCOPED_TRACE(ownFirst);
        msg::CSRspBody body;
        auto add = [&](const char* id, std::vector<int32_t> powers) {
            auto* e = body.mutable_rspwarzonepower()->add_warzone();
            e->set_key(id);
            for (int32_t p : powers) e->mutable_value()->add_power(p);
        };
        if (ownFirst) add(Testing::kOwnId, {3, 0, 5});
        add(Testing::kOtherId, {1, 2, 0});
        if (!ownFirst) add(Testing::kOwnId, {3, 0, 5});
        proxy.OnWarZoneScoreChanged(Rsp(msg::RSP_SYNC_WAR_ZONE_POWER, body));
        // The scores are read from the command itself, before `TakeSteps` clears the queue.
        ASSERT_EQ(data.commandManager->commandQueue.size(), 1u);
        const auto scores = data.commandManager->commandQueue[0].GetZoneInfo();
        ASSERT_TRUE(scores);
        EXPECT_EQ(*scores, (Data::ZoneScores{{3, 1}, {0, 2}, {5, 0}}));
        EXPECT_EQ(TakeSteps(), (Steps{{Step::REFRESH_WAR_ZONE_SCORE_ONLY, {0}}}));
    }
    // A message without entries still queues its step, but without scores, which differs from a
    // list of zeros.
    proxy.OnWarZoneScoreChanged(Rsp(msg::RSP_SYNC_WAR_ZONE_POWER));
    ASSERT_EQ(data.commandManager->commandQueue.size(), 1u);
    EXPECT_FALSE(data.commandManager->commandQueue[0].GetZoneInfo());
}

TEST_F(HandlerTest, GameResultSetsTheStateAndCountsRankedGames) {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    struct Row {
        msg::BATTLE_RESULT result;
        State state;
        int wins;
    };
    // NULL_ ends in the same state as a win but must not raise the win count; only WIN does. The
    // total goes up by one in every row.
    const Row rows[] = {{msg::NULL_, State::GAME_WIN, 0},
                        {msg::WIN, State::GAME_WIN, 1},
                        {msg::LOSE, State::GAME_LOSE, 0},
                        {msg::DRAW, State::GAME_DRAW, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.result));
        // Taken anew for each row because the counts add up over the loop. Without a
        // `LogicDataManager` only the state and the step are checked.
        const int wins = root ? root->mainPlayer().statInfo.winRankNum : 0;
        const int total = root ? root->mainPlayer().statInfo.totalRankNum : 0;
        msg::CSRspBody body;
        body.mutable_rspgameover()->set_result(row.result);
        proxy.OnGameOver(Rsp(msg::RSP_GAME_OVER, body));
        EXPECT_EQ(state(), row.state);
        EXPECT_EQ(TakeSteps(), (Steps{{Step::GAME_END, {0}}}));
        if (root) {
            EXPECT_EQ(root->mainPlayer().statInfo.winRankNum, wins + row.wins);
            EXPECT_EQ(root->mainPlayer().statInfo.totalRankNum, total + 1);
        }
    }
}

TEST_F(HandlerTest, KingStateChangesOnlyTheNamedKing) {
    auto send = [&](int32_t guid, int32_t use) {
        msg::CSRspBody body;
        body.mutable_rspkingstate()->set_kingguid(guid);
        body.mutable_rspkingstate()->set_state(use);
        proxy.OnSyncKingState(Rsp(msg::RSP_SYNC_KING_STATE, body));
    };
    auto& kings = data.kingDataManager->kingDataArray;
    // Guid 71 belongs to the king at index 1 and guid 70 to the one at index 0. Both are looked at
    // after the first message, so a change to the wrong king would show.
    send(71, 1);
    EXPECT_EQ(kings[1].isUsed, 1);
    EXPECT_EQ(kings[0].isUsed, 0);
    send(999, 1);  // names no king
    EXPECT_EQ(kings[0].isUsed, 0);
    send(70, 1);
    EXPECT_EQ(kings[0].isUsed, 1);
}

// Type 1 opens the input phase and type 2 closes it; a type that is neither, such as 7, leaves the
// state as it was.
TEST_F(HandlerTest, LookOpOpensAndClosesTheInputPhase) {
    auto send = [&](int type) {
        msg::CSRspBody body;
        body.mutable_rspsynclookop()->set_type(type);
        body.mutable_rspsynclookop()->set_roundtime(20);
        proxy.OnRoundLookOp(Rsp(msg::RSP_SYNC_LOOK_OP, body));
    };
    const uint64_t card = data.AddHandCard(1001, 501, 2, 1, 0, 0, Data::ProcessOwnerType::CARD,
                                           Data::CardRoleData::ProcessSource::ROUND_START);
    // Prepares the staging further down, which has to succeed: the card gets both hand drag bits,
    // and the own player may push one card.
    data.FindCard(card)->inputFlag = Data::CardRoleData::HAND_AREA_TO_WAR_ZONE;
    data.playerDataManager->playerDataArray[0].maxPushCardCount = 1;
    send(1);
    EXPECT_EQ(state(), State::ROUNDING);
    EXPECT_EQ(data.playerDataManager->playerDataArray[0].roundTime(), 20.f);
    ASSERT_TRUE(data.inputData->TrySetCurrentHandle(card));
    ASSERT_EQ(data.inputData->TryMoveToTargetZone(0, true), 1);
    ports->log.clear();
    send(2);  // the map allows extra play time: the time control begins
    EXPECT_EQ(state(), State::PLAY_ANIM);
    // Closing the phase took the staged card back out of its zone; -1 is the index of a card in no
    // zone.
    EXPECT_EQ(data.FindCard(card)->warZoneIndex, -1);
    EXPECT_EQ(ports->log, (Testing::Log{"catch:begin"}));
    // A second reveal does not undo again but asks the time control again.
    ASSERT_TRUE(data.inputData->TrySetCurrentHandle(card));
    ASSERT_EQ(data.inputData->TryMoveToTargetZone(0, true), 1);
    send(2);
    // The card stays in zone 0 this time, because the state was already PLAY_ANIM when the message
    // came. Only the log grows by one entry.
    EXPECT_EQ(data.FindCard(card)->warZoneIndex, 0);
    EXPECT_EQ(ports->log, (Testing::Log{"catch:begin", "catch:begin"}));
    send(7);
    EXPECT_EQ(state(), State::PLAY_ANIM);
}

TEST_F(HandlerTest, ReconnectRoundEndReplaysCardMovesAndSkipsKings) {
    const uint64_t a = data.AddHandCard(1001, 501, 2, 1, 0, 0, Data::ProcessOwnerType::CARD,
                                        Data::CardRoleData::ProcessSource::ROUND_START);
    const uint64_t b = data.AddHandCard(1002, 502, 4, 3, 0, 0, Data::ProcessOwnerType::CARD,
                                        Data::CardRoleData::ProcessSource::ROUND_START);
    // Drops anything queued while the cards were added, so that only the replayed moves are
    // compared.
    data.commandManager->commandQueue.clear();
    msg::CSRspBody body;
    // Guid 70 is the own king's, so its command gives no step. The two card commands behind it
    // must still be carried out, in message order.
    for (auto [guid, zone] : {std::pair{70, 1}, {501, 0}, {502, 2}}) {
        auto* cmd = body.mutable_rsproundend()->add_cmds();
        cmd->set_cardguid(guid);
        cmd->set_warzoneidx(zone);
    }
    proxy.OnReconnectRoundEnd(Rsp(msg::RSP_SYNC_ROUND_END, body));
    EXPECT_EQ(data.FindCard(a)->warZoneIndex, 0);
    EXPECT_EQ(data.FindCard(b)->warZoneIndex, 2);
    EXPECT_EQ(state(), State::WAIT_PLAY_ANIM);
    EXPECT_EQ(TakeSteps(), (Steps{{Step::CLIENT_MOVE_CARD, {a}}, {Step::CLIENT_MOVE_CARD, {b}}}));
}

// The same award is sent twice and only the error code differs, so the code alone decides whether
// it counts and reaches the ports.
TEST_F(HandlerTest, AwardOnlyWhenReceivedWithoutError) {
    msg::CSRspBody body;
    body.mutable_rspgameaward()->set_exp(40);
    body.set_errcode(msg::RESULT(1));
    proxy.OnGameOverAward(Rsp(msg::RSP_GAME_OVER_AWARD, body));
    EXPECT_EQ(data.gameData->isReceiveAward, 0);
    EXPECT_TRUE(ports->log.empty());
    body.set_errcode(msg::RESULT(0));
    proxy.OnGameOverAward(Rsp(msg::RSP_GAME_OVER_AWARD, body));
    EXPECT_EQ(data.gameData->isReceiveAward, 1);
    EXPECT_EQ(ports->log, (Testing::Log{"award:40"}));
}

// A failure has a mark of its own while `isReceiveAward` stays 0, so an award that failed can be
// told from one that hasn't come yet.
TEST_F(HandlerTest, FailedAwardIsLoggedAndLetsTheLeaveButtonGoHome) {
    Platform::LogCapture log;
    msg::CSRspBody body;
    body.set_errcode(msg::RESULT(1));
    proxy.OnGameOverAward(Rsp(msg::RSP_GAME_OVER_AWARD, body));
    EXPECT_TRUE(data.gameData->isAwardFailed);
    EXPECT_EQ(data.gameData->isReceiveAward, 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
}

TEST_F(HandlerTest, PlayerMessagesBeforeTheGameStartAreLoggedAndSkippedWhole) {
    Config::BuffTemplateManager buffs;
    // Gives the buff message an id that the table knows, so that an unknown buff isn't what stops
    // it.
    buffs.ProcessCSV("ID\tBuffEffectID\tCardOpenDisplay\n401\t7\t0\n");
    Data::BattleDataManager early;  // the players and zones come with the game start
    early.Init("room", 1);
    proxy.UseDataRoot(&early);
    msg::CSRspBody body;
    auto* start = body.mutable_rsproundstart();
    start->set_energy(4);
    start->set_roundtime(30);
    // One body carries the parts of all four messages, and each handler reads only its own.
    body.mutable_rspsynclookop()->set_type(1);
    auto* power = body.mutable_rspwarzonepower()->add_warzone();
    power->set_key(Testing::kOwnId);
    power->mutable_value()->add_power(3);
    auto* buff = body.mutable_rspsyncbuffinfo();
    buff->set_buffguid(77);
    buff->set_buffid(401);
    buff->set_type(msg::INIT_PLAYER);
    buff->set_playerid(Testing::kOwnId);
    Platform::LogCapture log;
    ports->log.clear();
    proxy.OnGameRoundStart(Rsp(msg::RSP_ROUND_START, body));
    proxy.OnRoundLookOp(Rsp(msg::RSP_SYNC_LOOK_OP, body));
    proxy.OnWarZoneScoreChanged(Rsp(msg::RSP_SYNC_WAR_ZONE_POWER, body));
    proxy.OnSyncBuffInit(Rsp(msg::RSP_SYNC_BUFF_INIT, body));
    // One error per message, and no trace of any of them: the checks that follow show that a
    // handler tests for the players before its first write, not halfway through.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 4u);
    EXPECT_EQ(early.gameData->round, 0);
    EXPECT_EQ(early.gameData->currentState, State::INIT);
    EXPECT_TRUE(early.commandManager->commandQueue.empty());
    EXPECT_EQ(early.buffManager->GetHandleByInstanceId(77), 0u);
    EXPECT_TRUE(ports->log.empty());  // not even the catch ended
    // `early` ends with this test while the fixture's proxy lives on, so the proxy is pointed back
    // at the data root that outlives it.
    proxy.UseDataRoot(&data);
}

TEST_F(HandlerTest, SmallHandlers) {
    msg::CSRspBody body;
    for (int32_t g : {5, 6}) body.mutable_rspremovenotopencard()->add_cardguid(g);
    // Both snap handlers read this one field but store it in different places, so 4 is expected
    // first as the next round's score and then as the current one.
    body.mutable_rspdoublesnap()->set_snap(4);
    body.mutable_rspkingskillstart()->set_kingguid(71);
    proxy.OnProcessBackCard(Rsp(msg::RSP_REMOVE_NOT_OPEN_CARD, body));
    EXPECT_EQ(ports->log, (Testing::Log{"back:5", "back:6"}));
    proxy.OnNextRoundSnapChanged(Rsp(msg::RSP_SYNC_NEXT_SNAP_SCORE, body));
    EXPECT_EQ(data.gameData->nextRoundSnapScore, 4);
    proxy.OnSyncSnapScore(Rsp(msg::RSP_SYNC_SNAP_SCORE, body));
    EXPECT_EQ(data.gameData->snapScore, 4);
    proxy.OnKingSkillStart(Rsp(msg::RSP_SYNC_KING_SKILL_START, body));
    // The step carries the king's guid as sent, not the index the king has in the array.
    EXPECT_EQ(TakeSteps(), (Steps{{Step::KING_KILL_START_PLAY, {71}}}));
    Platform::LogCapture log;
    // An error code turns the reply into an error entry; the empty reply after it is logged as
    // information.
    body.set_errcode(msg::RESULT(3));
    proxy.OnSendGMCallback(Rsp(msg::RSP_DEBUG_GM, body));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "GM指令执行失败"));
    proxy.OnSendGMCallback(Rsp(msg::RSP_DEBUG_GM));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "GM指令执行成功"));
}

TEST_F(HandlerTest, RequestsWithoutAConnectionChangeNothing) {
    // Has to outlive the proxy's use of it, which is why `OnDispose` is called before the test
    // ends.
    Net::GameConnector connector;  // never connected: every send is refused
    proxy.OnInit(&connector);
    data.gameData->round = 3;
    // The snap is tried with a count of 2 and then of 0. Both return false, and after the first
    // the count and the snap round must be unchanged, so they may only be written once a send has
    // gone through.
    data.gameData->lastSnapCount = 2;
    const int32_t snapRound = data.gameData->snapRound;
    EXPECT_FALSE(proxy.ReqSnap());
    EXPECT_EQ(data.gameData->lastSnapCount, 2);
    EXPECT_EQ(data.gameData->snapRound, snapRound);
    data.gameData->lastSnapCount = 0;
    EXPECT_FALSE(proxy.ReqSnap());
    data.gameData->currentState = State::ROUNDING;
    proxy.ReqRoundEnd();
    // Ending the round differs from the snap: the state moves on to waiting although the request
    // could not be sent.
    EXPECT_EQ(state(), State::WAIT_PLAY_ANIM);
    proxy.OnDispose();
}

}  // namespace
}  // namespace Battle
