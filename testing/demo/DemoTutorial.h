#pragma once
// The demo server's new player (demo_server --new-player): the guide series a new account meets
// and the first battle they lead to.
//   REQ_LOGIN         → as the demo session answers it, with the guide list (RSP_SYNC_GUIDE,
//                       GuideList.OpenList) opening the first battle's series (101), the login
//                       and home series (102) and the lobby events (103) while they are open;
//                       an empty list once they are closed;
//   REQ_MATCH, REQ_READY, REQ_PLAYER_ROUND_END
//                     → the two-round first battle (testing/match/FirstBattleScript.h) as the
//                       demo match serves it;
//   REQ_GUIDE_ACTION  → no answer (the request has none); each one is logged with its action id;
//   REQ_SHOW_END      → its empty answer; the first one after the first battle's award (the
//                       client leaving the finished match) also pushes RSP_SYNC_ADD_GUIDE with
//                       Type 0 closing the three series, so a later login in the same server run
//                       gets an empty guide list and goes straight home.
// The series are closed when the client leaves the match rather than with the award itself: the
// client still plays the battle's last guide steps (the award screen skipped, the way-home step
// opened) after the award has arrived.
#include <vector>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// The series a new player's first login opens, in order.
[[nodiscard]] const std::vector<int>& NewPlayerGuideSeries();

// Installs the new player on a server that already holds the demo session (it replaces the
// session's answers to REQ_LOGIN, REQ_GUIDE_ACTION, REQ_SHOW_END, REQ_CHECK_IN_DATA (no plan
// open) and those of the match).
void InstallDemoNewPlayer(ScriptedGameServer& server, const DemoPlayer& player, SessionLog log);

}  // namespace Testing::Demo
