#pragma once
// The demo server's sample answers for the lobby's shop screen (the other lobby answers are in
// DemoLobbyData.h, the pack draw and the card upgrade in DemoInventory.h):
//   REQ_SHOP_LIST    → every shop of the table (the gift shops too), shop 1003's two daily
//                      offers; REQ_SHOP_BUY → the goods table's price spent and its object
//                      gained (a gift box as its bonus items), both as totals of `inventory`
//                      (none given: a new account's), refused when the price is not held.
#include <memory>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// Installs the answers on a server that holds the demo session; `log` receives one line per
// request answered.
void InstallDemoCardsAndShop(ScriptedGameServer& server, SessionLog log,
                             std::shared_ptr<DemoInventory> inventory = {});

}  // namespace Testing::Demo
