/*
 * Builds a fixed two-round match as plain data. The players are stored first, then each round gets
 * its server messages, the player's moves, the commands those moves should send and the model
 * expected when the round ends. The game-over model starts from the last round's model and is
 * followed by the result and the closing messages.
 */
#include "testing/match/FirstBattleScript.h"

namespace Testing::Match {

namespace {

msg::BltCommand PlayCommand(int32_t guid, int32_t zone) {
    msg::BltCommand c;
    c.set_cardguid(guid);
    c.set_warzoneidx(zone);
    return c;
}

}  // namespace

MatchScript FirstBattleMatch(const std::string& ownId) {
    using namespace Wire;
    MatchScript m;
    m.roomId = "room-first-battle";
    m.mapId = 1;
    m.ownId = ownId;
    PlayerSpec them{"them", "新手教官", 202, 71, {{201, 1021, 2, 3}}};
    PlayerSpec me{ownId, "Me", 201, 70, {{101, 1011, 1, 2}, {102, 1012, 1, 3}}};
    m.players = {them, me};
    // Both references point into m.players, so the vector must not grow or be reassigned after
    // this line.
    const PlayerSpec& own = m.players[1];
    const PlayerSpec& other = m.players[0];
    constexpr int64_t kRoundTime = 60;

    m.start = {GameStart(m.players, 3, 2)};

    Round r1;
    r1.name = "round 1: the held round end, then the drawn card to zone 0";
    r1.opening = {RoundStart(1, 4, kRoundTime, 0, 301), Draw(own.Card(101))};
    r1.moves = {Move::EndTurn(), Move::Play(101, 0), Move::EndTurn()};
    r1.cmds = {PlayCommand(101, 0)};
    r1.model.round = 1;
    // The opening gives 1 energy and card 101 costs 1.
    r1.model.energy = 0;
    r1.model.ownZones = {{{101}, {}, {}}};
    r1.model.revealedZoneIds = {301, 0, 0};
    r1.model.powers = {{0, 0}, {0, 0}, {0, 0}};
    r1.resolution = {Place({{&other, 201, 0}, {&own, 101, 0}}), Reveal(201), Reveal(101),
                     ZonePowers(own.id, {2, 0, 0}, other.id, {3, 0, 0})};
    m.rounds.push_back(r1);

    Round r2;
    r2.name = "round 2: the second card to zone 1";
    r2.opening = {RoundStart(2, 4, kRoundTime, 1, 302), Draw(own.Card(102))};
    r2.moves = {Move::Play(102, 1), Move::EndTurn()};
    r2.cmds = {PlayCommand(102, 1)};
    r2.model.round = 2;
    r2.model.energy = 1;
    r2.model.ownZones = {{{101}, {102}, {}}};
    r2.model.otherZones = {{{201}, {}, {}}};
    r2.model.revealedZoneIds = {301, 302, 0};
    // These are still the powers sent after round 1: card 101 gives 2 and card 201 gives 3, both
    // in zone 0. Card 102 counts only in atGameOver.
    r2.model.powers = {{2, 3}, {0, 0}, {0, 0}};
    r2.resolution = {Place({{&own, 102, 1}}), Reveal(102),
                     ZonePowers(own.id, {2, 3, 0}, other.id, {3, 0, 0})};
    m.rounds.push_back(r2);

    m.atGameOver = r2.model;
    m.atGameOver.ownZones = {{{101}, {102}, {}}};
    m.atGameOver.powers = {{2, 3}, {3, 0}, {0, 0}};
    m.result = msg::WIN;
    m.awardExp = 20;
    m.awardScore = 10;
    m.ending = {GameOver(m.result), Award(m.awardExp, m.awardScore)};
    return m;
}

}  // namespace Testing::Match
