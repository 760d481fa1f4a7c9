// The content system end to end: bundles built from content folders, served by the loopback
// content server, downloaded into a cache, checked and loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/BundleContentProvider.h"
#include "platform/content/ContentBuilder.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "testing/ContentServer.h"
#include "testing/TempFolder.h"

namespace Platform::Content {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Fault = Testing::ContentServer::Fault;

// The parent folders are created first because ofstream does not create them. Binary mode keeps
// the bytes exactly as given, which the text comparisons rely on, and the temporary stream closes
// the file before the function returns.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> AllKeys(const BundleContentProvider& p) {
    std::vector<std::string> keys;
    for (const auto& l : p.resourceLocators())
        keys.insert(keys.end(), l.keys.begin(), l.keys.end());
    return keys;
}

// Two versions of the content: the second changes the "config" and "ui" bundles and leaves
// "common" (a dependency of "ui") as it was.
class BundleContentTest : public ::testing::Test {
  protected:
    // Declared first and so destroyed last, after the server and the engine, which keeps the
    // folder in place while they exist.
    TempFolder tmp_{"bundles"};
    ContentBuildResult v1_, v2_;
    std::unique_ptr<Testing::ContentServer> server_;
    Engine engine_;

    void SetUp() override {
        const fs::path a = tmp_ / "content-v1", b = tmp_ / "content-v2";
        // Both versions get the same bytes for these files, so the common bundle comes out
        // identical in each.
        for (const fs::path& root : {a, b}) {
            // Makes ui depend on common, so downloading or loading something from ui brings common
            // along.
            WriteFile(root / "bundles.json", R"({"dependencies": {"ui": ["common"]}})");
            WriteFile(root / "Common/shared.txt", "shared text");
            WriteFile(root / "Resources/server_default_gate.json", "{}");
        }
        WriteFile(a / "Config/Card.txt", "ID\tName\n1\tA\n");
        // The second card row changes the config bundle and gives the tests a text that tells the
        // versions apart.
        WriteFile(b / "Config/Card.txt", "ID\tName\n1\tA\n2\tB\n");
        WriteFile(a / "UI/Panel.json", R"({"name": "Panel"})");
        WriteFile(b / "UI/Panel.json", R"({"name": "Panel", "children": []})");
        WriteFile(a / "UI/Icon.json", "{}");
        // The icon is the same in both versions but shares its bundle with the panel, so it is
        // downloaded again when the panel changes.
        WriteFile(b / "UI/Icon.json", "{}");
        v1_ = BuildContentBundles(a, tmp_ / "server-v1");
        v2_ = BuildContentBundles(b, tmp_ / "server-v2");
        ASSERT_TRUE(v1_.ok && v2_.ok) << v1_.error << v2_.error;
        // Each test starts on the first version; SetRoot() switches the served folder later.
        server_ = std::make_unique<Testing::ContentServer>(tmp_ / "server-v1");
    }

    std::unique_ptr<BundleContentProvider> MakeProvider(
        std::shared_ptr<IContentProvider> fallback = nullptr) {
        BundleContentOptions o;
        o.fallback = std::move(fallback);
        o.serverUrl = server_->baseUrl();
        // All providers of one test share this folder, so making a second one acts as a restart
        // over the first one's cache.
        o.cacheFolder = tmp_ / "cache";
        o.transfer.timeout = 5000ms;
        // Shorter than the overall timeout, so a transfer that stops moving ends as stalled and
        // not as timed out.
        o.transfer.stallTimeout = 1000ms;
        auto p = std::make_unique<BundleContentProvider>(o);
        // The engine calls Pump() once a frame through a raw pointer. Only the latest token is
        // kept, so the previous provider has to be dropped before another is made.
        hook_ = engine_.AddFrameHook([raw = p.get()] { raw->Pump(); });
        return p;
    }
    void DropProvider(std::unique_ptr<BundleContentProvider>& p) {
        // The hook has to go first, or the next frame would call into a destroyed provider.
        engine_.RemoveFrameHook(hook_);
        p.reset();
    }

    // Runs frames until `done` holds; between frames it waits for the network, never sleeps.
    bool Run(BundleContentProvider& p, const std::function<bool()>& done,
             const std::function<void()>& eachFrame = {}) {
        // A limit on real time, so an operation that never completes fails the test instead of
        // hanging it.
        const auto end = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            engine_.Tick(1.0 / 30);
            // Runs before the end test, so the samples include the frame in which the operation
            // completes.
            if (eachFrame) eachFrame();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            // The wait is skipped when nothing is in flight, because then only further frames can
            // bring progress.
            if (p.transfersInFlight() > 0) (void)p.WaitForTransfer(20ms);
        }
    }
    template <class Op>
    bool Finish(BundleContentProvider& p, const std::shared_ptr<Op>& op) {
        return Run(p, [&] { return op->isDone(); });
    }
    int64_t DownloadSize(BundleContentProvider& p) {
        auto op = p.GetDownloadSizeAsync(AllKeys(p));
        // EXPECT is used because ASSERT can only return from a void function.
        EXPECT_TRUE(Finish(p, op));
        EXPECT_TRUE(op->succeeded()) << op->exception();
        op->Release();
        // The local shared pointer still owns the operation after Release(), so the result can be
        // read here.
        return op->result;
    }
    int BundleRequests() const {
        int n = 0;
        // Counts bundle files only; requests for the catalogue and its hash do not disturb the
        // comparisons.
        for (const auto& f : server_->requests()) n += f.ends_with(".bundle");
        return n;
    }
    uint64_t SizeOf(const ContentBuildResult& r, const char* bundle) const {
        // The name has to be in the catalogue, since the lookup result is used without a test.
        return r.catalogue.FindBundle(bundle)->size;
    }
    void Initialize(BundleContentProvider& p) {
        auto init = p.InitializeAsync();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Finish(p, init));
        ASSERT_TRUE(init->succeeded()) << init->exception();
    }

    HookToken hook_ = 0;
};

TEST_F(BundleContentTest, UpdateCheckSizeDownloadAndRestartOverTheSameCache) {
    auto p = MakeProvider();
    Initialize(*p);
    // Nothing is cached yet, so the size is the sum of all three bundles, dependency included.
    EXPECT_EQ(DownloadSize(*p),
              int64_t(SizeOf(v1_, "config") + SizeOf(v1_, "ui") + SizeOf(v1_, "common")));
    auto first = p->DownloadDependenciesAsync(AllKeys(*p));
    ASSERT_TRUE(Finish(*p, first));
    ASSERT_TRUE(first->succeeded()) << first->exception();
    EXPECT_EQ(DownloadSize(*p), 0);

    // Unchanged server: the check names nothing.
    auto same = p->CheckForCatalogUpdates();
    ASSERT_TRUE(Finish(*p, same));
    EXPECT_TRUE(same->succeeded());
    EXPECT_TRUE(same->result.empty());

    // The provider keeps the same server address; only the content behind it changes.
    server_->SetRoot(tmp_ / "server-v2");
    auto check = p->CheckForCatalogUpdates();
    EXPECT_FALSE(check->isDone()) << "completes on a later frame";
    ASSERT_TRUE(Finish(*p, check));
    ASSERT_TRUE(check->succeeded()) << check->exception();
    EXPECT_EQ(check->result, std::vector<std::string>{BundleContentProvider::kCatalogueId});
    // Takes the identifiers that the check returned. Only the catalogue is replaced here; the new
    // bundles are fetched by the later download.
    auto update = p->UpdateCatalogs(check->result);
    ASSERT_TRUE(Finish(*p, update));
    ASSERT_TRUE(update->succeeded()) << update->exception();
    EXPECT_EQ(p->catalogue()->version(), v2_.catalogue.version());
    EXPECT_FALSE(fs::exists(p->cache().BundlePath(*v1_.catalogue.FindBundle("config"))))
        << "a version the catalogue no longer names leaves the cache";
    // Both versions name the same common bundle, so its cached file stays valid and is left out of
    // the size below.
    EXPECT_TRUE(fs::exists(p->cache().BundlePath(*v1_.catalogue.FindBundle("common"))));

    // Exactly the two changed bundles, to the byte.
    const int64_t changed = int64_t(SizeOf(v2_, "config") + SizeOf(v2_, "ui"));
    EXPECT_EQ(DownloadSize(*p), changed);

    auto download = p->DownloadDependenciesAsync(AllKeys(*p));
    std::vector<float> percents;
    ASSERT_TRUE(Run(
        *p, [&] { return download->isDone(); },
        [&] { percents.push_back(download->percentComplete()); }));
    ASSERT_TRUE(download->succeeded()) << download->exception();
    // Progress may stand still between frames but must not go back.
    for (size_t i = 1; i < percents.size(); ++i) EXPECT_GE(percents[i], percents[i - 1]);
    EXPECT_EQ(percents.back(), 1.0f);
    // The total covers only the bundles that had to be fetched, not the cached common bundle.
    EXPECT_EQ(download->totalBytes(), uint64_t(changed));
    EXPECT_EQ(download->downloadedBytes(), uint64_t(changed));
    EXPECT_GT(download->bytesPerSecond(), 0.0);
    download->Release();
    EXPECT_EQ(DownloadSize(*p), 0);

    auto text = p->LoadTextAsync("Config/Card");
    ASSERT_TRUE(Run(*p, [&] { return text->isDone(); }));
    EXPECT_EQ(text->text(), "ID\tName\n1\tA\n2\tB\n");
    p->Release(text);
    DropProvider(p);

    // A restart: a new content system over the same cache finds everything and downloads nothing.
    const int bundleRequests = BundleRequests();
    auto again = MakeProvider();
    Initialize(*again);
    EXPECT_EQ(again->catalogue()->version(), v2_.catalogue.version());
    auto recheck = again->CheckForCatalogUpdates();
    ASSERT_TRUE(Finish(*again, recheck));
    EXPECT_TRUE(recheck->result.empty());
    EXPECT_EQ(DownloadSize(*again), 0);
    auto panel = again->LoadTextAsync("UI/Panel");
    ASSERT_TRUE(Run(*again, [&] { return panel->isDone(); }));
    // The second version's text shows that the updated bundle was kept, not just the updated
    // catalogue.
    EXPECT_EQ(panel->text(), R"({"name": "Panel", "children": []})");
    EXPECT_EQ(BundleRequests(), bundleRequests);
    again->Release(panel);
    DropProvider(again);
}

TEST_F(BundleContentTest, CorruptedBundleIsRefusedAndTheNextTryRecoversIt) {
    auto p = MakeProvider();
    Initialize(*p);
    const std::string file = v1_.catalogue.FindBundle("config")->file;
    // The fault is limited to one request, so the retry further down receives intact bytes.
    server_->SetFault(file, Fault::Corrupt, 1);
    // Has to exist before the download starts in order to catch the refusal line.
    LogCapture capture;
    auto bad = p->DownloadDependenciesAsync({"Config/Card.txt"});
    ASSERT_TRUE(Finish(*p, bad));
    EXPECT_EQ(bad->status(), OperationStatus::Failed);
    EXPECT_NE(bad->exception().find("SHA-256"), std::string::npos) << bad->exception();
    EXPECT_TRUE(capture.Contains("bundle \"config\" refused: SHA-256"));
    // The hash is checked before a file counts as cached, so the damaged bytes must not appear
    // under the bundle's path.
    EXPECT_FALSE(fs::exists(p->cache().BundlePath(*v1_.catalogue.FindBundle("config"))));
    // The failed download changes nothing: all three bundles are still to be fetched.
    EXPECT_EQ(DownloadSize(*p),
              int64_t(SizeOf(v1_, "config") + SizeOf(v1_, "ui") + SizeOf(v1_, "common")));

    auto retry = p->DownloadDependenciesAsync({"Config/Card.txt"});
    ASSERT_TRUE(Finish(*p, retry));
    EXPECT_TRUE(retry->succeeded()) << retry->exception();
    // One corrupted request and one retry; the provider did not repeat the request by itself.
    EXPECT_EQ(server_->requestCount(file), 2);
    auto text = p->LoadTextAsync("Config/Card.txt");
    ASSERT_TRUE(Run(*p, [&] { return text->isDone(); }));
    EXPECT_EQ(text->text(), "ID\tName\n1\tA\n");
    p->Release(text);
}

TEST_F(BundleContentTest, DamagedCacheFileIsRemovedAtOpenAndFetchedAgain) {
    auto p = MakeProvider();
    Initialize(*p);
    auto all = p->DownloadDependenciesAsync(AllKeys(*p));
    ASSERT_TRUE(Finish(*p, all));
    ASSERT_TRUE(all->succeeded()) << all->exception();
    // The first provider is gone before its cached file is overwritten, so the damage is met by a
    // new one, as after a restart.
    DropProvider(p);

    const BundleInfo& config = *v1_.catalogue.FindBundle("config");
    // Built by hand from the cache layout, because no provider exists at this point to give the
    // path.
    const fs::path file = tmp_ / "cache" / "bundles" / config.file;
    std::string bytes(config.size, 'x');  // same size: only the hash can tell
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    auto again = MakeProvider();
    // Initialisation succeeds over the damaged file; the mismatch shows only when a load opens the
    // bundle.
    Initialize(*again);
    LogCapture capture;
    auto broken = again->LoadTextAsync("Config/Card");
    ASSERT_TRUE(Run(*again, [&] { return broken->isDone(); }));
    EXPECT_EQ(broken->status(), LoadStatus::Failed);
    EXPECT_NE(broken->error().find("does not match its SHA-256; removed"), std::string::npos)
        << broken->error();
    EXPECT_FALSE(fs::exists(file));
    // A failed load must not leave a reference behind, or the bundle would count as in use.
    EXPECT_EQ(again->bundleReferenceCount("config"), 0);

    auto fixed = again->LoadTextAsync("Config/Card");  // not cached any more: downloaded again
    ASSERT_TRUE(Run(*again, [&] { return fixed->isDone(); }));
    EXPECT_EQ(fixed->text(), "ID\tName\n1\tA\n");
    again->Release(broken);
    again->Release(fixed);
    DropProvider(again);
}

// Runs three transfer faults through one provider, so each round also shows that the failure
// before it left nothing behind that blocks a new attempt.
TEST_F(BundleContentTest, StalledCutOrMissingTransfersFailCleanlyAndLeaveNothingCached) {
    struct Case {
        Fault fault;
        const char* exception;
        bool partial;  // some bytes arrive before it fails
    } cases[] = {
        {Fault::Stall, "download of bundle \"ui\" failed: stalled", true},
        {Fault::CutShort, "download of bundle \"ui\" failed: transfer closed", false},
        {Fault::NotFound, "download of bundle \"ui\" failed: The requested URL returned error: 404",
         false},
    };
    auto p = MakeProvider();
    Initialize(*p);
    const BundleInfo& ui = *v1_.catalogue.FindBundle("ui");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exception);
        // One faulty request is enough to fail both the download and the load, as they share the
        // transfer.
        server_->SetFault(ui.file, c.fault, 1);
        LogCapture capture;
        auto op = p->DownloadDependenciesAsync({"UI/Panel.json"});
        auto load = p->LoadTextAsync("UI/Panel");  // shares the bundle's transfer
        float loadProgress = 0.0f;
        ASSERT_TRUE(Run(
            *p, [&] { return op->isDone() && load->isDone(); },
            [&] {
                // Sampled only while the load is running, so the highest value reached before the
                // failure is what gets compared.
                if (!load->isDone()) loadProgress = std::max(loadProgress, load->progress());
            }));
        EXPECT_EQ(load->status(), LoadStatus::Failed);
        EXPECT_NE(load->error().find(c.exception), std::string::npos) << load->error();
        // Only the stalled case must show some progress; for the other two, zero is accepted as
        // well.
        if (c.partial) EXPECT_GT(loadProgress, 0.0f);
        EXPECT_LT(loadProgress, 1.0f);
        p->Release(load);
        EXPECT_EQ(op->status(), OperationStatus::Failed);
        EXPECT_TRUE(op->hasException());
        EXPECT_NE(op->exception().find(c.exception), std::string::npos) << op->exception();
        // Fewer bytes than the whole bundle may be reported, since it did not arrive complete.
        EXPECT_LT(op->downloadedBytes(), ui.size);
        EXPECT_FALSE(fs::exists(p->cache().BundlePath(ui)));
        EXPECT_TRUE(fs::is_empty(p->cache().folder() / "partial")) << "no partial bundle kept";
        EXPECT_GE(capture.Count(LogLevel::Error), 1u);
        auto size = p->GetDownloadSizeAsync({"UI/Panel.json"});
        ASSERT_TRUE(Finish(*p, size));
        EXPECT_EQ(size->result, int64_t(ui.size)) << "the dependency downloaded, the bundle not";
    }
    // The faults are used up, and the same provider completes the download without a new
    // initialisation.
    auto retry = p->DownloadDependenciesAsync({"UI/Panel.json"});
    ASSERT_TRUE(Finish(*p, retry));
    EXPECT_TRUE(retry->succeeded()) << retry->exception();
}

TEST_F(BundleContentTest, LoadsHoldTheirBundlesAndTheLastReleaseUnloadsThem) {
    auto p = MakeProvider();
    auto init = p->InitializeAsync();
    // Made before the catalogue arrives: waits for it, then downloads its bundles on demand.
    auto panel = p->LoadTextAsync("UI/Panel");
    auto icon = p->LoadTextAsync("UI/Icon.json");
    auto missing = p->LoadTextAsync("UI/Nothing");
    // The path leads out of the content with two dots, so it must be refused as an address and not
    // reported as a missing entry.
    auto refused = p->LoadTextAsync("../cache/catalogue.json");
    EXPECT_FALSE(panel->isDone());
    // The refused load is not waited for; its error has to be set by the time the others are done.
    ASSERT_TRUE(Run(*p, [&] { return panel->isDone() && icon->isDone() && missing->isDone(); }));
    EXPECT_TRUE(init->succeeded());
    EXPECT_EQ(panel->text(), R"({"name": "Panel"})");
    EXPECT_EQ(icon->text(), "{}");
    EXPECT_EQ(missing->status(), LoadStatus::Failed);
    EXPECT_NE(missing->error().find("not in the catalogue"), std::string::npos);
    EXPECT_NE(refused->error().find("refused address"), std::string::npos);
    EXPECT_TRUE(p->isBundleLoaded("ui"));
    EXPECT_TRUE(p->isBundleLoaded("common")) << "a dependency is loaded with its bundle";
    // The panel and the icon hold one reference each; the failed loads hold none.
    EXPECT_EQ(p->bundleReferenceCount("ui"), 2);
    EXPECT_FALSE(p->isBundleLoaded("config"));

    p->Release(panel);
    // One release leaves the icon's reference, so the bundle stays loaded.
    EXPECT_TRUE(p->isBundleLoaded("ui"));
    p->Release(icon);
    EXPECT_FALSE(p->isBundleLoaded("ui"));
    // The dependency was held only through ui and goes with it.
    EXPECT_FALSE(p->isBundleLoaded("common"));
    p->Release(missing);
    p->Release(refused);

    // Released before it completed: still completes (failed), holds nothing.
    auto early = p->LoadTextAsync("Config/Card");
    // The handle is given up while its bundle is not there yet, so completion has to clean up
    // without a caller.
    p->Release(early);
    ASSERT_TRUE(Run(*p, [&] { return early->isDone(); }));
    EXPECT_EQ(early->status(), LoadStatus::Failed);
    EXPECT_EQ(p->bundleReferenceCount("config"), 0);
}

TEST_F(BundleContentTest, CatalogueFailuresEndWithAnException) {
    auto p = MakeProvider();
    // Damages the catalogue once; the later attempt gets it whole.
    server_->SetFault("catalogue.json", Fault::Corrupt, 1);
    auto init = p->InitializeAsync();
    ASSERT_TRUE(Finish(*p, init));
    EXPECT_EQ(init->status(), OperationStatus::Failed);
    EXPECT_NE(init->exception().find("catalogue"), std::string::npos) << init->exception();
    // A catalogue that fails its check must not be taken over, not even in part.
    EXPECT_EQ(p->catalogue(), nullptr);

    // The update check reads the hash file, so a missing one has to end it with an error and not
    // with an empty list of updates.
    server_->SetFault("catalogue.hash", Fault::NotFound, 1);
    auto check = p->CheckForCatalogUpdates();
    ASSERT_TRUE(Finish(*p, check));
    EXPECT_EQ(check->status(), OperationStatus::Failed);
    EXPECT_TRUE(check->hasException());

    // A failed initialisation can be repeated on the same provider, since both faults applied to
    // one request only.
    auto retry = p->InitializeAsync();
    ASSERT_TRUE(Finish(*p, retry));
    EXPECT_TRUE(retry->succeeded()) << retry->exception();
}

TEST_F(BundleContentTest, TheFallbackServesWhatTheCatalogueLacksAndEverythingWithoutOne) {
    WriteFile(tmp_ / "shipped/Config/Local.txt", "shipped");
    // The card exists in both places with different texts, so the text read tells which source
    // served it.
    WriteFile(tmp_ / "shipped/Config/Card.txt", "shipped card");
    auto shipped = std::make_shared<FolderContentProvider>(tmp_ / "shipped");
    {
        auto p = MakeProvider(shipped);
        Initialize(*p);
        auto local = p->LoadTextAsync("Config/Local");
        auto card = p->LoadTextAsync("Config/Card");
        ASSERT_TRUE(Run(*p, [&] { return local->isDone() && card->isDone(); }));
        EXPECT_EQ(local->text(), "shipped");
        EXPECT_EQ(card->text(), "ID\tName\n1\tA\n") << "the catalogue's entry wins";
        // The provider holds its own reference in the fallback for as long as the load is held.
        EXPECT_EQ(shipped->referenceCount("Config/Local"), 1);
        p->Release(local);
        p->Release(card);
        EXPECT_EQ(shipped->referenceCount("Config/Local"), 0) << "released to the fallback too";
        DropProvider(p);
    }
    // No cache and no server: initialisation fails and the shipped content serves every load.
    server_->SetFault("catalogue.hash", Fault::NotFound);
    // Comes after the drop, because the provider above filled this folder and would still be using
    // it.
    fs::remove_all(tmp_ / "cache");
    auto offline = MakeProvider(shipped);
    auto init = offline->InitializeAsync();
    // Requested before the outcome of the initialisation is known, so the load has to wait and
    // then turn to the shipped content.
    auto card = offline->LoadTextAsync("Config/Card");
    ASSERT_TRUE(Run(*offline, [&] { return init->isDone() && card->isDone(); }));
    EXPECT_EQ(init->status(), OperationStatus::Failed);
    // The same key gave the catalogue's text above; without a catalogue the shipped one takes
    // over.
    EXPECT_EQ(card->text(), "shipped card");
    offline->Release(card);
    DropProvider(offline);
}

// Held downloads: a load the cache cannot serve whole goes to the shipped content and fetches no
// bundle; a cached bundle is still read; once allowed, loads download again.
TEST_F(BundleContentTest, WithDownloadsOnLoadHeldOnlyTheCacheAndTheFallbackServe) {
    WriteFile(tmp_ / "shipped/Config/Card.txt", "shipped card");
    WriteFile(tmp_ / "shipped/UI/Panel.json", "shipped panel");
    auto shipped = std::make_shared<FolderContentProvider>(tmp_ / "shipped");
    {  // an earlier run cached the config bundle
        // Has no fallback, so the card can only come from the server, and loading it leaves the
        // config bundle in the cache.
        auto primer = MakeProvider();
        Initialize(*primer);
        auto card = primer->LoadTextAsync("Config/Card");
        ASSERT_TRUE(Run(*primer, [&] { return card->isDone(); }));
        primer->Release(card);
        DropProvider(primer);
    }
    // Baseline of bundle requests after the earlier run; the expectations below are counted from
    // here.
    const int primed = BundleRequests();
    auto p = MakeProvider(shipped);
    // Set before the first load, so that none of the loads below can start a download.
    p->SetDownloadOnLoad(false);
    Initialize(*p);
    auto card = p->LoadTextAsync("Config/Card");
    auto panel = p->LoadTextAsync("UI/Panel");
    ASSERT_TRUE(Run(*p, [&] { return card->isDone() && panel->isDone(); }));
    // The cached bundle wins over the shipped card even while downloads are held.
    EXPECT_EQ(card->text(), "ID\tName\n1\tA\n") << "the cached copy";
    EXPECT_EQ(panel->text(), "shipped panel") << "ui and common are not cached";
    EXPECT_EQ(BundleRequests(), primed);
    p->Release(card);
    p->Release(panel);

    p->SetDownloadOnLoad(true);
    auto again = p->LoadTextAsync("UI/Panel");
    ASSERT_TRUE(Run(*p, [&] { return again->isDone(); }));
    // The same key now gives the server's text, so the earlier fallback answer was not kept for
    // later loads.
    EXPECT_EQ(again->text(), R"({"name": "Panel"})");
    EXPECT_EQ(BundleRequests(), primed + 2) << "ui and its dependency common";
    p->Release(again);
    DropProvider(p);
}

}  // namespace
}  // namespace Platform::Content
