// The battle's message intake: holding and release in arrival order, the three kinds that run at
// once, the capitulation rule, parking until the input phase, and what disposal does with held
// messages.
#include "battle/logic/net/BattleMsgProxy.h"

#include <gtest/gtest.h>

#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "shell/net/GameConnector.h"

namespace Battle {
namespace {

using Data::BattleGameData;
using Ids = std::vector<int32_t>;

// Records the ids handed to it: battle ids and one that only the always-on proxy handles.
class Recorder : public Net::MsgHandler<Recorder> {
  public:
    // One handler serves every id in the list, so the recorded order shows which handler ran when
    // across all these kinds. A kind that is not listed leaves no trace in ids, so a test that
    // sends a new one must add it here.
    static Net::MsgHandlerTable BuildMsgHandlers() {
        Net::MsgHandlerTable table;
        for (auto id : {msg::RSP_GAME_OVER, msg::RSP_SYNC_CMD, msg::RSP_SYNC_PUSH_CARDS,
                        msg::RSP_GAME_OVER_AWARD, msg::RSP_SYNC_ATTR_DATAS, msg::RSP_SYNC_CARD_MOVE,
                        msg::RSP_SYNC_PLAYER_SNAP, msg::RSP_DOUBLE_SNAP, msg::RSP_ACT_CHANGE_STATE})
            table.On(id, &Recorder::On);
        return table;
    }
    // The id is stored before the hook runs, so a hook already finds its own message at the end of
    // ids. The hook is optional, and calling an empty std::function would throw.
    void On(const Net::MsgNode& node) {
        ids.push_back(node.msgId());
        if (onMessage) onMessage(node);
    }
    Ids ids;
    std::function<void(const Net::MsgNode&)> onMessage;
};

// Messages go straight into OnProcessMsg, without a network. The connector is there to hold the
// proxy as its receiver and to carry released messages to the recorder.
class IntakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data.Init("room", 1);
        // With its own data root the proxy does not fall back to the running battle's, so each
        // test controls the state the proxy reads.
        proxy.UseDataRoot(&data);
        proxy.OnInit(&connector);
        connector.RegisterMsgDispatcher(&recorder);
    }
    void TearDown() override {
        // The recorder is declared last and so destroyed first; it has to leave the connector
        // while both still exist. Doing it before OnDispose also keeps messages handed on at
        // disposal away from it. The disposal test has already disposed the proxy, so OnDispose
        // must tolerate a second call.
        connector.UnRegisterMsgDispathcer(&recorder);
        proxy.OnDispose();
    }
    void Arrive(std::initializer_list<msg::CSMsgID> ids) {
        for (auto id : ids) proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(id));
    }
    // The loop ends only because each DispatchMsg takes one message off the queue. Anything a
    // handler adds to the queue meanwhile is released too.
    void ReleaseAll() {
        while (!proxy.heldIds().empty()) proxy.DispatchMsg();
    }

    // Order matters: members are destroyed in reverse, so the data root and the connector outlive
    // the proxy that points to them.
    Battle::Testing::BattleTables tables;
    Data::BattleDataManager data;
    Net::GameConnector connector;
    BattleMsgProxy proxy;
    Recorder recorder;
};

TEST_F(IntakeTest, HeldInArrivalOrderWhileThreeKindsRunAtOnce) {
    EXPECT_EQ(connector.msgCallback(), &proxy);
    Arrive({msg::RSP_SYNC_CMD, msg::RSP_SYNC_PUSH_CARDS, msg::RSP_GAME_OVER});
    EXPECT_TRUE(recorder.ids.empty());
    msg::CSRspBody body;
    body.mutable_rspattrdatas()->set_guid(100);
    auto* item = body.mutable_rspattrdatas()->add_selfdatas();
    item->set_srcid(1001);
    item->set_value(3);
    proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_ATTR_DATAS, body));
    Arrive({msg::RSP_SYNC_PLAYER_SNAP, msg::RSP_DOUBLE_SNAP});
    // The attribute reply reached the model and its handlers at once; three stay held.
    EXPECT_EQ(recorder.ids, (Ids{5037, 5035, 5013}));
    EXPECT_EQ(proxy.heldIds(), (Ids{5017, 5020, 5012}));
    ASSERT_TRUE(data.attributeInfoDataManager->GetPowerInfoByCardInstanceId(100).dataArray0);
    // One call releases one message: only 5017 comes out, while 5020 and 5012 wait for ReleaseAll.
    proxy.DispatchMsg();
    EXPECT_EQ(recorder.ids.back(), 5017);
    ReleaseAll();
    EXPECT_EQ(recorder.ids, (Ids{5037, 5035, 5013, 5017, 5020, 5012}));
    proxy.DispatchMsg();  // nothing held: nothing happens
    EXPECT_EQ(recorder.ids.size(), 6u);
}

// In the first case 5017, 6021, 5020 and 6021 are held when the game over arrives. The drop leaves
// the first 6021, then the game over itself is queued, giving 6021, 5012. In the second case the
// award arrives after the game over and stays, because the rule looks only at what is held at that
// moment.
TEST_F(IntakeTest, GameOverAfterCapitulationKeepsOnlyTheFirstAward) {
    struct Case {
        bool escaped;
        std::vector<msg::CSMsgID> arrivals;
        Ids held;
    };
    const Case cases[] = {
        {true,
         {msg::RSP_SYNC_CMD, msg::RSP_GAME_OVER_AWARD, msg::RSP_SYNC_PUSH_CARDS,
          msg::RSP_GAME_OVER_AWARD, msg::RSP_GAME_OVER},
         {6021, 5012}},
        {true, {msg::RSP_GAME_OVER, msg::RSP_GAME_OVER_AWARD}, {5012, 6021}},
        {true, {msg::RSP_SYNC_CMD, msg::RSP_SYNC_PUSH_CARDS, msg::RSP_GAME_OVER}, {5012}},
        {false,
         {msg::RSP_SYNC_CMD, msg::RSP_GAME_OVER_AWARD, msg::RSP_GAME_OVER},
         {5017, 6021, 5012}},
        // A message of the always-on proxy is not the battle's to drop.
        {true, {msg::RSP_SYNC_CMD, msg::RSP_ACT_CHANGE_STATE, msg::RSP_GAME_OVER}, {6023, 5012}},
        // Only a game over triggers the rule; the immediate kinds still run at once.
        {true, {msg::RSP_SYNC_CMD, msg::RSP_SYNC_ATTR_DATAS}, {5017}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.held));
        data.isEscape = c.escaped;
        for (auto id : c.arrivals) proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(id));
        EXPECT_EQ(proxy.heldIds(), c.held);
        // The cases share one proxy, so the queue must be emptied or its messages would show up in
        // the next case's held ids.
        ReleaseAll();
        recorder.ids.clear();
    }
}

TEST_F(IntakeTest, CardMoveStatesWaitForTheInputPhase) {
    Battle::Testing::StartGame(data);
    // The checks find a card by the returned handle, while the messages name it by guid, 300 or
    // 301.
    const uint64_t card = data.PushCardToWarZone(1001, 300, 1, 1, 0, 0, nullptr, 0,
                                                 Data::CardRoleData::ProcessSource::SYNC_CARD);
    const uint64_t other = data.PushCardToWarZone(1002, 301, 1, 1, 1, 0, nullptr, 0,
                                                  Data::CardRoleData::ProcessSource::SYNC_CARD);
    auto moveState = [](int guid, bool state) {
        msg::CSRspBody body;
        body.mutable_rspcardmovestate()->set_cardguid(guid);
        body.mutable_rspcardmovestate()->set_state(state);
        return Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_CARD_MOVE, body);
    };
    data.gameData->currentState = BattleGameData::State::PLAY_ANIM;
    proxy.OnProcessMsg(moveState(300, true));
    proxy.OnProcessMsg(moveState(301, true));
    // The messages are first held like others; it is their release during PLAY_ANIM that parks
    // them, so the input flag is still 0 afterwards.
    ReleaseAll();
    EXPECT_EQ(proxy.parkedCount(), 2u);
    EXPECT_EQ(data.FindCard(card)->inputFlag, 0);

    // Input open: both are applied, in parking order.
    std::vector<uint64_t> seen;
    // The hook is set only after the first release, so seen records the replay and not the earlier
    // parking.
    recorder.onMessage = [&](const Net::MsgNode& node) {
        seen.push_back(node.ReadMessageBody().rspcardmovestate().cardguid());
    };
    data.gameData->currentState = BattleGameData::State::ROUNDING;
    proxy.DelayRoundStartMsgNodes();
    EXPECT_EQ(seen, (std::vector<uint64_t>{300, 301}));
    EXPECT_EQ(data.FindCard(card)->inputFlag, Data::CardRoleData::WAR_ZONE_TO_WAR_ZONE);
    EXPECT_EQ(data.FindCard(other)->inputFlag, Data::CardRoleData::WAR_ZONE_TO_WAR_ZONE);
    EXPECT_EQ(proxy.parkedCount(), 0u);

    // Input locked: the replay parks it again and the end of the replay drops it.
    data.gameData->currentState = BattleGameData::State::PLAY_ANIM;
    proxy.OnProcessMsg(moveState(300, false));
    ReleaseAll();
    data.gameData->currentState = BattleGameData::State::ROUND_NONE_INPUT;
    proxy.DelayRoundStartMsgNodes();
    EXPECT_EQ(proxy.parkedCount(), 0u);
    // The flag still stands from the earlier message with state true, which shows that the one
    // with state false was never applied.
    EXPECT_EQ(data.FindCard(card)->inputFlag, Data::CardRoleData::WAR_ZONE_TO_WAR_ZONE);
}

// Of the three held messages, 5017 and 5012 are the battle's and vanish. Only 6023, which
// IsBattleMsg rejects, reaches the recorder.
TEST_F(IntakeTest, DisposalDropsBattleMessagesAndHandsOnTheOthers) {
    Arrive({msg::RSP_SYNC_CMD, msg::RSP_ACT_CHANGE_STATE, msg::RSP_GAME_OVER});
    proxy.OnDispose();
    EXPECT_EQ(connector.msgCallback(), nullptr);
    EXPECT_EQ(recorder.ids, (Ids{6023}));
    EXPECT_TRUE(proxy.heldIds().empty());
}

// Both edges of the range are probed: 5009 and 5055 fall outside, 5010 and 5054 inside. The four
// extra ids are 6006, 6007, 6021 and 6049.
TEST(BattleMsgIds, TheBattleOwnsItsRangeAndFourMore) {
    for (int id : {5010, 5013, 5022, 5036, 5052, 5053, 5054, 6006, 6007, 6021, 6049})
        EXPECT_TRUE(BattleMsgProxy::IsBattleMsg(id)) << id;
    for (int id : {5003, 5008, 5009, 5055, 6001, 6023, 1001})
        EXPECT_FALSE(BattleMsgProxy::IsBattleMsg(id)) << id;
}

}  // namespace
}  // namespace Battle
