/*
 * Keeps the catalogue text and bundle files in a local folder. A bundle is first written to its
 * PartPath, and Commit then moves it from "partial" to "bundles", where HasBundle and ReadBundle
 * look for it. Prune clears out bundle files that are no longer named.
 */
#include "platform/content/ContentCache.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include "platform/content/ContentBuilder.h"
#include "platform/content/Sha256.h"
#include "platform/log/Log.h"

namespace Platform::Content {

namespace fs = std::filesystem;

// Creating a second cache on the same folder would delete the unfinished parts of the first.
// Folder errors are not reported here; they show when a later call fails.
ContentCache::ContentCache(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_ / "bundles", ec);
    fs::remove_all(folder_ / "partial", ec);  // left by a download the process did not finish
    fs::create_directories(folder_ / "partial", ec);
}

std::optional<std::string> ContentCache::LoadCatalogueText() const {
    std::ifstream in(folder_ / kCatalogueFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool ContentCache::StoreCatalogueText(std::string_view text, std::string& error) const {
    return WriteFileAtomically(folder_ / kCatalogueFile, text, error);
}

// `file` is joined as it stands, so it must be a plain file name, which Catalogue::Parse ensures.
fs::path ContentCache::BundlePath(const BundleInfo& bundle) const {
    return folder_ / "bundles" / bundle.file;
}

fs::path ContentCache::PartPath(const BundleInfo& bundle) const {
    return folder_ / "partial" / (bundle.file + ".part");
}

// Compares the size only, which is cheap; the content is checked by ReadBundle when asked to
// verify.
bool ContentCache::HasBundle(const BundleInfo& bundle) const {
    std::error_code ec;
    const auto size = fs::file_size(BundlePath(bundle), ec);
    return !ec && size == bundle.size;
}

// The part's size and digest are not checked here, so that is up to the caller. A failed move also
// deletes the part.
bool ContentCache::Commit(const BundleInfo& bundle, std::string& error) const {
    std::error_code ec;
    fs::rename(PartPath(bundle), BundlePath(bundle), ec);
    if (!ec) return true;
    error = "cannot store bundle \"" + bundle.name + "\": " + ec.message();
    fs::remove(PartPath(bundle), ec);
    return false;
}

std::shared_ptr<const std::string> ContentCache::ReadBundle(const BundleInfo& bundle,
                                                            std::string& error, bool verify) const {
    const fs::path file = BundlePath(bundle);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A file of the wrong size, such as a truncated one, counts as not cached.
    if (ec || size != bundle.size) {
        error = "bundle \"" + bundle.name + "\" is not cached";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read cached bundle \"" + bundle.name + "\"";
        return nullptr;
    }
    if (verify && Sha256Hex(bytes) != bundle.sha256) {
        error = "cached bundle \"" + bundle.name + "\" does not match its SHA-256; removed";
        // With the file gone, HasBundle turns false, so the bundle can be fetched again.
        fs::remove(file, ec);
        return nullptr;
    }
    return std::make_shared<const std::string>(std::move(bytes));
}

void ContentCache::RemoveBundle(const BundleInfo& bundle) const {
    std::error_code ec;
    fs::remove(BundlePath(bundle), ec);
}

// `keep` holds file names such as "config-1a2b.bundle", not bundle names. The "partial" folder is
// left alone.
void ContentCache::Prune(const Catalogue& catalogue, const std::vector<std::string>& keep) const {
    std::set<std::string> named(keep.begin(), keep.end());
    for (const auto& [name, b] : catalogue.bundles()) named.insert(b.file);
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder_ / "bundles", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!named.count(it->path().filename().string())) {
            // A separate error code is used because the loop stops on `ec`; one file that cannot
            // be removed must not end the pruning.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace Platform::Content
