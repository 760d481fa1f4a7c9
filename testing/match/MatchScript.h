#pragma once
// A battle match as data, played by a scripted game server: the players and their decks, then
// round after round what the server sends, what the own player stages, what the client must
// send back (byte for byte) and what its model must show when the round ends; last the game over
// and the award.
//
//   Testing::Match::MatchScript script = Testing::Match::ThreeRoundMatch();
//   script.Install(server);  // answers REQ_READY and each REQ_PLAYER_ROUND_END
//   ... play; compare Testing::Match::ClientPackets(server) with script.ExpectedPackets()
//
// The server's side is driven by the client's requests: the ready request is answered with the
// game start and the first round's opening; the round end of round r with that round's resolution
// and the next round's opening, or with the ending after the last round. Moves are data too, so a
// later script can add pointer-driven drags, snapshots or a reconnection as new move or step kinds
// without touching the rounds already written.
//
// Sections: wire builders - the script - the sample match
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Messages.h"
#include "testing/ScriptedGameServer.h"

namespace Testing::Match {

// ---- wire builders ------------------------------------------------------------------------------
// Each returns one server packet, named for what it does in the match.

struct CardSpec {
    int32_t guid = 0;
    int32_t id = 0;  // card table id
    int32_t cost = 0;
    int32_t power = 0;
};

struct PlayerSpec {
    std::string id;
    std::string nickname;
    int32_t kingId = 0;
    int32_t kingGuid = 0;
    std::vector<CardSpec> deck;  // the cards the script deals or plays, by guid
    [[nodiscard]] const CardSpec& Card(int32_t guid) const;
};

// A card the server places on the board at a round's resolution (either side).
struct Placement {
    const PlayerSpec* player = nullptr;
    int32_t guid = 0;
    int32_t zone = 0;
};

// A card as it stands in a zone of a snapshot: its owner, its zone and its face now (a card the
// match changed carries its new id, cost and power).
struct StandingCard {
    const PlayerSpec* player = nullptr;
    CardSpec card;
    int32_t zone = 0;
};

// One war zone of a snapshot: revealed with table id `id`, hidden until `revealRound`, or
// destroyed.
struct ZoneState {
    int32_t id = 0;
    int32_t revealRound = 0;
    bool destroyed = false;
};

// A running match as the server holds it for a client that comes back into it.
struct MatchSnapshot {
    int32_t round = 0;
    int32_t snap = 0;
    int32_t residueSnap = 0;
    int32_t snapRound = -1;                  // the round of the own snap, -1 for none
    std::vector<const PlayerSpec*> players;  // in the map's order; every deck guid is listed
    std::string ownId;
    std::vector<StandingCard> cards;
    std::vector<ZoneState> zones;
    int32_t maxPush = 4;  // every zone side's limit and the plays of the round
    int32_t energy = 0;
    int64_t roundTime = 30;
    std::vector<CardSpec> ownHand;
};

namespace Wire {
[[nodiscard]] ServerReply GameStart(const std::vector<PlayerSpec>& players, int zones,
                                    int32_t snaps);
[[nodiscard]] ServerReply RoundStart(int32_t energy, int32_t maxPush, int64_t roundTime,
                                     int32_t shownZoneIndex, int32_t shownZoneId);
[[nodiscard]] ServerReply Draw(const CardSpec& card);
[[nodiscard]] ServerReply Place(const std::vector<Placement>& cards);
[[nodiscard]] ServerReply Reveal(int32_t cardGuid);
// A skill record of a card (created before the card's effects name it).
[[nodiscard]] ServerReply SkillOfCard(int32_t skillGuid, int32_t skillId, int32_t cardGuid);
// A buff record of a player.
[[nodiscard]] ServerReply BuffOfPlayer(int32_t buffGuid, int32_t buffId, const std::string& player);
[[nodiscard]] ServerReply StopBuff(int32_t buffGuid);
// Effects of a skill execution (section 1).
[[nodiscard]] ServerReply AddToHand(int32_t skillGuid, const std::string& player,
                                    const CardSpec& card);
[[nodiscard]] ServerReply PushToZone(int32_t skillGuid, const std::string& player,
                                     const CardSpec& card, int32_t zone);
[[nodiscard]] ServerReply Destroy(int32_t skillGuid, int32_t cardGuid);
// A buff's first-card rule: the player's next staged card must go into `zone`.
[[nodiscard]] ServerReply FirstCardToZone(int32_t buffGuid, int32_t zone);
[[nodiscard]] ServerReply ZonePowers(const std::string& ownId, std::vector<int32_t> own,
                                     const std::string& otherId, std::vector<int32_t> other);
[[nodiscard]] ServerReply GameOver(msg::BATTLE_RESULT result);
[[nodiscard]] ServerReply Award(int32_t exp, int32_t score);

// The remaining effect kinds, each one execution of the skill `skillGuid` (section 1).
[[nodiscard]] ServerReply PowerChange(int32_t skillGuid, int32_t cardGuid, int32_t power);
// The player's forbidden costs in `zone`, both ends included.
[[nodiscard]] ServerReply ZoneCostRange(int32_t skillGuid, const std::string& player, int32_t zone,
                                        int32_t low, int32_t high);
[[nodiscard]] ServerReply HandBack(int32_t skillGuid, const std::string& player, int32_t cardGuid);
[[nodiscard]] ServerReply RemoveCards(int32_t skillGuid, const std::string& player,
                                      std::vector<int32_t> guids);
[[nodiscard]] ServerReply DiscardToDeck(int32_t skillGuid, const std::string& player,
                                        const CardSpec& card);
[[nodiscard]] ServerReply MoveToOtherSide(int32_t skillGuid, const std::string& player,
                                          std::vector<int32_t> guids);
[[nodiscard]] ServerReply StealSkill(int32_t skillGuid, const std::string& player,
                                     int32_t sourceGuid, int32_t skillId);
[[nodiscard]] ServerReply ReplaceCard(int32_t skillGuid, const std::string& player,
                                      int32_t cardGuid, const CardSpec& with);
[[nodiscard]] ServerReply SkillInvalid(int32_t skillGuid, const std::string& player,
                                       std::vector<int32_t> guids);
[[nodiscard]] ServerReply BackToDeck(int32_t skillGuid, const std::string& player,
                                     std::vector<int32_t> guids);
[[nodiscard]] ServerReply NewCardBackToDeck(int32_t skillGuid, const std::string& player,
                                            const CardSpec& card);
[[nodiscard]] ServerReply MoveToAssignedZones(int32_t skillGuid, const std::string& player,
                                              std::vector<std::pair<int32_t, int32_t>> cardZones);
[[nodiscard]] ServerReply ExchangeZones(int32_t skillGuid, std::vector<int32_t> order);
[[nodiscard]] ServerReply DestroyZone(int32_t skillGuid, int32_t zone);
// The face-down card `backGuid` leaves for `card`, pushed into the card's zone.
[[nodiscard]] ServerReply ExchangeCard(int32_t skillGuid, const std::string& player,
                                       int32_t backGuid, const CardSpec& card, int32_t zone);
// Snap values: the value now (RSP_SYNC_SNAP_SCORE), from the next round on, and a player's snap.
[[nodiscard]] ServerReply SnapNow(int32_t snap);
[[nodiscard]] ServerReply SnapNextRound(int32_t snap);
[[nodiscard]] ServerReply PlayerSnapped();

// The way into a running match (login answer, match push, snapshot).
[[nodiscard]] ServerReply LoginAccepted(const std::string& playerId);
[[nodiscard]] ServerReply MatchFound(const std::string& roomId, int32_t mapId,
                                     const std::vector<PlayerSpec>& players, bool isReconnect);
[[nodiscard]] ServerReply NoMatchToResume();
[[nodiscard]] ServerReply CardsOfTheMatch(std::vector<int32_t> guids);
// RSP_SYNC_RECONNECT (the snapshot carries no zone scores: a ZonePowers message follows it).
[[nodiscard]] ServerReply Snapshot(const MatchSnapshot& snapshot);
[[nodiscard]] ServerReply HeldRoundEnd(int32_t round, const std::vector<msg::BltCommand>& cmds);
[[nodiscard]] ServerReply ReconnectFinished();
}  // namespace Wire

// ---- the script ---------------------------------------------------------------------------------

// One thing the own player does during a round's input phase.
struct Move {
    enum class Kind {
        PLAY_CARD,  // pick the card up and drop it on `zone`
        USE_KING,   // aim the own king at `zone`
        END_TURN,   // press the end-turn button (queues the round-end step)
        TIMER,      // let the round's time run out (the round timer sends the round end)
        SNAP,       // press the snap button (REQ_DOUBLE_SNAP)
    };
    Kind kind = Kind::PLAY_CARD;
    int32_t guid = 0;  // the card (PLAY_CARD)
    int32_t zone = 0;
    // PLAY_CARD: whether the pick-up is accepted, and the drop's result (1 moved, 2 put back).
    bool pickedUp = true;
    int dropResult = 1;

    static Move Play(int32_t guid, int32_t zone, int dropResult = 1) {
        return {Kind::PLAY_CARD, guid, zone, true, dropResult};
    }
    static Move Refused(int32_t guid) { return {Kind::PLAY_CARD, guid, 0, false, 0}; }
    static Move King(int32_t zone) { return {Kind::USE_KING, 0, zone}; }
    static Move EndTurn() { return {Kind::END_TURN}; }
    static Move Timer() { return {Kind::TIMER}; }
    static Move Snap() { return {Kind::SNAP}; }
};

// What the model must show when the round-end request leaves (guids; zones by index).
struct ModelAtRoundEnd {
    int32_t round = 0;
    int32_t energy = 0;
    std::vector<int32_t> hand;                        // own hand, in order
    std::array<std::vector<int32_t>, 3> ownZones;     // own cards per zone, in order
    std::array<std::vector<int32_t>, 3> otherZones;   // opponent cards per zone, in order
    std::vector<int32_t> revealedZoneIds;             // per zone: its table id, 0 unrevealed
    std::vector<std::pair<int32_t, int32_t>> powers;  // per zone: (own, opponent)
    std::vector<int32_t> disabledZones;               // zones the first-card rule disables
    bool kingUsed = false;
};
// One line per field, for comparing a model with the script in a failure message.
[[nodiscard]] std::string Describe(const ModelAtRoundEnd& model);

struct Round {
    std::string name;
    std::vector<ServerReply> opening;     // round start and draws
    std::vector<Move> moves;              // the round end comes with END_TURN or TIMER
    std::vector<msg::BltCommand> cmds;    // the round end's commands, in order
    ModelAtRoundEnd model;                // when the round-end request leaves
    std::vector<ServerReply> resolution;  // the server's answer to the round end
    // Checked against a stored text (testing/match/expected/<file>.txt) in place of `model`.
    std::string expectedFile;
};

// The server drops the connection once the round end of `round` has arrived (before its
// resolution). The client's re-login is answered with `relogin` (the login answer and the match
// push); its next ready request with `atReady` (the snapshot messages), followed by the round's
// resolution and the next round's opening.
struct Reconnection {
    int32_t round = 0;  // 0: the connection stays
    // The client is not in the match at all: it logs in while the match runs in `round` (its
    // round end held by the server); its first ready request is answered with `atReady`.
    bool coldJoin = false;
    std::vector<ServerReply> relogin;
    std::vector<ServerReply> atReady;
};

struct MatchScript {
    std::string name;  // prefixes the stored expected texts ("<name>.<round's file>.txt")
    std::string roomId;
    int32_t mapId = 0;
    std::vector<PlayerSpec> players;  // in the game start's order; `ownId` names the own one
    std::string ownId;
    std::vector<ServerReply> start;  // the game start
    std::vector<Round> rounds;
    std::vector<ServerReply> ending;  // game over and award
    msg::BATTLE_RESULT result = msg::WIN;
    ModelAtRoundEnd atGameOver;  // the board after the last round's resolution
    int32_t awardExp = 0;
    int32_t awardScore = 0;
    Reconnection reconnection;
    std::string expectedAtGameOver;  // a stored text in place of `atGameOver` when set

    [[nodiscard]] const PlayerSpec& Player(const std::string& id) const;
    // Every card guid of every deck, mapped to its spec (none: a zero spec).
    [[nodiscard]] CardSpec Card(int32_t guid) const;
    // The answer to a ready request that starts the match afresh: the game start, then the first
    // round's opening.
    [[nodiscard]] std::vector<ServerReply> FreshStart() const;

    // Answers REQ_READY and REQ_PLAYER_ROUND_END as described atop this file. A round end for a
    // round the script does not have is answered with nothing.
    // With a reconnection the server drops the connection and answers the re-login and the second
    // ready request as `reconnection` says.
    void Install(ScriptedGameServer& server) const;
    // The client's battle packets, in order, as the reference encoding gives them: the ready
    // request, the GM list request, per round its snaps and its round end; with a reconnection,
    // the second ready and GM list requests after the dropped round's end.
    [[nodiscard]] std::vector<std::vector<uint8_t>> ExpectedPackets() const;
};

// One command of a round end: a card (or the king, by its guid) into a zone.
[[nodiscard]] msg::BltCommand Command(int32_t guid, int32_t zone);
// The bytes of a client packet as the schema library encodes it ([H][CSHead][CSReqBody]).
[[nodiscard]] std::vector<uint8_t> RequestBytes(msg::CSMsgID id, const msg::CSReqBody& body);
// What the client sent of the battle's requests (1001 to 1099; lobby requests, logins and
// heartbeats aside), each packet's bytes as they arrived.
[[nodiscard]] std::vector<std::vector<uint8_t>> ClientPackets(const ScriptedGameServer& server);
// Where the stored expected texts are (the source folder's expected/).
[[nodiscard]] std::string ExpectedTextPath(const std::string& name);
// The stored text, or "<missing name>"; with MATCH_UPDATE_EXPECTED=1 in the environment `actual`
// is written there first (to record a reviewed change).
[[nodiscard]] std::string StoredText(const std::string& name, const std::string& actual);

// ---- the sample match ---------------------------------------------------------------------------

// Three rounds on three zones, with the ids of the battle model's test tables (cards 1001 to 1003,
// kings 11 and 12, zones 501 to 503, skills 301 and 302, buff 401):
//  1. Three draws; one card played, one too dear to pick up. The opponent's card is placed and
//     revealed; its skill adds a card to the own hand; a buff sets the first-card rule on zone 1.
//  2. One draw. A drop on zone 0 is refused by the rule, zone 1 takes it; a second card lifts
//     the rule and goes to zone 0; the king is used; the round's time runs out. The opponent's
//     skill pushes a card into zone 2 and destroys an own card (a record for the step player);
//     the buff stops.
//  3. One draw, one card, the end-turn button pressed twice (the second press finds the round
//     over and sends nothing). Game over (a win) and the award.
[[nodiscard]] MatchScript ThreeRoundMatch();

// Six rounds on the client's own content tables (cards, kings 201 and 202, zones 301 to 303,
// skills 5001 to 5008, buff 6001, map 1): draws, a card too dear, a drop refused by a zone's cost
// range and one by the first-card rule, the king, a snap, the round timer, every effect message
// kind at least once, zone powers and the snap values, then a win and the award. With
// `reconnect` the server drops the connection after the round end of round 3 and the client
// comes back into the running match (snapshot, held round end, reconnect finish).
// `ownId` is the own player's id (the login answer's PlayerId).
[[nodiscard]] MatchScript SixRoundMatch(bool reconnect = false, const std::string& ownId = "me");
// The six rounds with the connection dropped after the own round end of `round`: 3 (as
// `SixRoundMatch(true)`) or 6, when a zone has been destroyed; other rounds keep the connection.
[[nodiscard]] MatchScript SixRoundMatchDroppedIn(int32_t round, const std::string& ownId = "me");

}  // namespace Testing::Match
