#pragma once
// The demo server's decks, kept as a game server keeps them for the session (the other lobby
// answers are in DemoLobbyData.h):
//   REQ_GET_DECKS → every stored deck by id (at first the starter deck, id 1);
//   REQ_SET_DECK  → the deck stored under SetDeck.DeckId (a new id adds it, a known one replaces
//                   it) and RSP_SET_DECK with result 0; an empty name is refused with DECK_NAME
//                   and stores nothing;
//   REQ_DEL_DECK  → the deck removed; no reply (the client does not wait for one).
// The lobby deck is the client's own choice (a stored preference): no request carries it.
#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// Installs the deck answers on a server that holds the demo lobby (they replace its fixed deck
// list); `log` receives one line per request answered.
void InstallDemoDecks(ScriptedGameServer& server, SessionLog log);

}  // namespace Testing::Demo
