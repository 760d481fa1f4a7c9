#pragma once
// The demo server's script: what a local game server answers to a client that logs in with a
// new account. It is installed on a scripted game server and serves every client that connects:
//   REQ_LOGIN     → RSP_LOGIN (the demo player), the item, card and king syncs of a new account,
//                   RSP_SYNC_GUIDE (empty guide list) and RSP_RE_CONNECT_STATE (no match to
//                   resume) or, while the server holds a running match of the player
//                   (DemoMatch.h), RSP_MATCH_SUCCESS with IsReconnect in its place; a login
//                   without a session from the channel login is refused (ERR_SDK_VERIFY);
//   REQ_TASK_LIST → RSP_TASK_LIST with a few tasks of the sample task table;
//   REQ_HEART     → RSP_HEART (the scripted server's own answer);
//   any other request that has a reply → that reply with an empty success body, logged.
// The ids all come from the sample tables in content/Config, so the player records accept them.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/Messages.h"
#include "testing/ScriptedGameServer.h"

namespace Testing::Demo {

// One log line of the session (called on the server's I/O thread).
using SessionLog = std::function<void(const std::string& line)>;

// What the player changed on the server during the run (a new name, new ornaments), so that the
// next login answers with it as a game server keeps it. Empty or 0: unchanged. Shared by the
// login and the lobby answers (the server's I/O thread; the mutex keeps tests honest).
struct DemoPlayerEdits {
    std::mutex mutex;
    std::string nickName;
    int head = 0, headFrame = 0, signBoard = 0;
};

class DemoInventory;

// The demo player.
struct DemoPlayer {
    std::string userId = "demo-user-0001";
    std::string playerId = "demo-player-0001";
    std::string nickName = "DemoPlayer";
    int level = 1;
    int exp = 0;
    int rankScore = 0;         // the rank score: the login's and the lobby's (RSP_SYNC_MMR)
    int head = 60101;          // head icon item
    int headFrame = 60201;     // head frame item
    int signBoard = 50101;     // sign board item (shows king 1201)
    int rankSeason = 1;        // season table key
    int64_t registerTime = 0;  // Unix seconds; 0: the time the script was installed
    std::shared_ptr<DemoPlayerEdits> edits;  // none: every login answers the fields above
    // The player's items and cards as the server keeps them: each login syncs what they hold
    // then. None: every login syncs a new account's counts.
    std::shared_ptr<DemoInventory> inventory;
};

// The answers to one login request, in the order they are sent.
[[nodiscard]] std::vector<ServerReply> LoginReplies(const msg::Login& login,
                                                    const DemoPlayer& player);
// The answer to REQ_TASK_LIST.
[[nodiscard]] ServerReply TaskListReply();
// The syncs a new account gets after its login (items, cards, kings), in order.
[[nodiscard]] std::vector<ServerReply> NewAccountSyncs();

// Asked at each accepted login: the push that takes the player back into a match of theirs still
// under way (RSP_MATCH_SUCCESS with IsReconnect), sent in place of RSP_RE_CONNECT_STATE, or
// nothing when there is none.
using RunningMatchAtLogin = std::function<std::optional<ServerReply>()>;

// The session's answer to REQ_LOGIN (LoginReplies, then the running match's push when `running`
// gives one), logging one line per login without the session text.
[[nodiscard]] ScriptedGameServer::Responder LoginResponder(DemoPlayer player, SessionLog log,
                                                           RunningMatchAtLogin running = {});

// Installs the whole session on `server`; `log` receives one line per request answered.
void InstallDemoSession(ScriptedGameServer& server, DemoPlayer player, SessionLog log);

}  // namespace Testing::Demo
