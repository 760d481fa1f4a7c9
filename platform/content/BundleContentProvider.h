#pragma once
// The content system proper: content entries packed in bundles (BundleArchive.h), listed by a
// catalogue (Catalogue.h), served by a content server over HTTP(S) and kept in a local cache
// (ContentCache.h) under the persistent data folder.
//
// Server layout under `serverUrl` (the content path, ending with '/'): "catalogue.hash",
// "catalogue.json" and every bundle by its file name, as the bundle build step writes them
// (ContentBuilder.h).
//
// Operations (all complete on a later frame, inside Pump; see ContentOperation.h):
//  - InitializeAsync: the catalogue from the cache, or from the server when the cache has none.
//  - CheckForCatalogUpdates: fetches "catalogue.hash"; the result names the catalogue ("catalogue")
//    when the server's differs from the one in use.
//  - UpdateCatalogs: fetches "catalogue.json", checks it against "catalogue.hash" and its own
//    rules, stores it in the cache and uses it;
//    cached bundles the new catalogue no longer names are removed (unless loaded).
//  - resourceLocators: the locators of the catalogue in use, with their keys.
//  - GetDownloadSizeAsync(keys): exact bytes of the bundles the keys need (with dependencies) that
//    the cache lacks.
//  - DownloadDependenciesAsync(keys): downloads that union; percent complete, bytes and bytes per
//    second as it goes. The first failing bundle fails the operation with its exception.
// Every download is checked: the size is capped at the catalogue's size and the SHA-256 must match
// (a mismatch is refused, logged and not kept, so the next try fetches it again); a failed or
// interrupted download leaves nothing in the cache.
//
// Loads (IContentProvider): an address resolves to a catalogue entry; its bundle and the bundle's
// dependencies are opened from the cache (downloaded first when missing), then the request
// succeeds with the entry's bytes; while it waits for downloads its progress is the share of those
// bundles' bytes that has arrived (with downloadOnLoad off, a load the cache cannot serve whole
// goes to the fallback instead of downloading). Each unreleased request holds its bundles; a bundle
// is unloaded (its bytes dropped) when the last request holding it is released. Loads made before
// the catalogue is ready wait for InitializeAsync; addresses the catalogue lacks go to the fallback
// provider when one is given.
//
// Threads: everything runs on the main thread except the transfers (HttpFetcher's worker). One
// content system uses a cache folder at a time (it clears unfinished downloads when it starts).
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/Catalogue.h"
#include "platform/content/ContentCache.h"
#include "platform/content/ContentOperation.h"
#include "platform/content/IContentProvider.h"
#include "platform/web/HttpFetcher.h"

namespace Platform::Content {

struct BundleContentOptions {
    std::string serverUrl;
    // Empty: ContentCache::kDefaultFolderName under Application::persistentDataPath().
    std::filesystem::path cacheFolder;
    // Time-outs of every transfer; maxBytes caps the catalogue (bundles are capped at their size).
    Web::FetchOptions transfer{.maxBytes = 16u << 20};
    int maxParallelDownloads = 4;
    // Serves the addresses the catalogue lacks, and every load while there is no catalogue (after
    // a failed InitializeAsync): the content shipped with the client. Pumped by this provider.
    // Null: such loads fail.
    std::shared_ptr<IContentProvider> fallback;
    // Whether a load downloads the bundles the cache lacks. Off, such a load goes to the fallback
    // (a cached copy is still read), so nothing but the catalogue is fetched until the player has
    // agreed to a download (SetDownloadOnLoad).
    bool downloadOnLoad = true;
};

class BundleContentProvider : public IContentProvider {
  public:
    static constexpr const char* kCatalogueId = "catalogue";

    explicit BundleContentProvider(BundleContentOptions options);
    ~BundleContentProvider() override;

    // ---- catalogue and downloads ----
    std::shared_ptr<ContentOperation> InitializeAsync();
    std::shared_ptr<CatalogueCheckOperation> CheckForCatalogUpdates();
    std::shared_ptr<ContentOperation> UpdateCatalogs(std::vector<std::string> catalogues);
    std::vector<ResourceLocator> resourceLocators() const;
    std::shared_ptr<DownloadSizeOperation> GetDownloadSizeAsync(std::vector<std::string> keys);
    std::shared_ptr<DownloadOperation> DownloadDependenciesAsync(std::vector<std::string> keys);
    // See BundleContentOptions::downloadOnLoad; loads already waiting for downloads go on.
    void SetDownloadOnLoad(bool allowed) { options_.downloadOnLoad = allowed; }
    bool downloadOnLoad() const { return options_.downloadOnLoad; }
    // Hands an operation back (same as op->Release()).
    void Release(const std::shared_ptr<ContentOperation>& operation);

    // ---- IContentProvider ----
    TextAssetRequestPtr LoadTextAsync(std::string_view address) override;
    void Release(const TextAssetRequestPtr& request) override;
    void Pump() override;

    // ---- observation ----
    const std::shared_ptr<IContentProvider>& fallback() const { return options_.fallback; }
    const Catalogue* catalogue() const { return catalogue_ ? &*catalogue_ : nullptr; }
    const ContentCache& cache() const { return cache_; }
    bool isBundleLoaded(std::string_view bundle) const;
    int bundleReferenceCount(std::string_view bundle) const;
    size_t transfersInFlight() const { return fetcher_.inFlight(); }
    // Blocks until a transfer has finished and waits for Pump, or `timeout` passes.
    bool WaitForTransfer(std::chrono::milliseconds timeout);

  private:
    struct Slot;
    struct Load;
    struct Transfer;
    struct TrackedDownload;
    using Done = std::function<void(const std::string& error)>;

    void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
    std::string Url(const std::string& file) const;
    void StartFetch(std::string file, uint64_t maxBytes,
                    std::function<void(const Web::FetchResult&)> done);
    bool UseCatalogue(const std::string& text, std::string& error);
    void FetchCatalogue(const std::shared_ptr<ContentOperation>& op);
    // Empty when `r` carries a well-formed hash (then in `hash`), else the problem.
    static std::string ReadPublishedHash(const Web::FetchResult& r, std::string& hash);
    void EndCatalogueFetch(const std::shared_ptr<ContentOperation>& op, const std::string& error);
    // The bundles that `keys` need, without repeats; false (and `error`) for an unknown key.
    bool BundlesFor(const std::vector<std::string>& keys, std::vector<const BundleInfo*>& out,
                    std::string& error) const;
    // Downloads one bundle into the cache (shared by every caller asking for it meanwhile).
    void EnsureDownloaded(const BundleInfo& bundle, Done done);
    void StartQueuedTransfers();
    void FinishTransfer(const std::string& file, const Web::FetchResult& result);
    void StartLoad(const std::shared_ptr<Load>& load);
    // Hands a load the catalogue cannot serve to the fallback provider, or fails it.
    void Delegate(const std::shared_ptr<Load>& load, const std::string& why);
    void OpenSlot(Slot& slot, std::string& error);
    void FinishLoad(const std::shared_ptr<Load>& load);
    void FailLoad(const std::shared_ptr<Load>& load, const std::string& error);
    // Gives back the bundles and the entry text a load holds.
    void DropHolds(Load& load);
    void UpdateDownloads();
    void UpdateLoadProgress();

    BundleContentOptions options_;
    ContentCache cache_;
    Web::HttpFetcher fetcher_;
    std::optional<Catalogue> catalogue_;
    std::string catalogueHash_;
    std::shared_ptr<ContentOperation> initializing_;

    std::deque<std::function<void()>> deferred_;  // steps for the next Pump
    std::deque<std::shared_ptr<Load>> waitingForCatalogue_;
    std::map<std::string, Slot, std::less<>> slots_;          // by bundle file
    std::map<std::string, Transfer, std::less<>> transfers_;  // by bundle file
    std::deque<std::string> queuedTransfers_;
    int activeTransfers_ = 0;
    std::unordered_map<const TextAssetRequest*, std::shared_ptr<Load>> issued_;
    struct EntryText {
        int references = 0;
        std::shared_ptr<const std::string> text;
    };
    std::map<std::string, EntryText, std::less<>> texts_;  // by entry name
    std::vector<std::shared_ptr<TrackedDownload>> downloads_;
    std::set<std::string, std::less<>> verified_;  // bundle files whose hash held this process
    std::vector<std::shared_ptr<ContentOperation>> running_;  // for "released" completion
};

}  // namespace Platform::Content
