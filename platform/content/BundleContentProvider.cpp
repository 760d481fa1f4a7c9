/*
 * Serves text assets out of bundles that are downloaded, checked, cached and reference-counted,
 * and runs the catalogue and download operations around them. Public calls mostly start a fetch or
 * queue a step, and Pump drives the rest: it polls transfers, pumps the fallback, runs queued
 * steps, then settles progress and released operations. A load goes from StartLoad through
 * EnsureDownloaded and OpenSlot to FinishLoad, or leaves by FailLoad or Delegate. Loads and
 * tracked downloads share one Transfer per bundle file, while slots_ and texts_ count the loads
 * holding each bundle and entry. UseCatalogue can replace the catalogue mid-run, so long-lived
 * records copy their BundleInfo.
 */
#include "platform/content/BundleContentProvider.h"

#include <algorithm>
#include <set>

#include "platform/app/Application.h"
#include "platform/content/BundleArchive.h"
#include "platform/content/ContentAddress.h"
#include "platform/content/ContentBuilder.h"
#include "platform/content/Sha256.h"
#include "platform/log/Log.h"

// Sections: state records · catalogue operations · size and download operations · loads · pump

namespace Platform::Content {

namespace fs = std::filesystem;

// ---- state records ---------------------------------------------------------------------------

// One bundle that loads hold (by file): its catalogue record and, once opened, its archive.
struct BundleContentProvider::Slot {
    BundleInfo info;
    int references = 0;
    // Empty while the bundle is only held or still downloading; OpenSlot fills it, and erasing the
    // slot drops the bytes.
    std::optional<BundleArchive> archive;
};

// One load request and what it holds.
struct BundleContentProvider::Load {
    TextAssetRequestPtr request;
    // Key into texts_, set in StartLoad just before the holds are taken.
    std::string entry;
    std::vector<std::string> files;  // bundle files held, the entry's own bundle last
    bool holdsText = false;
    int waiting = 0;  // bundles still downloading
    // Set before the request is completed, so that download and fallback callbacks arriving later
    // leave it alone.
    bool finished = false;
    TextAssetRequestPtr delegated;  // the fallback provider's request serving this one
};

// One bundle download, shared by everyone waiting for that bundle.
struct BundleContentProvider::Transfer {
    BundleInfo info;
    std::vector<Done> waiters;
    // Null while the transfer sits in queuedTransfers_; the progress code counts such a bundle as
    // zero bytes.
    std::shared_ptr<Web::Fetch> fetch;
};

// One DownloadDependenciesAsync in progress.
struct BundleContentProvider::TrackedDownload {
    std::shared_ptr<DownloadOperation> op;
    std::vector<BundleInfo> bundles;  // the ones missing from the cache when it started
    uint64_t total = 0;
    // Catalogue sizes of the bundles that arrived intact. Bytes of running transfers are added on
    // the fly in UpdateDownloads.
    uint64_t finishedBytes = 0;
    // Counts down for failed bundles as well as good ones, so zero means success only when error
    // is empty.
    size_t remaining = 0;
    // Parallel to bundles: finished[i] belongs to bundles[i].
    std::vector<bool> finished;
    std::string error;
    std::chrono::steady_clock::time_point start;
};

namespace {

fs::path DefaultCacheFolder() {
    return fs::path(Application::persistentDataPath()) / ContentCache::kDefaultFolderName;
}

}  // namespace

// cache_ reads options_, not the moved-from parameter, which works because the class declares
// options_ before cache_. Keep that order.
BundleContentProvider::BundleContentProvider(BundleContentOptions options)
    : options_(std::move(options)),
      cache_(options_.cacheFolder.empty() ? DefaultCacheFolder() : options_.cacheFolder) {
    // With a limit of 0 the loop in StartQueuedTransfers would not run at all, and each queued
    // bundle would wait forever.
    if (options_.maxParallelDownloads < 1) options_.maxParallelDownloads = 1;
}

// Defined here because destroying the members needs the complete Slot, Transfer and Load types,
// which the header only declares.
BundleContentProvider::~BundleContentProvider() = default;

// Bases "content" and "content/" both give "content/a.bundle" for the file "a.bundle"; an empty
// base gives the file name alone.
std::string BundleContentProvider::Url(const std::string& file) const {
    const std::string& base = options_.serverUrl;
    if (base.empty() || base.back() == '/') return base + file;
    return base + "/" + file;
}

// For small files whose callback reads the body from memory: the target file and hashing set in
// the shared transfer options are switched off, and only the remaining settings, such as
// time-outs, carry over.
void BundleContentProvider::StartFetch(std::string file, uint64_t maxBytes,
                                       std::function<void(const Web::FetchResult&)> done) {
    Web::FetchOptions o = options_.transfer;
    o.maxBytes = maxBytes;
    o.file.clear();
    o.hash = false;
    fetcher_.Start(Url(file), std::move(o), std::move(done));
}

bool BundleContentProvider::WaitForTransfer(std::chrono::milliseconds timeout) {
    return fetcher_.WaitForCompletion(timeout);
}

void BundleContentProvider::Release(const std::shared_ptr<ContentOperation>& operation) {
    if (operation) operation->Release();
}

// ---- catalogue operations --------------------------------------------------------------------

bool BundleContentProvider::UseCatalogue(const std::string& text, std::string& error) {
    std::optional<Catalogue> parsed = Catalogue::Parse(text, error);
    // A text that does not parse leaves the catalogue in use, its hash and the cached bundles as
    // they were.
    if (!parsed) return false;
    catalogue_ = std::move(parsed);
    // Taken over the raw text, so CheckForCatalogUpdates can compare it directly with the hash the
    // server publishes.
    catalogueHash_ = Sha256Hex(text);
    // Files that loads hold or that are being transferred must survive the pruning even if the new
    // catalogue no longer lists them.
    std::vector<std::string> keep;
    for (const auto& [file, slot] : slots_) keep.push_back(file);
    for (const auto& [file, transfer] : transfers_) keep.push_back(file);
    cache_.Prune(*catalogue_, keep);
    return true;
}

// The catalogue's hash first, then the catalogue, which must match it: a damaged or cut catalogue
// is refused even when it still parses.
void BundleContentProvider::FetchCatalogue(const std::shared_ptr<ContentOperation>& op) {
    StartFetch(kCatalogueHashFile, 256, [this, op](const Web::FetchResult& hashResult) {
        std::string hash;
        std::string error = ReadPublishedHash(hashResult, hash);
        if (!error.empty()) {
            EndCatalogueFetch(op, error);
            return;
        }
        StartFetch(kCatalogueFile, options_.transfer.maxBytes,
                   [this, op, hash](const Web::FetchResult& r) {
                       std::string error;
                       if (!r.ok) {
                           error = "cannot fetch the catalogue: " + r.error;
                       } else if (Sha256Hex(r.body) != hash) {
                           error = "catalogue refused: it does not match its published hash";
                       } else if (!UseCatalogue(r.body, error)) {
                           error = "catalogue refused: " + error;
                       } else if (!cache_.StoreCatalogueText(r.body, error)) {
                           // Failing to store the text does not fail the operation: the catalogue
                           // is already in use, so only a later start has to fetch it again.
                           Debug::LogWarning("Content: catalogue not cached: " + error);
                           error.clear();
                       }
                       EndCatalogueFetch(op, error);
                   });
    });
}

std::string BundleContentProvider::ReadPublishedHash(const Web::FetchResult& r, std::string& hash) {
    // Appends to hash, so callers pass an empty string. Blanks and line ends are dropped and A-F
    // lowered, so "AB 1F\n" becomes "ab1f"; other characters are kept for IsSha256Hex to refuse.
    for (char c : r.body)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            hash.push_back(c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c);
    if (!r.ok) return "cannot fetch the catalogue hash: " + r.error;
    if (!IsSha256Hex(hash)) return "malformed catalogue hash";
    return {};
}

void BundleContentProvider::EndCatalogueFetch(const std::shared_ptr<ContentOperation>& op,
                                              const std::string& error) {
    if (error.empty()) {
        op->Succeed();
    } else {
        Debug::LogError("Content: " + error);
        op->Fail(error);
    }
    // UpdateCatalogs ends here too; only the fetch started by InitializeAsync has loads to wake.
    if (op != initializing_) return;
    // Cleared before the loads restart. After a failed fetch there may be no catalogue, and
    // StartLoad would otherwise queue them again instead of handing them to the fallback.
    initializing_.reset();
    auto waiting = std::move(waitingForCatalogue_);
    waitingForCatalogue_.clear();
    for (auto& load : waiting) StartLoad(load);
}

std::shared_ptr<ContentOperation> BundleContentProvider::InitializeAsync() {
    auto op = std::make_shared<ContentOperation>("InitializeAsync");
    running_.push_back(op);
    if (catalogue_) {
        // Deferred so that the operation completes inside a later Pump, after the caller has had
        // the chance to attach a handler.
        Defer([op] { op->Succeed(); });
        return op;
    }
    if (initializing_) {  // a second call follows the first
        initializing_->OnCompleted([op](AsyncOperation& first) {
            auto& f = static_cast<ContentOperation&>(first);
            if (f.succeeded()) {
                op->Succeed();
            } else {
                op->Fail(f.exception());
            }
        });
        return op;
    }
    // A usable cached catalogue is taken without asking the server whether it is current;
    // CheckForCatalogUpdates does that. A refused one falls through to the fetch.
    if (auto text = cache_.LoadCatalogueText()) {
        std::string error;
        if (UseCatalogue(*text, error)) {
            Defer([op] { op->Succeed(); });
            return op;
        }
        Debug::LogWarning("Content: cached catalogue refused: " + error);
    }
    // From here until EndCatalogueFetch, loads that find no catalogue wait in waitingForCatalogue_
    // instead of going to the fallback.
    initializing_ = op;
    FetchCatalogue(op);
    return op;
}

// Only compares hashes; the catalogue in use stays as it is until UpdateCatalogs is called.
std::shared_ptr<CatalogueCheckOperation> BundleContentProvider::CheckForCatalogUpdates() {
    auto op = std::make_shared<CatalogueCheckOperation>();
    running_.push_back(op);
    StartFetch(kCatalogueHashFile, 256, [this, op](const Web::FetchResult& r) {
        std::string hash;
        const std::string problem = ReadPublishedHash(r, hash);
        if (!problem.empty()) {
            const std::string error = "catalogue check failed: " + problem;
            Debug::LogError("Content: " + error);
            op->Fail(error);
            return;
        }
        op->serverHash = hash;
        if (hash != catalogueHash_) op->result.push_back(kCatalogueId);
        op->Succeed();
    });
    return op;
}

std::shared_ptr<ContentOperation> BundleContentProvider::UpdateCatalogs(
    std::vector<std::string> catalogues) {
    auto op = std::make_shared<ContentOperation>("UpdateCatalogs");
    running_.push_back(op);
    // One unknown id fails the whole operation before anything is fetched. An empty list passes
    // and fetches the catalogue like a list naming it.
    for (const std::string& id : catalogues) {
        if (id != kCatalogueId) {
            const std::string error = "unknown catalogue \"" + id + "\"";
            Debug::LogError("Content: " + error);
            Defer([op, error] { op->Fail(error); });
            return op;
        }
    }
    FetchCatalogue(op);
    return op;
}

std::vector<ResourceLocator> BundleContentProvider::resourceLocators() const {
    if (!catalogue_) return {};
    return catalogue_->locators();
}

// ---- size and download operations ------------------------------------------------------------

bool BundleContentProvider::BundlesFor(const std::vector<std::string>& keys,
                                       std::vector<const BundleInfo*>& out,
                                       std::string& error) const {
    if (!catalogue_) {
        error = "no catalogue (InitializeAsync has not succeeded)";
        return false;
    }
    // Keys often share dependencies. The set lets the first mention through and skips repeats, so
    // out keeps first-seen order.
    std::set<std::string, std::less<>> seen;
    for (const std::string& key : keys) {
        const BundleInfo* bundle = catalogue_->BundleOf(key);
        if (!bundle) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
        for (const BundleInfo* b : catalogue_->WithDependencies(*bundle))
            if (seen.insert(b->name).second) out.push_back(b);
    }
    return true;
}

std::shared_ptr<DownloadSizeOperation> BundleContentProvider::GetDownloadSizeAsync(
    std::vector<std::string> keys) {
    auto op = std::make_shared<DownloadSizeOperation>();
    running_.push_back(op);
    Defer([this, op, keys = std::move(keys)] {
        std::vector<const BundleInfo*> bundles;
        std::string error;
        if (!BundlesFor(keys, bundles, error)) {
            Debug::LogError("Content: download size: " + error);
            op->Fail(error);
            return;
        }
        // Say one key needs bundles of 100 and 50 bytes and another needs 200 and the same 50: the
        // result is 350, not 400. If the 50-byte bundle is cached, it is 300.
        int64_t size = 0;
        for (const BundleInfo* b : bundles)
            if (!cache_.HasBundle(*b)) size += static_cast<int64_t>(b->size);
        op->result = size;
        op->Succeed();
    });
    return op;
}

std::shared_ptr<DownloadOperation> BundleContentProvider::DownloadDependenciesAsync(
    std::vector<std::string> keys) {
    auto op = std::make_shared<DownloadOperation>();
    running_.push_back(op);
    Defer([this, op, keys = std::move(keys)] {
        // The operation may have been released and failed at the end of the pump in which it was
        // requested, before this step ran.
        if (op->isDone()) return;
        std::vector<const BundleInfo*> bundles;
        std::string error;
        if (!BundlesFor(keys, bundles, error)) {
            Debug::LogError("Content: download: " + error);
            op->Fail(error);
            return;
        }
        auto track = std::make_shared<TrackedDownload>();
        track->op = op;
        track->start = std::chrono::steady_clock::now();
        for (const BundleInfo* b : bundles) {
            if (cache_.HasBundle(*b)) continue;
            // Copied, because the transfers can outlast the catalogue that the pointers were taken
            // from.
            track->bundles.push_back(*b);
            track->total += b->size;
        }
        if (track->bundles.empty()) {
            op->Succeed();
            return;
        }
        track->remaining = track->bundles.size();
        track->finished.assign(track->bundles.size(), false);
        op->SetTotals(0, track->total, 0.0);
        downloads_.push_back(track);
        for (size_t i = 0; i < track->bundles.size(); ++i) {
            // Weak, since UpdateDownloads drops the record as soon as the operation ends, on its
            // first error or on release. Transfers still running then report to nobody here but
            // still reach the cache.
            std::weak_ptr<TrackedDownload> weak = track;
            EnsureDownloaded(track->bundles[i], [weak, i](const std::string& error) {
                auto t = weak.lock();
                if (!t) return;
                if (error.empty()) {
                    t->finishedBytes += t->bundles[i].size;
                } else if (t->error.empty()) {
                    // Only the first failure is kept; it becomes the operation's error. The
                    // operation itself is completed later, in UpdateDownloads.
                    t->error = error;
                }
                t->finished[i] = true;
                --t->remaining;
            });
        }
    });
    return op;
}

void BundleContentProvider::EnsureDownloaded(const BundleInfo& bundle, Done done) {
    // A file already queued or running only gains a waiter. The first caller creates the record,
    // and its info must be filled in before StartQueuedTransfers reads the size and path from it.
    auto [it, inserted] = transfers_.try_emplace(bundle.file);
    it->second.waiters.push_back(std::move(done));
    if (!inserted) return;
    it->second.info = bundle;
    queuedTransfers_.push_back(bundle.file);
    StartQueuedTransfers();
}

// Called whenever a file is queued and whenever a transfer ends. With a limit of 4 and 6 files
// queued, 4 start now and each completion lets one more begin.
void BundleContentProvider::StartQueuedTransfers() {
    while (activeTransfers_ < options_.maxParallelDownloads && !queuedTransfers_.empty()) {
        const std::string file = std::move(queuedTransfers_.front());
        queuedTransfers_.pop_front();
        auto it = transfers_.find(file);
        if (it == transfers_.end()) continue;
        Web::FetchOptions o = options_.transfer;
        o.maxBytes = it->second.info.size;  // a bundle never exceeds what the catalogue says
        // The bytes go to a part file, which FinishTransfer commits only once size and hash both
        // hold.
        o.file = cache_.PartPath(it->second.info);
        o.hash = true;
        ++activeTransfers_;
        it->second.fetch =
            fetcher_.Start(Url(file), std::move(o),
                           [this, file](const Web::FetchResult& r) { FinishTransfer(file, r); });
    }
}

void BundleContentProvider::FinishTransfer(const std::string& file, const Web::FetchResult& r) {
    --activeTransfers_;
    // Taken out of the map before the waiters run, so a waiter asking for the same file again
    // starts a new transfer instead of joining this finished one.
    auto node = transfers_.extract(file);
    if (node.empty()) return;
    Transfer transfer = std::move(node.mapped());
    const BundleInfo& info = transfer.info;
    std::string error;
    if (!r.ok) {
        error = "download of bundle \"" + info.name + "\" failed: " + r.error;
    } else if (r.bytes != info.size) {
        error = "bundle \"" + info.name + "\" refused: " + std::to_string(r.bytes) +
                " bytes where the catalogue says " + std::to_string(info.size);
    } else if (r.sha256 != info.sha256) {
        error = "bundle \"" + info.name + "\" refused: SHA-256 " + r.sha256 +
                " does not match the catalogue's " + info.sha256;
    } else {
        if (cache_.Commit(info, error)) {
            // Lets OpenSlot skip hashing this file, as its hash was checked while it arrived.
            verified_.insert(info.file);
        } else if (error.empty()) {
            error = "cannot store the bundle";
        }
    }
    if (!error.empty()) {
        // The error_code overload does not throw, and a part file that was never created is no
        // error.
        std::error_code ec;
        fs::remove(cache_.PartPath(info), ec);
        Debug::LogError("Content: " + error);
    }
    // Refills the freed place first, then tells the waiters, which may open archives and complete
    // loads.
    StartQueuedTransfers();
    for (auto& waiter : transfer.waiters) waiter(error);
}

void BundleContentProvider::UpdateDownloads() {
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < downloads_.size();) {
        TrackedDownload& t = *downloads_[i];
        // Finished bundles count in full and running ones by what has arrived: 300 bytes finished
        // plus 100 of a 200-byte transfer give 400. Capping each at its catalogue size keeps the
        // sum within total.
        uint64_t downloaded = t.finishedBytes;
        for (size_t b = 0; b < t.bundles.size(); ++b) {
            if (t.finished[b]) continue;
            auto it = transfers_.find(t.bundles[b].file);
            if (it != transfers_.end() && it->second.fetch)
                downloaded +=
                    std::min<uint64_t>(it->second.fetch->receivedBytes(), t.bundles[b].size);
        }
        const double seconds = std::chrono::duration<double>(now - t.start).count();
        // An average since the operation started, not a momentary rate.
        const double speed = seconds > 0.0 ? static_cast<double>(downloaded) / seconds : 0.0;
        auto op = t.op;
        bool ended = true;
        // Release is tested first, then the first error, then completion. An error therefore ends
        // the operation while other bundles are still arriving, and those transfers carry on.
        if (op->isReleased() && !op->isDone()) {
            op->Fail("released before it completed");
        } else if (!t.error.empty()) {
            op->SetTotals(downloaded, t.total, speed);
            op->Fail(t.error);
        } else if (t.remaining == 0) {
            op->SetTotals(t.total, t.total, speed);
            op->Succeed();
        } else {
            op->SetTotals(downloaded, t.total, speed);
            ended = false;
        }
        if (ended) {
            downloads_.erase(downloads_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// ---- loads -----------------------------------------------------------------------------------

// A load waiting for downloads reads the share of its bundles' bytes that has arrived.
void BundleContentProvider::UpdateLoadProgress() {
    if (transfers_.empty()) return;
    for (const auto& [request, load] : issued_) {
        if (load->finished || load->waiting == 0) continue;
        uint64_t done = 0, total = 0;
        for (const std::string& file : load->files) {
            auto slot = slots_.find(file);
            if (slot == slots_.end()) continue;
            total += slot->second.info.size;
            // Bundles of 100 bytes (open) and 300 bytes (150 arrived) give 250 / 400, a progress
            // of 0.625.
            if (slot->second.archive) {
                done += slot->second.info.size;
            } else if (auto t = transfers_.find(file); t != transfers_.end() && t->second.fetch) {
                done +=
                    std::min<uint64_t>(t->second.fetch->receivedBytes(), slot->second.info.size);
            }
        }
        if (total > 0) load->request->SetLoadProgress(static_cast<float>(double(done) / total));
    }
}

TextAssetRequestPtr BundleContentProvider::LoadTextAsync(std::string_view address) {
    auto request = std::make_shared<TextAssetRequest>(std::string(address));
    auto load = std::make_shared<Load>();
    load->request = request;
    // The raw pointer is a dependable key because the Load owns the request, so its address cannot
    // be reused while the entry exists. The entry stays, even after completion, until Release.
    issued_.emplace(request.get(), load);
    // Release erases the only strong reference at this stage, so a request released before the
    // next pump is not started.
    std::weak_ptr<Load> weak = load;
    Defer([this, weak] {
        if (auto l = weak.lock()) StartLoad(l);
    });
    return request;
}

void BundleContentProvider::StartLoad(const std::shared_ptr<Load>& load) {
    if (load->finished || load->request->isReleased()) return;
    const std::string& address = load->request->address();
    if (const std::string problem = AddressProblem(address); !problem.empty()) {
        FailLoad(load, "refused address: " + problem);
        return;
    }
    if (!catalogue_) {
        if (initializing_) {
            waitingForCatalogue_.push_back(load);
        } else {
            Delegate(load, "no catalogue (InitializeAsync has not succeeded)");
        }
        return;
    }
    const BundleInfo* bundle = catalogue_->BundleOf(address);
    if (!bundle) {
        Delegate(load, "not in the catalogue");
        return;
    }
    const std::vector<const BundleInfo*> needed = catalogue_->WithDependencies(*bundle);
    // Checked before any hold is taken, so a delegated load leaves no slots behind. An already
    // open archive is good enough even if its file has left the cache.
    if (!options_.downloadOnLoad)
        for (const BundleInfo* b : needed) {
            auto slot = slots_.find(b->file);
            if ((slot == slots_.end() || !slot->second.archive) && !cache_.HasBundle(*b)) {
                Delegate(load, "not cached, and downloads wait for the player's consent");
                return;
            }
        }
    load->entry = *catalogue_->ResolveEntry(address);
    // Holds on all needed bundles are taken before the first one is opened or downloaded; if any
    // step then fails, DropHolds can give back the full list.
    for (const BundleInfo* b : needed) {
        auto [it, inserted] = slots_.try_emplace(b->file);
        if (inserted) it->second.info = *b;
        ++it->second.references;
        load->files.push_back(b->file);
    }
    ++texts_[load->entry].references;
    load->holdsText = true;

    std::weak_ptr<Load> weak = load;
    for (const std::string& file : load->files) {
        Slot& slot = slots_.find(file)->second;
        if (slot.archive) continue;
        std::string error;
        if (cache_.HasBundle(slot.info)) {
            OpenSlot(slot, error);
            if (!error.empty()) {
                FailLoad(load, error);
                return;
            }
            continue;
        }
        ++load->waiting;
        // With two bundles missing, waiting goes 2, 1, 0 and the last arrival calls FinishLoad.
        // When several loads wait for one file, the first callback opens the archive and the
        // others find it open. After a failure, finished makes the remaining callbacks return
        // early.
        EnsureDownloaded(slot.info, [this, weak, file](const std::string& downloadError) {
            auto l = weak.lock();
            if (!l || l->finished) return;
            std::string error = downloadError;
            auto it = slots_.find(file);
            if (error.empty() && it != slots_.end() && !it->second.archive)
                OpenSlot(it->second, error);
            if (!error.empty()) {
                FailLoad(l, error);
            } else if (--l->waiting == 0) {
                FinishLoad(l);
            }
        });
    }
    // Nothing had to be downloaded, so the load completes within this same step.
    if (load->waiting == 0) FinishLoad(load);
}

void BundleContentProvider::Delegate(const std::shared_ptr<Load>& load, const std::string& why) {
    if (!options_.fallback) {
        FailLoad(load, why);
        return;
    }
    load->delegated = options_.fallback->LoadTextAsync(load->request->address());
    // The load owns the delegated request, which owns this handler; a strong capture would close a
    // cycle and keep all of them alive.
    std::weak_ptr<Load> weak = load;
    load->delegated->OnCompleted([weak](AsyncOperation& done) {
        auto l = weak.lock();
        if (!l || l->finished) return;
        l->finished = true;
        auto& source = static_cast<TextAssetRequest&>(done);
        if (source.succeeded()) {
            l->request->Succeed(source.text());
        } else {
            l->request->Fail(source.error());
        }
    });
}

// A cached file is hashed the first time this process opens it; files it downloaded itself were
// hashed as they arrived. Later opens of a verified file skip the hash.
void BundleContentProvider::OpenSlot(Slot& slot, std::string& error) {
    const bool verified = verified_.count(slot.info.file) > 0;
    auto bytes = cache_.ReadBundle(slot.info, error, !verified);
    if (!bytes) {
        // Forgetting the mark makes the next open of this file check the hash again.
        verified_.erase(slot.info.file);
        return;
    }
    verified_.insert(slot.info.file);
    slot.archive = BundleArchive::Read(std::move(bytes), error);
    if (!slot.archive) {
        error = "bundle \"" + slot.info.name + "\" is unreadable: " + error + "; removed";
        // Removing the file makes the next load download it again instead of meeting the same
        // unreadable copy.
        cache_.RemoveBundle(slot.info);
        verified_.erase(slot.info.file);
    }
}

void BundleContentProvider::FinishLoad(const std::shared_ptr<Load>& load) {
    // The entry's own bundle is last in files; the ones before it are dependencies that only had
    // to be open.
    auto slot = slots_.find(load->files.back());
    std::optional<std::string_view> bytes;
    if (slot != slots_.end() && slot->second.archive)
        bytes = slot->second.archive->Find(load->entry);
    if (!bytes) {
        FailLoad(load, "bundle \"" + (slot != slots_.end() ? slot->second.info.name : "") +
                           "\" lacks entry \"" + load->entry + "\"");
        return;
    }
    EntryText& text = texts_[load->entry];
    // The first load of an entry copies the bytes out of the archive; later ones share that string
    // for as long as any load holds the entry.
    if (!text.text) text.text = std::make_shared<const std::string>(*bytes);
    load->finished = true;
    // A separate reference, because a completion handler could release the request and so erase
    // the texts_ entry that text refers to.
    auto shared = text.text;
    load->request->Succeed(std::move(shared));
}

// The load stays in issued_ after failing, so the caller's later Release still finds it; by then
// there are no holds left to return.
void BundleContentProvider::FailLoad(const std::shared_ptr<Load>& load, const std::string& error) {
    load->finished = true;
    DropHolds(*load);  // a failed request holds nothing: its bundles may unload at once
    const std::string message = "cannot load \"" + load->request->address() + "\": " + error;
    Debug::LogError("Content: " + message);
    load->request->Fail(message);
}

// Two loads sharing a bundle leave its count at 2; the first drop makes it 1, the second erases
// the slot and its archive. Clearing files and holdsText makes a repeat call, such as Release
// after FailLoad, change no counts. A transfer under way is not stopped.
void BundleContentProvider::DropHolds(Load& load) {
    for (const std::string& file : load.files) {
        auto it = slots_.find(file);
        if (it != slots_.end() && --it->second.references <= 0) slots_.erase(it);
    }
    load.files.clear();
    if (load.holdsText) {
        auto it = texts_.find(load.entry);
        if (it != texts_.end() && --it->second.references <= 0) texts_.erase(it);
        load.holdsText = false;
    }
}

void BundleContentProvider::Release(const TextAssetRequestPtr& request) {
    if (!request) return;
    auto it = issued_.find(request.get());
    if (it == issued_.end()) {
        LogIgnoredRelease(*request);
        return;
    }
    // Moved out before the erase so that the load survives to the end of this function.
    std::shared_ptr<Load> load = std::move(it->second);
    issued_.erase(it);
    request->MarkReleased();
    DropHolds(*load);
    if (load->delegated) options_.fallback->Release(load->delegated);
    if (!request->isDone()) {
        // Stops callbacks from completing the request first; its failure is then delivered by the
        // next Pump rather than inside the caller's Release.
        load->finished = true;
        Defer([request] { request->Fail("released before it completed"); });
    }
}

bool BundleContentProvider::isBundleLoaded(std::string_view bundle) const {
    // slots_ is keyed by file, so matching by name means scanning. A bundle that is held but still
    // downloading counts as not loaded.
    for (const auto& [file, slot] : slots_)
        if (slot.info.name == bundle && slot.archive) return true;
    return false;
}

int BundleContentProvider::bundleReferenceCount(std::string_view bundle) const {
    // If two files carry the same bundle name, held by 2 loads and 1 load, the answer is 3.
    int count = 0;
    for (const auto& [file, slot] : slots_)
        if (slot.info.name == bundle) count += slot.references;
    return count;
}

// ---- pump ------------------------------------------------------------------------------------

void BundleContentProvider::Pump() {
    // Transfer results come first, so the waiters have updated their counters before
    // UpdateDownloads and UpdateLoadProgress read them in this same pump.
    fetcher_.Poll();
    if (options_.fallback) options_.fallback->Pump();
    // Only the steps queued before this pump; those queued by completions wait for the next.
    for (size_t n = deferred_.size(); n > 0 && !deferred_.empty(); --n) {
        // Moved out and popped before it runs, because a step may itself append to deferred_.
        auto step = std::move(deferred_.front());
        deferred_.pop_front();
        step();
    }
    UpdateDownloads();
    UpdateLoadProgress();
    for (size_t i = 0; i < running_.size();) {
        // A copy of the pointer, not a reference: a completion handler may start a new operation,
        // and the push_back can reallocate running_. Indexing keeps the loop valid in that case.
        auto op = running_[i];
        // running_ keeps an operation alive after its caller has let go of it, so handlers
        // attached to it still hear of the release.
        if (!op->isDone() && op->isReleased()) op->Fail("released before it completed");
        if (op->isDone()) {
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace Platform::Content
