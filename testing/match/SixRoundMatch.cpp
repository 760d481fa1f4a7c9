// The six-round match on the client's own content tables, and its reconnecting variants.
#include "testing/match/MatchScript.h"

#include <utility>

namespace Testing::Match {

namespace {

// A card of `p`'s deck standing in `zone`, with the power it has now (-1: the deck's).
StandingCard At(const PlayerSpec& p, int32_t guid, int32_t zone, int32_t power = -1) {
    CardSpec card = p.Card(guid);
    if (power >= 0) card.power = power;
    return {&p, card, zone};
}

// The snapshot's frame: the round, its energy and snap values, both players (the opponent's
// entry first).
MatchSnapshot SnapshotIn(const MatchScript& m, int32_t round, int32_t energy, int32_t snap,
                         int32_t snapsLeft, int32_t snapRound) {
    MatchSnapshot s;
    s.round = round;
    s.energy = energy;
    s.snap = snap;
    s.residueSnap = snapsLeft;
    s.snapRound = snapRound;
    s.players = {&m.Player("them"), &m.Player(m.ownId)};
    s.ownId = m.ownId;
    return s;
}

// The running match as the server holds it when the round end of round 3 has arrived: what the
// board shows after round 2's resolution, the own hand before round 3's moves (they come back
// in the held round end) and every zone revealed.
MatchSnapshot RoundThreeSnapshot(const MatchScript& m) {
    const PlayerSpec& own = m.Player(m.ownId);
    const PlayerSpec& other = m.Player("them");
    MatchSnapshot s = SnapshotIn(m, 3, 3, 1, 1, -1);
    s.cards = {At(own, 101, 0, 4),  // raised by the opening skill
               At(other, 201, 0), At(other, 202, 1), At(own, 109, 2), At(other, 204, 2)};
    s.zones = {{301}, {302}, {303}};
    s.ownHand = {own.Card(102), own.Card(104), own.Card(105)};
    return s;
}

// The same when the round end of round 6 has arrived: the board after round 5's resolution,
// with the zones in their exchanged order (303, 301, 302) and the last one destroyed; the own hand
// before the last card is played. The own snap of round 4 used the last snap.
MatchSnapshot RoundSixSnapshot(const MatchScript& m) {
    const PlayerSpec& own = m.Player(m.ownId);
    const PlayerSpec& other = m.Player("them");
    MatchSnapshot s = SnapshotIn(m, 6, 6, 4, 0, 4);
    CardSpec replaced = other.Card(206);  // 202 took the face of 206 in round 4
    replaced.guid = 202;
    const CardSpec& moved = other.Card(203);  // changed sides in round 3
    s.cards = {At(own, 109, 0),    {&own, moved, 0},      At(own, 105, 0),
               At(own, 101, 1, 4), At(other, 207, 1),     At(own, 104, 2),
               At(own, 107, 2),    {&other, replaced, 2}, At(other, 205, 2)};
    s.zones = {{303}, {301}, {302, 0, true}};  // a destroyed zone's id is not read
    s.ownHand = {own.Card(102), own.Card(108)};
    return s;
}

// The last zone scores the server sent before round `round` ended (the snapshot has none).
ServerReply ScoresBefore(const MatchScript& m, int32_t round) {
    for (int32_t r = round - 1; r >= 1; --r) {
        const auto& replies = m.rounds[size_t(r) - 1].resolution;
        for (auto it = replies.rbegin(); it != replies.rend(); ++it)
            if (it->id == msg::RSP_SYNC_WAR_ZONE_POWER) return *it;
    }
    return Wire::ZonePowers(m.ownId, {0, 0, 0}, "them", {0, 0, 0});
}

// The connection dropped once the round end of `round` (3 or 6) has arrived; the client comes
// back to that round's snapshot, its held round end and the last zone scores.
MatchScript DropIn(MatchScript m, int32_t round) {
    using namespace Wire;
    const PlayerSpec& own = m.Player(m.ownId);
    m.name = round == 3 ? "six-reconnect" : "six-drop6";
    m.reconnection.round = round;
    m.reconnection.relogin = {LoginAccepted(own.id),
                              MatchFound(m.roomId, m.mapId, m.players, true)};
    std::vector<int32_t> guids;
    for (const PlayerSpec& p : m.players)
        for (const CardSpec& c : p.deck) guids.push_back(c.guid);
    const MatchSnapshot snapshot = round == 3 ? RoundThreeSnapshot(m) : RoundSixSnapshot(m);
    // The scores after the finish: the snapshot messages keep their order, and the scores are
    // back before the held round's resolution.
    m.reconnection.atReady = {CardsOfTheMatch(guids), Snapshot(snapshot),
                              HeldRoundEnd(round, m.rounds[size_t(round) - 1].cmds),
                              ReconnectFinished(), ScoresBefore(m, round)};
    return m;
}

}  // namespace

MatchScript SixRoundMatch(bool reconnect, const std::string& ownId) {
    using namespace Wire;
    MatchScript m;
    m.name = "six";
    m.roomId = "room-six";
    m.mapId = 1;
    m.ownId = ownId;
    // Card table: 1011 (1, 2), 1021 (2, 3), 1031 (5, 8), 1041 (1, 1), 1051 (2, 2), 1061 (4, 5),
    // 1071 (2, 3), 1081 (3, 3) as (cost, power).
    PlayerSpec them{"them",
                    "夜行者",
                    202,
                    71,
                    {{201, 1021, 2, 3},
                     {202, 1051, 2, 2},
                     {203, 1061, 4, 5},
                     {204, 1041, 1, 1},  // pushed by a skill in round 2
                     {205, 1071, 2, 3},
                     {206, 1081, 3, 3},    // replaces 202 in round 4
                     {207, 1041, 1, 1},    // takes 201's place in zone 0 in round 4
                     {208, 1011, 1, 2}}};  // a new card shuffled into the deck in round 5
    PlayerSpec me{ownId,
                  "Me",
                  201,
                  70,
                  {{101, 1011, 1, 2},
                   {102, 1031, 5, 8},
                   {103, 1041, 1, 1},
                   {104, 1021, 2, 3},
                   {105, 1051, 2, 2},
                   {106, 1071, 2, 3},
                   {107, 1061, 4, 5},
                   {108, 1081, 3, 3},
                   {109, 1011, 1, 2}}};  // added to the hand by the opponent's skill
    m.players = {them, me};
    const PlayerSpec& own = m.players[1];
    const PlayerSpec& other = m.players[0];
    constexpr int64_t kRoundTime = 30, kShortRoundTime = 2;

    m.start = {GameStart(m.players, 3, 1)};

    Round r1;
    r1.name = "round 1: draws, a play, a card too dear";
    r1.expectedFile = "r1";
    r1.opening = {RoundStart(1, 4, kRoundTime, 0, 301), Draw(own.Card(101)), Draw(own.Card(102)),
                  Draw(own.Card(103))};
    r1.moves = {Move::Play(101, 0), Move::Refused(102), Move::EndTurn()};
    r1.cmds = {Command(101, 0)};
    r1.model.round = 1;
    r1.resolution = {Place({{&other, 201, 0}, {&own, 101, 0}}),
                     Reveal(201),
                     Reveal(101),
                     SkillOfCard(900, 5002, 201),
                     AddToHand(900, own.id, own.Card(109)),
                     SkillOfCard(901, 5001, 101),
                     PowerChange(901, 101, 4),
                     SkillOfCard(902, 5004, 201),
                     ZoneCostRange(902, own.id, 1, 1, 1),
                     ZonePowers(own.id, {4, 0, 0}, other.id, {3, 0, 0})};
    m.rounds.push_back(r1);

    Round r2;
    r2.name = "round 2: a drop refused by the cost range, two cards, the king";
    r2.expectedFile = "r2";
    r2.opening = {RoundStart(2, 4, kRoundTime, 1, 302), Draw(own.Card(104))};
    r2.moves = {Move::Play(103, 1, 2), Move::Play(103, 0), Move::Play(109, 2), Move::King(1),
                Move::EndTurn()};
    r2.cmds = {Command(103, 0), Command(109, 2), Command(70, 1)};
    r2.model.round = 2;
    r2.resolution = {Place({{&other, 202, 1}, {&own, 103, 0}, {&own, 109, 2}}),
                     Reveal(202),
                     Reveal(103),
                     Reveal(109),
                     SkillOfCard(903, 5003, 202),
                     PushToZone(903, other.id, other.Card(204), 2),
                     Destroy(903, 103),
                     BuffOfPlayer(950, 6001, own.id),
                     FirstCardToZone(950, 1),
                     ZonePowers(own.id, {4, 0, 2}, other.id, {3, 2, 1})};
    m.rounds.push_back(r2);

    Round r3;
    r3.name = "round 3: the first-card rule";
    r3.expectedFile = "r3";
    r3.opening = {RoundStart(3, 4, kRoundTime, 2, 303), Draw(own.Card(105))};
    r3.moves = {Move::Play(104, 0, 2), Move::Play(104, 1), Move::EndTurn()};
    r3.cmds = {Command(104, 1)};
    r3.model.round = 3;
    r3.resolution = {StopBuff(950),
                     Place({{&other, 203, 2}, {&own, 104, 1}}),
                     Reveal(203),
                     Reveal(104),
                     SkillOfCard(904, 5005, 203),
                     RemoveCards(904, other.id, {204}),
                     DiscardToDeck(904, own.id, own.Card(102)),
                     MoveToOtherSide(904, other.id, {203}),
                     ZonePowers(own.id, {4, 3, 7}, other.id, {3, 2, 0}),
                     SnapNextRound(2)};
    m.rounds.push_back(r3);

    Round r4;
    r4.name = "round 4: a snap, two cards, no reveal";
    r4.expectedFile = "r4";
    r4.opening = {SnapNow(2), RoundStart(4, 4, kRoundTime, -1, 0), Draw(own.Card(106))};
    r4.moves = {Move::Snap(), Move::Play(105, 2), Move::Play(106, 0), Move::EndTurn()};
    r4.cmds = {Command(105, 2), Command(106, 0)};
    r4.model.round = 4;
    r4.resolution = {PlayerSnapped(),
                     SnapNextRound(4),
                     Place({{&other, 205, 0}, {&own, 105, 2}, {&own, 106, 0}}),
                     Reveal(205),
                     Reveal(105),
                     Reveal(106),
                     SkillOfCard(905, 5006, 205),
                     ReplaceCard(905, other.id, 202, other.Card(206)),
                     StealSkill(905, other.id, 101, 5001),
                     SkillInvalid(905, own.id, {101}),
                     ExchangeCard(905, other.id, 201, other.Card(207), 0),
                     ZonePowers(own.id, {7, 3, 9}, other.id, {7, 3, 0})};
    m.rounds.push_back(r4);

    Round r5;
    r5.name = "round 5: the round timer";
    r5.expectedFile = "r5";
    r5.opening = {SnapNow(4), RoundStart(5, 4, kShortRoundTime, -1, 0), Draw(own.Card(107))};
    r5.moves = {Move::Play(107, 1), Move::Timer()};
    r5.cmds = {Command(107, 1)};
    r5.model.round = 5;
    r5.resolution = {Place({{&own, 107, 1}}),
                     Reveal(107),
                     SkillOfCard(906, 5007, 205),
                     HandBack(906, own.id, 102),
                     BackToDeck(906, own.id, {106}),
                     NewCardBackToDeck(906, other.id, other.Card(208)),
                     MoveToAssignedZones(906, other.id, {{205, 1}}),
                     ExchangeZones(906, {2, 0, 1}),
                     DestroyZone(906, 2),
                     ZonePowers(own.id, {9, 4, 8}, other.id, {0, 3, 6})};
    m.rounds.push_back(r5);

    Round r6;
    r6.name = "round 6: the last card and the final snap";
    r6.expectedFile = "r6";
    r6.opening = {RoundStart(6, 4, kRoundTime, -1, 0), Draw(own.Card(108))};
    r6.moves = {Move::Play(108, 0), Move::EndTurn()};
    r6.cmds = {Command(108, 0)};
    r6.model.round = 6;
    r6.resolution = {Place({{&own, 108, 0}}), Reveal(108),
                     ZonePowers(own.id, {12, 4, 8}, other.id, {0, 3, 6}), SnapNow(8)};
    m.rounds.push_back(r6);

    m.result = msg::WIN;
    m.awardExp = 30;
    m.awardScore = 12;
    m.ending = {GameOver(m.result), Award(m.awardExp, m.awardScore)};
    m.expectedAtGameOver = "over";

    if (reconnect) return DropIn(std::move(m), 3);
    return m;
}

MatchScript SixRoundMatchDroppedIn(int32_t round, const std::string& ownId) {
    MatchScript m = SixRoundMatch(false, ownId);
    if (round != 3 && round != 6) return m;  // the rounds a snapshot is written for
    return DropIn(std::move(m), round);
}

}  // namespace Testing::Match
