/*
 * Caches sprites by address: the first request checks the address, reads and decodes the picture
 * under the root and wraps it in a sprite, and later requests share that result. Failures are
 * cached as null too, so a picture that appears later is not seen until Clear or SetRoot empties
 * the cache.
 */
#include "platform/render2d/SpriteLibrary.h"

#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentAddress.h"
#include "platform/content/ContentSystem.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
struct Library {
    std::filesystem::path root;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
};
Library& Lib() {
    static Library lib;
    return lib;
}
}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::Get(std::string_view address) {
    // An empty address gives null without a log line or a cache entry.
    if (address.empty()) return nullptr;
    Library& lib = Lib();
    std::string key(address);
    if (auto it = lib.sprites.find(key); it != lib.sprites.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    // Checked before the key is joined to the root, so a refused address is never opened.
    if (std::string problem = Content::AddressProblem(address); !problem.empty()) {
        Debug::LogError("sprite library: address \"" + key + "\" refused: " + problem);
    } else {
        const std::filesystem::path root =
            lib.root.empty() ? Content::ContentSystem::DefaultContentRoot() : lib.root;
        std::ifstream in(root / key, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // A file that cannot be opened skips decoding; an empty one still goes to LoadPng, which
        // reports it.
        auto texture = in || !bytes.empty() ? Texture2D::LoadPng(bytes, key) : nullptr;
        if (!texture) {
            Debug::LogError("sprite library: picture \"" + key + "\" not loaded");
        } else {
            texture->SetName(key);
            sprite = Sprite::Create(texture,
                                    Rect{0, 0, float(texture->width()), float(texture->height())},
                                    glm::vec2(0.5f), kPixelsPerUnit);
            sprite->SetName(key);
        }
    }
    lib.sprites.emplace(std::move(key), sprite);
    return sprite;
}

void SpriteLibrary::SetRoot(std::filesystem::path root) {
    Lib().root = std::move(root);
    // The same address may name another picture under the new root. Sprites already handed out
    // live on through their holders.
    Lib().sprites.clear();
}

void SpriteLibrary::Clear() {
    Lib().sprites.clear();
}

}  // namespace Platform
