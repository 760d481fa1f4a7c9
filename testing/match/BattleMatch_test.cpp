// A whole match through the real connector, battle state and playback loop against the scripted
// server: game start, three rounds and the game over with its award. Moves are staged with the
// calls the test automation uses; stand-in step players apply the round's entry step and the
// end-turn step (which sends only while the round is still open); every other step ends at once.
// At each round end the model must equal the script's, and the client's packets must equal the
// script's byte for byte.
#include <gtest/gtest.h>

#include "battle/logic/BattleState.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/listeners/ListenerManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "shell/ShellTestFixtures.h"
#include "testing/match/MatchScript.h"

namespace Testing::Match {
namespace {

using Battle::BattleMsgProxy;
using Battle::Data::BattleDataManager;
using Battle::Data::BattleGameData;
using Battle::Data::BattleTinyProcessData;
using Battle::Presentation::BattleModelSource;
using State = BattleGameData::State;
using StepType = BattleTinyProcessData::Type;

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

// The step players of this match: the round's entry and the end-turn step as the step player
// applies them; the model is kept each time a round-end request leaves.
struct StandInSteps : Battle::Presentation::IPresentationPorts {
    std::vector<ModelAtRoundEnd> atRoundEnds;
    int endTurnSteps = 0;

    Platform::Routine PlayTinyStep(const BattleTinyProcessData& step) override {
        return Play(step.type, step.handArrayCount > 0 ? step.GetHandle(0) : 0);
    }
    Platform::Routine PlaySkill(uint64_t) override { return EndsAtOnce(); }
    Platform::Routine PlayBuff(uint64_t) override { return EndsAtOnce(); }

  private:
    static Platform::Routine EndsAtOnce() { co_return; }
    Platform::Routine Play(StepType type, uint64_t handle) {
        BattleDataManager* data = BattleModelSource::dataRoot();
        BattleMsgProxy* proxy = BattleModelSource::proxy();
        if (!data || !proxy) co_return;
        if (type == StepType::ENTER_ROUNDING) {
            data->gameData->currentState = handle == 1 ? State::ROUND_NONE_INPUT : State::ROUNDING;
            proxy->DelayRoundStartMsgNodes();
        } else if (type == StepType::REQ_ROUND_END) {
            ++endTurnSteps;
            data->SetReqRoundEnable(true);
            // A press that arrives after the round closed (the timer, an earlier press) is void.
            if (data->isReqRoundEndEnable && data->gameData->currentState == State::ROUNDING) {
                proxy->ReqRoundEnd();
                atRoundEnds.push_back(Snapshot(*data));
            }
        }
        co_return;
    }
};

// The award reaches the battle-over screen through the battle's ports.
struct MatchPorts : Battle::Testing::RecordingBattlePorts {
    std::vector<std::pair<int32_t, int32_t>> awards;  // exp, score
    void GameAwardFromSer(const msg::GameAward& award) override {
        awards.push_back({award.exp(), award.score()});
    }
};

class BattleMatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Battle::Testing::InstallBattleState();
        Battle::BattlePorts::Install(ports);
        Battle::Presentation::PresentationPorts::Install(steps);
        skills.ProcessCSV("ID\tCardOpenDisplay\n301\t0\n302\t1\n");
        buffs.ProcessCSV("ID\tBuffEffectID\tCardOpenDisplay\n401\t7\t0\n");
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
    }

    BattleDataManager* data() { return BattleDataManager::Get(); }
    BattleMsgProxy* proxy() { return Game::GameRoot::GetProxy<BattleMsgProxy>(); }
    // Playback has nothing left to do: no held message, no command, nothing playing.
    bool Idle() {
        return proxy() && proxy()->heldIds().empty() &&
               data()->commandManager->commandQueue.empty() && !data()->commandManager->isBusy;
    }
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
                break;
            }
            case Move::Kind::END_TURN: {
                const int before = steps->endTurnSteps;
                data()->ApplyRoundEnd();
                EXPECT_TRUE(h.TickUntil([&] { return steps->endTurnSteps > before; }, 10, 0.05));
                break;
            }
        }
    }

    void PlayMatch();

    Game::Testing::ClientHarness h;
    ::Testing::ScriptedGameServer server;
    Battle::Testing::BattleTables tables;
    Config::SkillTemplateManager skills;
    Config::BuffTemplateManager buffs;
    MatchScript script = ThreeRoundMatch();
    std::shared_ptr<MatchPorts> ports = std::make_shared<MatchPorts>();
    std::shared_ptr<StandInSteps> steps = std::make_shared<StandInSteps>();
    LogicData::LogicDataManager* players = nullptr;
};

// Plays the whole script and checks it at every round end and at the game over.
void BattleMatchTest::PlayMatch() {
    msg::SCRspMatchSuccess match;
    match.set_roomid(script.roomId);
    match.set_mapid(script.mapId);
    h.root->EnterState(Game::StateType::BATTLE, Game::BattleStateUserData{match});

    for (size_t i = 0; i < script.rounds.size(); ++i) {
        const Round& round = script.rounds[i];
        SCOPED_TRACE(round.name);
        ASSERT_TRUE(h.PumpUntil([&] { return RoundOpen(round); }));
        h.Tick(0.05);  // the logic system marks what may be played
        for (const Move& move : round.moves) Stage(move);
        ASSERT_EQ(steps->atRoundEnds.size(), i + 1) << "the round end did not leave";
        EXPECT_EQ(Describe(steps->atRoundEnds[i]), Describe(round.model));
        ASSERT_TRUE(server.WaitForRequests(msg::REQ_PLAYER_ROUND_END, i + 1));
    }

    ASSERT_TRUE(h.PumpUntil([&] {
        return data()->gameData->currentState == State::GAME_WIN && !ports->awards.empty() &&
               Idle();
    }));
    EXPECT_EQ(Describe(Snapshot(*data())), Describe(script.atGameOver));
    EXPECT_EQ(data()->gameData->isReceiveAward, 1);
    EXPECT_EQ(ports->awards,
              (std::vector<std::pair<int32_t, int32_t>>{{script.awardExp, script.awardScore}}));
    // The second press in the last round found it closed: three steps (round 2 ended by its
    // timer), three requests.
    EXPECT_EQ(steps->endTurnSteps, 3);
    EXPECT_EQ(ClientPackets(server), script.ExpectedPackets());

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

TEST_F(BattleMatchTest, ThreeRoundsToTheAwardWithTheExactRoundEnds) {
    PlayMatch();
}

// The same match with the server's packets arriving a byte at a time: the client must wait for
// what a round needs before the player moves.
TEST_F(BattleMatchTest, TheSameMatchWithPacketsSplitIntoSingleBytes) {
    server.SetWriteMode(::Testing::WriteMode::OneByteAtATime, std::chrono::microseconds(0));
    PlayMatch();
}

}  // namespace
}  // namespace Testing::Match
