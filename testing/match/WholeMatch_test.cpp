// The six-round match as a new player plays it, from the home screen back to it: the real lobby
// (the lobby fixture's home state), the real battle state, scene, views, step players and input,
// through the real connector against the scripted server. Cards are dragged from the hand onto
// the zones with the pointer through the physics raycaster; at each round end the board (views,
// zones, hand arc, model) must equal its stored text, and the packets the client sent must equal
// the script's byte for byte. The same match with the connection dropped in round 3 or (with a
// destroyed zone) in round 6, and with a cold login into the running match, comes back to the
// snapshot's board on the scene and plays on.
//
// Sections: the board text - the ports - the fixture - the match's phases - the tests
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/BattleWorldPorts.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "lobby/home/HomeMainUI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render2d/TextMesh.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/states/StateParameters.h"
#include "shell/utility/GameUtility.h"
#include "testing/LobbyBattleSetup.h"
#include "testing/LobbyFixture.h"
#include "testing/match/MatchScript.h"

namespace Testing::Match {
namespace {

using Battle::Data::BattleDataManager;
using Battle::Presentation::BattleMainScene;
using Battle::Presentation::BattleModelSource;
using Battle::Presentation::BattleSceneContext;
using Battle::Presentation::CardPreview;
using State = Battle::Data::BattleGameData::State;

std::string Digits(const Battle::Presentation::SpriteNumber* n) {
    if (!n || !n->gameObject()->activeInHierarchy()) return "-";
    return std::to_string(n->number());
}

// The lines of a board text that show the zones (their cards and their views).
std::vector<std::string> ZoneLines(const std::string& board) {
    std::vector<std::string> out;
    std::istringstream in(board);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("zone ", 0) == 0) out.push_back(line);
    return out;
}

// ---- the board text ----------------------------------------------------------------------------
// The board as the player sees it: per card its place, view, shown flag, digits and name; per
// zone its name, panel, destroyed look and scores; the hand arc's slots.
std::string BoardText(const BattleDataManager& d) {
    std::string out;
    auto* performer = BattleSceneContext::performer();
    auto view = [&](uint64_t h) -> CardPreview* {
        const auto* card = d.FindCard(h);
        if (!card || !card->performerHandle || !performer || !performer->previewCardArray ||
            !performer->previewCardArray->Exists(card->performerHandle))
            return nullptr;
        return CardPreview::FromKey(performer->previewCardArray->Get(card->performerHandle));
    };
    auto line = [&](const std::string& where, uint64_t h) {
        const auto* card = d.FindCard(h);
        out += where + " " + std::to_string(card ? card->instanceId : 0);
        CardPreview* v = view(h);
        if (!v) {
            out += " no view\n";
            return;
        }
        out += std::string(" shown=") + (v->IsShow() ? "1" : "0") +
               " grey=" + (v->IsGray() ? "1" : "0") + " cost=" + Digits(v->cost()) +
               " power=" + Digits(v->power()) + " name=\"" + v->roleName() + "\"\n";
    };
    for (uint64_t h : d.handCardData->handAreaCards) line("hand", h);
    const auto& zones = d.warZoneDataManager->zoneDataArray;
    for (size_t z = 0; z < zones.size(); ++z)
        for (int side = 0; side < 2; ++side)
            for (uint64_t h : zones[z].cardPositionArray[size_t(side)])
                line("zone " + std::to_string(z) + (side ? " opp" : " own"), h);
    out += "opponent hand " + std::to_string(d.enemyHandCardData->handAreaCards.size()) + "\n";
    if (BattleMainScene* s = BattleMainScene::Current()) {
        for (size_t z = 0; z < s->zonePreviewArray.size(); ++z) {
            auto* zone = s->zonePreviewArray[z].get();
            auto* info = zone ? zone->infoTemplate() : nullptr;
            out += "zone view " + std::to_string(z);
            if (!info) {
                out += " no panel\n";
                continue;
            }
            // A hidden panel's name is not seen: "-", as for hidden digits.
            const auto* name = info->uiName.get();
            const bool named = name && name->gameObject()->activeInHierarchy();
            out += " name=\"" + (named ? name->text() : std::string("-")) + "\"";
            out += std::string(" panel=") + (info->gameObject()->activeSelf() ? "1" : "0");
            // The destroyed look: the panel's sibling at child index 1.
            const Platform::Transform* holder = info->transform()->parent();
            const bool ruined = holder && holder->childCount() > 1 &&
                                holder->GetChild(1)->gameObject()->activeSelf();
            out += std::string(" destroyed=") + (ruined ? "1" : "0");
            out += " own=" + Digits(info->ScoreNumber(false)) +
                   " opp=" + Digits(info->ScoreNumber(true)) + "\n";
        }
        if (auto* hand = s->handArea.get()) {
            out += "hand arc";
            for (const auto& slot : hand->slots()) {
                auto* v =
                    slot.child ? slot.child->gameObject()->GetComponent<CardPreview>() : nullptr;
                const auto* rec = v ? d.FindCard(v->logicData()->logicHandle) : nullptr;
                out += " " + (rec ? std::to_string(rec->instanceId) : std::string("-"));
            }
            out += "\n";
        }
    }
    return out;
}

// ---- the ports ---------------------------------------------------------------------------------
// The world's ports, with the board text taken when the loading popup is told to close (the
// reconnect finish closes it, before the held round end's resolution plays).
class BoardAtLoadingClose : public Battle::Presentation::BattleWorldPorts {
  public:
    void CloseBattleLoading() override {
        BattleWorldPorts::CloseBattleLoading();
        if (BattleDataManager* d = BattleModelSource::dataRoot()) boards.push_back(BoardText(*d));
    }
    Platform::Routine StartPresentation(const std::vector<int32_t>& cardIds) override {
        log.push_back("start");
        return BattleWorldPorts::StartPresentation(cardIds);
    }
    Platform::Routine StopPresentation() override {
        log.push_back("stop");
        return BattleWorldPorts::StopPresentation();
    }
    std::vector<std::string> boards;
    std::vector<std::string> log;  // the presentation's starts and stops
};

// ---- the fixture -------------------------------------------------------------------------------
class WholeMatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallBattleForLobby();
        Battle::BattlePorts::Install(worldPorts);
        fx.server.SetAnswerHeartbeat(true);  // the match outlasts the heartbeat time-out
        ASSERT_TRUE(fx.Login());
        fx.data->mainPlayer().playerId = script.ownId;
        ASSERT_TRUE(LoadBattleContent(fx));
        ServeMatch(script, fx.server);
        if (!script.reconnection.coldJoin) {
            ASSERT_TRUE(fx.EnterHome());
            ASSERT_FALSE(fx.h.audio->calls.empty());
            homeMusic = fx.h.audio->calls.back();
        }
    }
    void TearDown() override {
        fx.server.SetAnswerHeartbeat(false);  // no late packets while the process ends
        ResetBattleForLobby();
    }

    static BattleDataManager* data() { return BattleModelSource::dataRoot(); }
    static bool Idle() {
        auto* proxy = BattleModelSource::proxy();
        BattleDataManager* d = data();
        return proxy && d && proxy->heldCount() == 0 && d->commandManager->commandQueue.empty() &&
               !d->commandManager->isBusy;
    }
    bool RoundOpen(int32_t round) {
        BattleDataManager* d = data();
        return d && d->gameData->round == round && d->gameData->currentState == State::ROUNDING &&
               Idle();
    }
    CardPreview* ViewOf(int32_t guid) {
        BattleDataManager* d = data();
        const uint64_t h = d->FindRoleDataByInstanceId(guid);
        const auto* card = d->FindCard(h);
        auto* performer = BattleSceneContext::performer();
        if (!card || !performer || !performer->previewCardArray->Exists(card->performerHandle))
            return nullptr;
        return CardPreview::FromKey(performer->previewCardArray->Get(card->performerHandle));
    }
    glm::vec2 Screen(glm::vec3 world) {
        return glm::vec2(Platform::Camera::main()->WorldToScreenPoint(world));
    }
    // A tap (press and release) at a world position, through the main camera's raycaster.
    void Tap(glm::vec3 world) {
        Platform::InputDevice& pointer = Platform::InputDevice::Current();
        pointer.MoveMouse(Screen(world));
        fx.Frames(1);
        pointer.PressMouse();
        fx.Frames(1);
        pointer.ReleaseMouse();
        fx.Frames(2);
    }
    // Press on the card's view, move to the zone over six frames, release.
    void Drag(int32_t guid, int zone) {
        CardPreview* card = ViewOf(guid);
        ASSERT_NE(card, nullptr) << "card " << guid << " has no view";
        const glm::vec2 from = Screen(card->transform()->position());
        const glm::vec2 to =
            Screen(BattleMainScene::Current()->zone(zone)->transform()->position());
        Platform::InputDevice& pointer = Platform::InputDevice::Current();
        pointer.MoveMouse(from);
        fx.Frames(1);
        pointer.PressMouse();
        fx.Frames(1);
        for (int i = 1; i <= 6; ++i) {
            pointer.MoveMouse(from + (to - from) * (float(i) / 6.f));
            fx.Frames(1);
        }
        pointer.ReleaseMouse();
        fx.Frames(1);
        // The put-back or the move to the slot plays out.
        ASSERT_TRUE(fx.h.TickUntil([&] { return Idle(); }, 200, 0.05));
    }
    void Stage(const Move& move) {
        BattleDataManager* d = data();
        switch (move.kind) {
            case Move::Kind::PLAY_CARD: {
                SCOPED_TRACE("card " + std::to_string(move.guid));
                Drag(move.guid, move.zone);
                const auto* card = d->FindCard(d->FindRoleDataByInstanceId(move.guid));
                ASSERT_NE(card, nullptr);
                const bool moved = move.pickedUp && move.dropResult == 1;
                EXPECT_EQ(card->warZoneIndex, moved ? move.zone : -1);
                break;
            }
            case Move::Kind::USE_KING:
                EXPECT_TRUE(d->inputData->TryUseKing(0, move.zone));
                break;
            case Move::Kind::SNAP:
                ASSERT_TRUE(BattleModelSource::proxy()->ReqSnap());
                break;
            case Move::Kind::TIMER:
                ASSERT_TRUE(fx.h.PumpUntil(
                    [&] { return data()->gameData->currentState != State::ROUNDING; }));
                boards.push_back(BoardText(*data()));
                break;
            case Move::Kind::END_TURN: {
                const size_t before = fx.server.requestCount(msg::REQ_PLAYER_ROUND_END);
                boards.push_back(BoardText(*d));
                ASSERT_TRUE(
                    fx.Click("BattleMainUI/SafeArea/EndTurn"));  // the HUD's button, by pointer
                ASSERT_TRUE(fx.h.PumpUntil(
                    [&] { return fx.server.requestCount(msg::REQ_PLAYER_ROUND_END) > before; }));
                break;
            }
        }
    }

    // From the home screen's Battle button into the battle.
    void EnterBattleFromHome();
    // Every round of the script from its opening to its round end, the board checked there;
    // after the round end of the reconnection's round, `ComeBack` runs.
    void PlayRounds(const std::string& prefix);
    // The drop after the own round end: the connector comes back, logs in again, the match push
    // enters the battle anew and the snapshot rebuilds the board.
    void ComeBack();
    // One frame; once the loading popup closed for the `closes + 1`-th time, the board is kept in
    // `snapshotBoard` while the held round end waits for its resolution and nothing is queued.
    // The playback releases one held message per frame, and only with its queue empty, so the
    // last board kept is the one after the scores that follow the finish, before the resolution.
    void TickWatchingTheSnapshot(size_t closes);
    // The board the snapshot messages left (the last kept before the resolution played), against
    // its stored text; the loading popup closed.
    void CheckSnapshotBoard(const std::string& name);
    // From the award: the result panel, the leave window, the battle-over screen, its close
    // button, home; the battle packets exact.
    void LeaveToHome();

    MatchScript script = SixRoundMatch();
    std::string snapshotText = "whole.snapshot";  // the board rebuilt by the snapshot
    std::string overText = "whole.over";          // the board at the award
    std::string snapshotBoard;                    // see TickWatchingTheSnapshot
    std::shared_ptr<BoardAtLoadingClose> worldPorts = std::make_shared<BoardAtLoadingClose>();
    LobbyFixture fx;
    std::vector<std::string> boards;
    std::string homeMusic;  // what the home state played
};

// ---- the match's phases ------------------------------------------------------------------------
void WholeMatchTest::EnterBattleFromHome() {
    Platform::GameObject* home = Platform::GameObject::Find("HomeMainUI");
    ASSERT_NE(home, nullptr);
    auto* ui = home->GetComponent<Lobby::HomeMainUI>();
    ASSERT_TRUE(ui && ui->MatchBtn);
    ui->MatchBtn->onClick.Invoke();
    ASSERT_TRUE(fx.h.PumpUntil(
        [&] { return fx.h.root->currentStateType() == Game::StateType::BATTLE && data(); }));
}

void WholeMatchTest::PlayRounds(const std::string& prefix) {
    const Reconnection& rc = script.reconnection;
    for (const Round& round : script.rounds) {
        if (rc.coldJoin && round.model.round <= rc.round) continue;
        SCOPED_TRACE(round.name);
        ASSERT_TRUE(::Testing::PumpUntil([&] { fx.h.Tick(0.05); },
                                         [&] { return RoundOpen(round.model.round); },
                                         std::chrono::milliseconds(20000)));
        fx.Frames(2);
        for (const Move& move : round.moves) Stage(move);
        const std::string name = prefix + "." + round.expectedFile;
        ASSERT_FALSE(boards.empty());
        EXPECT_EQ(boards.back(), StoredText(name, boards.back())) << name;
        if (rc.round == round.model.round && !rc.coldJoin) ComeBack();
    }
}

void WholeMatchTest::ComeBack() {
    ASSERT_FALSE(boards.empty());
    const std::string atDrop = boards.back();  // the live board when the round end left
    const size_t logins = fx.server.requestCount(msg::REQ_LOGIN);
    const size_t closes = worldPorts->boards.size();
    // The reconnection waits 3 s of frames; the re-login, the match push and the snapshot follow.
    ASSERT_TRUE(::Testing::PumpUntil([&] { TickWatchingTheSnapshot(closes); },
                                     [&] {
                                         return fx.server.requestCount(msg::REQ_LOGIN) > logins &&
                                                fx.server.requestCount(msg::REQ_READY) >= 2 &&
                                                worldPorts->boards.size() > closes && data() &&
                                                Idle();
                                     },
                                     std::chrono::milliseconds(20000)))
        << "logins " << fx.server.requestCount(msg::REQ_LOGIN) << " readies "
        << fx.server.requestCount(msg::REQ_READY) << " closes " << worldPorts->boards.size();
    const auto bodies = fx.Bodies(msg::REQ_LOGIN);
    ASSERT_FALSE(bodies.empty());
    EXPECT_TRUE(bodies.back().login().relogin());
    auto* battle = fx.h.root->GetCurrentState<Game::IBattleStateInfo>();
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(battle->reconnectEnable());
    // The first battle's presentation (and its proxy) went down before the second one started.
    EXPECT_EQ(worldPorts->log, (std::vector<std::string>{"start", "stop", "start"}));
    CheckSnapshotBoard(snapshotText);
    // The rebuilt zones look as the live ones did: the same cards, names, scores, panels and
    // destroyed looks (the snapshot has no opponent hand, and the own hand is checked above).
    EXPECT_EQ(ZoneLines(snapshotBoard), ZoneLines(atDrop));
}

void WholeMatchTest::TickWatchingTheSnapshot(size_t closes) {
    fx.h.Tick(0.05);
    BattleDataManager* d = data();
    if (worldPorts->boards.size() > closes && d &&
        d->gameData->currentState == State::WAIT_PLAY_ANIM &&
        d->commandManager->commandQueue.empty())
        snapshotBoard = BoardText(*d);
}

void WholeMatchTest::CheckSnapshotBoard(const std::string& name) {
    ASSERT_FALSE(snapshotBoard.empty())
        << "no board between the reconnect finish and the resolution";
    EXPECT_EQ(snapshotBoard, StoredText(name, snapshotBoard)) << name;
    fx.Frames(2);
    EXPECT_FALSE(LobbyFixture::PopupShown(Battle::Presentation::BattleLoadingUI::kWindowName));
}

void WholeMatchTest::LeaveToHome() {
    ASSERT_TRUE(::Testing::PumpUntil(
        [&] { fx.h.Tick(0.05); },
        [&] { return data() && data()->gameData->isReceiveAward > 0 && Idle(); },
        std::chrono::milliseconds(20000)));
    EXPECT_EQ(data()->gameData->currentState, State::GAME_WIN);
    const std::string over = BoardText(*data());
    EXPECT_EQ(over, StoredText(overText, over));

    // The result panel shows; a tap on it brings up the leave-battle window of the HUD.
    BattleMainScene* scene = BattleMainScene::Current();
    ASSERT_TRUE(scene && scene->winOrLosePanel &&
                scene->winOrLosePanel->gameObject()->activeSelf());
    ASSERT_TRUE(LobbyFixture::Find("BattleMainUI/SafeArea/EnterHome"));
    EXPECT_FALSE(LobbyFixture::Shown("BattleMainUI/SafeArea/EnterHome"));
    Tap(scene->winOrLosePanel->position());
    EXPECT_FALSE(scene->winOrLosePanel->gameObject()->activeSelf());
    ASSERT_TRUE(LobbyFixture::Shown("BattleMainUI/SafeArea/EnterHome"));
    // The leave button: the show-end request and the battle-over screen with the award.
    const size_t bgmBefore = fx.h.audio->calls.size();
    const size_t showEnds = fx.server.requestCount(msg::REQ_SHOW_END);  // one per round show
    ASSERT_TRUE(fx.Click("BattleMainUI/SafeArea/EnterHome/Leave"));
    ASSERT_TRUE(fx.WaitForRequests(msg::REQ_SHOW_END, showEnds + 1));
    EXPECT_EQ(fx.server.requests().back().bytes, RequestBytes(msg::REQ_SHOW_END, {}));
    ASSERT_TRUE(fx.h.PumpUntil([] { return LobbyFixture::Shown("#Battle.BattleOverUI"); }));
    EXPECT_EQ(LobbyFixture::Bound<int32_t>("Battle.BattleOverModel", "AddExp"), script.awardExp);
    EXPECT_EQ(LobbyFixture::Bound<int32_t>("Battle.BattleOverModel", "AddScore"),
              script.awardScore);
    // The bars run to the home model's values; then the close button is offered.
    ASSERT_TRUE(fx.h.PumpUntil(
        [] { return LobbyFixture::Bound<bool>("Battle.BattleOverModel", "BtnIsAcitve"); }));
    EXPECT_FLOAT_EQ(LobbyFixture::Bound<float>("Battle.BattleOverModel", "ViewExpProgress"),
                    LobbyFixture::Bound<float>("Lobby.HomeMainModel", "ExpProgress"));
    ASSERT_TRUE(LobbyFixture::Shown("#Battle.BattleOverUI/BtnClose"));
    // The close button, tapped by pointer through the event system.
    ASSERT_TRUE(fx.Click("#Battle.BattleOverUI/BtnClose"));
    ASSERT_TRUE(fx.h.PumpUntil([&] {
        return fx.h.root->currentStateType() == Game::StateType::HOME &&
               fx.h.root->pendingStateChanges() == 0;
    })) << "state "
        << int(fx.h.root->currentStateType()) << " pending " << fx.h.root->pendingStateChanges()
        << " window " << LobbyFixture::Shown("#Battle.BattleOverUI");
    // Home music again.
    ASSERT_GT(fx.h.audio->calls.size(), bgmBefore);
    if (!homeMusic.empty()) EXPECT_EQ(fx.h.audio->calls.back(), homeMusic);
    std::vector<std::vector<uint8_t>> battle;
    for (const auto& r : fx.server.requests())
        if (r.id() == msg::REQ_READY || r.id() == msg::REQ_INSIDE_GM_LIST ||
            r.id() == msg::REQ_PLAYER_ROUND_END || r.id() == msg::REQ_DOUBLE_SNAP)
            battle.push_back(r.bytes);
    EXPECT_EQ(battle, script.ExpectedPackets());
}

// ---- the tests ---------------------------------------------------------------------------------
TEST_F(WholeMatchTest, FromHomeThroughSixRoundsByPointerToTheAwardAndHomeAgain) {
    EnterBattleFromHome();
    PlayRounds("whole");
    LeaveToHome();
}

// The server drops the connection after the own round end of a round; the client comes back
// into the match on the real scene and plays it to its end. In round 3 every zone stands; in
// round 6 the last zone has been destroyed, and the snapshot must bring back its destroyed look.
struct DropPoint {
    int32_t round = 0;
    const char* snapshot = "";  // the stored board the snapshot messages leave
    const char* over = "";      // the stored board at the award
};
void PrintTo(const DropPoint& p, std::ostream* os) {
    *os << "drop in round " << p.round;
}

class WholeReconnectTest : public WholeMatchTest, public ::testing::WithParamInterface<DropPoint> {
  protected:
    WholeReconnectTest() {
        script = SixRoundMatchDroppedIn(GetParam().round);
        snapshotText = GetParam().snapshot;
        overText = GetParam().over;
    }
};

TEST_P(WholeReconnectTest, TheDropAfterTheOwnRoundEndComesBackToTheSnapshotBoardAndPlaysOn) {
    EnterBattleFromHome();
    PlayRounds("whole");
    LeaveToHome();
}

INSTANTIATE_TEST_SUITE_P(
    DropPoints, WholeReconnectTest,
    // After a drop in round 3 the later rounds refill the opponent hand, so the award board is the
    // live one; after round 6 the snapshot's empty opponent hand stays.
    ::testing::Values(DropPoint{3, "whole.snapshot", "whole.over"},
                      DropPoint{6, "whole.drop6.snapshot", "whole.drop6.over"}),
    [](const ::testing::TestParamInfo<DropPoint>& info) {
        return "InRound" + std::to_string(info.param.round);
    });
}  // namespace
}  // namespace Testing::Match

namespace Testing::Match {
namespace {

// A client that was not in the match logs in while it runs: the login answer and the match push
// enter the battle from the login state, the snapshot builds the board on the scene, and the
// match is played to its end and home.
class WholeColdJoinTest : public WholeMatchTest {
  protected:
    WholeColdJoinTest() {
        script = SixRoundMatch(true);
        script.name = "six-cold";
        script.reconnection.coldJoin = true;
    }
};

TEST_F(WholeColdJoinTest, ALoginIntoARunningMatchShowsTheSnapshotBoardOnTheSceneAndPlaysOn) {
    Login::LoginMsgProxy login;
    login.OnInit(fx.h.root->connector());
    UtilitySet::GameUtility::Login(*fx.h.root->connector(), "cold-uid", true, false, "");
    ASSERT_TRUE(::Testing::PumpUntil([&] { TickWatchingTheSnapshot(0); },
                                     [&] {
                                         return fx.h.root->currentStateType() ==
                                                    Game::StateType::BATTLE &&
                                                data() && !worldPorts->boards.empty() && Idle();
                                     },
                                     std::chrono::milliseconds(20000)))
        << "state " << int(fx.h.root->currentStateType()) << " closes "
        << worldPorts->boards.size();
    login.OnDispose();
    CheckSnapshotBoard(snapshotText);  // the same board as after the drop in round 3
    PlayRounds("whole");
    LeaveToHome();
}

}  // namespace
}  // namespace Testing::Match
