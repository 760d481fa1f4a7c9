// The content update of the login window over the real content system and the loopback content
// server, frame by frame: consent on mobile data and for large downloads, a declined prompt's
// restart, progress from the initial speed, the test-package content path and the missing network.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/text/CompositeFormat.h"
#include "shell/login/LoginTestFixture.h"
#include "shell/utility/GameUtility.h"

namespace Login {
namespace {

using TestSupport::LoginRoadFixture;
namespace Content = Platform::Content;
using Platform::NetworkReachability;
namespace fs = std::filesystem;

std::string Lang(const char* key) {
    return UtilitySet::GameUtility::GetLanguageByKey(key);
}

using ContentUpdate = LoginRoadFixture;

TEST_F(ContentUpdate, AMobileDataPromptDeclinedRestartsTheGameWithoutReloadingTheTables) {
    const auto built = Publish({{"Extra/data.txt", std::string(3000, 'x')}});
    const Content::BundleInfo& bundle = *built.catalogue.FindBundle("extra");
    Platform::Network::Set(NetworkReachability::ViaCarrierDataNetwork);
    client.Create();
    ASSERT_TRUE(Pump([&] { return PromptShown(); }));
    LoginWindow* w = Window();
    EXPECT_EQ(w->uiTipText->text(),
              Platform::Format(Lang(LoginWindow::LOGIN_RESOURCE_MOBILE_NET_TIP_KEY),
                               LoginWindow::FormatDownloadSize(int64_t(bundle.size))));
    const int tables = shipped->tableLoads;
    EXPECT_GT(tables, 0);
    const int scenes = sceneBuilds;
    auto& player = LogicData::LogicDataManager::s_instance->mainPlayer();
    player.nickName = "Ann";

    w->uiBtnTipNo->onClick.Invoke();
    EXPECT_FALSE(PromptShown());
    const double declined = Now();
    ASSERT_TRUE(Pump([&] { return player.nickName.empty(); }));  // the data cleared ...
    EXPECT_GE(Now() - declined, 2.0);                            // ... after 2 s
    EXPECT_EQ(sceneBuilds, scenes + 1) << "the scene is loaded again";
    EXPECT_TRUE(log.Contains("client: login state entered (type 2)"));
    EXPECT_EQ(shipped->tableLoads, tables) << "the tables are not loaded again";
    // The restart checks again and asks again; nothing was downloaded.
    ASSERT_TRUE(Pump([&] { return PromptShown(); }));
    EXPECT_EQ(content->requestCount(bundle.file), 0);
}

// On a local network the prompt comes from 50 MiB on; one byte less downloads without asking.
class LocalNetworkConsent : public LoginRoadFixture,
                            public ::testing::WithParamInterface<int64_t> {};

TEST_P(LocalNetworkConsent, AsksFromFiftyMebibytesOn) {
    const int64_t size = GetParam();
    Content::Catalogue catalogue;
    catalogue.SetVersion("large");
    catalogue.AddBundle({"large", "1", "large-1.bundle", uint64_t(size), std::string(64, 'a'), {}});
    catalogue.AddEntry("Large/blob.txt", "large");
    catalogue.AddLocator({"remote", {"Large/blob.txt"}});
    PublishCatalogue(catalogue);
    client.Create();
    if (size >= ResUpdateLogic::s_fixedSize) {
        ASSERT_TRUE(Pump([&] { return PromptShown(); }));
        EXPECT_EQ(Window()->uiTipText->text(),
                  Platform::Format(Lang(LoginWindow::LOGIN_RESOURCE_WIFI_TIP_KEY), "50M"));
        EXPECT_EQ(content->requestCount("large-1.bundle"), 0);
    } else {
        bool asked = false;
        ASSERT_TRUE(Pump([&] {
            asked = asked || PromptShown();
            return content->requestCount("large-1.bundle") > 0;
        }));
        EXPECT_FALSE(asked);
    }
}

INSTANTIATE_TEST_SUITE_P(Boundary, LocalNetworkConsent,
                         ::testing::Values(int64_t{52428800}, int64_t{52428799}));

TEST_F(ContentUpdate, ADownloadWithConsentShowsItsProgressFromTheInitialSpeedAndCompletes) {
    const auto built = Publish({{"Extra/data.txt", std::string(200000, 'y')}});
    const Content::BundleInfo& bundle = *built.catalogue.FindBundle("extra");
    Platform::Network::Set(NetworkReachability::ViaCarrierDataNetwork);
    client.Create();
    ASSERT_TRUE(Pump([&] { return PromptShown(); }));
    LoginWindow* w = Window();
    EXPECT_EQ(w->uiResourceProgress->text(), Lang(LoginWindow::LOGIN_VERSION_KEY));
    w->uiBtnTipYes->onClick.Invoke();
    std::vector<std::string> lines;
    ASSERT_TRUE(Pump([&] {
        const std::string& line = w->uiResourceProgress->text();
        if (lines.empty() || lines.back() != line) lines.push_back(line);
        return LoginPanelShown();
    }));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), Platform::Format(Lang(LoginWindow::LOGIN_RESOURCE_UPDATE_PROGRESS_KEY),
                                              "1M", "0M", "0M"))
        << "the first second shows the initial speed";
    EXPECT_TRUE(log.Contains("Download resources complete"));
    EXPECT_FALSE(log.Contains("client: login state entered (type 2)"));
    EXPECT_EQ(content->requestCount(bundle.file), 1);
    EXPECT_TRUE(fs::exists(fs::path(Platform::Application::persistentDataPath()) /
                           Content::ContentCache::kDefaultFolderName / "bundles" / bundle.file));
}

TEST_F(ContentUpdate, TestPackageModeTakesTheContentFromTestAssets) {
    const auto built = Publish({{"Extra/data.txt", "x"}}, "TestAssets");
    const fs::path marker = fs::path(Platform::Application::persistentDataPath()) / "Android_test";
    fs::create_directories(marker);
    std::ofstream(marker / "DebugMark") << "tester\n";  // one line: the server stays
    ASSERT_TRUE(ReachWindow());
    EXPECT_TRUE(Game::GameRoot::mIsInternalUpdate);
    EXPECT_EQ(Common::AddressableCDN::CDNPathAdd, "TestAssets");
    EXPECT_EQ(ContentCatalogueUrl(content->origin()), content->origin() + "TestAssets/");
    EXPECT_GE(content->requestCount("catalogue.hash"), 1);
    EXPECT_EQ(content->requestCount(built.catalogue.FindBundle("extra")->file), 1);
    EXPECT_FALSE(log.Contains("client: login state entered (type 2)"));
}

TEST_F(ContentUpdate, WithoutANetworkTheNetworkTipWaitsForThePlayerInsteadOfARestartLoop) {
    const auto built = Publish({{"Extra/data.txt", "x"}});
    Platform::Network::Set(NetworkReachability::NotReachable);
    client.Create();
    ASSERT_TRUE(Pump([&] { return !client.tips->opened.empty(); }));
    EXPECT_EQ(client.tips->opened.back().id, LoginWindow::kNoNetworkTip);
    ASSERT_EQ(client.tips->opened.back().actions.size(), 1u);
    const int scenes = sceneBuilds;
    for (int i = 0; i < 100; ++i) client.Tick(0.05);
    EXPECT_EQ(sceneBuilds, scenes) << "no restart of its own";
    EXPECT_EQ(client.tips->opened.size(), 1u);
    EXPECT_FALSE(PromptShown());

    // The network is back and the player retries: the update runs again and completes.
    Platform::Network::Reset();
    client.tips->opened.back().actions.at(0)();
    ASSERT_TRUE(Pump([&] { return sceneBuilds == scenes + 1 && LoginPanelShown(); }));
    EXPECT_EQ(content->requestCount(built.catalogue.FindBundle("extra")->file), 1);
}

}  // namespace
}  // namespace Login
