// Playback of tiny steps and skill records through the battle world's loop: frame counts at
// 0.125 s per frame, the round-end request, a player's card move, the game end's score pulses, and
// the records' routines by header kind; the HUD; the effect system's lifetimes; card input by
// scripted pointer through the physics raycaster.
//
// Sections: tiny steps - skill and buff records - HUD - effects - input
#include <gtest/gtest.h>

#include <map>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/input/CardInput.h"
#include "battle/presentation/playback/BattleTinyProcessor.h"
#include "battle/presentation/playback/PlaybackCommon.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "battle/presentation/views/InfoParameters.h"
#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/input/InputDevice.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render2d/LineRenderer.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/InputModule.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/GameRoot.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/ShellHooks.h"
#include "shell/UICamera.h"
#include "shell/net/GameConnector.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"

namespace Battle::Presentation {
namespace {

using Data::BattleGameData;
using Kind = Data::BattleTinyProcessData::Type;
using State = BattleGameData::State;
// The step is an exact binary fraction, so sums of it carry no rounding error and the frame counts
// below can be exact: 0.5 s is 4 frames, 5 s is 40.
constexpr float kDt = 0.125f;

// A scene that notes what playback asks of it, with the frame, and gives every viewed card an
// object of its own.
struct RecordingScene : IPlaybackScene {
    // What was asked, with the frame number at that moment; tests compare these frames with the
    // ones Tick returns.
    std::vector<std::pair<std::string, long>> calls;
    std::map<uint64_t, Platform::GameObject*> views;
    std::vector<std::pair<int, ZoneSide>> pulses;
    std::vector<std::vector<int>> reorders;
    std::vector<int> destroyed;
    void Note(std::string what) {
        calls.push_back({std::move(what), Platform::Time::frameCount()});
    }
    // The first frame in which `what` was noted, or -1 when it was not. Later notes of the same
    // name are ignored, so a test that plays several rows clears `calls` between them.
    long FrameOf(const std::string& what) const {
        for (const auto& [name, frame] : calls)
            if (name == what) return frame;
        return -1;
    }
    // The object is made on the first request and reused afterwards, for whatever handle is asked.
    // Whether playback treats a card as viewed is therefore decided by its performerHandle and not
    // by this answer.
    Platform::Transform* CardView(uint64_t card) override {
        auto& go = views[card];
        if (!go) go = Platform::GameObject::Create("card" + std::to_string(card));
        return go->transform();
    }
    // Zone, side and slot are written into x, y and z, so a position tells which place it stands
    // for: zone 2, the own side, slot 1 gives (2, -1, 1).
    glm::vec3 ZoneSlotPosition(int zone, ZoneSide side, int slot) override {
        return {float(zone), side == ZoneSide::DOWN ? -1.f : 1.f, float(slot)};
    }
    // The dust flag goes into the name to tell a card that lands with dust from the plain
    // re-attachment, for which AttachZoneCards passes false.
    void AttachToZone(uint64_t, int, ZoneSide, int, bool dust, bool) override {
        Note(dust ? "attach zone dust" : "attach zone");
    }
    void AttachToHand(uint64_t, int index) override { Note("hand " + std::to_string(index)); }
    void StartScorePulse(int zone, ZoneSide side) override { pulses.push_back({zone, side}); }
    void HudSetNextRoundSnapHide() override { Note("snap tip hidden"); }
    void ShowResult(State) override { Note("result"); }
    // Set by a test to choose the zone under the pointer; -1 means no zone.
    int picked = -1;
    int PickedZone() override { return picked; }
    std::vector<Platform::Transform*> zones;
    Platform::Transform* hand = nullptr;
    // An index outside the filled list gives null, so tests that set up no zones have no zone
    // views.
    Platform::Transform* ZoneView(int zone) override {
        return zone >= 0 && zone < int(zones.size()) ? zones[zone] : nullptr;
    }
    Platform::Transform* HandArea() override { return hand; }
    std::vector<std::pair<std::string, std::any>> windows;
    void OpenWindow(const std::string& name, std::any parameter) override {
        windows.push_back({name, std::move(parameter)});
    }
    std::vector<std::string> descriptions;
    // Keeps the first text and hands on to the default, whose routine ends at once; a step that
    // sets a description thus takes no frames.
    Platform::Routine ApplyZoneDescription(int zone, std::string first,
                                           std::string second) override {
        descriptions.push_back(first);
        return IPlaybackScene::ApplyZoneDescription(zone, first, second);
    }
    // The same place for whichever card is asked, and away from the origin, so that a view found
    // at (5, 5, 0) must have been moved there.
    glm::vec3 CardTargetPosition(uint64_t) override { return {5, 5, 0}; }
    // Differs from the card target in each used axis, so that a flight to the deck cannot be
    // mistaken for one to a card's place.
    glm::vec3 SelfDeckPosition() override { return {-9, -9, 0}; }
    Platform::Transform* effectRoot = nullptr;
    Platform::Transform* EffectRoot() override { return effectRoot; }
    std::vector<uint64_t> shown;
    // Requests to hide are dropped: a card in `shown` was asked to be visible at least once since
    // the list was cleared.
    void SetShow(uint64_t card, bool show) override {
        if (show) shown.push_back(card);
    }
    int tipsShown = 0, tipsCleared = 0;
    void ShowZoneTip(int) override { ++tipsShown; }
    void ClearZoneTip() override { ++tipsCleared; }
    void ReorderZoneViews(const std::vector<int>& order) override { reorders.push_back(order); }
    void SetWarZoneDestroyState(int zone) override { destroyed.push_back(zone); }
};

class PlaybackTest : public ::testing::Test {
  protected:
    // Builds a started battle with an empty command queue, so that a test sees just the commands
    // it causes. The recording scene is installed first, and the model and proxy overrides are set
    // last, when both objects are ready to be used by playback.
    void SetUp() override {
        PlaybackScene::Install(scene);
        skills.ProcessCSV("ID\tCardOpenDisplay\n301\t0\n");
        logic = BattleMainLogic::Create();
        logic->Init("room", 1);
        data = logic->dataManager();
        Battle::Testing::StartGame(*data);
        // Starting the game may leave commands behind; without this they would be played in the
        // first ticks and shift the frame counts.
        data->commandManager->commandQueue.clear();
        proxy.UseDataRoot(data);
        proxy.OnInit(&connector);
        // Playback finds its model and proxy through these overrides, so they must point at this
        // fixture's battle before a step runs.
        BattleModelSource::dataRootOverride = data;
        BattleModelSource::proxyOverride = &proxy;
    }
    // The overrides and the installed scene are global and would outlive the fixture, leaving the
    // next test with pointers to a battle that has ended.
    void TearDown() override {
        logic->Destroy();
        proxy.OnDispose();
        BattleModelSource::dataRootOverride = nullptr;
        BattleModelSource::proxyOverride = nullptr;
        PlaybackScene::Reset();
    }
    // Plays one frame of 0.125 s and returns that frame's number.
    long Tick() {
        engine.Tick(kDt);
        return Platform::Time::frameCount();
    }
    // Frames a step lasts when started between two frames: 0 when it ends at once.
    int FramesOf(Data::BattleTinyProcessData step) {
        BattleTinyProcessor processor;
        Platform::RoutineHost host;
        // A routine runs up to its first wait as soon as it is started. A step that waits for
        // nothing is already over here and counts 0 frames.
        Platform::RoutineHandle handle = host.StartRoutine(processor.Process(step));
        int frames = 0;
        // The limit turns a step that does not end into a wrong count instead of a test that
        // hangs.
        while (handle.isRunning() && frames < 1000) {
            Tick();
            ++frames;
        }
        return frames;
    }
    // The handle is also the carrier for other numbers: ENTER_ROUNDING reads a lock flag from it
    // and the king cut-in a king's handle.
    static Data::BattleTinyProcessData Step(Kind kind, uint64_t handle = 0, int frameCount = 0) {
        Data::BattleTinyProcessData step;
        step.type = kind;
        step.ApplyHandle(handle);
        step.frameCount = frameCount;
        return step;
    }
    // The frame in which the model first shows `state`, ticking at most `limit` frames.
    long FrameWhen(const std::function<bool()>& seen, int limit = 100) {
        // The condition is tested after each frame and not before the first, so a state that
        // already holds is reported with the next frame's number.
        for (int i = 0; i < limit; ++i) {
            const long f = Tick();
            if (seen()) return f;
        }
        return -1;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Platform::Engine engine;
    Battle::Testing::BattleTables tables;
    Config::SkillTemplateManager skills;
    std::shared_ptr<RecordingScene> scene = std::make_shared<RecordingScene>();
    BattleMainLogic* logic = nullptr;
    Data::BattleDataManager* data = nullptr;
    Net::GameConnector connector;
    BattleMsgProxy proxy;
};

TEST_F(PlaybackTest, StepsLastTheirFrames) {
    struct Row {
        Data::BattleTinyProcessData step;
        int frames;
    } rows[] = {{Step(Kind::WAIT_FRAME, 0, 0), 2},
                {Step(Kind::WAIT_FRAME, 0, 3), 5},
                {Step(Kind::WAIT_FRAME, 0, -1), 1},
                {Step(Kind::ENTER_ROUNDING, 1), 0},
                {Step(Kind::APPLY_WAR_ZONE_STATE), 0},
                {Step(Kind::REFRESH_WAR_ZONE_SCORE_ONLY), 0},
                {Step(Kind(99)), 0},
                {Step(Kind::REFRESH_WAR_ZONE), 3}};  // an empty group still runs 0.4 s, its first
                                                     // frame's step counting
    for (const Row& row : rows) EXPECT_EQ(FramesOf(row.step), row.frames) << int(row.step.type);
}

TEST_F(PlaybackTest, EnterRoundingFollowsTheLockFlagAndYieldDispatchLastsTwoFrames) {
    // The flag travels as the step's handle. Just the value 1 locks the input here; 7 behaves like
    // 0, so the flag is not taken as "nonzero".
    for (auto [flag, state] :
         {std::pair{1u, State::ROUND_NONE_INPUT}, {0u, State::ROUNDING}, {7u, State::ROUNDING}}) {
        EXPECT_EQ(FramesOf(Step(Kind::ENTER_ROUNDING, flag)), 0);
        EXPECT_EQ(data->gameData->currentState, state) << flag;
    }
    // No tutorial is running in this test, so what remains of the wait is the two delivery frames:
    // still running after the first tick and done after the second.
    Platform::RoutineHost host;
    auto handle =
        host.StartRoutine(BattleProcessorHelper::YieldDispatch(EEventType::BATTLE_START, 1));
    Tick();
    EXPECT_TRUE(handle.isRunning());
    Tick();
    EXPECT_TRUE(handle.isDone());
}

// A tutorial action that runs for three seconds of scaled time from its creation.
struct TimedTutorial : Game::ITutorialSystem {
    // The end is fixed when the object is made, so the moment of creation decides how many frames
    // a test has to count.
    double until = Platform::Time::timeAsDouble() + 3.0;
    // The small slack keeps a rounding error in the summed time from costing one more frame.
    bool IsIdle() const override { return Platform::Time::timeAsDouble() >= until - 1e-9; }
};

TEST_F(PlaybackTest, YieldDispatchWaitsForARunningTutorialAction) {
    // The factory has to be in place before CreateTutorialSystem asks it for the tutorial below.
    Game::ShellHooks::SetTutorialFactory([] { return std::make_unique<TimedTutorial>(); });
    auto* go = Platform::GameObject::Create("GameRoot");
    auto* root = go->AddComponent<Game::GameRoot>();
    // The root gets a frame of its own before the tutorial is made; time spent here does not count
    // towards the three seconds.
    Tick();
    root->CreateTutorialSystem();  // the action starts now: 3 s, 24 frames
    Platform::RoutineHost host;
    auto wait =
        host.StartRoutine(BattleProcessorHelper::YieldDispatch(EEventType::BATTLE_START, 1));
    int frames = 0;
    // The two delivery frames lie inside the tutorial's run and add nothing: 3 s at 0.125 s are 24
    // frames, not 26.
    while (wait.isRunning() && frames < 100) {
        Tick();
        ++frames;
    }
    EXPECT_EQ(frames, 24);  // the first frame in which the action has ended
    // The root and the factory are reached from outside this test, so both are taken away again;
    // otherwise later waits would meet this tutorial.
    Platform::DestroyImmediate(go);
    Game::ShellHooks::SetTutorialFactory(nullptr);
}

TEST_F(PlaybackTest, EndTurnSendsTwoFramesLaterOnlyWhileTheRoundIsOpen) {
    struct Row {
        const char* name;
        int clearAfter;  // frames after the press at which the flag is cleared (-1 never)
        bool leaveRounding;
        long expected;  // frame offset of the request, -1 none
    } rows[] = {{"sent", -1, false, 2},
                {"tutorial clears", 1, false, -1},
                {"round left meanwhile", -1, true, -1}};
    // The three rows share one battle. Setting the state back to ROUNDING at the top of the loop
    // undoes what the row before has left.
    for (const Row& row : rows) {
        data->gameData->currentState = State::ROUNDING;
        Tick();                 // the loop is idle
        data->ApplyRoundEnd();  // pressed in the next frame
        // The number of the first frame played in the loop below, so offset 0 is the frame in
        // which the press is first seen.
        const long c = Platform::Time::frameCount() + 1;
        long sentAt = -1;
        for (int i = 0; i < 8; ++i) {
            const long f = Tick();
            // Applied after frame c + 1 has been played, one frame before the request would go out
            // at c + 2; the request is thus stopped at the last moment.
            if (f - c == row.clearAfter) data->SetReqRoundEnable(false);
            // The round is left right after frame c. The flag stays set in this row, so it is the
            // state that must hold the request back.
            if (row.leaveRounding && f == c) data->gameData->currentState = State::PLAY_ANIM;
            // WAIT_PLAY_ANIM marks the request as sent. The first frame that shows it is kept, as
            // the state stays for the frames that follow.
            if (sentAt < 0 && data->gameData->currentState == State::WAIT_PLAY_ANIM) sentAt = f - c;
        }
        EXPECT_EQ(sentAt, row.expected) << row.name;
    }
}

TEST_F(PlaybackTest, AnOwnCardMoveReachesItsSlotOneFrameLaterAndTheNextCommandWaitsForTheLayout) {
    const uint64_t card = data->PushCardToWarZone(1001, 601, 2, 1, 1, 0, nullptr, 0,
                                                  Data::CardRoleData::ProcessSource::SYNC_CARD);
    // Any value but 0 marks the card as having a view; without one the move would wait for it.
    data->FindCard(card)->performerHandle = 5;
    // Pushing the card may have queued commands of its own; the test plays its two steps and
    // nothing else.
    data->commandManager->commandQueue.clear();
    Tick();
    data->QueueStep(Kind::CLIENT_MOVE_CARD, card);
    // Serves as a marker: with flag 1 it sets ROUND_NONE_INPUT, which can be seen from outside in
    // the frame where the second command runs.
    data->QueueStep(Kind::ENTER_ROUNDING, uint64_t(1));
    data->gameData->currentState = State::PLAY_ANIM;
    // The first frame that FrameWhen will play, from which the landing and the next command are
    // counted.
    const long s = Platform::Time::frameCount() + 1;
    const long next =
        FrameWhen([&] { return data->gameData->currentState == State::ROUND_NONE_INPUT; });
    EXPECT_EQ(scene->FrameOf("attach zone dust"), s + 1);
    EXPECT_EQ(next, s + 7);
    // The scene's slot formula gives this place: zone 1 is x = 1, owner 0 is the DOWN side with y
    // = -1, slot 0 is z = 0.
    const glm::vec3 at = scene->views[card]->transform()->position();
    EXPECT_EQ(at, glm::vec3(1, -1, 0));  // zone 1, own side, slot 0
}

TEST_F(PlaybackTest, ACardMoveWithoutPlaceOrViewEndsWithALogLine) {
    Platform::LogCapture log;
    Tick();                                                       // a frame time to count
    EXPECT_EQ(FramesOf(Step(Kind::CLIENT_MOVE_CARD, 12345)), 3);  // only the layout pass
    EXPECT_TRUE(log.Contains("is in no hand or zone"));
    // This card has a place in zone 0 but its performerHandle is left unset, so the step waits for
    // a view until its time limit.
    const uint64_t card = data->PushCardToWarZone(1001, 602, 2, 1, 0, 0, nullptr, 0,
                                                  Data::CardRoleData::ProcessSource::SYNC_CARD);
    const int frames = FramesOf(Step(Kind::CLIENT_MOVE_CARD, card));
    EXPECT_EQ(frames, 40 + 3);  // 5 s at 0.125 s, then the layout pass
    EXPECT_TRUE(log.Contains("got no view in 5 s"));
}

// Zone 0 is a tie of 3 to 3 and gets no pulse; zone 1 is won 5 to 2 by the own side, drawn DOWN,
// and zone 2 is lost 1 to 4, so UP pulses. The rows vary the round and the escape.
TEST_F(PlaybackTest, GameEndPulsesTheWinnersAndSnapsOnlyInTheLastRound) {
    auto& zones = data->warZoneDataManager->zoneDataArray;
    zones[0].scores = {3, 3};
    zones[1].scores = {5, 2};
    zones[2].scores = {1, 4};
    struct Row {
        int round;
        bool escaped;
        bool snapped;
    } rows[] = {{6, false, true}, {5, false, false}, {6, true, false}};
    for (const Row& row : rows) {
        // The rows share one scene, so the notes of the row before are dropped; FrameOf would
        // otherwise find its "result".
        scene->pulses.clear();
        scene->calls.clear();
        data->gameData->round = row.round;
        data->gameData->maxGameRound = 6;
        data->isEscape = row.escaped;
        data->gameData->snapScore = 1;
        data->gameData->nextRoundSnapScore = 4;
        FramesOf(Step(Kind::GAME_END));
        EXPECT_EQ(scene->pulses,
                  (std::vector<std::pair<int, ZoneSide>>{{1, ZoneSide::DOWN}, {2, ZoneSide::UP}}));
        // A snap replaces the current score with the next round's: 1 becomes 4 in round 6 of 6. In
        // round 5, or after an escape, it stays 1 and the tip is not hidden either.
        EXPECT_EQ(data->gameData->snapScore, row.snapped ? 4 : 1) << row.round;
        EXPECT_EQ(scene->FrameOf("snap tip hidden") != -1, row.snapped);
        EXPECT_NE(scene->FrameOf("result"), -1);
    }
}

// A game over or a zone refresh before the game start made the zones: logged, no zone is touched,
// and the game over still shows its result.
TEST_F(PlaybackTest, GameEndAndZoneRefreshBeforeTheZonesExistSkipOnlyTheZones) {
    data->warZoneDataManager.reset();
    Platform::LogCapture log;
    FramesOf(Step(Kind::GAME_END));
    EXPECT_TRUE(scene->pulses.empty());
    EXPECT_NE(scene->FrameOf("result"), -1);
    EXPECT_TRUE(log.Contains("game result: the war zones are not set up yet"));
    EXPECT_EQ(FramesOf(Step(Kind::REFRESH_WAR_ZONE)), 0);
    EXPECT_TRUE(log.Contains("zone refresh: the war zones are not set up yet"));
}

// A king handle that the battle does not know is logged and the step ends in the frame it started
// in, without loading a thing.
TEST_F(PlaybackTest, AnUnknownKingPlaysNoCutIn) {
    Platform::LogCapture log;
    EXPECT_EQ(FramesOf(Step(Kind::KING_KILL_START_PLAY, 9999)), 0);
    EXPECT_TRUE(log.Contains("king cut-in: king 9999 is not in the battle"));
}

// ---- skill and buff records ------------------------------------------------------------------

class RecordPlaybackTest : public PlaybackTest {
  protected:
    // Adds one skill to the battle as the server would announce it: instance id 900 with skill id
    // 301, the row that the base fixture put into the skill table. The base runs first because the
    // proxy needs the model it writes to. The tests reach this skill through its instance id.
    void SetUp() override {
        PlaybackTest::SetUp();
        msg::CSRspBody body;
        auto* s = body.mutable_rspsyncskillinfo();
        s->set_skillguid(900);
        s->set_skillid(301);
        s->set_type(msg::INIT_WARZONE);
        s->set_guid(2);
        proxy.OnSyncSkillInit(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_SKILL_INIT, body));
        // Whatever the announcement queued is dropped, so that playback starts with the records
        // the tests make.
        data->commandManager->commandQueue.clear();
    }
};

TEST_F(RecordPlaybackTest, AFirstCardSkillStartsAFrameAfterItsReleaseAndCountsTwoFramesLater) {
    // Set before the messages arrive, as they are to be held and released by the playback loop.
    data->gameData->currentState = State::PLAY_ANIM;
    msg::CSRspBody body;
    auto* m = body.mutable_rspcmdmustpushcard();
    m->set_type(msg::SKILL_EXECUTE);
    m->set_guid(900);
    m->set_warzoneguid(1);
    proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(msg::RSP_NEXT_MUST_PUSH_CARD, body));
    // An empty second message behind the skill. It shows that the next message has to wait until
    // the first one's command has been played and counted.
    msg::CSRspBody later;
    proxy.OnProcessMsg(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_NEXT_SNAP_SCORE, later));
    // The store gives out its own handles; the map leads from the instance id 900 of the message
    // to the handle used for the lookups below. `at` throws if the skill was not stored.
    const uint64_t first = data->skillManager->hashKeyMap().at(900);
    const long r = Tick();  // released; the skill command waits
    ASSERT_EQ(data->commandManager->commandQueue.size(), 1u);
    Tick();  // R+1: taken
    EXPECT_TRUE(data->commandManager->commandQueue.empty());
    EXPECT_EQ(data->skillManager->Get(first).data.completeCount, 0);
    Tick();  // R+2: the routine's frame
    EXPECT_EQ(data->skillManager->Get(first).data.completeCount, 0);
    const long r3 = Tick();  // R+3: __ProcessEffect's frame, then counted
    EXPECT_EQ(data->skillManager->Get(first).data.completeCount, 1);
    EXPECT_EQ(r3, r + 3);
    EXPECT_TRUE(data->commandManager->isBusy);
    Tick();  // R+4: idle, the next message goes
    EXPECT_FALSE(data->commandManager->isBusy);
}

TEST_F(RecordPlaybackTest, AnExchangeReordersTheZoneViewsUnlessAnIdRepeats) {
    auto& store = *data->skillManager;
    const uint64_t h = store.GetHandleByInstanceId(900);
    // The ids are distinct in the first case, and the order {2, 0, 1} reaches the scene unchanged:
    // slot 0 then shows the view that stood in slot 2. In the second case the id 1 occurs twice,
    // which is no permutation, and the scene is not asked to reorder.
    for (auto [ids, expected] :
         {std::pair{std::array{2, 0, 1}, std::vector<std::vector<int>>{{2, 0, 1}}},
          {std::array{1, 1, 0}, std::vector<std::vector<int>>{}}}) {
        scene->reorders.clear();
        // The same skill record gets a new header in each pass; this kind carries its data in the
        // header, so the list of rows is empty.
        Process::TargetDataHelper::CreateTargetDataHeader(
            store.Get(h), Process::HeaderType::EXCHANGE_WARZONE_PROCESS,
            Process::ExchangeWarZoneHeader{ids[0], ids[1], ids[2]}, *data->targetDataComManager,
            *data->targetListDataComManager,
            std::span<const Process::CardRow<Process::HeaderType::EXCHANGE_WARZONE_PROCESS>>{});
        Platform::RoutineHost host;
        auto run = host.StartRoutine(PresentationPorts::Get().PlaySkill(h));
        for (int i = 0; i < 10 && run.isRunning(); ++i) Tick();
        EXPECT_EQ(scene->reorders, expected);
    }
}

TEST_F(RecordPlaybackTest, ADestroyRecordHidesOnlyTheCardsThatAreNotImmune) {
    auto& store = *data->skillManager;
    const uint64_t h = store.GetHandleByInstanceId(900);
    const uint64_t a = data->PushCardToWarZone(1001, 611, 2, 1, 0, 1, nullptr, 0,
                                               Data::CardRoleData::ProcessSource::SYNC_CARD);
    const uint64_t b = data->PushCardToWarZone(1001, 612, 2, 1, 0, 1, nullptr, 0,
                                               Data::CardRoleData::ProcessSource::SYNC_CARD);
    // The flag marks an immune card: `a` must stay, `b` must go.
    const Process::DestroyCardRow rows[] = {{a, true}, {b, false}};
    Process::TargetDataHelper::CreateTargetDataHeader(
        store.Get(h), Process::HeaderType::DESTROY_CARDS_PROCESS, Process::PlaceholderHeader{},
        *data->targetDataComManager, *data->targetListDataComManager,
        std::span<const Process::DestroyCardRow>(rows));
    Platform::RoutineHost host;
    auto run = host.StartRoutine(PresentationPorts::Get().PlaySkill(h));
    // Checked before the first tick: the start of the routine runs up to its first wait, and `b`
    // is marked HIDING within that stretch.
    EXPECT_EQ(data->FindCard(a)->hideState, Data::CardRoleData::HideState::UN_HIDE);
    EXPECT_EQ(data->FindCard(b)->hideState, Data::CardRoleData::HideState::HIDING);
    // The remaining frames belong to the hiding of `b`. The second check on `a` makes sure that
    // nothing later in the routine reaches the immune card.
    for (int i = 0; i < 10 && run.isRunning(); ++i) Tick();
    EXPECT_EQ(data->FindCard(a)->hideState, Data::CardRoleData::HideState::UN_HIDE);
}

TEST_F(RecordPlaybackTest, ARecordWithoutHeaderOrRowsPlaysAsEmpty) {
    auto& store = *data->skillManager;
    const uint64_t h = store.GetHandleByInstanceId(900);
    // A header kind that needs data but has a data handle of 0: the record is played as empty and
    // logged instead of being read.
    store.Get(h).header.msgId = Process::HeaderType::HAND_CARDS_PROCESS;
    store.Get(h).header.dataHandle = 0;
    Platform::LogCapture log;
    Platform::RoutineHost host;
    auto run = host.StartRoutine(PresentationPorts::Get().PlaySkill(h));
    Tick();
    EXPECT_TRUE(run.isDone());  // one frame after the empty routine
    EXPECT_TRUE(log.Contains("has no header; played as empty"));
    // COUNT is no playable kind. The record takes the same path as an empty one and also lasts one
    // frame.
    store.Get(h).header.msgId = Process::HeaderType::COUNT;
    auto run2 = host.StartRoutine(PresentationPorts::Get().PlaySkill(h));
    Tick();
    EXPECT_TRUE(run2.isDone());
}

TEST_F(PlaybackTest, ReadyTextsCountTheRoundsUntilTheReveal) {
    Config::ZhCNLanguageTemplate language;
    language.ProcessCSV("ID\tKey\tText\n1\tsys_map_2\t{0} round\n2\tsys_map_3\t{0} rounds\n");
    // The text counts 4 minus the round. Round 2 gives 2 and the plural text, round 3 gives 1 and
    // the singular one; rounds 4 and 5 give 0 and -1 and clear the text.
    data->warZoneDataManager->zoneDataArray[0].revalRound = 4;
    for (auto [round, text] : {std::pair{2, "2 rounds"}, {3, "1 round"}, {4, ""}, {5, ""}}) {
        scene->descriptions.clear();
        data->gameData->round = round;
        EXPECT_EQ(FramesOf(Step(Kind::WAR_ZONE_READY_SHOW, 0)), 0);
        // The description is set exactly once per step, in the rounds without a count too: there
        // an empty text replaces the old one.
        EXPECT_EQ(scene->descriptions, (std::vector<std::string>{text})) << round;
    }
}

// Plays a record of the skill 900 with the given header kind, block and rows; frames it lasted.
class RecordRowsTest : public RecordPlaybackTest {
  protected:
    template <typename H, typename R>
    uint64_t Store(Process::HeaderType type, const H& header, std::vector<R> rows) {
        // Writes header and rows into the skill 900 and returns its handle for Play. A second call
        // replaces what the record played before.
        auto& store = *data->skillManager;
        const uint64_t h = store.GetHandleByInstanceId(900);
        Process::TargetDataHelper::CreateTargetDataHeader(
            store.Get(h), type, header, *data->targetDataComManager,
            *data->targetListDataComManager, std::span<const R>(rows.data(), rows.size()));
        // The record points at the fixture's config, so a test can change a setting there and the
        // next Play sees it.
        store.Get(h).configData = &config;
        return h;
    }
    // Plays the record to its end and returns its length in frames, with 200 as the limit for a
    // routine that does not end.
    int Play(uint64_t h) {
        Platform::RoutineHost host;
        auto run = host.StartRoutine(PresentationPorts::Get().PlaySkill(h));
        int frames = 0;
        while (run.isRunning() && frames < 200) {
            Tick();
            ++frames;
        }
        return frames;
    }
    // A card placed in a zone for side 0, the own one, or side 1. Its performerHandle is set to
    // the guid, which is not 0, so that playback treats the card as viewed and does not wait or
    // skip it.
    uint64_t ZoneCard(int guid, int zone, int side) {
        const uint64_t c = data->PushCardToWarZone(1001, guid, 2, 1, zone, side, nullptr, 0,
                                                   Data::CardRoleData::ProcessSource::SYNC_CARD);
        data->FindCard(c)->performerHandle = uint64_t(guid);
        return c;
    }
    // The two hands are filled through different calls of the model; owner 0 takes the own one. As
    // with zone cards, the guid doubles as a performerHandle that is not 0.
    uint64_t HandCard(int guid, int owner) {
        const uint64_t c =
            owner == 0 ? data->AddHandCard(1001, guid, 2, 1, 0, 0, Data::ProcessOwnerType::CARD,
                                           Data::CardRoleData::ProcessSource::ROUND_START)
                       : data->AddCardToEnemyHand(1001, guid, 2, 1,
                                                  Data::CardRoleData::ProcessSource::ROUND_START);
        data->FindCard(c)->performerHandle = uint64_t(guid);
        return c;
    }
    Config::SkillOrBuffBaseConfig config;
};

struct HandEvents : Qk::IEventHandler<GameEvents::SingleParaEvent<int>> {
    std::vector<int> ids;
    // The handler receives whatever event has this payload type, so it picks out the get-card
    // event by its type and keeps the card id.
    void OnRun(GameEvents::SingleParaEvent<int> e) override {
        if (e.eEventType == GameEvents::EEventType::BATTLE_SELF_GET_HAND_CARD)
            ids.push_back(e.eventPara);
    }
};

TEST_F(RecordRowsTest, HandChangesRaiseTheGetCardEventOnlyWhereACardReachesAHand) {
    using H = Process::HandCardsProcessHeader;
    using Hide = Data::CardRoleData::HideState;
    // Events raised during playback are queued on this centre and reach the handler when the test
    // updates the dispatcher.
    LogicData::GameEventCenterSystem centre;
    centre.OnCreate();
    // The event count and the hiding do not go together: an opponent's ADD raises the event and
    // hides the card, while an opponent's BACK hides it without an event. A BACK that failed hides
    // even an own card.
    struct Row {
        const char* name;
        int32_t status;
        bool own;
        bool fromZone;
        bool success;
        size_t events;
        Hide hidden;
    } rows[] = {{"own ADD", H::ADD, true, false, true, 1, Hide::UN_HIDE},
                {"opponent ADD", H::ADD, false, false, true, 1, Hide::HIDING},
                {"own BACK", H::BACK, true, true, true, 1, Hide::UN_HIDE},
                {"opponent BACK", H::BACK, false, true, true, 0, Hide::HIDING},
                {"failed BACK", H::BACK, true, true, false, 0, Hide::HIDING},
                {"DISCARD", H::DISCARD, true, false, true, 0, Hide::HIDING}};
    int guid = 900;
    for (const Row& row : rows) {
        HandEvents events;
        centre.dispatcher().AddEventHandler<GameEvents::SingleParaEvent<int>>(&events);
        // The guid is raised first, so the cards get 901 to 906 and no two rows share one.
        const uint64_t card =
            row.fromZone ? ZoneCard(++guid, 1, row.own ? 0 : 1) : HandCard(++guid, row.own ? 0 : 1);
        // Making the card may queue commands; they are removed so that Play runs the record alone.
        data->commandManager->commandQueue.clear();
        scene->calls.clear();
        const uint64_t h =
            Store(Process::HeaderType::HAND_CARDS_PROCESS, H{row.own ? 0 : 1, row.status},
                  std::vector<H::Data>{{card, row.success}});
        Play(h);
        // Delivers what the routine has queued. It must come after Play, as before this call the
        // handler has seen nothing.
        centre.dispatcher().OnUpdate();
        EXPECT_EQ(events.ids.size(), row.events) << row.name;
        if (!events.ids.empty()) EXPECT_EQ(events.ids[0], 1001) << row.name;
        // A hidden card's view is released and the card taken out of its place.
        EXPECT_EQ(data->FindCard(card)->config == nullptr, row.hidden == Hide::HIDING) << row.name;
        if (row.status == H::BACK && row.own && row.success) {
            // The card has left its zone in the model, and the view is then inserted at the last
            // index of the hand: with three cards in hand the note is "hand 2".
            EXPECT_EQ(data->FindCard(card)->warZoneIndex, -1);  // the model moved it first
            EXPECT_NE(scene->FrameOf("hand " +
                                     std::to_string(data->handCardData->handAreaCards.size() - 1)),
                      -1);
        }
        // The handler is a local of this pass, so it has to be removed before the pass ends and
        // the centre is left with a pointer to it.
        centre.dispatcher().Remove<GameEvents::SingleParaEvent<int>>(&events);
    }
    centre.OnDestroy();
}

TEST_F(RecordRowsTest, PushedCardsShowByTheirRevealSetting) {
    Platform::LogCapture log;
    // With setting 1 the card is neither shown nor placed here, with 0 it is both. The value 2 is
    // treated like 0 and leaves a log line.
    for (auto [open, shown, placed] :
         {std::tuple{1, false, false}, {0, true, true}, {2, true, true}}) {
        const uint64_t card = ZoneCard(950 + open, 2, 0);
        scene->shown.clear();
        config.CardOpenDisplay = open;
        Platform::Transform* view = scene->CardView(card);
        // Put at the origin first, so that being at (5, 5, 0) afterwards proves that this record
        // placed it.
        view->SetPosition({0, 0, 0});
        Play(Store(Process::HeaderType::PUSH_CARDS_PROCESS, Process::PushCardsProcessHeader{0},
                   std::vector<Process::PushCardsProcessHeader::Data>{{card}}));
        EXPECT_EQ(!scene->shown.empty(), shown) << open;
        EXPECT_EQ(view->position() == glm::vec3(5, 5, 0), placed) << open;
    }
    EXPECT_TRUE(log.Contains("Push card 翻牌配置有问题 0 CardOpenDisplay 2"));
}

TEST_F(RecordRowsTest, AssignedCardsFlyTogetherIn06SecondsAndSwapsTakeTwoHalfSeconds) {
    using AssignRow = Process::CardRow<Process::HeaderType::MOVE_CARD_TO_ASSIGN_ZONE_PROCESS>;
    std::vector<AssignRow> rows;
    // One card in each of the three zones, so the flights have different starts but end in the
    // same place.
    for (int i = 0; i < 3; ++i) rows.push_back({ZoneCard(960 + i, i, 0)});
    // Gives the engine a frame time, which the flight counts as its first step when it is started.
    Tick();
    const uint64_t h = Store(Process::HeaderType::MOVE_CARD_TO_ASSIGN_ZONE_PROCESS,
                             Process::PlaceholderHeader{}, rows);
    Platform::RoutineHost host;
    auto run = host.StartRoutine(PresentationPorts::Get().PlaySkill(h));
    // Counts the cards standing exactly on the target. The comparison has no tolerance: a mover
    // must end on the target itself and not near it.
    auto arrived = [&] {
        int n = 0;
        for (const auto& r : rows)
            n += scene->CardView(r.cardHandle)->position() == glm::vec3(5, 5, 0);
        return n;
    };
    for (int i = 0; i < 3; ++i) Tick();  // 0.125 at the start, then 0.5 s
    EXPECT_EQ(arrived(), 0);
    // The flight lasts 0.6 s. After three frames the time is 0.5 s, so the fourth, at 0.625 s, is
    // the first one past the end.
    Tick();  // 0.625 s: all three at once
    EXPECT_EQ(arrived(), 3);

    const uint64_t src = ZoneCard(970, 1, 0);
    const uint64_t dest = HandCard(971, 0);
    const uint64_t swap =
        Store(Process::HeaderType::SWAP_CARD_FROM_DECK_PROCESS, Process::PlaceholderHeader{},
              std::vector<Process::SwapCardRow>{{src, dest}});
    for (int i = 0; i < 3; ++i) Tick();
    auto swapping = host.StartRoutine(PresentationPorts::Get().PlaySkill(swap));
    // Each half takes 0.5 s: the start's own step and three frames; the hiding two frames.
    int ticks = 0;
    // The first half ends by hiding the source card, so the change of its hideState marks the
    // frame in which it has reached the deck.
    while (data->FindCard(src)->hideState == Data::CardRoleData::HideState::UN_HIDE && ticks < 20) {
        Tick();
        ++ticks;
    }
    // The start counts 0.125 s and three frames add 0.375 s, which is exactly the half's 0.5 s.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(scene->CardView(src)->position(), glm::vec3(-9, -9, 0));
    ticks = 0;
    // Goes on from the frame in which the hiding began, so the count holds the two frames of the
    // hiding and the whole second half.
    while (scene->CardView(dest)->position() != glm::vec3(5, 5, 0) && ticks < 20) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 2 + 3);
    // Arriving is not enough: the card taken from the deck must also have been made visible.
    EXPECT_TRUE(std::find(scene->shown.begin(), scene->shown.end(), dest) != scene->shown.end());
    (void)swapping;
}

// ---- HUD ---------------------------------------------------------------------------------------

struct EnableCounter : Platform::Component {
    // Counts how often the object became active, so a test can tell that a banner was shown even
    // if it is hidden again by the time it looks.
    int enabled = 0;
    void OnEnable() override { ++enabled; }
};

class HudTest : public PlaybackTest {
  protected:
    // Prepares a HUD whose nodes are bare objects made here and connects them by hand. The battle
    // is started a second time, so that its kings come from the rows just written: king 11 has a
    // skill of type 1, king 12 has none. The HUD then goes through its start-up in the order the
    // battle uses, the initial information before the game start.
    void SetUp() override {
        PlaybackTest::SetUp();
        // The own king's skill is zone-targeted.
        tables.kings.ProcessCSV(
            "ID\tSkillID_1\tSkillType\tArtResource\n"
            "11\t7\t1\tking11\n12\t0\t0\tking12\n");
        // Has to follow the king table, as a started battle is not expected to pick up rows
        // written later.
        Battle::Testing::StartGame(*data);
        data->commandManager->commandQueue.clear();
        // Tips are recorded instead of opened, and the tests call the stored button actions
        // themselves.
        Game::ShellHooks::SetTips(tips);
        auto* go = Platform::GameObject::Create("hud");
        hud = go->AddComponent<BattleMainUI>();
        endText = Platform::GameObject::CreateUI("end")->AddComponent<Platform::Text>();
        endButton = Platform::GameObject::CreateUI("endButton")->AddComponent<Platform::Button>();
        bar = Platform::GameObject::CreateUI("bar")->AddComponent<Platform::Slider>();
        arrow = Platform::GameObject::Create("arrow");
        // Starts hidden, so that an active arrow in a test means the HUD has shown it.
        arrow->SetActive(false);
        hud->uiEndTrunText = Platform::Ref<Platform::Text>(endText);
        hud->uiEndTurn = Platform::Ref<Platform::Button>(endButton);
        hud->uiProgress = Platform::Ref<Platform::Slider>(bar);
        hud->uiSkillArrow = Platform::Ref<Platform::GameObject>(arrow);
        hud->uiSelfKingNode =
            Platform::Ref<Platform::GameObject>(Platform::GameObject::Create("k"));
        hud->sourceTurn = "Round {0}";
        Platform::RoutineHost host;
        host.StartRoutine(hud->OnInitInfomation());
        host.StartRoutine(hud->ApplyGameStart());
        Tick();
    }
    void TearDown() override {
        // The hook is global and would keep handing tips to this fixture's recorder.
        Game::ShellHooks::SetTips(nullptr);
        PlaybackTest::TearDown();
    }
    std::shared_ptr<Game::Testing::RecordingTips> tips =
        std::make_shared<Game::Testing::RecordingTips>();
    BattleMainUI* hud = nullptr;
    Platform::Text* endText = nullptr;
    Platform::Button* endButton = nullptr;
    Platform::Slider* bar = nullptr;
    Platform::GameObject* arrow = nullptr;
};

TEST_F(HudTest, TwoEndTurnPressesWithinASecondQueueOneRoundEnd) {
    // A long round keeps the clock from ending it while the presses are tested.
    data->playerDataManager->playerDataArray[0].SetRoundTime(100.f);
    data->gameData->currentState = State::ROUNDING;
    Tick();  // the HUD reads ROUNDING
    auto queued = [&] { return data->commandManager->commandQueue.size(); };
    hud->OnEndRoundClick();
    EXPECT_EQ(queued(), 1u);
    // Empties the queue so that the next count shows what the second press alone has added.
    data->commandManager->commandQueue.clear();
    // Seven frames are 0.875 s after the first press. One more makes exactly 1.0 s, at which a
    // press counts again.
    for (int i = 0; i < 7; ++i) Tick();  // 0.875 s
    hud->OnEndRoundClick();              // within the second: ignored
    EXPECT_EQ(queued(), 0u);
    Tick();
    hud->OnEndRoundClick();  // past the second: accepted
    EXPECT_EQ(queued(), 1u);
}

// The label is read in two states. After the round banner it offers the end of the turn and the
// button can be pressed; while waiting for the other side it says so, the button is locked and the
// bar is gone.
TEST_F(HudTest, EndTurnLabelAndTimerBarFollowTheState) {
    Platform::RoutineHost host;
    auto banner = host.StartRoutine(hud->ApplyRoundStart(2));
    for (int i = 0; i < 10 && banner.isRunning(); ++i) Tick();
    EXPECT_EQ(endText->text(), "结束回合");
    EXPECT_TRUE(endButton->interactable());
    auto& self = data->playerDataManager->playerDataArray[0];
    self.SetRoundTime(20.f);
    data->gameData->currentState = State::ROUNDING;
    self.currentRoundTime = 5.f;
    Tick();
    // The bar shows the share of time left. The expected value is taken from the clock after the
    // tick, since the frame may have moved it on: at 5 of 20 s it would be 0.75, a frame later
    // 0.74375.
    EXPECT_FLOAT_EQ(bar->value(), 1.f - self.currentRoundTime / 20.f);
    // More than the round's 20 s: 1 - 30 / 20 would be -0.5, and the bar must stop at 0.
    self.currentRoundTime = 30.f;
    Tick();
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    data->gameData->currentState = State::WAIT_PLAY_ANIM;
    Tick();
    EXPECT_EQ(endText->text(), "等待中");
    EXPECT_FALSE(endButton->interactable());
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(HudTest, EscapeOffersItsTipAndASnapRoundBlocksIt) {
    auto* escape = Platform::GameObject::CreateUI("escape")->AddComponent<Platform::Button>();
    auto* face = escape->gameObject()->AddComponent<Platform::Image>();
    escape->targetGraphic = Platform::Ref<Platform::Component>(face);
    // The two colours differ in each part, so that the picture's colour shows which of them the
    // HUD has applied.
    escape->colors.normalColor = {0.2f, 0.6f, 1.f, 1.f};
    escape->colors.disabledColor = {0.4f, 0.4f, 0.4f, 0.5f};
    hud->uiEscape = Platform::Ref<Platform::Button>(escape);
    auto colour = [&] { return glm::vec4(face->color()); };
    Platform::RoutineHost start;
    // The fixture ran the game start before there was an escape button, so it is run again to
    // colour this one.
    start.StartRoutine(hud->ApplyGameStart());
    Tick();
    EXPECT_EQ(colour(), escape->colors.normalColor);
    hud->OnEscapeClick();
    ASSERT_EQ(tips->opened.size(), 1u);
    EXPECT_EQ(tips->opened[0].id, 1010001);
    // Calls the action of the tip's second button. The battle is marked as escaped only if the
    // request could be sent.
    tips->opened[0].actions[1]();  // no connection: not marked escaped
    EXPECT_FALSE(data->isEscape);
    // A snap in the current round blocks the escape; the HUD notices when the game start is
    // applied again below.
    data->gameData->snapRound = data->gameData->round;
    Platform::RoutineHost host;
    host.StartRoutine(hud->ApplyGameStart());
    Tick();
    // The blocked look comes from the colour alone; the button is not locked, as the next check
    // shows.
    EXPECT_EQ(colour(), escape->colors.disabledColor);
    EXPECT_TRUE(escape->interactable());  // still clickable: the press explains why not
    hud->OnEscapeClick();
    ASSERT_EQ(tips->opened.size(), 2u);
    EXPECT_EQ(tips->opened[1].id, 1010002);
}

TEST_F(HudTest, TheFinalRoundShowsItsBannerAndTheTipsFinalVariant) {
    auto* finalBanner = Platform::GameObject::Create("final");
    // The object is active at this point, so adding the counter already counts one; that is the
    // first of the two expected below.
    auto* shows = finalBanner->AddComponent<EnableCounter>();
    finalBanner->SetActive(false);
    hud->uiFinalTurn = Platform::Ref<Platform::GameObject>(finalBanner);
    Platform::RoutineHost init;
    // The banner was connected after the fixture's start-up, so the HUD goes through it once more
    // with the node in place.
    init.StartRoutine(hud->OnInitInfomation());
    Tick();
    init.StartRoutine(hud->ApplyGameStart());
    auto* tip = Platform::GameObject::Create("tip");
    // The order of creation fixes the child indices used below: 0 for the score, 1 for the normal
    // variant, 2 for the final one.
    for (const char* child : {"score", "normal", "final"})
        Platform::GameObject::Create(child)->transform()->SetParent(tip->transform());
    tip->SetActive(false);
    hud->uiNextRoundTipWindow = Platform::Ref<Platform::GameObject>(tip);
    // Round 6 of 6 makes this the final round; both the banner and the tip's choice of variant
    // depend on it.
    data->gameData->round = 6;
    data->gameData->maxGameRound = 6;
    Platform::RoutineHost host;
    auto banner = host.StartRoutine(hud->ApplyRoundStart(6));
    for (int i = 0; i < 20 && banner.isRunning(); ++i) Tick();
    EXPECT_EQ(shows->enabled, 2);  // at its creation, then shown once and hidden again
    EXPECT_FALSE(finalBanner->activeSelf());
    EXPECT_EQ(endText->text(), "结束回合");
    // The tip opens in reaction to a changed next-round score, which the HUD finds by itself in
    // the next frame.
    data->gameData->nextRoundSnapScore += 2;
    Tick();
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_FALSE(tip->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(tip->transform()->GetChild(2)->gameObject()->activeSelf());
}

TEST_F(HudTest, AZoneTargetedKingSkillIsUsedOnlyOnAZone) {
    data->playerDataManager->playerDataArray[0].SetRoundTime(100.f);
    data->gameData->currentState = State::ROUNDING;
    Tick();
    // The rows add up, as the command stack is not cleared: the first drop hits no zone and stages
    // nothing, so the one command after the second row is its own.
    struct Row {
        int picked;
        size_t staged;
    } rows[] = {{-1, 0}, {2, 1}};
    for (const Row& row : rows) {
        scene->picked = row.picked;
        // Drag and drop each take effect in the frame after the call, hence the tick behind both.
        hud->OnKingBeginDrag();
        Tick();  // the arrow shows, picking starts
        EXPECT_TRUE(arrow->activeSelf());
        hud->OnKingDrop();
        Tick();  // resolved
        EXPECT_FALSE(arrow->activeSelf());
        EXPECT_EQ(data->inputData->commandStack.size(), row.staged) << row.picked;
    }
    ASSERT_EQ(data->inputData->commandStack.size(), 1u);
    // The staged command carries the picked zone, not merely the fact that one was hit.
    EXPECT_EQ(data->inputData->commandStack[0].targetWarZoneIndex, 2);
}

// The diagnosis texts, the portraits loaded by the king table's picture keys (each node shown once
// its portrait is in), and the own portrait's grey while the king skill is used.
TEST_F(HudTest, ThePortraitsLoadBeforeTheirNodesShowAndTheDiagnosisNamesTheRoom) {
    UI::Testing::ScriptedContentInstall install;
    // Loads advance when the content system is pumped. Without this hook they would stay
    // unfinished and the portraits would not arrive however often the test ticks.
    engine.AddFrameHook([] { Platform::Content::ContentSystem::Pump(); });
    // Turns whatever bytes were loaded into a small sprite, so the one-letter contents above are
    // enough and no picture file is needed.
    UI::AssetLoader::RegisterDecoder(
        typeid(Platform::Sprite), [](const std::string&, const std::string&, std::string&) {
            return std::any(Platform::Sprite::Create(Platform::Texture2D::Create(4, 4)));
        });
    install.content->Add("Atalas/KingBattle/combat11.png", "a");
    install.content->Add("Atalas/KingBattle/hand12.png", "b");
    // The sides use different columns: the own king 11 has just a combat picture and the enemy
    // king 12 just a hand-card picture. A mixed-up column would leave a portrait empty.
    tables.kings.ProcessCSV(
        "ID\tSkillID_1\tSkillType\tArtResource\tPictureCombat\tPictureHandcards\n"
        "11\t7\t1\tking11\tcombat11\t\n12\t0\t0\tking12\t\thand12\n");
    // The battle is started again to take its kings from these rows, which the fixture's start did
    // not have.
    Battle::Testing::StartGame(*data);
    data->commandManager->commandQueue.clear();
    // The pool takes part in the loading of the portraits, so it has to exist before the HUD asks
    // for them.
    Platform::GameObject::Create("SplitResAutoReleasePool")
        ->AddComponent<UI::SplitResAutoReleasePool>();
    logic->TemproomId = "room-42";
    logic->EnemyName = "Rival";
    LogicData::LogicDataManager::Create()->mainPlayer().userId = "u-7";
    auto text = [](const char* name) {
        return Platform::Ref<Platform::Text>(
            Platform::GameObject::CreateUI(name)->AddComponent<Platform::Text>());
    };
    hud->id_Room = text("room");
    hud->id_player = text("player");
    hud->id_enemy = text("enemy");
    auto* self = Platform::GameObject::CreateUI("self")->AddComponent<Platform::Image>();
    auto* enemy = Platform::GameObject::CreateUI("enemy")->AddComponent<Platform::Image>();
    hud->uiSelfKing = Platform::Ref<Platform::Image>(self);
    hud->uiEnemyKing = Platform::Ref<Platform::Image>(enemy);
    // Both nodes start hidden; their being active at the end is the HUD's doing.
    hud->uiSelfKingNode->SetActive(false);
    hud->uiEnemyKingNode = Platform::Ref<Platform::GameObject>(Platform::GameObject::Create("e"));
    hud->uiEnemyKingNode->SetActive(false);
    Platform::RoutineHost host;
    host.StartRoutine(hud->OnInitInfomation());
    Tick();
    EXPECT_EQ(hud->id_Room->text(), "room-42");
    EXPECT_EQ(hud->id_player->text(), "u-7");
    EXPECT_EQ(hud->id_enemy->text(), "Rival");
    auto start = host.StartRoutine(hud->ApplyGameStart());
    EXPECT_FALSE(hud->uiSelfKingNode->activeSelf());  // waits for its portrait
    // The game start lasts until the portraits are in, which takes some frames of pumping.
    for (int i = 0; i < 10 && start.isRunning(); ++i) Tick();
    EXPECT_TRUE(start.isDone());
    EXPECT_TRUE(self->sprite());
    EXPECT_TRUE(enemy->sprite());
    EXPECT_TRUE(hud->uiSelfKingNode->activeSelf());
    EXPECT_TRUE(hud->uiEnemyKingNode->activeSelf());
    // Grey outside the input phase and once the skill is used; white while it can be used.
    data->playerDataManager->playerDataArray[0].SetRoundTime(100.f);
    data->gameData->currentState = State::ROUNDING;
    Tick();
    EXPECT_EQ(self->color(), Platform::Color(1.0f));
    // The state is still ROUNDING here, so the change from white to grey comes from the used skill
    // alone.
    data->kingDataManager->kingDataArray[0].isUsed = 1;
    Tick();
    EXPECT_EQ(self->color(), Platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

// A zone-targeted drag draws the guide line from the line's start to the pointer at the hand's
// depth, moves the picker's probe with it, and clears the line when it ends.
TEST_F(HudTest, TheGuideLineFollowsThePointerAtTheHandsDepth) {
    auto* camGo = Platform::GameObject::Create("cam");
    // The HUD is not given this camera directly; the tag is what marks it as the main one.
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    Platform::Camera* camera = camGo->AddComponent<Platform::Camera>();
    auto* hand = Platform::GameObject::Create("hand");
    hand->transform()->SetPosition({0, -3, 5});
    // The depth of the drag is measured from this hand, so it must be known before the drag
    // begins.
    scene->hand = hand->transform();
    auto* lineGo = Platform::GameObject::Create("line");
    auto* line = lineGo->AddComponent<Platform::LineRenderer>();
    lineGo->SetActive(false);
    hud->uiSkillGuideLine = Platform::Ref<Platform::LineRenderer>(line);
    // The start node stands on the HUD's overlay canvas (in screen pixels); an interface camera
    // exists, as in the client, and must not be used for it.
    (void)Game::CreateUICamera(nullptr);
    auto* canvas = Platform::GameObject::CreateUI("hudCanvas");
    canvas->AddComponent<Platform::Canvas>();
    auto* start = Platform::GameObject::CreateUI("start");
    start->transform()->SetParent(canvas->transform(), false);
    hud->uiLineStartNode = Platform::Ref<Platform::Transform>(start->transform());
    Platform::InputDevice pointer;
    data->playerDataManager->playerDataArray[0].SetRoundTime(100.f);
    data->gameData->currentState = State::ROUNDING;
    Tick();  // the canvas is laid out over the screen
    // The position is in pixels, as the canvas lies over the screen. It is set after the tick that
    // lays the canvas out.
    start->transform()->SetPosition({300, 400, 0});
    hud->OnKingBeginDrag();
    EXPECT_FLOAT_EQ(hud->kingSkillDragDepth(), 15.f);  // the hand lies 15 in front of the camera
    // The line's start: the start node's screen point at the hand's depth.
    const glm::vec3 startWorld = camera->ScreenToWorldPoint({300.f, 400.f, 15.f});
    EXPECT_LT(glm::distance(hud->initLinePosition(), startWorld), 1e-4f);
    // On the hand's plane, z = 5, and so 15 in front of the camera. A point at another depth could
    // not be recovered from its screen position with the drag's depth.
    const glm::vec3 target{3, 2, 5};
    const glm::vec3 screen = camera->WorldToScreenPoint(target);
    pointer.MoveMouse({screen.x, screen.y});
    Tick();
    Tick();  // the pointer is read in the frame after it moved
    EXPECT_TRUE(lineGo->activeSelf());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_LT(glm::distance(line->GetPosition(0), startWorld), 1e-4f);
    EXPECT_LT(glm::distance(line->GetPosition(1), target), 1e-3f);
    // The probe that the zone picker works with stands at the line's end and not at the pointer's
    // pixel position.
    EXPECT_LT(glm::distance(hud->skillAttachTransform()->transform()->position(), target), 1e-3f);
    hud->OnKingDrop();
    Tick();
    EXPECT_FALSE(lineGo->activeSelf());
    // The points are removed as well as the object hidden, so the next drag cannot show the old
    // line.
    EXPECT_EQ(line->positionCount(), 0);
}

// ---- effects -----------------------------------------------------------------------------------

class EffectSystemTest : public RecordPlaybackTest {
  protected:
    static constexpr const char* kTimelineFx = "Effects/TestTimeline.prefab";
    void SetUp() override {
        RecordPlaybackTest::SetUp();
        // Pools are static and may hold templates from another test, whose content is gone. They
        // are emptied before the test and again after it.
        UI::PoolResProcessor::Clear(false);
        // Effect templates are loaded from content, which moves on only when it is pumped, here
        // once per frame.
        engine.AddFrameHook([] { Platform::Content::ContentSystem::Pump(); });
        // A small effect with a timeline of 1 s, that is 8 frames; the countdown of a temporary
        // effect begins when it is over.
        install.content->Add(kTimelineFx, R"({"name": "fx", "components": [
            {"type": "Battle.EffectPreview", "currentType": 1},
            {"type": "Platform.PlayableDirector", "timelineJson": "{\"duration\": 1}"}]})");
        effects = logic->battleWorld()->GetSystem<BattleEffectSystem>();
    }
    void TearDown() override {
        UI::PoolResProcessor::Clear(false);
        RecordPlaybackTest::TearDown();
    }
    UI::Testing::ScriptedContentInstall install;
    BattleEffectSystem* effects = nullptr;
};

TEST_F(EffectSystemTest, ATemporaryEffectIsFreedFiveSecondsAfterItsTimelineCompletes) {
    const uint64_t h = data->skillManager->GetHandleByInstanceId(900);
    // Effects are addressed by integer keys, so the path has to be turned into its key first.
    const int32_t key = Battle::Testing::KeyOf(kTimelineFx);
    Platform::RoutineHost host;
    // Asks for an effect that is not kept, at the zone with handle 1. The routine lasts until the
    // timeline is complete, so its end is the start of the countdown.
    auto run = host.StartRoutine(effects->ApplyShowTargetsEffectInfo(
        key, false, h, 0, EffectInfoLogic::BUFF_OR_SKILL_TARGET, Data::ProcessOwnerType::WAR_ZONE,
        0, {EffectPreviewAttachNode::CreateFromWarZone(h, 0, 1)}));
    for (int i = 0; i < 40 && run.isRunning(); ++i) Tick();
    ASSERT_TRUE(run.isDone());
    ASSERT_EQ(effects->autoDestroyEffects().size(), 1u);
    Platform::Ref<EffectPreview> effect = effects->autoDestroyEffects()[0].effectNode;
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->attachNode.holdHandle, 1u);
    // 39 frames are 4.875 s, one short of the 5 s; the 40th is the one that frees the effect.
    for (int i = 0; i < 39; ++i) Tick();
    EXPECT_TRUE(effect->gameObject()->activeSelf());  // 4.875 s after completion
    Tick();
    // Accepts both outcomes, an object waiting inactive in its pool or one that no longer exists.
    EXPECT_FALSE(effect && effect->gameObject()->activeSelf());  // back in its pool at 5.0 s
    EXPECT_TRUE(effects->autoDestroyEffects().empty());
}

TEST_F(EffectSystemTest, AKeptEffectGoesTheFrameAfterItsRecord) {
    const uint64_t h = data->skillManager->GetHandleByInstanceId(900);
    const int32_t key = Battle::Testing::KeyOf(kTimelineFx);
    Platform::RoutineHost host;
    auto run = host.StartRoutine(
        effects->ApplyShowTargetsEffectInfo(key, true, h, 0, EffectInfoLogic::BUFF_OR_SKILL_SOURCE,
                                            Data::ProcessOwnerType::KING, 0, {}));
    for (int i = 0; i < 20 && run.isRunning(); ++i) Tick();
    ASSERT_TRUE(run.isDone());  // kept: ends once placed
    ASSERT_EQ(effects->keepEffects().size(), 1u);
    Platform::Ref<EffectPreview> effect = effects->keepEffects()[0];
    // 80 frames are 10 s, twice the countdown of a temporary effect.
    for (int i = 0; i < 80; ++i) Tick();  // far past any countdown: still kept
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    // Removing the record is the one thing changed here; the effect system notices it in the next
    // frame and lets the effect go.
    data->skillManager->SetRemove(h, *data->targetListDataComManager, *data->targetDataComManager);
    Tick();
    EXPECT_FALSE(effect && effect->gameObject()->activeSelf());
    EXPECT_TRUE(effects->keepEffects().empty());
}

TEST_F(EffectSystemTest, TheKingCutInIsKeptWhileItPlaysAndDestroyedByAShutDownMeanwhile) {
    install.content->Add("Spine2D/cutin12.prefab", R"({"name": "cutin", "components": [
        {"type": "Platform.PlayableDirector", "timelineJson": "{\"duration\": 5}"}]})");
    // Both kings name the same cut-in, so the test does not depend on which side the played king
    // belongs to.
    tables.kings.ProcessCSV(
        "ID\tSkillID_1\tArtResource\tCastDisplayResource\n11\t7\tking11\tcutin12\n"
        "12\t0\tking12\tcutin12\n");
    Battle::Testing::StartGame(*data);
    BattlePerformerManager performer;
    // The step puts the loaded object into the performer's list through this override, which lets
    // the shut-down find it.
    BattleSceneContext::performerOverride = &performer;
    BattleTinyProcessor processor;
    Platform::RoutineHost host;
    host.StartRoutine(processor.Process(Step(Kind::KING_KILL_START_PLAY, 71)));
    // Waits for loading to finish; the object enters the list when it has been made, not when it
    // is asked for.
    for (int i = 0; i < 20 && performer.lastKeepResources.empty(); ++i) Tick();
    ASSERT_EQ(performer.lastKeepResources.size(), 1u);
    // A reference that turns empty once the object is destroyed, which is what the end of the test
    // looks at.
    const Platform::Ref<Platform::GameObject> cutIn = performer.lastKeepResources[0];
    // Four frames are 0.5 s of a 5 s timeline, so the shut-down below comes well within the
    // playing.
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(performer.lastKeepResources.size(), 1u);  // still playing
    Platform::RoutineHost exit;
    exit.StartRoutine(performer.OnExit(false));  // the battle ends before the cut-in does
    // The routine that waits for the cut-in is stopped too and cannot do the clean-up itself; the
    // object must be destroyed by OnExit alone.
    host.StopAllRoutines();
    Tick();
    EXPECT_FALSE(cutIn);
    EXPECT_TRUE(performer.lastKeepResources.empty());
    // The performer is a local of this test, so the global override must not keep its address.
    BattleSceneContext::performerOverride = nullptr;
}

TEST_F(EffectSystemTest, ATemplateThatFailsToLoadEndsTheStep) {
    install.content->AddFailing("Effects/Broken.prefab");
    Platform::LogCapture log;
    Platform::RoutineHost host;
    auto run = host.StartRoutine(
        effects->ApplyShowCardKeepEffectInfo(Battle::Testing::KeyOf("Effects/Broken.prefab"), 1));
    // A step waiting for a template that does not arrive would hold up the whole command queue; it
    // has to give up and leave a log line.
    for (int i = 0; i < 20 && run.isRunning(); ++i) Tick();
    EXPECT_TRUE(run.isDone());
    EXPECT_TRUE(log.Contains("did not load"));
}

// ---- input -------------------------------------------------------------------------------------

struct ClickEvents : Qk::IEventHandler<GameEvents::SingleParaEvent<int>> {
    std::vector<int> keys;
    void OnRun(GameEvents::SingleParaEvent<int> e) override {
        // Other events with the same payload type pass through here as well, so the type is
        // checked before the key is kept.
        if (e.eEventType == GameEvents::EEventType::CLICK_GAME_OBJECT) keys.push_back(e.eventPara);
    }
};

// A camera at z -10 looking along +z with the physics raycaster, three zones whose colliders sit
// two levels below their roots at z 5, the hand area below them, and own hand cards at z 0.
class InputTest : public PlaybackTest {
  protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        // The colliders below are put on named layers, which must exist before they are used.
        Platform::NamedLayers::Ensure();
        auto* es = Platform::GameObject::Create("EventSystem");
        es->AddComponent<Platform::EventSystem>();
        es->AddComponent<Platform::StandaloneInputModule>();
        auto* camGo = Platform::GameObject::Create("cam");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Platform::Camera>();
        camGo->AddComponent<Platform::PhysicsRaycaster>();
        for (int i = 0; i < 3; ++i) {
            auto* root = Platform::GameObject::Create("zone" + std::to_string(i));
            // The zones stand at x = -3, 0 and 3. With colliders 2.5 wide, zone 0 covers -4.25 to
            // -1.75 and zone 1 covers -1.25 to 1.25, so no point belongs to two of them.
            root->transform()->SetPosition({-3.f + 3.f * float(i), 2, 5});
            auto* mid = Platform::GameObject::Create("slots");
            mid->transform()->SetParent(root->transform(), false);
            auto* hit = Platform::GameObject::Create("collider");
            // The collider is a grandchild of the zone's root, so a hit has to be followed up
            // through its parents to find the zone.
            hit->transform()->SetParent(mid->transform(), false);
            hit->SetLayer(Platform::NamedLayers::kBattleWarZone);
            hit->AddComponent<Platform::BoxCollider>()->SetSize({2.5f, 2.5f, 1});
            scene->zones.push_back(root->transform());
        }
        auto* hand = Platform::GameObject::Create("hand");
        hand->transform()->SetPosition({0, -3, 5});
        hand->SetLayer(Platform::NamedLayers::kBattleHandArea);
        // Covers x from -5 to 5 and y from -4 to -2, below the zones, whose colliders end at y =
        // 0.75.
        hand->AddComponent<Platform::BoxCollider>()->SetSize({10, 2, 1});
        scene->hand = hand->transform();
        auto* stray = Platform::GameObject::Create("stray");  // a zone-layer collider of no zone
        stray->transform()->SetPosition({0, 6, 5});
        stray->SetLayer(Platform::NamedLayers::kBattleWarZone);
        stray->AddComponent<Platform::BoxCollider>()->SetSize({2, 2, 1});
        // The round is long enough for the drags to take their frames, and four points pay for the
        // cards of cost 1.
        data->playerDataManager->playerDataArray[0].SetRoundTime(100.f);
        data->playerDataManager->playerDataArray[0].maxPushCardCount = 4;
        data->gameData->currentState = State::ROUNDING;
        // The cards lie at z = 0, between the camera and the hand area at z = 5, so a press meets
        // the card first.
        cardA = Card(1001, 801, {-1, -3, 0});
        cardB = Card(1001, 802, {1, -3, 0});
        data->commandManager->commandQueue.clear();  // the draws are not played here
        // The new objects get two frames to start before the first pointer event.
        Tick();
        Tick();
    }
    CardPreview* Card(int id, int guid, glm::vec3 at) {
        const uint64_t h = data->AddHandCard(id, guid, 2, 1, 0, 0, Data::ProcessOwnerType::CARD,
                                             Data::CardRoleData::ProcessSource::ROUND_START);
        data->FindCard(h)->performerHandle = uint64_t(guid);
        auto* go = Platform::GameObject::Create("card" + std::to_string(guid));
        go->transform()->SetPosition(at);
        // Tilted like a card in the hand's arc, so that a test can see the drag straighten it.
        go->transform()->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
        go->AddComponent<Platform::BoxCollider>()->SetSize({1, 1.4f, 0.1f});
        auto* view = go->AddComponent<CardPreview>();
        // Connects the view with its record in the model; the input system reads the handle from
        // here.
        view->logicData()->logicHandle = h;
        auto* input = go->AddComponent<CardInput>();
        input->inputManager = logic->battleWorld()->GetSystem<BattleInputManagerSystem>();
        return view;
    }
    // Gives the pixel at which the camera sees a world point, so tests can aim the pointer at
    // objects at different depths.
    glm::vec2 ScreenOf(glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); }
    // Press on the card, move to `to` over four frames, release unless told not to.
    void Drag(CardPreview* card, glm::vec3 to, bool release = true) {
        // The press lands on the card where it is now, so a card that has been moved can be
        // dragged again.
        const glm::vec2 from = ScreenOf(card->transform()->position());
        const glm::vec2 target = ScreenOf(to);
        pointer.MoveMouse(from);
        pointer.PressMouse();
        Tick();
        // The way is split into quarters: the first moves start the drag, and the last, at 4 / 4,
        // puts the pointer exactly over the target.
        for (int i = 1; i <= 4; ++i) {
            pointer.MoveMouse(from + (target - from) * (float(i) / 4.f));
            Tick();
        }
        // Without the release the button stays down and the card remains selected, which is how a
        // test looks at a drag still going on.
        if (release) {
            pointer.ReleaseMouse();
            Tick();
        }
    }
    uint64_t HandleOf(CardPreview* card) { return card->logicData()->logicHandle; }
    BattleInputManagerSystem* input() {
        return logic->battleWorld()->GetSystem<BattleInputManagerSystem>();
    }

    Platform::InputDevice pointer;
    Platform::Camera* camera = nullptr;
    CardPreview* cardA = nullptr;
    CardPreview* cardB = nullptr;
};

TEST_F(InputTest, ADropOnAZoneStagesTheMoveAndARefusedOneGoesBack) {
    const glm::vec3 start = cardA->transform()->position();
    // Zone 1 refuses the card and zone 2, used later, stays open; the same card thus goes through
    // both outcomes.
    data->warZoneDataManager->zoneDataArray[1].SetDisableCardCost(0, 5);  // refuses cost 1
    Drag(cardA, scene->zones[1]->position());
    EXPECT_EQ(data->FindCard(HandleOf(cardA))->warZoneIndex, -1);
    EXPECT_EQ(cardA->transform()->position(), start);
    EXPECT_EQ(cardA->transform()->rotation(), glm::quat(1, 0, 0, 0));  // as at the drag's start
    EXPECT_EQ(input()->currentSelectedCard(), nullptr);
    // Ten frames are 1.25 s. The card has to be back at rest before it is pressed again, as Drag
    // aims at its present position.
    for (int i = 0; i < 10; ++i) Tick();  // the staging's put-back plays first
    Drag(cardA, scene->zones[2]->position());
    EXPECT_EQ(data->FindCard(HandleOf(cardA))->warZoneIndex, 2);
    // One command after two drags: the refused one has left nothing behind.
    EXPECT_EQ(data->inputData->commandStack.size(), 1u);
}

TEST_F(InputTest, DropsOnTheHandOrOnAColliderOfNoZoneAreRefused) {
    const glm::vec3 start = cardA->transform()->position();
    // x = 3 is still on the hand area, which reaches to 5, but away from the card's start at -1,
    // so standing at the start again means it was put back.
    Drag(cardA, scene->hand->position() + glm::vec3(3, 0, 0));  // came from the hand: refused
    EXPECT_EQ(cardA->transform()->position(), start);
    // The collider has the layer of a zone without belonging to one; the layer alone must not make
    // it a target.
    Drag(cardA, glm::vec3(0, 6, 5));  // the stray collider: a drop on nothing
    EXPECT_EQ(data->FindCard(HandleOf(cardA))->warZoneIndex, -1);
    EXPECT_TRUE(data->inputData->commandStack.empty());
}

TEST_F(InputTest, ASecondCardTouchedMidDragStartsNothing) {
    Drag(cardA, scene->zones[0]->position(), false);
    ASSERT_EQ(input()->currentSelectedCard(), cardA);
    // Called directly, as the single mouse pointer is busy with the first card and could not begin
    // a second drag.
    input()->OnBeginDrag(cardB);
    EXPECT_EQ(input()->currentSelectedCard(), cardA);
    EXPECT_EQ(data->inputData->commandStack.size(), 1u);  // only A's
    pointer.ReleaseMouse();
    Tick();
    // The refused second drag has not disturbed the first, which still ends in zone 0.
    EXPECT_EQ(data->FindCard(HandleOf(cardA))->warZoneIndex, 0);
    EXPECT_EQ(data->FindCard(HandleOf(cardB))->warZoneIndex, -1);
}

TEST_F(InputTest, TheTimerEndingTheRoundMidDragCancelsItThatFrame) {
    Drag(cardA, scene->zones[0]->position(), false);
    ASSERT_EQ(input()->currentSelectedCard(), cardA);
    auto& self = data->playerDataManager->playerDataArray[0];
    // 0.01 s are left and the next frame takes 0.125 s, so the limit is passed in that frame.
    self.currentRoundTime = self.roundTime() - 0.01f;  // the time is up in the next frame
    Tick();
    EXPECT_EQ(data->gameData->currentState, State::WAIT_PLAY_ANIM);
    EXPECT_EQ(input()->currentSelectedCard(), nullptr);          // dropped in the same frame
    // Read after the round end, because that may change the stack too; the release is measured
    // against this number.
    const size_t staged = data->inputData->commandStack.size();  // as the round end left it
    pointer.ReleaseMouse();
    Tick();  // the end of the drag finds nothing and stages nothing
    // The release comes when no card is selected, so it must add no command.
    EXPECT_EQ(data->inputData->commandStack.size(), staged);
    EXPECT_EQ(data->FindCard(HandleOf(cardA))->warZoneIndex, -1);
    EXPECT_GE(scene->tipsCleared, 1);
}

// The dropped drag's view goes back to the card's place in the model, still with nothing staged.
TEST_F(InputTest, ADragDroppedByTheTimerPutsTheCardBackWhereItsRecordPlacesIt) {
    Drag(cardA, scene->zones[0]->position(), false);
    ASSERT_EQ(input()->currentSelectedCard(), cardA);
    // Taken while the card is still held, to be compared with the stack after the timer has ended
    // the drag.
    const size_t staged = data->inputData->commandStack.size();
    auto& self = data->playerDataManager->playerDataArray[0];
    self.currentRoundTime = self.roundTime() - 0.01f;
    Tick();
    ASSERT_EQ(input()->currentSelectedCard(), nullptr);
    // The scene answers (5, 5, 0), which is neither where the drag began nor where the pointer is;
    // the card must have been put back by its record.
    EXPECT_LT(
        glm::distance(cardA->transform()->position(), scene->CardTargetPosition(HandleOf(cardA))),
        1e-4f);
    EXPECT_EQ(data->FindCard(HandleOf(cardA))->warZoneIndex, -1);
    // The round end may take commands away, so the count may fall but must not grow.
    EXPECT_LE(data->inputData->commandStack.size(), staged);  // no staging call added any
}

TEST_F(InputTest, AClickAsksForTheCardInfoWithCurrentValuesAndTellsTheTutorial) {
    LogicData::GameEventCenterSystem centre;
    centre.OnCreate();
    ClickEvents clicks;
    centre.dispatcher().AddEventHandler<GameEvents::SingleParaEvent<int>>(&clicks);
    // Changed in the model alone, so a 9 in the window's parameter shows that the current value
    // was taken and not the configured one.
    data->FindCard(HandleOf(cardA))->power = 9;
    // Press and release happen at the same spot, which makes it a click and not a drag.
    pointer.MoveMouse(ScreenOf(cardA->transform()->position()));
    pointer.PressMouse();
    Tick();
    pointer.ReleaseMouse();
    Tick();
    ASSERT_EQ(scene->windows.size(), 1u);
    EXPECT_EQ(scene->windows[0].first, "Battle.BattleCardInfoUI");
    const auto parameter = std::any_cast<CardInfoUI::Parameter>(scene->windows[0].second);
    EXPECT_EQ(parameter.power, 9);
    EXPECT_EQ(parameter.cost, 1);
    EXPECT_FALSE(parameter.isUseConfig);
    EXPECT_EQ(parameter.instanceId, 801);
    centre.dispatcher().OnUpdate();
    // The tutorial is told the clicked object's name, "card801", as the integer key that the
    // string map has for it.
    EXPECT_EQ(clicks.keys, (std::vector<int>{Qk::StringMap::instance().GetKey("card801")}));
    // The click asks for the card's configuration first, so a card without one opens no second
    // window.
    data->FindCard(HandleOf(cardB))->config = nullptr;  // no configuration: nothing opens
    input()->OnPointerClick(cardB);
    EXPECT_EQ(scene->windows.size(), 1u);
    centre.dispatcher().Remove<GameEvents::SingleParaEvent<int>>(&clicks);
    centre.OnDestroy();
}

TEST_F(EffectSystemTest, ATriggeredBuffCastsFliesHitsThenKeepsItsTargetEffect) {
    // Four effects of 0.25 s each, two frames per timeline, told apart by their names.
    for (const char* name : {"cast", "fly", "hit", "keep"})
        install.content->Add(std::string("TimeLine/") + name + ".prefab",
                             std::string(R"({"name": ")") + name + R"(", "components": [
                 {"type": "Battle.EffectPreview", "currentType": 1},
                 {"type": "Platform.PlayableDirector", "timelineJson": "{\"duration\": 0.25}"}]})");
    auto key = [](const char* name) {
        return Battle::Testing::KeyOf(std::string("TimeLine/") + name + ".prefab");
    };
    Config::BuffConfig buff;
    buff.CastDisplayResourceIndex = {key("cast"), -1, -1, -1, -1};
    buff.FlyDisplayResourceIndex = {key("fly"), -1, -1, -1, -1};
    buff.TargetDisplayResourceIndex = {key("hit"), -1, -1, -1, -1};
    buff.TargetContinueDisplayResourceIndex = {key("keep"), -1, -1, -1, -1};
    // Configured like the cast effect, but not shown for a buff in the TRIGGER state: a second
    // "cast" in the list below would give it away.
    buff.CasterContinueDisplayResourceIndex = {key("cast"), -1, -1, -1, -1};  // not for TRIGGER
    const uint64_t card = data->PushCardToWarZone(1001, 990, 2, 1, 0, 1, nullptr, 0,
                                                  Data::CardRoleData::ProcessSource::SYNC_CARD);
    // The target needs a view for the flight and the hit to have a place.
    data->FindCard(card)->performerHandle = 990;
    Process::TargetBaseData<Process::BattleBuffData> record;
    record.instanceId = 4242;
    record.configData = &buff;
    record.data.config = &buff;
    record.data.state = Process::BattleBuffData::State::TRIGGER;
    // The buff manager gives out the handle under which the record is completed and played; the
    // rows are attached to it afterwards.
    const uint64_t h = data->buffManager->PushData(record);
    Process::CommonTargetDataNode row;
    row.targetType = 0;
    row.zoneOrCardHandle = card;
    Process::TargetDataHelper::CreateTargetDataHeader(
        data->buffManager->Get(h), Process::HeaderType::COMMON, Process::PlaceholderHeader{},
        *data->targetDataComManager, *data->targetListDataComManager,
        std::span<const Process::CommonTargetDataNode>(&row, 1));
    // The effects are hung under this node, and its list of children keeps the order in which they
    // were made.
    scene->effectRoot = Platform::GameObject::Create("effects")->transform();
    Platform::RoutineHost host;
    auto run = host.StartRoutine(PresentationPorts::Get().PlayBuff(h));
    for (int i = 0; i < 80 && run.isRunning(); ++i) Tick();
    ASSERT_TRUE(run.isDone());
    std::vector<std::string> order;
    for (int i = 0; i < scene->effectRoot->childCount(); ++i)
        order.push_back(scene->effectRoot->GetChild(i)->gameObject()->name());
    // Cast, flight, hit and the kept effect follow one another. The finished ones are still
    // children here, since their countdown of 5 s has not run out yet.
    EXPECT_EQ(order, (std::vector<std::string>{"TimeLine/cast.prefab", "TimeLine/fly.prefab",
                                               "TimeLine/hit.prefab", "TimeLine/keep.prefab"}));
    ASSERT_EQ(effects->keepEffects().size(), 1u);
    // The kept effect belongs to the card it stands on, not to the buff that made it.
    EXPECT_EQ(effects->keepEffects()[0]->attachNode.holdHandle, card);
    EXPECT_EQ(effects->autoDestroyEffects().size(), 3u);  // cast, fly and hit count down
    // Playing shows the record but does not change its state.
    EXPECT_EQ(data->buffManager->Get(h).data.state, Process::BattleBuffData::State::TRIGGER);
}

}  // namespace
}  // namespace Battle::Presentation
