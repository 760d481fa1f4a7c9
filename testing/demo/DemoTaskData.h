#pragma once
// The demo server's sample pass and tasks (the other lobby answers are in DemoLobbyData.h and
// DemoLobbyData2.h):
//   REQ_BATTLE_PASS_INFO   → the running pass (3) at level 3, its first level-1 award taken;
//   REQ_BATTLE_PASS_REWARD → the claimed awards of the pass table, each once; an award of the
//                            paid track is refused (BATTLE_PASS_NOT_PAY: the player bought no
//                            pass) and the pass information follows the refusal;
//   REQ_TASK_LIST          → guide tasks (one left to claim: once it is taken the daily tasks
//                            show), daily tasks (one to claim, one refreshed today), weekly
//                            boxes (one full), pass tasks of weeks 1-3 (one to claim) and the
//                            collection tasks of the activity window (one to claim);
//   REQ_TASK_REWARD        → the task's awards from the task table's sample rows, once, for a
//                            done task; activity points carry the weekly boxes on
//                            (RSP_UPDATE_TASK); claims stay claimed for the next login;
//   REQ_TASK_REFRESH       → a spare daily task in the refreshed one's place (three a day).
// Every award changes the player's counts (`inventory`) and sends the totals first.
#include <memory>
#include <vector>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// The sample task list (task id, progress, target, taken) as the server sends it.
[[nodiscard]] ServerReply DemoTaskListReply(int64_t nowSeconds);

// Installs the answers on a server that holds the demo session; `log` receives one line per
// request answered; awards go to `inventory` (none: a new account's).
void InstallDemoPassAndTasks(ScriptedGameServer& server, SessionLog log,
                             std::shared_ptr<DemoInventory> inventory = {});

}  // namespace Testing::Demo
