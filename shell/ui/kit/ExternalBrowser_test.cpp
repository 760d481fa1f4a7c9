// Links open only https addresses, as one argument of the launcher's vector.
#include "shell/ui/kit/ExternalBrowser.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace Framework::UI {
namespace {

// Reports success for each call, so the result of OpenURL depends on the address check alone.
struct RecordingLauncher : IBrowserLauncher {
    bool Launch(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

TEST(ExternalBrowserTest, OnlyHttpsAddressesReachTheLauncherAsOneArgument) {
    auto launcher = std::make_shared<RecordingLauncher>();
    ExternalBrowser::SetLauncher(launcher);
    Platform::LogCapture log;
    struct Case {
        const char* address;
        bool opened;
    };
    // The "$(rm -rf ~)" case is refused for its spaces, not its shell characters, and the "--new"
    // case for its line break. The leading "-" fails the scheme comparison at the first character.
    const Case cases[] = {
        {"https://example.com/a?b=c&d=e", true},
        {"HTTPS://Example.com", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.com/$(rm -rf ~)", false},
        {"https://a.com/\n--new", false},
        {"-https://a.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared for each case, so the checks below count only this address's launches.
        launcher->calls.clear();
        EXPECT_EQ(ExternalBrowser::OpenURL(c.address), c.opened);
        if (c.opened) {
            ASSERT_EQ(launcher->calls.size(), 1u);
            // The address arrives exactly as given, upper-case scheme included, since the check
            // lowers characters only to compare them.
            EXPECT_EQ(launcher->calls[0], (std::vector<std::string>{"xdg-open", c.address}));
        } else {
            EXPECT_TRUE(launcher->calls.empty());
        }
    }
    EXPECT_TRUE(log.Contains("not an https address"));
    // Restores the default launcher, because the slot outlives this test.
    ExternalBrowser::SetLauncher(nullptr);
}

}  // namespace
}  // namespace Framework::UI
