#pragma once
// The demo server's sample activities and payment orders:
//   REQ_ACT_STATE         → every activity of the activity table open (daily box, check-in, the
//                           two VIP cards, the collection), then the VIP card states (card 1
//                           bought, 20 days left);
//   REQ_TEMP_BUY_VIP_CARD → the card table's purchase awards (counted into `inventory`, the
//                           totals sent first) and its new state;
//   REQ_ORDER_ID          → an order id and its callback address for the channel's payment
//                           (no payment follows: the demo has no payment service).
#include <memory>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// Installs the answers on a server that holds the demo session; `log` receives one line per
// request answered.
void InstallDemoActivities(ScriptedGameServer& server, SessionLog log,
                           std::shared_ptr<DemoInventory> inventory = {});

}  // namespace Testing::Demo
