#pragma once
// The typed assets the content system loads by address, and how each is made from the bytes of
// its content entry:
//   Texture2D            a PNG (Texture2D::LoadPng: any colour type and depth, RGBA8)
//   Sprite               a PNG shown whole: a sprite over the full texture
//   Material             JSON {"shader": "UI/Default_Gray", "keywords": ["UI_GRAY"],
//                              "floats": {"_Darkness": 0.5}, "colors": {"_Color": [r, g, b, a]},
//                              "vectors": {"_Rect": [x, y, z, w]}, "renderQueue": 3000}
//   AudioClip            a RIFF/WAVE file (DecodeWave)
//   ObjectTemplateAsset, TimelineAsset, SceneAsset   JSON texts (kept as text and parsed)
//   TextAsset            the text as it is
// Decoders refuse bad input with a reason and never read past it. Loaded assets are shared by the
// requests that hold them.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace Platform::Content {

// Object templates are entries named "<address>.prefab" holding JSON.
inline constexpr std::string_view kObjectTemplateExtension = ".prefab";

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

// Null with `error` set when the text is not a material of the form above.
[[nodiscard]] std::shared_ptr<Material> DecodeMaterial(std::string_view text,
                                                       const std::string& name, std::string& error);
// False with `error` set when the text is not JSON.
[[nodiscard]] bool DecodeJson(std::string_view text, JsonAsset& out, std::string& error);

// How each asset type is made from an entry's bytes: Decode(bytes, name, error) gives the asset,
// or null with `error` set.
template <class T>
struct AssetDecoder;

template <>
struct AssetDecoder<TextAsset> {
    static std::shared_ptr<TextAsset> Decode(std::string_view bytes, const std::string& name,
                                             std::string&) {
        return std::make_shared<TextAsset>(TextAsset{name, std::string(bytes)});
    }
};
template <>
struct AssetDecoder<Texture2D> {
    static std::shared_ptr<Texture2D> Decode(std::string_view bytes, const std::string& name,
                                             std::string& error);
};
template <>
struct AssetDecoder<Sprite> {
    static std::shared_ptr<Sprite> Decode(std::string_view bytes, const std::string& name,
                                          std::string& error);
};
template <>
struct AssetDecoder<Material> {
    static std::shared_ptr<Material> Decode(std::string_view bytes, const std::string& name,
                                            std::string& error) {
        return DecodeMaterial(bytes, name, error);
    }
};
template <>
struct AssetDecoder<AudioClip> {
    static std::shared_ptr<AudioClip> Decode(std::string_view bytes, const std::string& name,
                                             std::string& error);
};
template <class T>
requires std::is_base_of_v<JsonAsset, T>
struct AssetDecoder<T> {
    static std::shared_ptr<T> Decode(std::string_view bytes, const std::string& name,
                                     std::string& error) {
        auto asset = std::make_shared<T>();
        asset->name = name;
        if (!DecodeJson(bytes, *asset, error)) return nullptr;
        return asset;
    }
};

}  // namespace Platform::Content
