// The battle state through the real state loop and connector against the scripted server: the
// enter routine's steps and waits, the music choice, the ready requests, the exit routine, a
// second match, and the hand-over of held messages that other objects handle.
#include "battle/logic/BattleState.h"

#include <gtest/gtest.h>

#include <set>

#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "containers/Memory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "shell/ShellFixtures_testutil.h"

namespace Battle {
namespace {

using Battle::Testing::KeyOf;
using Battle::Testing::Log;
using Game::StateType;
using ::Testing::ScriptedGameServer;
using ::Testing::ServerReply;

// The battle ports and the audio in one log, with the scene loads seen at the presentation's
// start and the frame of each music change.
struct EntryPorts : Battle::Testing::RecordingBattlePorts, Game::IAudioHook {
    const Log* sceneLoads = nullptr;
    long musicFrame = -1;
    Platform::Routine StartPresentation(const std::vector<int32_t>& ids) override {
        // The number of scenes loaded so far: "scenes:1" in the log shows that the battle scene
        // was asked for before the presentation started.
        Note("scenes:" + std::to_string(sceneLoads->size()));
        return RecordingBattlePorts::StartPresentation(ids);
    }
    // An entry reads "bgm:KEY", with ":builtin" for the built-in resources and ":stranger" if the
    // owner is not the game root. A plain match of the entry therefore checks the owner as well.
    void PlayBGM(int32_t key, int64_t owner, bool builtIn) override {
        musicFrame = Platform::Time::frameCount();
        Note("bgm:" + std::to_string(key) + (builtIn ? ":builtin" : "") +
             (owner == Game::GameRoot::s_instance()->GetInstanceID() ? "" : ":stranger"));
    }
};

// Each test starts connected to the scripted server and past the login, with the recording ports
// and audio hook installed and empty logs.
class BattleEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Battle::Testing::InstallBattleState();
        ports->sceneLoads = &h.sceneLoads;
        BattlePorts::Install(ports);
        Game::ShellHooks::SetAudio(ports);
        h.Create();
        // Plain names here, while the tests look for the keys of full paths: "battle.mp3" is
        // expected as "BGM/battle.mp3" and "bg" as "Battlefield/bg/bg.png".
        h.root->globalParamater.defaultBattleBGM = "battle.mp3";
        h.root->globalParamater.defaultBattleBGPNG = "bg";
        h.root->globalParamater.homeAudioUrl = "home.mp3";
        ASSERT_TRUE(h.StartToLogin());
        ASSERT_TRUE(h.ConnectTo(server));
        // Drops what the start and login recorded, so that whole-log comparisons see the battle's
        // entries alone.
        ports->log.clear();
        h.sceneLoads.clear();
    }
    // The installed set is a static that outlives the fixture; without the reset the next test
    // would begin with these ports.
    void TearDown() override { BattlePorts::Reset(); }

    static msg::SCRspMatchSuccess Match(int mapId, std::vector<int32_t> kings,
                                        const std::string& room = "room-7") {
        msg::SCRspMatchSuccess m;
        m.set_roomid(room);
        m.set_mapid(mapId);
        for (int32_t k : kings) m.add_king(k);
        // Two cards in every match, which is the 2 in "presentation:start:2".
        for (int32_t id : {1001, 1002}) m.add_cardids(id);
        return m;
    }
    // Enters the battle and runs frames until its ready requests are out.
    bool EnterBattle(const msg::SCRspMatchSuccess& match) {
        // The server's count runs on through the whole test, so a repeated entry must wait for one
        // request more than before, not for the first.
        const size_t before = server.requestCount(msg::REQ_INSIDE_GM_LIST);
        h.root->EnterState(StateType::BATTLE, Game::BattleStateUserData{match});
        // The GM list request is the last one Enter sends, but the state change may still be
        // pending when the server has it, so both are awaited. The port log must then end with
        // "camera:attach", the last port call of the enter routine.
        return h.PumpUntil([&] {
            return server.requestCount(msg::REQ_INSIDE_GM_LIST) > before &&
                   h.root->pendingStateChanges() == 0;
        }) && h.TickUntil([&] {
            return !ports->log.empty() && ports->log.back() == "camera:attach";
        });
    }
    BattleState* state() { return h.root->GetState<BattleState>(StateType::BATTLE); }

    Game::Testing::ClientHarness h;
    ScriptedGameServer server;
    Battle::Testing::BattleTables tables;
    std::shared_ptr<EntryPorts> ports = std::make_shared<EntryPorts>();
};

TEST_F(BattleEntryTest, EnterStepsInOrderWithTheLoadingWaitAndTheReadyRequests) {
    ports->loadingDelayFrames = 3;
    ports->matchWaitShown = true;
    Platform::LogCapture log;
    ASSERT_TRUE(EnterBattle(Match(1, {11, 12})));
    // No ":builtin" suffix: map 1 has music of its own, and its key differs from the default.
    const std::string music = "bgm:" + std::to_string(KeyOf("BGM/map1.mp3"));
    EXPECT_EQ(ports->log, (Log{"camera:set", "loading:show", "matchwait:close", music, "scenes:1",
                               "presentation:start:2",
                               "background:" + std::to_string(KeyOf("Battlefield/bg/bg.png")),
                               "camera:attach"}));
    EXPECT_EQ(h.sceneLoads, (Log{"BattleScene"}));
    // Shown three frames after it was asked for; the routine goes on one frame later.
    EXPECT_EQ(ports->loadingShownFrame, ports->loadingAskedFrame + 3);
    // The waiting loop sees the popup in the frame it is shown, and the single NextFrame after the
    // loop puts the music one frame later.
    EXPECT_EQ(ports->musicFrame, ports->loadingShownFrame + 1);

    ASSERT_TRUE(server.WaitForRequests(msg::REQ_INSIDE_GM_LIST, 1));
    std::vector<::Testing::ReceivedRequest> sent;
    // Heartbeats are left out because they may fall anywhere between the others. What remains must
    // end with the ready request and then the GM list request.
    for (const auto& r : server.requests())
        if (r.id() != msg::REQ_HEART) sent.push_back(r);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2].id(), msg::REQ_READY);
    EXPECT_EQ(sent[sent.size() - 2].body.reqroomready().roomid(), "room-7");
    EXPECT_EQ(sent.back().id(), msg::REQ_INSIDE_GM_LIST);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "req room ready withReconnectEnable: False"));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "GM列表获取"));

    BattleState* battle = state();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->mainLogic(), nullptr);
    EXPECT_EQ(battle->mainLogic()->TemproomId, "room-7");
    EXPECT_EQ(Data::BattleDataManager::Get(), battle->mainLogic()->dataManager());
    EXPECT_EQ(Data::BattleDataManager::Get()->roomId, "room-7");
    EXPECT_EQ(Game::GameRoot::GetProxy<BattleMsgProxy>(), h.root->connector()->msgCallback());
}

TEST_F(BattleEntryTest, MatchWaitPopupIsClosedOnlyWhenShownAndTheReconnectFlagIsKept) {
    // No kings are needed here, since map 1 brings its own music and the kings are never
    // consulted.
    msg::SCRspMatchSuccess match = Match(1, {});
    match.set_isreconnect(true);
    Platform::LogCapture log;
    ASSERT_TRUE(EnterBattle(match));
    EXPECT_EQ(std::count(ports->log.begin(), ports->log.end(), "matchwait:close"), 0);
    EXPECT_TRUE(state()->reconnectEnable());
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "req room ready withReconnectEnable: True"));
    // Goes through the state lookup without a type and casts across to the interface, so it checks
    // that a caller who does not know BattleState can still read the flag.
    const auto* info =
        dynamic_cast<const Game::IBattleStateInfo*>(h.root->GetState(StateType::BATTLE));
    ASSERT_NE(info, nullptr);  // what the connection logic reads after a reconnection
    EXPECT_TRUE(info->reconnectEnable());
}

TEST_F(BattleEntryTest, MusicAndBackgroundOfTheMatch) {
    const int32_t defaultMusic = KeyOf("BGM/battle.mp3");
    const int32_t defaultBg = KeyOf("Battlefield/bg/bg.png");
    struct Case {
        int map;
        std::vector<int32_t> kings;
        int32_t music;
        int32_t bg;
        const char* logged;
    };
    // Map 1 has music, so its kings do not matter. Map 2 has none: king 11 gives both music and
    // background, while an empty king list or the unknown id 404 falls back to the defaults. Map
    // 77 has no row, so the default is used although king 11 is listed.
    const Case cases[] = {
        {1, {11, 12}, KeyOf("BGM/map1.mp3"), defaultBg, nullptr},
        {2, {11}, KeyOf("BGM/k11.mp3"), KeyOf("Battlefield/b11.png"), nullptr},
        {2, {}, defaultMusic, defaultBg, nullptr},
        {2, {404}, defaultMusic, defaultBg, "404 君主ID找不到"},  // the id, a blank, the text
        {77, {11}, defaultMusic, defaultBg, "map id 77 is not in the map table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        Platform::LogCapture log;
        ports->log.clear();
        ASSERT_TRUE(EnterBattle(Match(c.map, c.kings)));
        EXPECT_EQ(state()->musicKey(), c.music);
        // The rows share one state object. The third row, right after king 11's background, would
        // fail if that picture were carried over from the entry before.
        EXPECT_EQ(state()->bgSceneImage(), c.bg);
        const std::string bgm =
            "bgm:" + std::to_string(c.music) + (c.music == defaultMusic ? ":builtin" : "");
        // Counts the one expected entry and does not compare the whole log, which holds the other
        // port calls of the entry too.
        EXPECT_EQ(std::count(ports->log.begin(), ports->log.end(), bgm), 1) << bgm;
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // Two kings and no map music: each king can be picked.
    std::set<int32_t> picked;
    // Each seed gives one pick between the two kings, and the loop stops as soon as both have been
    // seen. Sixteen entries without the second king would fail the check below.
    for (uint32_t seed = 0; seed < 16 && picked.size() < 2; ++seed) {
        Platform::Random::InitState(seed);
        ASSERT_TRUE(EnterBattle(Match(2, {11, 12})));
        picked.insert(state()->musicKey());
    }
    EXPECT_EQ(picked, (std::set<int32_t>{KeyOf("BGM/k11.mp3"), KeyOf("BGM/k12.mp3")}));

    // Map music that is the default key is loaded from the built-in resources.
    h.root->globalParamater.defaultBattleBGMIndex = KeyOf("BGM/map1.mp3");
    ports->log.clear();
    ASSERT_TRUE(EnterBattle(Match(1, {11})));
    // The suffix comes from comparing keys alone: the music is still taken from map 1's row, but
    // it now equals the default, so it is played as built-in.
    EXPECT_EQ(std::count(ports->log.begin(), ports->log.end(),
                         "bgm:" + std::to_string(KeyOf("BGM/map1.mp3")) + ":builtin"),
              1);
}

TEST_F(BattleEntryTest, LeavingFreesTheBattleAndASecondMatchStartsAfresh) {
    // What the presentation's start-up made stands for its performer manager here (never used).
    static int performer = 0;
    // The lookup is a plain function pointer, so the lambda cannot capture anything; it reaches
    // performer only because that is static.
    BattleState::SetPerformerLookup(
        [] { return reinterpret_cast<Presentation::BattlePerformerManager*>(&performer); });
    // The count before any battle exists, to be met again exactly once the battle has been left.
    const int64_t persistent = Qk::Memory::LiveAllocations(Qk::Allocator::Persistent);
    ASSERT_TRUE(EnterBattle(Match(1, {}, "first")));
    EXPECT_EQ(state()->performerManager(),
              reinterpret_cast<Presentation::BattlePerformerManager*>(&performer));
    // Shows that a running battle does raise the count; without this, the equal count at the end
    // would prove nothing.
    EXPECT_GT(Qk::Memory::LiveAllocations(Qk::Allocator::Persistent), persistent);
    BattleMainLogic* first = state()->mainLogic();
    // The ref turns false when the component is destroyed, which the raw pointer cannot show.
    Platform::Ref<BattleMainLogic> firstRef(first);
    const BattleWorld* firstWorld = first->battleWorld();
    ASSERT_NE(firstWorld, nullptr);
    EXPECT_EQ(BattleWorld::instance(), firstWorld);

    ports->log.clear();
    h.root->EnterState(StateType::HOME);
    long homeEntered = -1;
    // Set after EnterState and still in time, because the home state is entered only in the frames
    // run below, once the battle's exit routine has ended.
    h.state(StateType::HOME).onEnter = [&](const std::any&) {
        homeEntered = Platform::Time::frameCount();
    };
    ASSERT_TRUE(h.TickUntil([&] { return h.Contains("entered:HOME"); }));
    // The whole exit as the ports see it. Freeing the logic root comes before "presentation:stop"
    // but makes no port call, so it leaves no entry.
    EXPECT_EQ(ports->log, (Log{"presentation:stop", "camera:clear",
                               "bgm:" + std::to_string(KeyOf("BGM/home.mp3")) + ":builtin"}));
    // musicFrame is now that of the home music, which the exit routine starts just before its
    // wait. At least, not exactly, three frames: the state change itself may take more.
    EXPECT_GE(homeEntered - ports->musicFrame, 3);  // the 0.3 s wait at 0.1 s frames
    EXPECT_EQ(Data::BattleDataManager::Get(), nullptr);
    // There is no current battle state after leaving, yet the state table still holds the object,
    // so the next line can ask it for its performer manager.
    EXPECT_EQ(BattleState::instance(), nullptr);
    EXPECT_EQ(h.root->GetState<BattleState>(StateType::BATTLE)->performerManager(), nullptr);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Platform::GameObject::Find("BattleMainLogic"), nullptr);
    EXPECT_EQ(BattleWorld::instance(), nullptr);
    EXPECT_EQ(h.root->connector()->msgCallback(), nullptr);
    EXPECT_EQ(Qk::Memory::LiveAllocations(Qk::Allocator::Persistent), persistent);

    // The same state object again: it must build a new logic root, world and data root, and the
    // room id shows that nothing of "first" is left.
    ASSERT_TRUE(EnterBattle(Match(1, {}, "second")));
    ASSERT_NE(state()->mainLogic(), nullptr);
    EXPECT_EQ(Data::BattleDataManager::Get()->roomId, "second");
    EXPECT_NE(BattleWorld::instance(), nullptr);
    EXPECT_EQ(state()->mainLogic()->battleWorld(), BattleWorld::instance());
    BattleState::SetPerformerLookup(nullptr);
}

TEST_F(BattleEntryTest, HeldMessagesOfOtherObjectsSurviveTheBattle) {
    ASSERT_TRUE(EnterBattle(Match(1, {})));
    BattleMsgProxy* proxy = Game::GameRoot::GetProxy<BattleMsgProxy>();
    ASSERT_NE(proxy, nullptr);
    server.Push(ServerReply::Of(msg::RSP_SYNC_CMD));
    server.Push(ServerReply::Of(msg::RSP_ACT_CHANGE_STATE));
    // Both messages must have arrived and be held before the battle is left, or the hand-over
    // would have nothing to show.
    ASSERT_TRUE(h.PumpUntil([&] { return proxy->heldIds().size() == 2; }));
    EXPECT_TRUE(h.models->log.empty());  // held: the always-on proxy has not seen it yet
    // Removes earlier entries, so that "entered:HOME" below can only come from this change of
    // state.
    h.log.clear();
    h.root->EnterState(StateType::HOME);
    ASSERT_TRUE(h.TickUntil([&] { return h.Contains("entered:HOME"); }));
    // Leaving the battle passed the activity message on to the proxy that handles it, exactly
    // once. The battle's own sync message leaves no entry there.
    EXPECT_EQ(h.models->log, (Log{"1:act-state"}));
    EXPECT_FALSE(h.Contains("HOME#1:6023"));  // handed over before the home proxy existed
}

// A round through the real connector: the server's game start, round start and two draws are
// released one at a time (the playback loop's part, done by hand here, with the round's entry
// step applied as its player would), the player stages a card and the king, and the round end and
// a snap reach the server with exactly the staged commands.
TEST_F(BattleEntryTest, ARoundsStagedMovesReachTheServer) {
    ASSERT_TRUE(EnterBattle(Match(1, {11, 12})));
    BattleMsgProxy* proxy = Game::GameRoot::GetProxy<BattleMsgProxy>();
    Data::BattleDataManager* data = Data::BattleDataManager::Get();
    ASSERT_NE(proxy, nullptr);
    ASSERT_NE(data, nullptr);
    data->ownPlayerId = Battle::Testing::kOwnId;

    msg::CSRspBody start;
    *start.mutable_rspgamestart() = Battle::Testing::GameStart();
    msg::CSRspBody round;
    round.mutable_rsproundstart()->set_energy(5);
    round.mutable_rsproundstart()->set_maxpushcount(3);
    round.mutable_rsproundstart()->set_roundtime(30);
    std::vector<ServerReply> replies{ServerReply::Of(msg::RSP_GAME_START, start),
                                     ServerReply::Of(msg::RSP_ROUND_START, round)};
    // Card 501 (id 1001) costs 1 and card 502 (id 1002) costs 3, against the 5 energy of the
    // round.
    for (auto [guid, id] : {std::pair{501, 1001}, {502, 1002}}) {
        msg::CSRspBody draw;
        draw.mutable_rspdrawcards()->mutable_card()->set_guid(guid);
        draw.mutable_rspdrawcards()->mutable_card()->set_cardid(id);
        draw.mutable_rspdrawcards()->mutable_card()->set_cost(id == 1001 ? 1 : 3);
        replies.push_back(ServerReply::Of(msg::RSP_DRAW_CARDS, draw));
    }
    for (const auto& reply : replies) server.Push(reply);
    // Four held messages: game start, round start and the two draws. They change no battle data
    // until DispatchMsg releases them.
    ASSERT_TRUE(h.PumpUntil([&] { return proxy->heldIds().size() == 4; }));
    while (!proxy->heldIds().empty()) {
        proxy->DispatchMsg();
        // Nothing plays the command queue in this test, so of all queued steps only the one that
        // enters the round is applied, by setting the state it stands for. A first handle of 1
        // means a round without input; anything else opens it for moves.
        for (const auto& command : data->commandManager->commandQueue) {
            if (command.type != Data::BattleCommandData::Type::TINY_PROCESS) continue;
            const auto& step = data->tinyProcessManager->dataPool.Get(command.handle);
            if (step.type == Data::BattleTinyProcessData::Type::ENTER_ROUNDING)
                data->gameData->currentState = step.GetHandle(0) == 1
                                                   ? Data::BattleGameData::State::ROUND_NONE_INPUT
                                                   : Data::BattleGameData::State::ROUNDING;
        }
        // Emptied after each message, so the next turn of the loop sees only the commands of the
        // message it releases.
        data->commandManager->commandQueue.clear();
    }
    // Staging below needs a round that takes input, so a wrong state stops the test here.
    ASSERT_EQ(data->gameData->currentState, Data::BattleGameData::State::ROUNDING);
    EXPECT_EQ(data->gameData->round, 1);
    ASSERT_EQ(data->handCardData->handAreaCards.size(), 2u);

    const uint64_t a = data->FindRoleDataByInstanceId(501);
    // The flag is set by hand here, before the card is made the current one and moved.
    data->FindCard(a)->inputFlag = Data::CardRoleData::HAND_AREA_TO_WAR_ZONE;
    ASSERT_TRUE(data->inputData->TrySetCurrentHandle(a));
    ASSERT_EQ(data->inputData->TryMoveToTargetZone(2, true), 1);
    ASSERT_TRUE(data->inputData->TryUseKing(0, 1));
    // 5 energy less the 1 of card 501 leaves 4; the king takes none, and card 502 is never staged.
    EXPECT_EQ(data->playerDataManager->playerDataArray[0].energy, 4);

    proxy->ReqRoundEnd();
    EXPECT_EQ(data->gameData->currentState, Data::BattleGameData::State::WAIT_PLAY_ANIM);
    EXPECT_TRUE(proxy->ReqSnap());
    EXPECT_EQ(data->gameData->lastSnapCount, 0);
    EXPECT_EQ(data->gameData->snapRound, 1);
    // A second snap in the same round is refused, and the count at the end confirms that just one
    // request went out.
    EXPECT_FALSE(proxy->ReqSnap());
    // The snap was requested after the round end, so once the server has it the round end can be
    // looked for too.
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_DOUBLE_SNAP, 1));
    std::vector<std::pair<int32_t, int32_t>> cmds;
    int roundEnds = 0;
    for (const auto& r : server.requests()) {
        if (r.id() != msg::REQ_PLAYER_ROUND_END) continue;
        ++roundEnds;
        EXPECT_EQ(r.body.reqroundend().round(), 1);
        for (const auto& c : r.body.reqroundend().cmds())
            cmds.emplace_back(c.cardguid(), c.warzoneidx());
    }
    EXPECT_EQ(roundEnds, 1);
    // Card 501 in zone 2 and the king, with guid 70, in zone 1, in the order they were staged.
    // Card 502, still in hand, must not appear.
    EXPECT_EQ(cmds, (std::vector<std::pair<int32_t, int32_t>>{{501, 2}, {70, 1}}));
    EXPECT_EQ(server.requestCount(msg::REQ_DOUBLE_SNAP), 1u);
}

}  // namespace
}  // namespace Battle
