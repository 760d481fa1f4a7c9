#pragma once
// Opening an address in the device's external browser. Only https addresses are opened; the
// address goes to the platform's launcher as one element of an argument vector (never through a
// shell), so no character of it can become a command. The launcher is a seam: the default one
// starts the desktop's opener program ("xdg-open"); tests install a recording one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Framework::UI {

class IBrowserLauncher {
  public:
    virtual ~IBrowserLauncher() = default;
    // Starts argv[0] with the arguments argv[1..]; false when it could not be started.
    virtual bool Launch(const std::vector<std::string>& argv) = 0;
};

class ExternalBrowser {
  public:
    // Null restores the default launcher.
    static void SetLauncher(std::shared_ptr<IBrowserLauncher> launcher);
    // True when the address was handed to the launcher. Anything but a well-formed https address
    // (scheme "https:" in any case, "//", a host, no spaces or control characters) is refused
    // with a log line.
    static bool OpenURL(std::string_view address);
    [[nodiscard]] static bool IsOpenableAddress(std::string_view address);
};

}  // namespace Framework::UI
