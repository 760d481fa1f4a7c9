#pragma once
// The demo server's match: the six-round scripted match (testing/match) served to the demo
// player. The home screen's Battle button (REQ_MATCH) is answered with its reply and the match
// push; the battle's ready request with the game start; each round end with the round's
// resolution (the own cards placed where the client actually put them) and the next round's
// opening, after the last round with the game over and the award. Another Battle press starts
// the match again.
#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// Installs the match on a server that already holds the demo session (it replaces the session's
// empty answers to REQ_MATCH, REQ_READY and REQ_PLAYER_ROUND_END).
void InstallDemoMatch(ScriptedGameServer& server, const DemoPlayer& player, SessionLog log);

}  // namespace Testing::Demo
