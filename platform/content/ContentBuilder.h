#pragma once
// The bundle build step: turns a content folder into what the content server publishes, a
// catalogue ("catalogue.json", "catalogue.hash") and one bundle file per group of content.
//
// Grouping: every folder directly under the content folder becomes one bundle named after it in
// lower case ("Config" -> "config"; characters outside [a-z0-9._-] become '_'); files directly
// under the content folder go into the bundle "root". Left out: the built-in resources folder
// "Resources" (shipped inside the client), hidden files and folders (names starting with '.'),
// the layout file, and files whose relative path is not a valid content address (each logged).
// The optional layout file "bundles.json" at the top of the content folder gives dependencies:
//   {"dependencies": {"ui": ["common"], ...}}
// Bundle files are named "<bundle>-<first 16 digits of its SHA-256>.bundle", so a changed bundle
// gets a new file and a cache never confuses two versions. Equal content gives equal output.
#include <filesystem>
#include <string>

#include "platform/content/Catalogue.h"

namespace Platform::Content {

struct ContentBuildResult {
    bool ok = false;
    std::string error;
    Catalogue catalogue;
    std::string catalogueText;
};

// Builds into `outFolder` (created when missing; files of earlier builds are left in place).
[[nodiscard]] ContentBuildResult BuildContentBundles(const std::filesystem::path& contentFolder,
                                                     const std::filesystem::path& outFolder);

// Writes `bytes` to `file` through a temporary file beside it and a rename, so that readers never
// see a half-written file. False (and `error` set) on failure, leaving no temporary behind.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                       std::string& error);

inline constexpr const char* kCatalogueFile = "catalogue.json";
inline constexpr const char* kCatalogueHashFile = "catalogue.hash";
inline constexpr const char* kLayoutFile = "bundles.json";

}  // namespace Platform::Content
