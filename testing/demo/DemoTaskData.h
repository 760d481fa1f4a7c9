#pragma once
// The demo server's sample pass and tasks (the other lobby answers are in DemoLobbyData.h and
// DemoLobbyData2.h):
//   REQ_BATTLE_PASS_INFO   → the running pass (3) at level 3, its first level-1 award taken;
//   REQ_BATTLE_PASS_REWARD → the claimed awards;
//   REQ_TASK_LIST          → guide tasks (one left to claim: once it is taken the daily tasks
//                            show), daily tasks (one to claim, one refreshed today), weekly
//                            boxes (one full), pass tasks of weeks 1-3 (one to claim) and the
//                            collection tasks of the activity window (one to claim);
//   REQ_TASK_REWARD        → the task's awards from the task table's sample rows.
#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// The sample task list (task id, progress, target, taken) as the server sends it.
[[nodiscard]] ServerReply DemoTaskListReply(int64_t nowSeconds);

// Installs the answers on a server that holds the demo session; `log` receives one line per
// request answered.
void InstallDemoPassAndTasks(ScriptedGameServer& server, SessionLog log);

}  // namespace Testing::Demo
