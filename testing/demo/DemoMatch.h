#pragma once
// The demo server's match: the six-round scripted match (testing/match) served to the demo
// player. The home screen's Battle button (REQ_MATCH) is answered with its reply and the match
// push; the battle's ready request with the game start; each round end with the round's
// resolution (the own cards placed where the client actually put them) and the next round's
// opening, after the last round with the game over and the award (with a few items). Another
// Battle press starts the match again. The player's other requests: escape (REQ_CAPITULATE) is
// answered with a lost game over and the award; the snap (REQ_DOUBLE_SNAP) with
// RSP_SYNC_PLAYER_SNAP and the doubled RSP_SYNC_NEXT_SNAP_SCORE; a card's information
// (REQ_ATTR_DATAS) with RSP_SYNC_ATTR_DATAS (its power and cost from its table row). Round 4's
// opening is followed by RSP_SYNC_CARD_MOVE for the first card the player placed, so that it may
// change zones in that round.
//
// Held running (DemoMatchStart::RUNNING): from the start the server holds the match as under
// way at round 3 with the player's round end in (the script's reconnection snapshot). Every
// accepted login is answered as the game server answers a player with a running match:
// RSP_MATCH_SUCCESS with IsReconnect in place of RSP_RE_CONNECT_STATE. The battle's ready request
// then gets the snapshot (RSP_SYNC_GAME_CARD_ALL, RSP_SYNC_RECONNECT, the held RSP_SYNC_ROUND_END,
// RSP_RECONNECT_FINISH), the held round's resolution and round 4's opening; the match goes on
// with the client's moves. Once the award is out the match is no longer held: later logins get
// RSP_RE_CONNECT_STATE and the Battle button starts a fresh match.
#include <functional>
#include <memory>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoSession.h"
#include "testing/match/MatchScript.h"

namespace Testing::Demo {

enum class DemoMatchStart {
    FROM_HOME,  // the home screen's Battle button starts it
    RUNNING,    // under way when the player logs in; afterwards as FROM_HOME
};

// Installs the match on a server that already holds the demo session (it replaces the session's
// empty answers to REQ_MATCH, REQ_READY and REQ_PLAYER_ROUND_END, and with RUNNING its login
// answer).
void InstallDemoMatch(ScriptedGameServer& server, const DemoPlayer& player, SessionLog log,
                      DemoMatchStart start = DemoMatchStart::FROM_HOME);

// The demo's match: `script` with four more own cards drawn in round 1 (seven in the hand, so
// that the hand is seen full); the reconnection snapshot is left as the script has it.
[[nodiscard]] Match::MatchScript WithFullHand(Match::MatchScript script);

// The same with another match script (the six-round one above). `onOver` is called on the
// server's thread once the last round's end has been answered with the game over and the award.
void InstallDemoMatchOf(ScriptedGameServer& server,
                        std::shared_ptr<const Match::MatchScript> script, const DemoPlayer& player,
                        SessionLog log, DemoMatchStart start, std::function<void()> onOver = {});

}  // namespace Testing::Demo
