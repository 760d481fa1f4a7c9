#pragma once
// The running application as the client sees it: quit, pause and unload notifications, frame rate
// and screen-sleep settings, version and package identity, the persistent data folder and a stable
// device identifier.
//
// Everything is static: there is one application per process. The notifications are raised by the
// composition root / engine loop (NotifyPause, NotifyQuitting, NotifyUnloading); client code only
// listens, requests a quit, and reads or changes settings. Listeners run on the thread that raises
// the notification (the main thread), outside any lock, in the order they were added; a listener
// may add or remove listeners while it runs (a listener added during a notification first runs on
// the next one).
//
// Persistent data folder, first that applies:
//   1. the folder given to SetPersistentDataPath (a non-empty text);
//   2. the environment variable CLIENT_DATA_DIR (non-empty);
//   3. $XDG_DATA_HOME/<productName> when XDG_DATA_HOME is an absolute path;
//   4. $HOME/.local/share/<productName> (home from the password database when HOME is unset);
//   5. ./.<productName> as a last resort, with a warning.
// It is created (with its parents) whenever it is asked for; the text has no trailing slash, so
// callers append "/name".
//
// Device identifier: a random UUID (version 4, lower-case) kept in the file "device_id" of the
// persistent data folder, so it stays the same for as long as that folder does. A missing or
// malformed file gets a new identifier; when it cannot be written the identifier still holds for
// the rest of the process.
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

class Application {
  public:
    using ListenerId = std::uint64_t;

    // Target frame rate -1 means "the platform's default", which is kDefaultFrameRate.
    static constexpr int kDefaultFrameRate = 60;
    // Screen sleep time-out values besides a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;

    // ---- quit and notifications ------------------------------------------------------------
    // Asks the main loop to stop after the current frame. Idempotent.
    static void Quit();
    static bool isQuitRequested();
    static bool isPaused();
    static bool isQuitting();

    static ListenerId AddQuittingListener(std::function<void()> listener);
    // Called with true when the application goes to the background, false when it comes back.
    static ListenerId AddPauseListener(std::function<void(bool paused)> listener);
    // The process is about to unload its code: close sockets, release tables. Raised once.
    static ListenerId AddUnloadingListener(std::function<void()> listener);
    // Removes a listener of any kind; unknown ids are ignored.
    static void RemoveListener(ListenerId id);

    // Raised by the main loop. A pause notification with the state already held does nothing;
    // quitting and unloading run their listeners once per process (until ResetForTests).
    static void NotifyPause(bool paused);
    static void NotifyQuitting();
    static void NotifyUnloading();
    // The end of the main loop: quitting, then unloading.
    static void Shutdown();

    // ---- settings --------------------------------------------------------------------------
    static int targetFrameRate();
    static void SetTargetFrameRate(int rate);
    // The rate the main loop runs at: the target when positive, else kDefaultFrameRate.
    static int effectiveFrameRate();

    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // ---- identity --------------------------------------------------------------------------
    static std::string version();
    static void SetVersion(std::string version);
    // Package identifier, e.g. "com.vorlan.desktop"; the channel is derived from it.
    static std::string identifier();
    static void SetIdentifier(std::string identifier);
    // Folder name of the persistent data under the user's data home.
    static std::string productName();
    static void SetProductName(std::string name);

    // ---- storage ---------------------------------------------------------------------------
    static std::string persistentDataPath();
    // An empty text goes back to the environment / XDG default.
    static void SetPersistentDataPath(std::string path);
    static std::string deviceUniqueIdentifier();

    // Back to the start-up state: no listeners, no quit, defaults, no override, no cached id.
    static void ResetForTests();
};

}  // namespace Platform
