// Feeds arbitrary bytes to the readers of downloaded content. The first byte picks the reader:
// 0 catalogue JSON, 1 bundle archive, 2 PNG image, 3 WAVE clip (the rest is the input). Whatever
// a reader accepts must hold its promises, or the run aborts:
//  - a catalogue: written back and read again it gives the same text; every locator key resolves;
//    every bundle's dependency walk ends with the bundle, without repeats;
//  - a bundle: every entry name is a valid address and its bytes lie inside the input; written
//    back and read again it has the same entries;
//  - an image: width x height x 4 bytes of pixels, within the side limit;
//  - a clip: samples x channels values, each in [-1, 1].
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/content/Assets.h"
#include "platform/content/BundleArchive.h"
#include "platform/content/Catalogue.h"
#include "platform/content/ContentAddress.h"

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

void CheckImage(std::string_view bytes) {
    DecodedImage image;
    std::string error;
    if (!DecodePng(bytes, image, error)) return;
    Require(image.width > 0 && image.height > 0 && image.width <= DecodedImage::kMaxImageSide &&
            image.height <= DecodedImage::kMaxImageSide);
    Require(image.pixels.size() == size_t(image.width) * size_t(image.height) * 4);
}

void CheckClip(std::string_view bytes) {
    AudioClipData clip;
    std::string error;
    if (!DecodeWav(bytes, clip, error)) return;
    Require(clip.channels >= 1 && clip.channels <= 8 && clip.frequency > 0);
    Require(clip.data.size() == clip.samples * size_t(clip.channels));
    for (float v : clip.data) Require(v >= -1.0f && v <= 1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            CheckCatalogue(input);
            break;
        case 1:
            CheckBundle(input);
            break;
        case 2:
            CheckImage(input);
            break;
        default:
            CheckClip(input);
            break;
    }
    return 0;
}
