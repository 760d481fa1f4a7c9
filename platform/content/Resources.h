#pragma once
// Built-in resources: text assets that ship inside the client and are read synchronously by name,
// such as the gate list "server_default_gate". A name follows the address rules of ContentAddress.h
// ("server_default_gate" is the file <root>/server_default_gate.txt or .json). The root is the
// folder set with SetRoot, by default the "Resources" folder of the default content root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Resources {
  public:
    // The whole text, or nullopt (with a log line) for a refused name or a missing file.
    static std::optional<std::string> LoadText(std::string_view name);

    static std::filesystem::path root();
    // An empty path goes back to the default.
    static void SetRoot(std::filesystem::path root);

    static constexpr size_t kMaxBytes = 16u << 20;
};

}  // namespace Platform
