/*
 * Exercises the application's static state: notifications and their order, frame rate and sleep
 * settings, the choice of data folder and the device identifier. That state lasts as long as the
 * process, so the fixture resets it before and after each test. Tests that use the disk work in
 * temporary folders, and changed environment variables get their old values back. Log output is
 * captured where a warning or a logged exception is part of the expected result.
 */
#include "platform/app/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "testing/TempFolder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Sets (or clears) an environment variable for the test's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copies the old value at once, since the setenv or unsetenv below may invalidate the
        // pointer getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Instances nested for one variable end in reverse order, so each restores what the one around
    // it had set. A variable that did not exist before is removed again.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

TEST_F(ApplicationTest, QuitRequestAndNotificationsRunOnceInOrder) {
    std::vector<std::string> seen;
    Application::AddQuittingListener([&] { seen.push_back("quit1"); });
    Application::AddQuittingListener([&] { seen.push_back("quit2"); });
    Application::AddUnloadingListener([&] { seen.push_back("unload"); });

    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_TRUE(seen.empty()) << "a quit request only asks the loop to stop";

    Application::Shutdown();
    // The quitting and unloading flags are already set, so this second call must add nothing to
    // the list.
    Application::Shutdown();
    EXPECT_EQ(seen, (std::vector<std::string>{"quit1", "quit2", "unload"}));
    EXPECT_TRUE(Application::isQuitting());
}

TEST_F(ApplicationTest, PauseNotifiesOnlyOnChange) {
    std::vector<bool> seen;
    Application::AddPauseListener([&](bool p) { seen.push_back(p); });
    // The reset state is "not paused", so this call is no change and must not reach the listener.
    Application::NotifyPause(false);
    Application::NotifyPause(true);
    Application::NotifyPause(true);
    EXPECT_TRUE(Application::isPaused());
    Application::NotifyPause(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ApplicationTest, ListenersMayRemoveThemselvesAndOthersDuringANotification) {
    std::vector<int> seen;
    // Declared ahead and captured by reference, because the ids are known only once the listeners
    // have been added.
    Application::ListenerId second = 0;
    Application::ListenerId first = 0;
    first = Application::AddPauseListener([&](bool) {
        seen.push_back(1);
        Application::RemoveListener(first);
        Application::RemoveListener(second);
        Application::AddPauseListener([&](bool) { seen.push_back(3); });
    });
    second = Application::AddPauseListener([&](bool) { seen.push_back(2); });
    // The snapshot holds the first two listeners. The first records 1, removes both and adds a
    // third; the second is skipped because its id is gone, and the third is not in the snapshot.
    // The next notification finds only the third, which records 3.
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST_F(ApplicationTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    bool ran = false;
    // Added first, so it throws before the other listener has had its turn.
    Application::AddQuittingListener([] { throw std::runtime_error("listener failed"); });
    Application::AddQuittingListener([&] { ran = true; });
    Application::NotifyQuitting();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "listener failed"));
}

TEST_F(ApplicationTest, FrameRateAndSleepSettings) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::effectiveFrameRate(), Application::kDefaultFrameRate);
    Application::SetTargetFrameRate(45);
    EXPECT_EQ(Application::effectiveFrameRate(), 45);
    // Zero is stored as given but is not a positive rate, so the effective rate falls back to 60.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::effectiveFrameRate(), Application::kDefaultFrameRate);
    Application::SetSleepTimeout(Application::kNeverSleep);
    EXPECT_EQ(Application::sleepTimeout(), -1);
}

TEST_F(ApplicationTest, DataPathPrecedence) {
    TempFolder tmp("app");
    ScopedEnv xdg("XDG_DATA_HOME", (tmp / "xdg").string());
    // Cleared because a value inherited from the shell would win over both XDG_DATA_HOME and HOME.
    ScopedEnv dir("CLIENT_DATA_DIR", std::nullopt);
    ScopedEnv home("HOME", (tmp / "home").string());
    Application::SetProductName("Game");

    EXPECT_EQ(Application::persistentDataPath(), (tmp / "xdg" / "Game").string());
    EXPECT_TRUE(fs::is_directory(tmp / "xdg" / "Game")) << "created on demand";
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
        EXPECT_EQ(Application::persistentDataPath(), (tmp / "home/.local/share/Game").string());
    }
    {
        ScopedEnv unset("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(Application::persistentDataPath(), (tmp / "home/.local/share/Game").string());
    }
    {
        // XDG_DATA_HOME has its outer value again here, so the result shows which of the two
        // variables wins.
        ScopedEnv env("CLIENT_DATA_DIR", (tmp / "env").string());
        EXPECT_EQ(Application::persistentDataPath(), (tmp / "env").string());
        Application::SetPersistentDataPath((tmp / "set/").string());
        EXPECT_EQ(Application::persistentDataPath(), (tmp / "set").string()) << "no trailing /";
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::persistentDataPath(), (tmp / "env").string());
    }
}

TEST_F(ApplicationTest, DeviceIdentifierIsStablePerDataFolder) {
    TempFolder a("app-a"), b("app-b");
    Application::SetPersistentDataPath(a.str());
    const std::string id = Application::deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 36u);
    // Index 14 follows the dash at 13 and shows the high half of byte 6, which NewUuid sets to 4.
    EXPECT_EQ(id[14], '4') << "version 4 UUID";

    // Drops the cached id, so an equal value below can only have come from the file.
    Application::ResetForTests();  // a new process on the same folder
    Application::SetPersistentDataPath(a.str());
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);

    // No reset this time: the first folder's id is still cached and must not be returned for the
    // second folder.
    Application::SetPersistentDataPath(b.str());
    const std::string other = Application::deviceUniqueIdentifier();
    EXPECT_NE(other, id);

    // A damaged file is replaced by a fresh, valid identifier.
    { std::ofstream(a / "device_id") << "not-a-uuid\n"; }
    Application::ResetForTests();
    Application::SetPersistentDataPath(a.str());
    LogCapture capture;
    const std::string fresh = Application::deviceUniqueIdentifier();
    EXPECT_EQ(fresh.size(), 36u);
    EXPECT_NE(fresh, id);
    EXPECT_TRUE(capture.Contains("malformed device identifier"));
}

}  // namespace
}  // namespace Platform
