// The match bot against the scripted server, through the real lobby and battle states and the
// battle's playback loop (the shared stand-in step player): two matches, each asked for with
// deck 1 from the lobby, played one card per half second at most, rounds ended by the bot, and
// the lobby entered again after each result.
#include "devtools/testkit/AutoTestFrame.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "battle/logic/BattlePorts.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/presentation/PresentationPorts.h"
#include "data/tables/SkillTemplateManager.h"
#include "devtools/testkit/SkipGuideWindow.h"
#include "lobby/LobbyFixtures_testutil.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "testing/match/MatchScript.h"
#include "testing/match/StandInStepPlayer.h"

namespace DevTools {
namespace {

using Battle::Data::BattleDataManager;
using State = Battle::Data::BattleGameData::State;
using ::Testing::ServerReply;

class AutoTestFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Battle::Testing::InstallBattleState();
        Battle::BattlePorts::Install(std::make_shared<Battle::Testing::RecordingBattlePorts>());
        // The shared stand-in player applies the round's entry; the bot ends rounds itself
        // through the proxy, so no end-turn step is played here.
        Battle::Presentation::PresentationPorts::Install(
            std::make_shared<Testing::Match::StandInStepPlayer>());
        skills.ProcessCSV("ID\tCardOpenDisplay\n301\t0\n302\t1\n");
        buffs.ProcessCSV("ID\tBuffEffectID\tCardOpenDisplay\n401\t7\t0\n");
        ASSERT_TRUE(l.h.StartToLogin());
        players = LogicData::LogicDataManager::Create();
        players->mainPlayer().playerId = script.ownId;
        script.Install(server);
        server.OnRequest(msg::REQ_MATCH, [this](const ::Testing::ReceivedRequest&) {
            msg::CSRspBody body;
            body.mutable_rspmatchsuccess()->set_roomid(script.roomId);
            body.mutable_rspmatchsuccess()->set_mapid(script.mapId);
            return std::vector<ServerReply>{ServerReply::Of(msg::RSP_MATCH_SUCCESS, body)};
        });
        ASSERT_TRUE(l.h.ConnectTo(server));
    }
    void TearDown() override {
        Battle::Presentation::PresentationPorts::Reset();
        Battle::BattlePorts::Reset();
    }

    Lobby::Testing::LobbyHarness l;
    ::Testing::ScriptedGameServer server;
    Battle::Testing::BattleTables tables;
    Config::SkillTemplateManager skills;
    Config::BuffTemplateManager buffs;
    // The lobby entered and the bot placed, with the random source seeded.
    AutoTestFrame* StartInTheLobby(uint32_t seed) {
        Platform::Random::InitState(seed);
        l.h.root->EnterState(Game::StateType::HOME);
        auto* go = Platform::GameObject::Create("AutoTest");
        Platform::DontDestroyOnLoad(go);
        return go->AddComponent<AutoTestFrame>();
    }

    Testing::Match::MatchScript script = Testing::Match::ThreeRoundMatch();
    LogicData::LogicDataManager* players = nullptr;
};

TEST_F(AutoTestFrameTest, PlaysTwoMatchesFromTheLobbyAndAsksForTheNext) {
    AutoTestFrame* bot = StartInTheLobby(7);
    int homeEntries = 0;
    Game::StateType last = Game::StateType::COUNT;
    const auto frame = [&] {
        const Game::StateType now = l.h.root->currentStateType();
        if (now == Game::StateType::HOME && last == Game::StateType::BATTLE) ++homeEntries;
        last = now;
        return server.requestCount(msg::REQ_MATCH) >= 3 && homeEntries >= 2;
    };
    ASSERT_TRUE(::Testing::PumpUntil([&] { l.h.Tick(0.05); }, frame, std::chrono::seconds(20)))
        << "matches asked " << server.requestCount(msg::REQ_MATCH) << ", lobby entries "
        << homeEntries << ", rounds ended " << bot->roundsEnded();
    for (const auto& r : server.requests())
        if (r.id() == msg::REQ_MATCH) EXPECT_EQ(r.body.reqmatch().deckid(), 1);
    EXPECT_GE(server.requestCount(msg::REQ_PLAYER_ROUND_END), 6u);  // three rounds each
    EXPECT_GE(bot->roundsEnded(), 6);
    EXPECT_GT(bot->cardsPlaced(), 0);
    for (size_t i = 1; i < bot->placedAt().size(); ++i)
        EXPECT_GE(bot->placedAt()[i] - bot->placedAt()[i - 1], 0.5 - 1e-6);
}

// A first round without draws: nothing can be placed, so the bot ends the round as soon as its
// battle routine sees the input phase (after its half-second wait from the game start), with no
// card placed and no wait of its own.
class AutoTestFrameEmptyHandTest : public AutoTestFrameTest {
  protected:
    void SetUp() override {
        script.rounds[0].opening.resize(1);  // the round start only
        AutoTestFrameTest::SetUp();
    }
};

TEST_F(AutoTestFrameEmptyHandTest, AnEmptyHandEndsTheRoundAtOnce) {
    AutoTestFrame* bot = StartInTheLobby(3);
    double roundingAt = -1.0, endedAt = -1.0;
    bool handEmpty = false;
    const auto frame = [&] {
        const auto* data = BattleDataManager::Get();
        const bool rounding =
            data && data->gameData && data->gameData->currentState == State::ROUNDING;
        if (rounding && roundingAt < 0) {
            roundingAt = Platform::Time::timeAsDouble();
            handEmpty = !data->handCardData || data->handCardData->handAreaCards.empty();
        }
        if (bot->roundsEnded() > 0 && endedAt < 0) endedAt = Platform::Time::timeAsDouble();
        return endedAt >= 0;
    };
    ASSERT_TRUE(::Testing::PumpUntil([&] { l.h.Tick(0.05); }, frame, std::chrono::seconds(10)));
    EXPECT_EQ(bot->cardsPlaced(), 0);
    ASSERT_GE(roundingAt, 0.0);
    EXPECT_TRUE(handEmpty);
    EXPECT_LE(endedAt - roundingAt, 0.5 + 0.1 + 1e-6);  // the start wait, then the same pass
    ASSERT_TRUE(::Testing::PumpUntil(
        [&] { l.h.Tick(0.05); }, [&] { return server.requestCount(msg::REQ_PLAYER_ROUND_END) > 0; },
        std::chrono::seconds(5)));
}

// The shipped test scene holds the bot and the tutorial switch, built through the registry.
TEST(AutoTestSceneTest, TheTestSceneHoldsTheBotAndTheSwitch) {
    Platform::Engine engine;
    std::ifstream file(std::string(CLIENT_CONTENT_DIR) + "/Scenes/AutoTestScene.json");
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    ASSERT_TRUE(UI::ObjectTemplate::RegisterScene(engine.sceneManager(), "AutoTestScene", text));
    engine.sceneManager().LoadSceneAsync("AutoTestScene", Platform::LoadSceneMode::Single);
    for (int i = 0; i < 3; ++i) engine.Tick(0.1);
    auto* bot = Platform::GameObject::Find("AutoTest");
    auto* skip = Platform::GameObject::Find("SkipGuide");
    ASSERT_TRUE(bot && skip);
    EXPECT_NE(bot->GetComponent<AutoTestFrame>(), nullptr);
    auto* window = skip->GetComponent<SkipGuideWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->maxClickCount, 5);
}

}  // namespace
}  // namespace DevTools
