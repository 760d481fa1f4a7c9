#pragma once
// The demo server's sample answers for the lobby's card, shop and pack screens (the other lobby
// answers are in DemoLobbyData.h):
//   REQ_UPGRADE_CARD → the new counts (two copies of the level-1 card spent, one level-2 card,
//                      200 gold spent), then RSP_UPGRADE_CARD;
//   REQ_SHOP_LIST    → every shop of the table (the gift shops too), shop 1003's two daily
//                      offers; REQ_SHOP_BUY → the bought goods, the diamonds spent.
#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// Installs the answers on a server that holds the demo session; `log` receives one line per
// request answered.
void InstallDemoCardsAndShop(ScriptedGameServer& server, SessionLog log);

}  // namespace Testing::Demo
