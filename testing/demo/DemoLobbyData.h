#pragma once
// The demo server's sample lobby: answers to the lobby requests with data from the sample tables
// in content/Config, so that no lobby screen is empty for want of an answer, and answers that
// echo what was asked:
//   REQ_EXTRA_DATAS       → RSP_SYNC_ITEMS (the rename item 20110, heads 60102 and frames 60202
//                           not in use), RSP_SYNC_MMR 650 (the third season step),
//                           RSP_MAIL_READY (the client then asks for its mails);
//   REQ_MAIL_PROFILE      → three mails (two with attachments: mail 1 diamonds, a card pack and
//                           gold, as its template) and a notice mail;
//   REQ_MAIL_LIST         → the asked mail's text and attachments; read, receive (one or all)
//                           and delete echo the mail ids; "delete all" takes the read mails with
//                           nothing left to claim;
//   REQ_CHECK_IN_DATA     → plan 201, today its second day, open until signed; REQ_DO_CHECK_IN
//                           → today's award of the check-in table (refused for another day or
//                           a second time);
//   REQ_ACT_BOX_INFO      → the activity points held (item 9905; 12 at first) towards the boxes;
//   REQ_CHANGE_NAME       → RSP_CHANGE_NAME with the asked Name and the time (ChangeTime),
//                           spending the rename card (refused without one);
//   REQ_CHANGE_ORNAMENT   → RSP_CHANGE_ORNAMENT with the asked Head, HeadFrame and KanBan;
//   REQ_SEASON_AWARD_INFO → season steps 1-4 and which are taken; REQ_TAKE_SEASON_AWARD → the
//                           step's award of the rank reward table, once;
//   REQ_GET_DECKS         → one deck of the starter cards; REQ_BATTLE_PASS_INFO → pass 1 at
//                           level 3.
#include <functional>
#include <vector>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// The demo player of the sample lobby: level 10, where every lobby function is unlocked, or
// level 1 (`newPlayer`), where the unlock table hides packs, tasks, activity boxes and the pass.
[[nodiscard]] DemoPlayer LobbyPlayer(bool newPlayer);

// The rank score the sample lobby reports: past the season's first steps, so that their awards
// can be taken. The match's award counts on from it.
inline constexpr int kSampleRankScore = 650;

// Answers request `id` on `server` with `answer`, logging "demo server: <id> -> <what>" once
// answered (the sample lobby's answers share this form).
using LobbyAnswer = std::function<std::vector<ServerReply>(const ReceivedRequest&)>;
void AnswerLogged(ScriptedGameServer& server, const SessionLog& log, msg::CSMsgID id,
                  const char* what, LobbyAnswer answer);

// Installs the lobby answers on a server that holds the demo session (they replace its empty
// answers to the same requests); `log` receives one line per request answered. A rename and new
// ornaments are kept in `edits` (when given) for the next login's answer. `atLobbyEntry` (when
// given) adds its pushes to the answer of the lobby's first request (REQ_EXTRA_DATAS): the
// notices, for instance. Awards and costs change `inventory` (the player's, as LobbyPlayer makes
// it; none: a new one), and each answer that changes counts sends the totals first
// (RSP_UPDATE_ITEMS/_CARDS).
using LobbyEntryPushes = std::function<std::vector<ServerReply>()>;
void InstallDemoLobby(ScriptedGameServer& server, SessionLog log,
                      std::shared_ptr<DemoPlayerEdits> edits = {},
                      LobbyEntryPushes atLobbyEntry = {},
                      std::shared_ptr<DemoInventory> inventory = {});

}  // namespace Testing::Demo
