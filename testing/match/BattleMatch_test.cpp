// A whole match through the real connector, battle state and playback loop against the scripted
// server: game start, three rounds and the game over with its award. Moves are staged with the
// calls the test automation uses; the shared stand-in step player (StandInStepPlayer.h) applies the
// round's entry step and the end-turn step; every other step ends at once.
// At each round end the model must equal the script's, and the client's packets must equal the
// script's byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "battle/logic/BattleState.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/listeners/ListenerManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/ConfigLoader.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/login/LoginData.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/proxies/GameConnectLogic.h"
#include "shell/utility/GameUtility.h"
#include "testing/match/MatchScript.h"
#include "testing/match/StandInStepPlayer.h"

namespace Testing::Match {
namespace {

using Battle::BattleMsgProxy;
using Battle::Data::BattleDataManager;
using Battle::Data::BattleGameData;
using State = BattleGameData::State;

// The award reaches the battle-over screen through the battle's ports.
struct MatchPorts : Battle::Testing::RecordingBattlePorts {
    std::vector<std::pair<int32_t, int32_t>> awards;  // exp, score
    // The model each time the loading popup was closed (by the entry or RSP_RECONNECT_FINISH).
    std::vector<std::string> atLoadingCloses;
    void GameAwardFromSer(const msg::GameAward& award) override {
        awards.push_back({award.exp(), award.score()});
    }
    void CloseBattleLoading() override;
};

// What the model shows now, in the script's terms.
ModelAtRoundEnd Snapshot(const BattleDataManager& data) {
    ModelAtRoundEnd m;
    auto guid = [&](uint64_t h) {
        const auto* card = data.FindCard(h);
        return card ? card->instanceId : 0;
    };
    m.round = data.gameData->round;
    m.energy = data.playerDataManager->playerDataArray[0].energy;
    for (uint64_t h : data.handCardData->handAreaCards) m.hand.push_back(guid(h));
    const auto& zones = data.warZoneDataManager->zoneDataArray;
    for (size_t z = 0; z < zones.size() && z < 3; ++z) {
        for (uint64_t h : zones[z].cardPositionArray[0]) m.ownZones[z].push_back(guid(h));
        for (uint64_t h : zones[z].cardPositionArray[1]) m.otherZones[z].push_back(guid(h));
        m.revealedZoneIds.push_back(zones[z].config ? zones[z].config->ID : 0);
        m.powers.push_back({zones[z].scores[0], zones[z].scores[1]});
        if (zones[z].flag & Battle::Data::WarZoneData::TEMP_DISABLE)
            m.disabledZones.push_back(int32_t(z));
    }
    m.kingUsed = data.kingDataManager->kingDataArray.at(0).isUsed != 0;
    return m;
}

// The model as a stored checkpoint text: the script's fields, then the cards' faces, the snap
// values and each zone's flags and cost range.
std::string ModelText(const BattleDataManager& data) {
    std::string out = Describe(Snapshot(data));
    auto face = [&](uint64_t h) {
        const auto* c = data.FindCard(h);
        if (!c) return std::string("?");
        return std::to_string(c->instanceId) + ":" + std::to_string(c->config ? c->config->ID : 0) +
               "/" + std::to_string(c->cost) + "/" + std::to_string(c->power);
    };
    out += "faces";
    for (uint64_t h : data.handCardData->handAreaCards) out += " " + face(h);
    for (const auto& zone : data.warZoneDataManager->zoneDataArray)
        for (const auto& side : zone.cardPositionArray)
            for (uint64_t h : side) out += " " + face(h);
    out += "\nopponent hand " + std::to_string(data.enemyHandCardData->handAreaCards.size());
    const auto& g = *data.gameData;
    out += "\nsnap now " + std::to_string(g.snapScore) + " next " +
           std::to_string(g.nextRoundSnapScore) + " left " + std::to_string(g.lastSnapCount) +
           " round " + std::to_string(g.snapRound) + "\n";
    const auto& zones = data.warZoneDataManager->zoneDataArray;
    for (size_t z = 0; z < zones.size(); ++z)
        out += "zone " + std::to_string(z) + " flag " + std::to_string(zones[z].flag) +
               " reveal round " + std::to_string(zones[z].revalRound) + " forbidden costs " +
               std::to_string(zones[z].disableCardCostRange.first) + ".." +
               std::to_string(zones[z].disableCardCostRange.second) + "\n";
    return out;
}

void MatchPorts::CloseBattleLoading() {
    RecordingBattlePorts::CloseBattleLoading();
    const BattleDataManager* data = BattleDataManager::Get();
    atLoadingCloses.push_back(data ? ModelText(*data) : "no battle");
}

// The step players of this match (the shared stand-in); the model is kept each time a round-end
// request leaves.
struct StandInSteps : StandInStepPlayer {
    std::vector<ModelAtRoundEnd> atRoundEnds;
    std::vector<std::string> textsAtRoundEnds;

  protected:
    void RoundEndSent(const BattleDataManager& data) override {
        atRoundEnds.push_back(Snapshot(data));
        textsAtRoundEnds.push_back(ModelText(data));
    }
};

class BattleMatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Battle::Testing::InstallBattleState();
        Battle::BattlePorts::Install(ports);
        Battle::Presentation::PresentationPorts::Install(steps);
        if (contentTables) {
            LoadContentTables();
        } else {
            tables.emplace();
            skills.emplace();
            buffs.emplace();
            skills->ProcessCSV("ID\tCardOpenDisplay\n301\t0\n302\t1\n");
            buffs->ProcessCSV("ID\tBuffEffectID\tCardOpenDisplay\n401\t7\t0\n");
        }
        h.Create();
        ASSERT_TRUE(h.StartToLogin());
        players = LogicData::LogicDataManager::Create();
        players->mainPlayer().playerId = script.ownId;
        script.Install(server);
        ASSERT_TRUE(h.ConnectTo(server));
    }
    void TearDown() override {
        Battle::Presentation::PresentationPorts::Reset();
        Battle::BattlePorts::Reset();
        if (players) Platform::DestroyImmediate(players->gameObject());
        if (contentTables) {
            Config::ConfigLoader::Unload();
            Platform::Content::ContentSystem::SetProvider(nullptr);
        }
    }
    // The client's own 32 tables from the content folder.
    void LoadContentTables() {
        Platform::InstallEngineServices(h.engine);
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
        Platform::RoutineHost host;
        auto load = host.StartRoutine(Config::ConfigLoader::LoadAllConfigs());
        ASSERT_TRUE(h.PumpUntil([&] { return load.isDone(); }))
            << "running " << load.isRunning() << " tables "
            << Config::ConfigLoader::allConfigs().size();
    }

    BattleDataManager* data() { return BattleDataManager::Get(); }
    BattleMsgProxy* proxy() { return Game::GameRoot::GetProxy<BattleMsgProxy>(); }
    // Playback has nothing left to do: no held message, no command, nothing playing.
    bool Idle() { return PlaybackIdle(); }
    // The round's input phase is open and everything of its opening has been handled.
    bool RoundOpen(const Round& round) {
        BattleDataManager* d = data();
        if (!d || !d->gameData || d->gameData->round != round.model.round ||
            d->gameData->currentState != State::ROUNDING || !Idle())
            return false;
        for (const ServerReply& r : round.opening)
            if (r.id == msg::RSP_DRAW_CARDS &&
                d->FindRoleDataByInstanceId(r.body.rspdrawcards().card().guid()) == 0)
                return false;
        return true;
    }
    void Stage(const Move& move) {
        Battle::Data::BattlePlayerInputData& input = *data()->inputData;
        switch (move.kind) {
            case Move::Kind::PLAY_CARD: {
                SCOPED_TRACE("card " + std::to_string(move.guid));
                const uint64_t card = data()->FindRoleDataByInstanceId(move.guid);
                ASSERT_NE(card, 0u);
                ASSERT_EQ(input.TrySetCurrentHandle(card), move.pickedUp);
                if (move.pickedUp)
                    EXPECT_EQ(input.TryMoveToTargetZone(move.zone, true), move.dropResult);
                break;
            }
            case Move::Kind::USE_KING:
                EXPECT_TRUE(input.TryUseKing(0, move.zone));
                break;
            case Move::Kind::TIMER: {
                // The frame in which the time runs out sends; the model is read before the next.
                ASSERT_TRUE(
                    h.PumpUntil([&] { return data()->gameData->currentState != State::ROUNDING; }));
                steps->atRoundEnds.push_back(Snapshot(*data()));
                steps->textsAtRoundEnds.push_back(ModelText(*data()));
                break;
            }
            case Move::Kind::SNAP: {
                ASSERT_TRUE(proxy()->ReqSnap());
                break;
            }
            case Move::Kind::END_TURN: {
                const int before = steps->roundEndSteps;
                data()->ApplyRoundEnd();
                EXPECT_TRUE(h.TickUntil([&] { return steps->roundEndSteps > before; }, 10, 0.05));
                break;
            }
        }
    }

    void PlayMatch();
    // After the server dropped the connection: the connector comes back, logs in again and the
    // match push enters the battle anew (the old proxy gone first); the snapshot messages rebuild
    // the board, checked when RSP_RECONNECT_FINISH closes the loading popup.
    void ComeBackIntoTheMatch();
    // The snapshot checkpoint: the model when the reconnect finish closed the popup.
    void CheckSnapshotBoard();

    Game::Testing::ClientHarness h;
    ::Testing::ScriptedGameServer server;
    bool contentTables = false;  // set by derived fixtures before SetUp
    std::optional<Battle::Testing::BattleTables> tables;
    std::optional<Config::SkillTemplateManager> skills;
    std::optional<Config::BuffTemplateManager> buffs;
    MatchScript script = ThreeRoundMatch();
    std::shared_ptr<MatchPorts> ports = std::make_shared<MatchPorts>();
    std::shared_ptr<StandInSteps> steps = std::make_shared<StandInSteps>();
    LogicData::LogicDataManager* players = nullptr;
};

// Plays the whole script and checks it at every round end and at the game over.
void BattleMatchTest::PlayMatch() {
    const Reconnection& rc = script.reconnection;
    if (!rc.coldJoin) {
        msg::SCRspMatchSuccess match;
        match.set_roomid(script.roomId);
        match.set_mapid(script.mapId);
        h.root->EnterState(Game::StateType::BATTLE, Game::BattleStateUserData{match});
    }
    size_t ends = 0;  // round ends recorded so far
    for (size_t i = 0; i < script.rounds.size(); ++i) {
        const Round& round = script.rounds[i];
        if (rc.coldJoin && round.model.round <= rc.round) continue;
        SCOPED_TRACE(round.name);
        ASSERT_TRUE(h.PumpUntil([&] { return RoundOpen(round); }));
        h.Tick(0.05);  // the logic system marks what may be played
        for (const Move& move : round.moves) Stage(move);
        ASSERT_EQ(steps->atRoundEnds.size(), ++ends) << "the round end did not leave";
        if (round.expectedFile.empty()) {
            EXPECT_EQ(Describe(steps->atRoundEnds.back()), Describe(round.model));
        } else {
            const std::string name = script.name + "." + round.expectedFile;
            EXPECT_EQ(steps->textsAtRoundEnds.back(),
                      StoredText(name, steps->textsAtRoundEnds.back()))
                << name;
        }
        ASSERT_TRUE(server.WaitForRequests(msg::REQ_PLAYER_ROUND_END, ends));
        if (rc.round == round.model.round && !rc.coldJoin) ComeBackIntoTheMatch();
    }

    ASSERT_TRUE(h.PumpUntil([&] {
        return data()->gameData->currentState == State::GAME_WIN && !ports->awards.empty() &&
               Idle();
    }));
    if (script.expectedAtGameOver.empty()) {
        EXPECT_EQ(Describe(Snapshot(*data())), Describe(script.atGameOver));
    } else {
        const std::string name = script.name + "." + script.expectedAtGameOver;
        const std::string text = ModelText(*data());
        EXPECT_EQ(text, StoredText(name, text)) << name;
    }
    EXPECT_EQ(data()->gameData->isReceiveAward, 1);
    EXPECT_EQ(ports->awards,
              (std::vector<std::pair<int32_t, int32_t>>{{script.awardExp, script.awardScore}}));
    EXPECT_EQ(ClientPackets(server), script.ExpectedPackets());
    if (script.name != "") return;
    // The second press in the last round found it closed: three steps (round 2 ended by its
    // timer), three requests.
    EXPECT_EQ(steps->roundEndSteps, 3);

    // The effects left their records: the opponent's second skill ran twice, a push and then a
    // destroy, each execution with its own record in the skill's chain.
    auto& skillStore = *data()->skillManager;
    ASSERT_TRUE(skillStore.IsMapped(901));
    const auto& first = skillStore.Get(skillStore.hashKeyMap().at(901));
    EXPECT_EQ(first.header.msgId, Battle::Process::HeaderType::PUSH_CARDS_PROCESS);
    ASSERT_TRUE(skillStore.Exists(first.data.nextHandle));
    EXPECT_EQ(skillStore.Get(first.data.nextHandle).header.msgId,
              Battle::Process::HeaderType::DESTROY_CARDS_PROCESS);
    EXPECT_EQ(data()->listenerManager->count(), 0u);  // the rule's buff stopped
}

void BattleMatchTest::ComeBackIntoTheMatch() {
    const size_t logins = server.requestCount(msg::REQ_LOGIN);
    const size_t closes = ports->atLoadingCloses.size();
    auto starts = [&] {
        return std::count_if(ports->log.begin(), ports->log.end(), [](const std::string& e) {
            return e.starts_with("presentation:start");
        });
    };
    // The reconnection waits 3 s of frames; the re-login and the match push follow.
    ASSERT_TRUE(::Testing::PumpUntil([&] { h.Tick(0.05); },
                                     [&] {
                                         return server.requestCount(msg::REQ_LOGIN) > logins &&
                                                server.requestCount(msg::REQ_READY) >= 2 &&
                                                ports->atLoadingCloses.size() > closes &&
                                                starts() >= 2 && data() && Idle();
                                     },
                                     std::chrono::milliseconds(8000)))
        << "logins " << server.requestCount(msg::REQ_LOGIN) << " readies "
        << server.requestCount(msg::REQ_READY) << " closes " << ports->atLoadingCloses.size()
        << " starts " << starts() << " held " << (proxy() ? proxy()->heldCount() : 0) << " state "
        << (data() ? int(data()->gameData->currentState) : -1) << " queue "
        << (data() ? data()->commandManager->commandQueue.size() : 0);
    // The first battle was taken down (its proxy disposed) before the second one started.
    const auto stop = std::find(ports->log.begin(), ports->log.end(), "presentation:stop");
    const auto second = std::find_if(
        std::next(
            std::find_if(ports->log.begin(), ports->log.end(),
                         [](const std::string& e) { return e.starts_with("presentation:start"); })),
        ports->log.end(), [](const std::string& e) { return e.starts_with("presentation:start"); });
    EXPECT_LT(std::distance(ports->log.begin(), stop), std::distance(ports->log.begin(), second));
    // The re-login carries the stored login id and the re-login flag.
    const auto logins_ = [&] {
        std::vector<msg::CSReqBody> out;
        for (const auto& r : server.requests())
            if (r.id() == msg::REQ_LOGIN) out.push_back(r.body);
        return out;
    }();
    ASSERT_FALSE(logins_.empty());
    EXPECT_TRUE(logins_.back().login().relogin());
    auto* battle = h.root->GetCurrentState<Game::IBattleStateInfo>();
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(battle->reconnectEnable());
    CheckSnapshotBoard();
}

void BattleMatchTest::CheckSnapshotBoard() {
    ASSERT_FALSE(ports->atLoadingCloses.empty());
    const std::string name = script.name + ".snapshot";
    const std::string& text = ports->atLoadingCloses.back();
    EXPECT_EQ(text, StoredText(name, text)) << name;
}

TEST_F(BattleMatchTest, ThreeRoundsToTheAwardWithTheExactRoundEnds) {
    PlayMatch();
}

// The same match with the server's packets arriving a byte at a time: the client must wait for
// what a round needs before the player moves.
TEST_F(BattleMatchTest, TheSameMatchWithPacketsSplitIntoSingleBytes) {
    server.SetWriteMode(::Testing::WriteMode::OneByteAtATime, std::chrono::microseconds(0));
    PlayMatch();
}

// The six-round match on the client's own tables.
class ContentMatchTest : public BattleMatchTest {
  protected:
    ContentMatchTest() {
        contentTables = true;
        script = SixRoundMatch();
    }
};

TEST_F(ContentMatchTest, SixRoundsWithEveryEffectKindASnapAndTheTimer) {
    PlayMatch();
    // Every effect message kind was sent at least once.
    std::set<int> kinds;
    for (const Round& r : script.rounds)
        for (const ServerReply& reply : r.resolution) kinds.insert(reply.id);
    for (msg::CSMsgID id :
         {msg::RSP_SYNC_HAND_CARDS, msg::RSP_SYNC_PUSH_CARDS, msg::RSP_SYNC_DESTROY_CARDS,
          msg::RSP_SYNC_REMOVE_CARDS, msg::RSP_SYNC_DISCARD_CARDS, msg::RSP_SYNC_MOVE_CARDS,
          msg::RSP_SYNC_STEAL_SKILL, msg::RSP_SYNC_REPLACE_CARD, msg::RSP_SKILL_INVALID,
          msg::RSP_BACK_DECK, msg::RSP_NEW_CARD_BACK_DECK, msg::RSP_MOVE_ASSIGN_CARDS,
          msg::RSP_EXCHANGE_WARZONE, msg::RSP_DESTROY_WARZONE, msg::RSP_EXCHANGE_CARD,
          msg::RSP_NEXT_MUST_PUSH_CARD, msg::RSP_SYNC_CMD})
        EXPECT_TRUE(kinds.count(id)) << id;
}

// The connection drops after the own round end of round 3; the client comes back into the
// running match and plays on to the award.
class ReconnectMatchTest : public BattleMatchTest {
  protected:
    ReconnectMatchTest() {
        contentTables = true;
        script = SixRoundMatch(true);
    }
};

TEST_F(ReconnectMatchTest, TheDropInRoundThreeComesBackToTheSnapshotBoardAndPlaysOn) {
    PlayMatch();
    EXPECT_EQ(server.connectionCount(), 2u);
}

// A client that was not in the match logs in while it runs: the login answer and the match push
// enter the battle from the login state, and the snapshot builds the board.
class ColdJoinMatchTest : public BattleMatchTest {
  protected:
    ColdJoinMatchTest() {
        contentTables = true;
        script = SixRoundMatch(true);
        script.name = "six-cold";
        script.reconnection.coldJoin = true;
    }
};

TEST_F(ColdJoinMatchTest, ALoginIntoARunningMatchShowsTheSnapshotBoardAndPlaysOn) {
    Login::LoginMsgProxy login;
    login.OnInit(h.root->connector());
    UtilitySet::GameUtility::Login(*h.root->connector(), "cold-uid", true, false, "");
    ASSERT_TRUE(h.PumpUntil([&] {
        return h.root->currentStateType() == Game::StateType::BATTLE && data() &&
               !ports->atLoadingCloses.empty() && Idle();
    }));
    login.OnDispose();
    CheckSnapshotBoard();
    PlayMatch();
}

// The server has no match to return to after the re-login in a battle: a battle joined by
// reconnection goes home; another one shows tip 10005 (quit).
class NoMatchAfterReloginTest : public BattleMatchTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(NoMatchAfterReloginTest, GoesHomeWhenJoinedByReconnectionElseOffersToQuit) {
    const bool isReconnect = GetParam();
    server.OnRequest(msg::REQ_LOGIN, {Wire::LoginAccepted(script.ownId), Wire::NoMatchToResume()});
    msg::SCRspMatchSuccess match;
    match.set_roomid(script.roomId);
    match.set_mapid(script.mapId);
    match.set_isreconnect(isReconnect);
    h.root->EnterState(Game::StateType::BATTLE, Game::BattleStateUserData{match});
    ASSERT_TRUE(h.PumpUntil([&] { return RoundOpen(script.rounds[0]); }));
    server.DropConnection();
    ASSERT_TRUE(::Testing::PumpUntil(
        [&] { h.Tick(0.05); },
        [&] {
            return isReconnect ? h.root->currentStateType() == Game::StateType::HOME
                               : !h.tips->opened.empty() &&
                                     h.tips->opened.back().id ==
                                         Game::GameConnectLogic::kTipNoMatchToReturnTo;
        },
        std::chrono::milliseconds(8000)));
    EXPECT_EQ(server.requestCount(msg::REQ_LOGIN), 1u);
    if (!isReconnect) EXPECT_EQ(h.root->currentStateType(), Game::StateType::BATTLE);
}

INSTANTIATE_TEST_SUITE_P(ReconnectFlag, NoMatchAfterReloginTest, ::testing::Bool());

}  // namespace
}  // namespace Testing::Match
