// The content update of the login window over the real content system and the loopback content
// server, frame by frame: consent on mobile data and for large downloads, a declined prompt's
// restart, progress from the initial speed, the test-package content path, the missing network, the
// update-failed tip with its retry, and nothing but the catalogue fetched before consent.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/tables/CommonTipManager.h"
#include "platform/text/CompositeFormat.h"
#include "shell/login/LoginFixture_testutil.h"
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

// The tip table as a newer content version publishes it: the shipped one with the row 99999.
const char* const kTipTable = "Config/通用提示表CommonTip.csv";
std::string NewerTipTable() {
    std::ifstream in(fs::path(CLIENT_CONTENT_DIR) / kTipTable, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}) +
           "99999\ttip_content_10001\t1\tCommonTip_001\t0\ttip_btn_ok\r\n";
}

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
    EXPECT_TRUE(client.tips->opened.empty()) << "a declined prompt restarts without a tip";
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

// A failed update (a bundle refused by its hash, a content server that does not answer) opens the
// update-failed tip and waits for the player, behind no login panel; its button restarts the
// login, and once the fault is gone the update completes.
class FailedUpdate : public LoginRoadFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedUpdate, OpensTheUpdateFailedTipWhoseRetryRestartsInsteadOfASilentLoop) {
    const bool refusedBundle = GetParam();
    const auto built = Publish({{"Extra/data.txt", std::string(3000, 'z')}});
    const std::string bundle = built.catalogue.FindBundle("extra")->file;
    if (refusedBundle) {
        content->SetFault(bundle, ::Testing::ContentServer::Fault::Corrupt);
    } else {
        content->SetFault(Content::kCatalogueHashFile, ::Testing::ContentServer::Fault::NotFound);
    }
    client.Create();
    bool panelSeen = false;
    const auto watch = [&] {
        auto* w = Window();
        panelSeen = panelSeen || (w && w->uiLoginWindow->activeSelf());
    };
    ASSERT_TRUE(Pump([&] {
        watch();
        return !client.tips->opened.empty();
    }));
    EXPECT_EQ(client.tips->opened.back().id, LoginWindow::kUpdateFailedTip);
    ASSERT_EQ(client.tips->opened.back().actions.size(), 1u);
    const int scenes = sceneBuilds;
    for (int i = 0; i < 100; ++i) {
        client.Tick(0.05);
        watch();
    }
    EXPECT_EQ(sceneBuilds, scenes) << "no restart of its own";
    EXPECT_EQ(client.tips->opened.size(), 1u);
    EXPECT_FALSE(panelSeen) << "no login panel before the update is through";

    // The fault is gone and the player retries: the restart's wait, the update, the login panel.
    content->ClearFaults();
    client.tips->opened.back().actions.at(0)();
    ASSERT_TRUE(Pump([&] {
        if (sceneBuilds == scenes) watch();  // the old scene until the restart reloads it
        if (sceneBuilds > scenes && !LoginPanelShown()) watch();
        return sceneBuilds == scenes + 1 && LoginPanelShown();
    }));
    EXPECT_FALSE(panelSeen) << "none during the restart's wait and the second update either";
    EXPECT_TRUE(log.Contains("client: login state entered (type 2)"));
    EXPECT_EQ(client.tips->opened.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedUpdate, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "RefusedBundle" : "UnreachableContentServer";
                         });

// Before the player agrees, nothing but the catalogue is fetched: the table load reads the shipped
// tables (or a cached newer copy) even when the content server publishes newer ones. Tables load
// once per process, so those of an accepted download take effect at the next start.
TEST_F(ContentUpdate, OverMobileDataNothingButTheCatalogueIsFetchedBeforeConsent) {
    const std::string newer = NewerTipTable();
    const auto built = Publish({{kTipTable, newer}, {"Extra/data.txt", std::string(3000, 'x')}});
    Platform::Network::Set(NetworkReachability::ViaCarrierDataNetwork);
    client.Create();
    ASSERT_TRUE(Pump([&] { return PromptShown(); }));
    for (const std::string& file : content->requests())
        EXPECT_TRUE(file == Content::kCatalogueHashFile || file == Content::kCatalogueFile)
            << file << " fetched before the player agreed";
    const auto* tips = Config::CommonTipManager::instance();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->dataIdMap().Find(99999), nullptr) << "the shipped table";
    EXPECT_NE(tips->dataIdMap().Find(10001), nullptr);

    // Agreed: the update downloads both bundles and the login goes on with this start's tables.
    Window()->uiBtnTipYes->onClick.Invoke();
    ASSERT_TRUE(Pump([&] { return LoginPanelShown(); }));
    EXPECT_EQ(content->requestCount(built.catalogue.BundleOf(kTipTable)->file), 1);
    EXPECT_EQ(Config::CommonTipManager::instance()->dataIdMap().Find(99999), nullptr);
}

TEST_F(ContentUpdate, TheTablesReadACachedNewerCopyWithoutAskingTheServer) {
    const std::string newer = NewerTipTable();
    Publish({{kTipTable, newer}, {"Extra/data.txt", std::string(3000, 'x')}});
    PrimeCache();  // an earlier start downloaded it
    const int primed = static_cast<int>(content->requests().size());
    Platform::Network::Set(NetworkReachability::ViaCarrierDataNetwork);
    ASSERT_TRUE(ReachWindow());
    EXPECT_NE(Config::CommonTipManager::instance()->dataIdMap().Find(99999), nullptr);
    const auto requests = content->requests();
    for (size_t i = size_t(primed); i < requests.size(); ++i)
        EXPECT_FALSE(requests[i].ends_with(".bundle")) << requests[i];
}

}  // namespace
}  // namespace Login
