// The battle world's systems: their creation order, the playback loop's pacing of messages and
// commands, the round timer, hidden cards and playability, and the reveal phase's time control.
#include <gtest/gtest.h>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/BattleWorldPorts.h"
#include "battle/presentation/PresentationPorts.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"
#include "shell/net/GameConnector.h"

namespace Battle::Presentation {
namespace {

using Data::BattleGameData;
using State = BattleGameData::State;

// Notes the frame in which each message reaches its handlers.
class Releases : public Net::MsgHandler<Releases> {
  public:
    // Both message ids lead to the same handler, which tells them apart by the node's id.
    static Net::MsgHandlerTable BuildMsgHandlers() {
        Net::MsgHandlerTable table;
        for (auto id : {msg::RSP_SYNC_NEXT_SNAP_SCORE, msg::RSP_SYNC_WAR_ZONE_POWER})
            table.On(id, &Releases::On);
        return table;
    }
    void On(const Net::MsgNode& node) {
        frames.push_back({node.msgId(), Platform::Time::frameCount()});
    }
    std::vector<std::pair<int32_t, long>> frames;
};

// Stands in for the scene's side of the ports and records what the systems ask of it. With these
// parameters the time control test expects the scale to jump to 3 at 2 s, fall back towards 1, and
// turn into fast-forward at 6 s.
struct ScenePorts : IPresentationPorts {
    TimeScaleParams params{2.f, 6.f, 1.f, 3.f};
    int reads = 0;
    std::vector<bool> fastForward;
    int scoreRedraws = 0;
    TimeScaleParams ReadTimeScaleParams() override {
        ++reads;
        return params;
    }
    void ShowFastForward(bool shown) override { fastForward.push_back(shown); }
    void RefreshScore(const Data::ZoneScores&) override { ++scoreRedraws; }
};

// Runs the real battle logic and its world on a live engine, with the ports replaced by recorders
// and messages fed straight into the proxy.
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The ports are in place before the logic is created, so no system can meet others first.
        PresentationPorts::Install(ports);
        logic = BattleMainLogic::Create();
        logic->Init("room", 1);
        data = logic->dataManager();
        Battle::Testing::StartGame(*data);
        // Starts from an empty queue. A leftover command would keep the playback loop busy, and
        // the first tick would release no message.
        data->commandManager->commandQueue.clear();
        proxy.UseDataRoot(data);
        proxy.OnInit(&connector);
        connector.RegisterMsgDispatcher(&releases);
        // The systems look up their model through BattleModelSource, so both overrides must point
        // at this test's objects until TearDown clears them.
        BattleModelSource::dataRootOverride = data;
        BattleModelSource::proxyOverride = &proxy;
    }
    void TearDown() override {
        logic->Destroy();
        connector.UnRegisterMsgDispathcer(&releases);
        proxy.OnDispose();
        BattleModelSource::dataRootOverride = nullptr;
        BattleModelSource::proxyOverride = nullptr;
        PresentationPorts::Reset();
        // The time scale is global and outlives the fixture; a test that ends at another scale
        // would otherwise change the timing of the next.
        Platform::Time::SetTimeScale(1.f);
    }
    // Returns the number of the frame just run, for comparison with the frames noted by Releases.
    long Tick(float dt = 0.25f) {
        engine.Tick(dt);
        return Platform::Time::frameCount();
    }
    // Lists powers per player, while the model keeps scores per zone. Own {3, 0} and other {1, 2}
    // therefore become {3, 1} in zone 0 and {0, 2} in zone 1.
    static msg::CSRspBody Powers() {
        msg::CSRspBody body;
        for (auto [id, powers] : {std::pair{Battle::Testing::kOwnId, std::vector{3, 0}},
                                  {Battle::Testing::kOtherId, std::vector{1, 2}}}) {
            auto* e = body.mutable_rspwarzonepower()->add_warzone();
            e->set_key(id);
            for (int32_t p : powers) e->mutable_value()->add_power(p);
        }
        return body;
    }

    // Declared first and so destroyed last, after the members that may still use it.
    Platform::Engine engine;
    Battle::Testing::BattleTables tables;
    std::shared_ptr<ScenePorts> ports = std::make_shared<ScenePorts>();
    BattleMainLogic* logic = nullptr;
    Data::BattleDataManager* data = nullptr;
    Net::GameConnector connector;
    BattleMsgProxy proxy;
    Releases releases;
};

// The place in the array is the expected sortOrder, 0 to 7, so moving a system in the world means
// moving it here too.
TEST_F(WorldTest, TheEightSystemsInTheirOrder) {
    BattleWorld* world = logic->battleWorld();
    const BattleSystem* order[] = {world->GetSystem<BattleLogicSystem>(),
                                   world->GetSystem<BattleCardRoleSystem>(),
                                   world->GetSystem<BattleCardPreviewLoadSystem>(),
                                   world->GetSystem<BattleEffectSystem>(),
                                   world->GetSystem<BattleCommandPlaySystem>(),
                                   world->GetSystem<BattleInputManagerSystem>(),
                                   world->GetSystem<BattleWarZoneRefreshSystem>(),
                                   world->GetSystem<BattlePlayTimeControlSystem>()};
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(order[i], nullptr) << i;
        EXPECT_EQ(order[i]->sortOrder, i);
    }
}

// Three messages are queued at once: a score, a power message that queues a command, and another
// score. The releases should fall on ticks 1, 2 and 4, with tick 3 spent on playing the command.
TEST_F(WorldTest, MessagesAndCommandsArePacedFrameByFrame) {
    proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_NEXT_SNAP_SCORE));
    proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_WAR_ZONE_POWER, Powers()));
    proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_NEXT_SNAP_SCORE));
    const long first = Tick();
    ASSERT_EQ(releases.frames.size(), 1u);
    EXPECT_EQ(releases.frames[0].second, first);
    const long r = Tick();  // a message that queued nothing: the next one a frame later
    ASSERT_EQ(releases.frames.size(), 2u);
    EXPECT_EQ(releases.frames[1].second, r);
    // The power message has reached its handlers, but its scores are still waiting in the queued
    // command, so the model is unchanged.
    EXPECT_EQ(data->warZoneDataManager->zoneDataArray[0].scores, (std::array<int32_t, 2>{0, 0}));
    Tick();  // R+1: the command plays and the zones are scored
    EXPECT_TRUE(data->commandManager->isBusy);
    const auto& zones = data->warZoneDataManager->zoneDataArray;
    EXPECT_EQ(zones[0].scores, (std::array<int32_t, 2>{3, 1}));
    EXPECT_EQ(zones[1].scores, (std::array<int32_t, 2>{0, 2}));
    EXPECT_EQ(ports->scoreRedraws, 1);
    // No third release yet: the loop took a command this frame and did not reach the dispatch.
    EXPECT_EQ(releases.frames.size(), 2u);
    const long r2 = Tick();  // R+2: idle again, the next message goes
    EXPECT_FALSE(data->commandManager->isBusy);
    ASSERT_EQ(releases.frames.size(), 3u);
    EXPECT_EQ(releases.frames[2].second, r2);
}

TEST_F(WorldTest, RoundTimerSendsTheRoundEndOnceWhenTheTimeRunsOut) {
    data->gameData->currentState = State::ROUNDING;
    auto& self = data->playerDataManager->playerDataArray[0];
    self.SetRoundTime(30.f);
    // 30 s at 0.25 s per frame is 120 frames. The loop covers frames 1 to 119, in which the state
    // must hold, and the tick after it is the 120th.
    for (int frame = 1; frame < 120; ++frame) {
        Tick(0.25f);
        ASSERT_EQ(data->gameData->currentState, State::ROUNDING) << frame;
    }
    Tick(0.25f);
    EXPECT_EQ(data->gameData->currentState, State::WAIT_PLAY_ANIM);
    // The stored round time is not what counts down; it still reads 30 after the timer has run
    // out.
    EXPECT_EQ(self.currentRoundTime, 30.f);
    data->gameData->currentState = State::ROUNDING;  // no new round time: no second request
    Tick(0.25f);
    EXPECT_EQ(data->gameData->currentState, State::ROUNDING);
}

TEST_F(WorldTest, BeforeTheGameStartTheFramesReadNoPlayers) {
    // The input phase opened before the players exist (a look message in that window).
    data->playerDataManager.reset();
    // With these managers gone, a system that reads them unchecked would crash in the ticks below.
    data->warZoneDataManager.reset();
    data->gameData->currentState = State::ROUNDING;
    for (int frame = 0; frame < 3; ++frame) Tick();
    EXPECT_EQ(data->gameData->currentState, State::ROUNDING);  // no timer ran out
}

TEST_F(WorldTest, HiddenCardsLeaveTheirPlaceAndPlayabilityFollowsEnergy) {
    const uint64_t hidden = data->PushCardToWarZone(1001, 601, 2, 1, 1, 0, nullptr, 0,
                                                    Data::CardRoleData::ProcessSource::SYNC_CARD);
    // Marks the card as if its view had already been hidden; the first tick below should then take
    // it out of its zone.
    data->FindCard(hidden)->hideState = Data::CardRoleData::HideState::HIDING_COMPLETE;
    const uint64_t cheap = data->AddHandCard(1002, 602, 4, 3, 0, 0, Data::ProcessOwnerType::CARD,
                                             Data::CardRoleData::ProcessSource::ROUND_START);
    const uint64_t zoned = data->PushCardToWarZone(1001, 603, 2, 1, 2, 0, nullptr, 0,
                                                   Data::CardRoleData::ProcessSource::SYNC_CARD);
    data->FindCard(zoned)->inputFlag = Data::CardRoleData::WAR_ZONE_TO_WAR_ZONE;
    data->gameData->currentState = State::ROUNDING;
    auto& self = data->playerDataManager->playerDataArray[0];
    self.SetRoundTime(100.f);
    struct Row {
        State state;
        int32_t energy;
        int32_t hand, zone;
    };
    // Energy 3 makes the hand card playable with flag 3, and energy 2 drops it to 0. The zone card
    // keeps 2 at either energy. Outside ROUNDING both fall to 0, even with energy 9.
    for (Row row : {Row{State::ROUNDING, 3, 3, 2}, Row{State::ROUNDING, 2, 0, 2},
                    Row{State::PLAY_ANIM, 9, 0, 0}}) {
        data->gameData->currentState = row.state;
        self.energy = row.energy;
        Tick();
        EXPECT_EQ(data->FindCard(cheap)->inputFlag, row.hand);
        EXPECT_EQ(data->FindCard(zoned)->inputFlag, row.zone);
    }
    const Data::CardRoleData& card = *data->FindCard(hidden);
    // The hidden card is still found by its handle. Its config has been cleared while backupConfig
    // is set, it belongs to no zone, and its hide state is back to UN_HIDE.
    EXPECT_EQ(card.config, nullptr);
    EXPECT_NE(card.backupConfig, nullptr);
    EXPECT_EQ(card.warZoneIndex, -1);
    EXPECT_EQ(card.hideState, Data::CardRoleData::HideState::UN_HIDE);
    EXPECT_TRUE(data->warZoneDataManager->zoneDataArray[1].cardPositionArray[0].empty());
}

TEST_F(WorldTest, TimeControlScalesThenFastForwardsAndReadsTheSceneOnce) {
    auto* control = logic->battleWorld()->GetSystem<BattlePlayTimeControlSystem>();
    control->OnBeginCatch();
    // Half a second of scaled time per frame, whatever the scale.
    auto step = [&] { Tick(0.5f / Platform::Time::timeScale()); };
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(Platform::Time::timeScale(), 1.f);  // 1.5 s: still waiting
    step();                                       // 2 s
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 3.f);
    for (int i = 0; i < 4; ++i) step();  // 4 s
    // At 4 s half of the stretch from 2 s to 6 s is over. The 2 above the base scale of 1 has
    // shrunk to 0.5 cubed, or 0.125 of itself, which gives 1.25.
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 1.f + 2.f * 0.125f);
    for (int i = 0; i < 3; ++i) step();
    // At 5.5 s fast-forward has not begun; it starts with the next step.
    EXPECT_LT(Platform::Time::timeScale(), 100.f);
    step();  // 6 s
    EXPECT_EQ(Platform::Time::timeScale(), 100.f);
    EXPECT_EQ(ports->fastForward, (std::vector<bool>{true}));
    control->OnEndCatch();
    // Ending the catch restores the normal scale and hides the fast-forward sign, which is why
    // `false` follows `true` in the record.
    EXPECT_EQ(Platform::Time::timeScale(), 1.f);
    EXPECT_EQ(ports->fastForward, (std::vector<bool>{true, false}));
    // A second catch uses the parameters read for the first, so the count stays at 1.
    control->OnBeginCatch();
    EXPECT_EQ(ports->reads, 1);
}

}  // namespace
}  // namespace Battle::Presentation

namespace Battle::Presentation {
namespace {

// The forwarder is given no world, so its calls have to find the running one by themselves. The
// effect is checked on the systems of this fixture's world.
TEST_F(WorldTest, ModelCallsReachTheWorld) {
    BattleWorldPorts forward;
    forward.OnBeginCatch();
    auto* control = logic->battleWorld()->GetSystem<BattlePlayTimeControlSystem>();
    EXPECT_TRUE(control->isCheck());
    forward.OnEndCatch();
    EXPECT_FALSE(control->isCheck());
    // No tick follows, so the ids must simply be waiting in the card system's list, in the order
    // given. UnloadCardRes takes them out later.
    const int32_t guids[] = {5, 6};
    forward.PreDestroyBackCards(guids);
    EXPECT_EQ(logic->battleWorld()->GetSystem<BattleCardRoleSystem>()->cardDestroyPreProcessArray,
              (std::vector<int32_t>{5, 6}));
}

}  // namespace
}  // namespace Battle::Presentation
