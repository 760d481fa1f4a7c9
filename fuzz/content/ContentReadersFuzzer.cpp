// Feeds arbitrary bytes to the readers of downloaded content. The first byte picks the reader:
// 0 catalogue JSON, 1 bundle archive, 2 PNG texture, 3 WAVE clip, 4 material JSON (the rest is the
// input). Whatever a reader accepts must hold its promises, or the run aborts:
//  - a catalogue: written back and read again it gives the same text; every locator key resolves;
//    every bundle's dependency walk ends with the bundle, without repeats;
//  - a bundle: every entry name is a valid address and its bytes lie inside the input; written
//    back and read again it has the same entries;
//  - a texture: width x height x 4 bytes of pixels, each side from 1 to 16384;
//  - a clip: a finite length of at least 0 seconds;
//  - a material: the shader it names.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/content/Assets.h"
#include "platform/content/BundleArchive.h"
#include "platform/content/Catalogue.h"
#include "platform/content/ContentAddress.h"
#include "platform/log/Log.h"

using namespace Platform::Content;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckCatalogue(std::string_view text) {
    std::string error;
    auto c = Catalogue::Parse(text, error);
    if (!c) {
        Require(!error.empty());
        return;
    }
    const std::string written = c->ToJson();
    auto again = Catalogue::Parse(written, error);
    Require(again.has_value());
    Require(again->ToJson() == written);
    for (const auto& l : c->locators())
        for (const auto& key : l.keys) Require(c->ResolveEntry(key) != nullptr);
    for (const auto& [name, b] : c->bundles()) {
        Require(IsPlainFileName(b.name) && IsPlainFileName(b.file));
        const auto walk = c->WithDependencies(b);
        Require(!walk.empty() && walk.back() == &b);
        std::set<const BundleInfo*> seen(walk.begin(), walk.end());
        Require(seen.size() == walk.size());
    }
}

void CheckBundle(std::string_view input) {
    auto bytes = std::make_shared<const std::string>(input);
    std::string error;
    auto archive = BundleArchive::Read(bytes, error);
    if (!archive) {
        Require(!error.empty());
        return;
    }
    std::vector<BundleArchive::Entry> entries;
    for (const std::string& name : archive->names()) {
        Require(IsValidAddress(name));
        const auto data = archive->Find(name);
        Require(data.has_value());
        Require(data->data() >= bytes->data() &&
                data->data() + data->size() <= bytes->data() + bytes->size());
        entries.push_back({name, std::string(*data)});
    }
    auto rewritten = std::make_shared<const std::string>(BundleArchive::Write(entries));
    auto again = BundleArchive::Read(rewritten, error);
    Require(again.has_value() && again->size() == archive->size());
    for (const auto& e : entries) Require(again->Find(e.name) == std::string_view(e.bytes));
}

void CheckTexture(std::string_view bytes) {
    std::string error;
    auto texture = AssetDecoder<Platform::Texture2D>::Decode(bytes, "fuzz.png", error);
    if (!texture) {
        Require(!error.empty());
        return;
    }
    Require(texture->width() >= 1 && texture->height() >= 1 && texture->width() <= 16384 &&
            texture->height() <= 16384);
    Require(texture->rgba().size() == size_t(texture->width()) * size_t(texture->height()) * 4);
}

void CheckClip(std::string_view bytes) {
    std::string error;
    auto clip = AssetDecoder<Platform::AudioClip>::Decode(bytes, "fuzz.wav", error);
    if (!clip) {
        Require(!error.empty());
        return;
    }
    Require(std::isfinite(clip->length()) && clip->length() >= 0.0);
}

void CheckMaterial(std::string_view text) {
    std::string error;
    auto material = DecodeMaterial(text, "fuzz.mat", error);
    if (!material) {
        Require(!error.empty());
        return;
    }
    const auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    Require(material->shaderName() == root["shader"].get<std::string>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The decoders log what they refuse; the lines are dropped, not printed or kept.
    static Platform::LogCapture quiet;
    quiet.Clear();
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            CheckCatalogue(input);
            break;
        case 1:
            CheckBundle(input);
            break;
        case 2:
            CheckTexture(input);
            break;
        case 3:
            CheckClip(input);
            break;
        default:
            CheckMaterial(input);
            break;
    }
    return 0;
}
