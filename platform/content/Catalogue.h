#pragma once
// The content catalogue: which bundle holds each content entry, and each bundle's version, file,
// size, SHA-256 and dependencies. It is a JSON text; the content server publishes it as
// "catalogue.json" beside "catalogue.hash" (the SHA-256 of the catalogue text, so a client checks
// for an update with a 64-byte fetch).
//
//   {
//     "format": 1,
//     "version": "<text>",
//     "locators": [{"id": "remote", "keys": ["Config/Card.txt", ...]}],
//     "bundles": [{"name": "config", "version": "<text>", "file": "config-1a2b.bundle",
//                  "size": 1234, "sha256": "<64 hex>", "dependencies": ["common"]}],
//     "addresses": {"Config/Card.txt": "config", ...}
//   }
//
// "addresses" maps entry names (see BundleArchive.h) to bundle names. A key of a locator, of a
// size query or of a download is an entry name or an address that resolves to one by the
// extension rule of ContentAddress.h. Without "locators" the catalogue has one locator, "remote",
// with every entry name as its keys.
//
// Parse refuses, with a reason: malformed JSON, a wrong "format", a bundle or file name that is not
// a plain file name ([A-Za-z0-9._-], not starting with '.', at most 128 bytes), a duplicate bundle
// or file name, a negative or oversized size, a SHA-256 that is not 64 hexadecimal digits, a
// dependency on a bundle the catalogue lacks, an entry name that is not a valid address, and an
// entry or locator key that names a missing bundle or entry.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Content {

struct BundleInfo {
    std::string name;
    std::string version;
    std::string file;  // name of the bundle's file on the server and in the cache
    uint64_t size = 0;
    std::string sha256;  // lower case
    std::vector<std::string> dependencies;
};

struct ResourceLocator {
    std::string id;
    std::vector<std::string> keys;
};

class Catalogue {
  public:
    static constexpr int kFormat = 1;
    static constexpr uint64_t kMaxBundleBytes = uint64_t{1} << 40;

    [[nodiscard]] static std::optional<Catalogue> Parse(std::string_view text, std::string& error);
    // The catalogue as JSON text (members in a fixed order, so equal catalogues give equal text).
    [[nodiscard]] std::string ToJson() const;

    // Building (used by the bundle build step and by tests); Parse validates what these make.
    void SetVersion(std::string version) { version_ = std::move(version); }
    void AddBundle(BundleInfo bundle);
    void AddEntry(std::string entry, std::string bundle);
    void AddLocator(ResourceLocator locator) { locators_.push_back(std::move(locator)); }

    const std::string& version() const { return version_; }
    const std::vector<ResourceLocator>& locators() const { return locators_; }
    const std::map<std::string, BundleInfo>& bundles() const { return bundles_; }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

    [[nodiscard]] const BundleInfo* FindBundle(std::string_view name) const;
    // The entry name a key or address stands for, or null when the catalogue has none.
    [[nodiscard]] const std::string* ResolveEntry(std::string_view key) const;
    // The bundle holding the entry of `key`, or null.
    [[nodiscard]] const BundleInfo* BundleOf(std::string_view key) const;
    // The bundles of `bundle` and of all its dependencies, transitively, `bundle` last; a cycle of
    // dependencies is followed once.
    [[nodiscard]] std::vector<const BundleInfo*> WithDependencies(const BundleInfo& bundle) const;

  private:
    std::string version_;
    std::vector<ResourceLocator> locators_;
    std::map<std::string, BundleInfo> bundles_;
    std::map<std::string, std::string, std::less<>> entries_;  // entry name -> bundle name
};

// True for a plain file name as the catalogue allows for bundle names and files.
[[nodiscard]] bool IsPlainFileName(std::string_view name);

}  // namespace Platform::Content
