#pragma once
// The typed assets the content system loads by address, and their decoders. Every asset is decoded
// from the bytes of its content entry:
//   DecodedImage      a PNG (any colour type and depth) as 8-bit RGBA, rows from the top
//   Sprite            a PNG shown whole: its image and the full rectangle
//   MaterialData      JSON {"shader": "UI/Default_Gray", "keywords": ["UI_GRAY"],
//                           "floats": {"_Darkness": 0.5}, "colors": {"_Color": [r, g, b, a]},
//                           "texture": "<address>"}
//   AudioClipData     a RIFF/WAVE file: PCM of 8, 16, 24 or 32 bits, or 32-bit float; 1 to 8
//                     channels; samples as floats in [-1, 1], interleaved
//   ObjectTemplateAsset, TimelineAsset, SceneAsset   JSON texts (kept as text and parsed)
//   TextAsset         the text as it is
// Decoders refuse bad input with a reason and never read past it; images above kMaxImageSide on a
// side and clips above kMaxClipSamples are refused.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Rect.h"

namespace Platform::Content {

// Object templates are entries named "<address>.prefab" holding JSON.
inline constexpr std::string_view kObjectTemplateExtension = ".prefab";

struct DecodedImage {
    static constexpr int kMaxImageSide = 8192;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA
};

struct Sprite {
    std::string name;
    std::shared_ptr<const DecodedImage> texture;
    Rect rect;  // in pixels of the texture
};

struct MaterialData {
    std::string name;
    std::string shader;
    std::vector<std::string> keywords;
    std::map<std::string, float> floats;
    std::map<std::string, std::array<float, 4>> colors;
    std::string texture;  // address of the main texture, may be empty
};

struct AudioClipData {
    static constexpr uint64_t kMaxClipSamples = uint64_t{1} << 28;
    std::string name;
    int channels = 0;
    int frequency = 0;
    uint64_t samples = 0;  // per channel
    std::vector<float> data;
    // Seconds.
    float length() const { return frequency > 0 ? static_cast<float>(samples) / frequency : 0.0f; }
};

struct JsonAsset {
    std::string name;
    std::string text;
    nlohmann::json root;
};
struct ObjectTemplateAsset : JsonAsset {};
struct TimelineAsset : JsonAsset {};
struct SceneAsset : JsonAsset {};

struct TextAsset {
    std::string name;
    std::string text;
};

// Decoders: true on success; false with `error` set otherwise. `name` becomes the asset's name.
[[nodiscard]] bool DecodePng(std::string_view bytes, DecodedImage& out, std::string& error);
[[nodiscard]] bool DecodeWav(std::string_view bytes, AudioClipData& out, std::string& error);
[[nodiscard]] bool DecodeMaterial(std::string_view text, MaterialData& out, std::string& error);
[[nodiscard]] bool DecodeJson(std::string_view text, JsonAsset& out, std::string& error);

// How each asset type is made from an entry's bytes (used by the typed loads).
template <class T>
struct AssetDecoder;

template <>
struct AssetDecoder<TextAsset> {
    static bool Decode(std::string_view bytes, TextAsset& out, std::string&) {
        out.text.assign(bytes);
        return true;
    }
};
template <>
struct AssetDecoder<DecodedImage> {
    static bool Decode(std::string_view bytes, DecodedImage& out, std::string& error) {
        return DecodePng(bytes, out, error);
    }
};
template <>
struct AssetDecoder<Sprite> {
    static bool Decode(std::string_view bytes, Sprite& out, std::string& error);
};
template <>
struct AssetDecoder<MaterialData> {
    static bool Decode(std::string_view bytes, MaterialData& out, std::string& error) {
        return DecodeMaterial(bytes, out, error);
    }
};
template <>
struct AssetDecoder<AudioClipData> {
    static bool Decode(std::string_view bytes, AudioClipData& out, std::string& error) {
        return DecodeWav(bytes, out, error);
    }
};
template <class T>
requires std::is_base_of_v<JsonAsset, T>
struct AssetDecoder<T> {
    static bool Decode(std::string_view bytes, T& out, std::string& error) {
        return DecodeJson(bytes, out, error);
    }
};

}  // namespace Platform::Content
