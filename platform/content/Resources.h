#pragma once
// Built-in resources: text assets that ship inside the client and are read synchronously by name,
// such as the gate list "server_default_gate". A name follows the address rules of ContentAddress.h
// ("server_default_gate" is the file <root>/server_default_gate.txt or .json). The root is the
// folder set with SetRoot, by default the "Resources" folder of the default content root. Typed
// built-in assets (clips, images, templates) are decoded as the content system decodes its entries
// (platform/content/Assets.h): Resources::Load<AudioClip>("Sound/click.wav").
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/Assets.h"

namespace Platform {

class Resources {
  public:
    // The whole text, or nullopt (with a log line) for a refused name or a missing file.
    static std::optional<std::string> LoadText(std::string_view name);
    // The decoded asset, or null (with a log line) for a refused name, a missing file or bytes
    // that do not decode.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        auto bytes = LoadText(name);
        if (!bytes) return nullptr;
        std::string error;
        if (auto asset = Content::AssetDecoder<T>::Decode(*bytes, std::string(name), error))
            return asset;
        LogDecodeFailure(name, error);
        return nullptr;
    }

    static std::filesystem::path root();
    // An empty path goes back to the default.
    static void SetRoot(std::filesystem::path root);

    static constexpr size_t kMaxBytes = 16u << 20;

  private:
    static void LogDecodeFailure(std::string_view name, const std::string& error);
};

}  // namespace Platform
