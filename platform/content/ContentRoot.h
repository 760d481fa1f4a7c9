#pragma once
// Where the content shipped with the client lies: one folder for every reader (the content
// system's default provider, the built-in resources, the sprite library, the front end's clips
// and pictures), so the client finds its content from whatever folder it is started in.
//
// The folder is, in this order: $CLIENT_CONTENT_DIR when set; "content" beside the executable or
// "../share/card-client/content" above it (an installed client); the content folder of the build
// that made the executable; "content" under the working folder as a last resort.
#include <filesystem>
#include <string>

namespace Platform::Content {

// The install folder below an installation prefix (cmake's install step puts it there).
inline constexpr const char* kInstalledContentFolder = "share/card-client/content";

struct ContentRootSearch {
    std::string environment;             // $CLIENT_CONTENT_DIR, empty when unset
    std::filesystem::path executable;    // the running program, empty when unknown
    std::filesystem::path buildContent;  // the build's content folder, empty when none
    std::filesystem::path workingFolder;
};

// The first candidate above that is a content folder, one holding "Resources" (the environment's
// choice is taken as it is).
[[nodiscard]] std::filesystem::path FindContentRoot(const ContentRootSearch& search);

// FindContentRoot for this process.
[[nodiscard]] std::filesystem::path ContentRoot();

}  // namespace Platform::Content
