/*
 * Keeps the process-wide application state behind one mutex and raises the quit, pause and unload
 * notifications. The notifying methods set their flag under the lock, then copy the matching
 * listeners and call them with the lock released, so a listener can call back into the class. The
 * data folder is worked out anew at each request; the device identifier is read from or written to
 * that folder, then cached together with the folder's name. The mutex is not recursive, so code
 * that holds it must not call a method that locks.
 */
#include "platform/app/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultVersion = "1.0.0";
constexpr const char* kDefaultIdentifier = "com.vorlan.desktop";
constexpr const char* kDefaultProductName = "CardClient";
constexpr const char* kDataDirVariable = "CLIENT_DATA_DIR";
constexpr const char* kDeviceIdFile = "device_id";

enum class Kind { Quitting, Pause, Unloading };

// One of the two callbacks is set: flag for Pause, plain for the other kinds. The function handed
// to Raise has to call the one that fits the kind.
struct Listener {
    Application::ListenerId id;
    Kind kind;
    std::function<void()> plain;
    std::function<void(bool)> flag;
};

struct State {
    std::mutex mutex;
    std::vector<Listener> listeners;
    // Starts at 1 so that 0 can mean "not added". ResetForTests does not rewind it, so an id from
    // before a reset cannot match a listener added later.
    Application::ListenerId nextId = 1;
    bool quitRequested = false;
    bool paused = false;
    bool quitting = false;
    bool unloaded = false;
    int targetFrameRate = -1;
    int sleepTimeout = Application::kSystemSleepSetting;
    std::string version = kDefaultVersion;
    std::string identifier = kDefaultIdentifier;
    std::string productName = kDefaultProductName;
    std::string dataPathOverride;
    std::string deviceIdFolder;  // folder the cached id was read from
    std::string deviceId;
};

// Built on first use, so calls made while other files' statics are initialised still find a ready
// state.
State& S() {
    static State state;
    return state;
}

std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty HOME counts as unset. The result is empty when the password entry gives no folder
// either.
std::string HomeFolder() {
    std::string home = EnvText("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// Called with the state mutex held, so nothing in here may take it again.
std::string ResolveDataPath(const std::string& override, const std::string& product) {
    if (!override.empty()) return override;
    if (std::string env = EnvText(kDataDirVariable); !env.empty()) return env;
    if (std::string xdg = EnvText("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return (fs::path(xdg) / product).string();
    if (std::string home = HomeFolder(); !home.empty())
        return (fs::path(home) / ".local" / "share" / product).string();
    Debug::LogWarning("Application: no home folder, keeping persistent data in ./." + product);
    return (fs::current_path() / ("." + product)).string();
}

// Stops at one character so that the root folder "/" survives; "/data//" becomes "/data".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An existing folder is no error. A real failure is only logged, and the caller still gets its
// path.
void EnsureFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Debug::LogError("Application: cannot create data folder " + path + ": " + ec.message());
}

// Accepts the layout NewUuid writes: dashes at 8, 13, 18 and 23, lower-case hex digits elsewhere.
// Upper-case digits are rejected; the version and variant digits are not checked.
bool IsUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string NewUuid() {
    std::random_device rd;
    unsigned char bytes[16];
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        const unsigned v = rd();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // For random bytes of 0xff, byte 6 becomes 0x4f and byte 8 becomes 0xbf: only the top bits are
    // fixed, the rest stay random.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where IsUuid
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0f];
    }
    return out;
}

// Drops trailing carriage returns and spaces, so a file saved with Windows line ends still passes
// IsUuid. A file that cannot be opened gives an empty text, which IsUuid rejects.
std::string ReadDeviceId(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// Writes through a temporary file and a rename, so a crash never leaves half an identifier.
bool WriteDeviceId(const fs::path& file, const std::string& id) {
    // Lies beside the target, so the rename stays within one folder and needs no copy between file
    // systems.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << id << '\n';
        // Pushes the buffered text out now, so that a write error such as a full disk shows in the
        // check below, before the rename.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// Runs the listeners of one kind that exist now; one removed meanwhile is skipped.
template <typename Invoke>
void Raise(Kind kind, Invoke invoke) {
    // Copies keep each function alive while it runs, even if it removes itself, and keep this loop
    // valid when listeners are added or removed.
    std::vector<Listener> snapshot;
    {
        std::lock_guard lock(S().mutex);
        for (const auto& l : S().listeners)
            if (l.kind == kind) snapshot.push_back(l);
    }
    for (auto& l : snapshot) {
        {
            // Looks in the live list again before each call: if the first listener removes the
            // second, the second's copy is still in the snapshot but its id is gone. The lock ends
            // with this block, before the listener is invoked.
            std::lock_guard lock(S().mutex);
            auto& ls = S().listeners;
            if (std::none_of(ls.begin(), ls.end(), [&](const Listener& x) { return x.id == l.id; }))
                continue;
        }
        try {
            invoke(l);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

// Replaces the placeholder id 0 under the lock, so ids are unique and rise in the order of adding.
Application::ListenerId Add(Listener listener) {
    std::lock_guard lock(S().mutex);
    listener.id = S().nextId++;
    S().listeners.push_back(std::move(listener));
    return S().listeners.back().id;
}

}  // namespace

void Application::Quit() {
    std::lock_guard lock(S().mutex);
    S().quitRequested = true;
}

bool Application::isQuitRequested() {
    std::lock_guard lock(S().mutex);
    return S().quitRequested;
}

bool Application::isPaused() {
    std::lock_guard lock(S().mutex);
    return S().paused;
}

bool Application::isQuitting() {
    std::lock_guard lock(S().mutex);
    return S().quitting;
}

// An empty function is refused with 0, because calling it later would throw.
Application::ListenerId Application::AddQuittingListener(std::function<void()> listener) {
    if (!listener) return 0;
    return Add({0, Kind::Quitting, std::move(listener), {}});
}

Application::ListenerId Application::AddPauseListener(std::function<void(bool)> listener) {
    if (!listener) return 0;
    return Add({0, Kind::Pause, {}, std::move(listener)});
}

Application::ListenerId Application::AddUnloadingListener(std::function<void()> listener) {
    if (!listener) return 0;
    return Add({0, Kind::Unloading, std::move(listener), {}});
}

void Application::RemoveListener(ListenerId id) {
    std::lock_guard lock(S().mutex);
    auto& ls = S().listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const Listener& l) { return l.id == id; }),
             ls.end());
}

void Application::NotifyPause(bool paused) {
    {
        // Test and change happen under one lock, so of two threads reporting the same change only
        // one raises it. The block must end before Raise, which locks again.
        std::lock_guard lock(S().mutex);
        if (S().paused == paused) return;
        S().paused = paused;
    }
    Raise(Kind::Pause, [paused](Listener& l) { l.flag(paused); });
}

void Application::NotifyQuitting() {
    {
        std::lock_guard lock(S().mutex);
        if (S().quitting) return;
        S().quitting = true;
        // Makes isQuitRequested() true as well when the loop ended without a call to Quit().
        S().quitRequested = true;
    }
    Raise(Kind::Quitting, [](Listener& l) { l.plain(); });
}

void Application::NotifyUnloading() {
    {
        std::lock_guard lock(S().mutex);
        if (S().unloaded) return;
        S().unloaded = true;
    }
    Raise(Kind::Unloading, [](Listener& l) { l.plain(); });
}

// Each step checks its own flag, so a repeated call runs only what has not run yet.
void Application::Shutdown() {
    NotifyQuitting();
    NotifyUnloading();
}

int Application::targetFrameRate() {
    std::lock_guard lock(S().mutex);
    return S().targetFrameRate;
}

void Application::SetTargetFrameRate(int rate) {
    std::lock_guard lock(S().mutex);
    S().targetFrameRate = rate;
}

int Application::effectiveFrameRate() {
    const int rate = targetFrameRate();
    return rate > 0 ? rate : kDefaultFrameRate;
}

int Application::sleepTimeout() {
    std::lock_guard lock(S().mutex);
    return S().sleepTimeout;
}

void Application::SetSleepTimeout(int timeout) {
    std::lock_guard lock(S().mutex);
    S().sleepTimeout = timeout;
}

std::string Application::version() {
    std::lock_guard lock(S().mutex);
    return S().version;
}

void Application::SetVersion(std::string version) {
    std::lock_guard lock(S().mutex);
    S().version = std::move(version);
}

std::string Application::identifier() {
    std::lock_guard lock(S().mutex);
    return S().identifier;
}

void Application::SetIdentifier(std::string identifier) {
    std::lock_guard lock(S().mutex);
    S().identifier = std::move(identifier);
}

std::string Application::productName() {
    std::lock_guard lock(S().mutex);
    return S().productName;
}

void Application::SetProductName(std::string name) {
    std::lock_guard lock(S().mutex);
    S().productName = std::move(name);
}

std::string Application::persistentDataPath() {
    std::string path;
    {
        std::lock_guard lock(S().mutex);
        path = WithoutTrailingSlash(ResolveDataPath(S().dataPathOverride, S().productName));
    }
    EnsureFolder(path);
    return path;
}

void Application::SetPersistentDataPath(std::string path) {
    std::lock_guard lock(S().mutex);
    S().dataPathOverride = std::move(path);
}

std::string Application::deviceUniqueIdentifier() {
    // Has to come before the lock below: persistentDataPath() takes the same mutex and would
    // deadlock.
    const std::string folder = persistentDataPath();
    // Held through the file work, so two threads making the first call cannot each create an
    // identifier.
    std::lock_guard lock(S().mutex);
    // The cached id counts only for its own folder; after a change of data path the new folder's
    // file is read.
    if (S().deviceIdFolder == folder && !S().deviceId.empty()) return S().deviceId;
    const fs::path file = fs::path(folder) / kDeviceIdFile;
    std::string id = ReadDeviceId(file);
    if (!IsUuid(id)) {
        std::error_code ec;
        // A missing file is the normal first start and gets no warning; only bad content does.
        if (fs::exists(file, ec))
            Debug::LogWarning("Application: malformed device identifier file, making a new one");
        id = NewUuid();
        if (!WriteDeviceId(file, id))
            Debug::LogError("Application: cannot store the device identifier in " + folder);
    }
    S().deviceIdFolder = folder;
    S().deviceId = id;
    return id;
}

// Leaves the files on disk alone, so the next identifier request reads the stored one again.
void Application::ResetForTests() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    s.listeners.clear();
    s.quitRequested = false;
    s.paused = false;
    s.quitting = false;
    s.unloaded = false;
    s.targetFrameRate = -1;
    s.sleepTimeout = kSystemSleepSetting;
    s.version = kDefaultVersion;
    s.identifier = kDefaultIdentifier;
    s.productName = kDefaultProductName;
    s.dataPathOverride.clear();
    s.deviceIdFolder.clear();
    s.deviceId.clear();
}

}  // namespace Platform
