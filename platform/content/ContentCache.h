#pragma once
// The local cache of the content system, a folder under the persistent data folder:
//   catalogue.json     the catalogue in use (written atomically)
//   bundles/<file>     complete, verified bundles, named as in the catalogue
//   partial/<file>.part  downloads in progress; removed when they fail and cleared at start-up,
//                        so an interrupted download never passes for a bundle
// A bundle counts as cached when its file exists with exactly the catalogue's size; its SHA-256 is
// checked again whenever it is opened.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/Catalogue.h"

namespace Platform::Content {

class ContentCache {
  public:
    static constexpr const char* kDefaultFolderName = "content-cache";

    explicit ContentCache(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    [[nodiscard]] std::optional<std::string> LoadCatalogueText() const;
    [[nodiscard]] bool StoreCatalogueText(std::string_view text, std::string& error) const;

    std::filesystem::path BundlePath(const BundleInfo& bundle) const;
    std::filesystem::path PartPath(const BundleInfo& bundle) const;
    [[nodiscard]] bool HasBundle(const BundleInfo& bundle) const;
    // Moves a finished download into place.
    [[nodiscard]] bool Commit(const BundleInfo& bundle, std::string& error) const;
    // The bytes of a cached bundle, checked against its size and (when `verify`) its SHA-256. A
    // file that fails the check is removed (so the next download fetches it again); null and
    // `error` set then.
    [[nodiscard]] std::shared_ptr<const std::string> ReadBundle(const BundleInfo& bundle,
                                                                std::string& error,
                                                                bool verify = true) const;
    void RemoveBundle(const BundleInfo& bundle) const;
    // Removes cached bundle files that `catalogue` does not name, except `keep`.
    void Prune(const Catalogue& catalogue, const std::vector<std::string>& keep) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace Platform::Content
