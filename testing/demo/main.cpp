// demo_server: a local game server for trying the client out. It serves a whole login session
// (see DemoSession.h) on 127.0.0.1 and the shutdown notice and an empty content catalogue over
// loopback HTTP, logs what it answers, and runs until interrupted (Ctrl-C, SIGTERM) or for
// --seconds N.
//
//   demo_server [--port N] [--port-file F] [--http-port N] [--http-port-file F] [--seconds N]
//               [--content-folder DIR] [--match] [--running-match] [--new-player]
//
// --port / --http-port choose the ports (default: free ones); --port-file / --http-port-file
// write the chosen port (one line) to a file once the server listens, for scripts.
// --content-folder publishes the catalogue and bundles of DIR (the bundle build step's output,
// build/release/content-server) in place of the empty catalogue.
// The player is of level 10 with the sample lobby (DemoLobbyData.h); --new-player keeps level 1,
// where the unlock table hides packs, tasks, activity boxes and the pass.
// --match also serves a six-round match (DemoMatch.h) to the home screen's Battle button.
// --running-match holds that match as under way at round 3 for the player: the login takes the
// client back into it (the reconnection path), it is played on to its end, and afterwards the
// server is as with --match.
// --new-player answers the logins as for a new player (DemoTutorial.h): the first login's guide
// list opens the tutorial's series, the Battle button starts the two-round first battle, and once
// the player leaves it the series are closed.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoActivityData.h"
#include "testing/demo/DemoDeckData.h"
#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoLobbyData.h"
#include "testing/demo/DemoLobbyData2.h"
#include "testing/demo/DemoMatch.h"
#include "testing/demo/DemoSession.h"
#include "testing/demo/DemoTaskData.h"
#include "testing/demo/DemoTutorial.h"
#include "testing/demo/NoticeServer.h"

namespace {

constexpr long kMaxSeconds = 7 * 24 * 3600;

struct Options {
    int port = 0;
    int httpPort = 0;
    std::string portFile;
    std::string httpPortFile;
    std::string contentFolder;
    std::optional<long> seconds;
    bool match = false;
    bool runningMatch = false;
    bool newPlayer = false;
};

bool ParseNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < min || n > max) return false;
    out = n;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--new-player") {
            o.newPlayer = true;
            continue;
        }
        if (a == "--match" || a == "--running-match") {
            (a == "--match" ? o.match : o.runningMatch) = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        long n = 0;
        if (a == "--port" && ParseNumber(value, 1, 65535, n)) {
            o.port = static_cast<int>(n);
        } else if (a == "--http-port" && ParseNumber(value, 1, 65535, n)) {
            o.httpPort = static_cast<int>(n);
        } else if (a == "--seconds" && ParseNumber(value, 1, kMaxSeconds, n)) {
            o.seconds = n;
        } else if (a == "--port-file" && *value) {
            o.portFile = value;
        } else if (a == "--http-port-file" && *value) {
            o.httpPortFile = value;
        } else if (a == "--content-folder" && *value) {
            o.contentFolder = value;
        } else {
            return false;
        }
    }
    return true;
}

// Written whole or not at all: a reader polling for the file never sees half a number.
bool WritePortFile(const std::string& path, int port) {
    if (path.empty()) return true;
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << port << '\n';
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    return !ec;
}

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: demo_server [--port N] [--port-file F] [--http-port N] "
                     "[--http-port-file F] [--seconds N (1-%ld)] [--content-folder DIR] "
                     "[--match] [--running-match] [--new-player]\n",
                     kMaxSeconds);
        return 2;
    }
    if (!options.contentFolder.empty() && !std::filesystem::is_directory(options.contentFolder)) {
        std::fprintf(stderr, "demo server: no content folder at %s\n",
                     options.contentFolder.c_str());
        return 2;
    }
    // The stop signals are taken by this thread alone: blocked here before the servers start
    // their threads (which inherit the mask), then awaited below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        Testing::ScriptedGameServer game(options.port);
        const Testing::Demo::DemoPlayer player = Testing::Demo::LobbyPlayer(options.newPlayer);
        Testing::Demo::InstallDemoSession(game, player, Print);
        // The download server first: the lobby's notices name its pictures by address.
        Testing::Demo::NoticeServer notice(Testing::Demo::Notice{}, options.httpPort, Print,
                                           options.contentFolder);
        // One wallet for every answer: each award and cost sends the totals after it.
        const auto& inventory = player.inventory;
        Testing::Demo::InstallDemoLobby(
            game, Print, player.edits,
            [port = notice.port()] { return Testing::Demo::LobbyNoticePushes(port); }, inventory);
        Testing::Demo::InstallDemoDecks(game, Print);
        Testing::Demo::InstallDemoCardsAndShop(game, Print, inventory);
        Testing::Demo::InstallDemoInventory(game, Print, inventory);
        if (!options.newPlayer) {
            Testing::Demo::InstallDemoPassAndTasks(game, Print, inventory);
            Testing::Demo::InstallDemoActivities(game, Print, inventory);
        }
        if (options.newPlayer) {
            Testing::Demo::InstallDemoNewPlayer(game, player, Print);
            Print(
                "demo server: a new player: the first login opens the guide series, the Battle "
                "button starts the first battle");
        } else if (options.runningMatch) {
            Testing::Demo::InstallDemoMatch(game, player, Print,
                                            Testing::Demo::DemoMatchStart::RUNNING);
            Print(
                "demo server: the player's six-round match is under way at round 3; the login "
                "takes the client back into it");
        } else if (options.match) {
            Testing::Demo::InstallDemoMatch(game, player, Print);
            Print("demo server: the home screen's Battle button starts a six-round match");
        }
        Print("demo server listening on 127.0.0.1:" + std::to_string(game.port()));
        Print("demo notice server listening on http://127.0.0.1:" + std::to_string(notice.port()) +
              "/ (notice/gameout.json; the content catalogue under <base>/Assets/ and "
              "<base>/TestAssets/)");
        if (!WritePortFile(options.portFile, game.port()) ||
            !WritePortFile(options.httpPortFile, notice.port())) {
            std::fprintf(stderr, "demo server: cannot write the port file\n");
            return 1;
        }
        int signal = 0;
        if (options.seconds) {
            timespec timeout{static_cast<time_t>(*options.seconds), 0};
            signal = sigtimedwait(&stopSignals, nullptr, &timeout);
        } else {
            while (sigwait(&stopSignals, &signal) != 0) {
            }
        }
        Print(signal > 0 ? "demo server: stop requested by a signal" : "demo server: time is up");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo server: %s\n", e.what());
        return 1;
    }
    Print("demo server stopped");
    return 0;
}
