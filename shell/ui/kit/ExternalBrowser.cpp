/*
 * Checks an address and hands it to a replaceable launcher, which by default spawns the opener
 * program directly. OpenURL refuses with a warning before the launcher is reached, and logs an
 * error when the launcher reports failure. The launcher lives in one shared slot, so replacing it
 * affects every later call.
 */
#include "shell/ui/kit/ExternalBrowser.h"

#include <spawn.h>
#include <sys/types.h>

#include <cctype>

#include "platform/log/Log.h"

extern char** environ;

namespace Framework::UI {
namespace {

// Starts the desktop's opener without a shell; the child is not waited for (it outlives us or
// exits on its own).
class SpawnLauncher : public IBrowserLauncher {
  public:
    bool Launch(const std::vector<std::string>& argv) override {
        if (argv.empty()) return false;
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        // These pointers borrow from argv, which outlives the call; the cast only satisfies the
        // char* signature of posix_spawnp, and the list must end in null.
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = 0;
        // Zero means the child was started; its exit status is not read.
        return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0;
    }
};

std::shared_ptr<IBrowserLauncher>& Launcher() {
    static std::shared_ptr<IBrowserLauncher> launcher = std::make_shared<SpawnLauncher>();
    return launcher;
}

}  // namespace

void ExternalBrowser::SetLauncher(std::shared_ptr<IBrowserLauncher> launcher) {
    Launcher() = launcher ? std::move(launcher) : std::make_shared<SpawnLauncher>();
}

bool ExternalBrowser::IsOpenableAddress(std::string_view address) {
    static constexpr std::string_view kScheme = "https://";
    if (address.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
    const char hostStart = address[kScheme.size()];
    if (hostStart == '/' || hostStart == '?' || hostStart == '#') return false;
    // Unsigned bytes keep UTF-8 values of 0x80 and above from comparing as negative and being
    // refused.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool ExternalBrowser::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Platform::Debug::LogWarning("Refused to open a link that is not an https address: " +
                                    std::string(address));
        return false;
    }
    const bool ok = Launcher()->Launch({"xdg-open", std::string(address)});
    if (!ok) Platform::Debug::LogError("Could not start the browser for " + std::string(address));
    return ok;
}

}  // namespace Framework::UI
