// The one content root: the environment's choice, an installed client's folder, the build's own
// folder, and every reader finding the shipped content from another working folder.
#include "platform/content/ContentRoot.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/content/ContentSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "testing/TempFolder.h"

namespace Platform::Content {
namespace {

namespace fs = std::filesystem;

TEST(ContentRoot, TheEnvironmentThenTheInstallationThenTheBuildThenTheWorkingFolder) {
    TempFolder t{"content-root"};
    const fs::path build = t / "checkout/content";
    const fs::path beside = t / "portable/content";
    const fs::path installed = t / "usr" / kInstalledContentFolder;
    for (const fs::path& p : {build, beside, installed}) fs::create_directories(p / "Resources");
    // A build folder named "content" beside a program is not the content.
    fs::create_directories(t / "bare/bin/content/CMakeFiles");
    struct Case {
        const char* what;
        std::string environment;
        fs::path executable, buildContent, expected;
    } cases[] = {
        {"environment", "/elsewhere/content", t / "usr/bin/client", build, "/elsewhere/content"},
        {"beside the program", "", t / "portable/client", build, beside},
        {"installed under a prefix", "", t / "usr/bin/client", build, installed},
        {"the build's folder", "", t / "bare/bin/client", build, build},
        {"unknown program", "", "", build, build},
        {"nothing found", "", t / "bare/bin/client", t / "gone/content", t / "work/content"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindContentRoot({c.environment, c.executable, c.buildContent, t / "work"}),
                  c.expected)
            << c.what;
}

// Started from a folder without content and no CLIENT_CONTENT_DIR, the readers still find the
// content of this build.
class ContentFromAnotherFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* env = std::getenv("CLIENT_CONTENT_DIR")) savedEnv_ = env;
        unsetenv("CLIENT_CONTENT_DIR");
        savedCwd_ = fs::current_path();
        fs::current_path(elsewhere_.path());
    }
    void TearDown() override {
        fs::current_path(savedCwd_);
        if (savedEnv_) setenv("CLIENT_CONTENT_DIR", savedEnv_->c_str(), 1);
        ContentSystem::SetProvider(nullptr);
    }
    TempFolder elsewhere_{"started-here"};
    std::optional<std::string> savedEnv_;
    fs::path savedCwd_;
};

TEST_F(ContentFromAnotherFolder, ResourcesAndTheDefaultProviderReadTheShippedContent) {
    EXPECT_EQ(ContentSystem::DefaultContentRoot(), fs::path(CLIENT_CONTENT_DIR));
    EXPECT_EQ(Resources::root(), fs::path(CLIENT_CONTENT_DIR) / "Resources");
    EXPECT_TRUE(Resources::LoadText("server_default_gate").has_value());
    EXPECT_TRUE(Resources::LoadText("Scenes/HomeScene").has_value());
    Engine engine;
    ContentSystem::SetProvider(nullptr);  // the first use installs the default
    auto request = ContentSystem::LoadTextAsync("Scenes/BattleScene");
    for (int i = 0; i < 5 && !request->isDone(); ++i) ContentSystem::Pump();
    EXPECT_TRUE(request->succeeded()) << request->error();
    ContentSystem::Release(request);
}

}  // namespace
}  // namespace Platform::Content
