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
}  // namespace Wire

// ---- the script ---------------------------------------------------------------------------------

// One thing the own player does during a round's input phase.
struct Move {
    enum class Kind {
        PLAY_CARD,  // pick the card up and drop it on `zone`
        USE_KING,   // aim the own king at `zone`
        END_TURN,   // press the end-turn button (queues the round-end step)
        TIMER,      // let the round's time run out (the round timer sends the round end)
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
};

struct MatchScript {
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

    [[nodiscard]] const PlayerSpec& Player(const std::string& id) const;
    // Every card guid of every deck, mapped to its spec (none: a zero spec).
    [[nodiscard]] CardSpec Card(int32_t guid) const;

    // Answers REQ_READY and REQ_PLAYER_ROUND_END as described atop this file. A round end for a
    // round the script does not have is answered with nothing.
    void Install(ScriptedGameServer& server) const;
    // The client's packets of the match, heartbeats aside, in order, as the reference encoding
    // gives them: the ready request, the GM list request, one round end per round.
    [[nodiscard]] std::vector<std::vector<uint8_t>> ExpectedPackets() const;
};

// The bytes of a client packet as the schema library encodes it ([H][CSHead][CSReqBody]).
[[nodiscard]] std::vector<uint8_t> RequestBytes(msg::CSMsgID id, const msg::CSReqBody& body);
// What the client sent, heartbeats aside, each packet's bytes as they arrived.
[[nodiscard]] std::vector<std::vector<uint8_t>> ClientPackets(const ScriptedGameServer& server);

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

}  // namespace Testing::Match
