/*
 * Decodes raw content bytes into textures, sprites, audio clips, JSON and materials. The decoders
 * share one contract: a null pointer or false means failure, with the reason in the error string,
 * and malformed input is not reported by exceptions from the JSON parser. Sprites are built on the
 * texture decoder and clips on DecodeWave, so those errors pass through unchanged.
 */
#include <optional>

#include "platform/content/Assets.h"

namespace Platform::Content {

std::shared_ptr<Texture2D> AssetDecoder<Texture2D>::Decode(std::string_view bytes,
                                                           const std::string& name,
                                                           std::string& error) {
    auto texture = Texture2D::LoadPng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), name);
    if (!texture) error = "not a valid PNG image";
    return texture;
}

std::shared_ptr<Sprite> AssetDecoder<Sprite>::Decode(std::string_view bytes,
                                                     const std::string& name, std::string& error) {
    auto texture = AssetDecoder<Texture2D>::Decode(bytes, name, error);
    // The texture decoder has already filled in the error.
    if (!texture) return nullptr;
    auto sprite = Sprite::Create(std::move(texture));
    sprite->SetName(name);
    return sprite;
}

std::shared_ptr<AudioClip> AssetDecoder<AudioClip>::Decode(std::string_view bytes,
                                                           const std::string& name,
                                                           std::string& error) {
    // Clips are immutable; the request's handle is the same object DecodeWave made.
    return std::const_pointer_cast<AudioClip>(DecodeWave(bytes, name, error));
}

bool DecodeJson(std::string_view text, JsonAsset& out, std::string& error) {
    // The final false turns parser exceptions off; bad input gives a discarded value instead.
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "malformed JSON";
        return false;
    }
    // Written only after the parse succeeded, so a failure leaves the caller's asset as it was.
    out.text.assign(text);
    out.root = std::move(root);
    return true;
}

namespace {

// Four numbers (a colour or a vector), or nullopt.
std::optional<glm::vec4> Four(const nlohmann::json& v) {
    // Anything but exactly four numbers rejects the whole value: [1, 0, 0] gives nullopt and is
    // not padded.
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    glm::vec4 out(0.0f);
    for (int i = 0; i < 4; ++i) {
        if (!v[i].is_number()) return std::nullopt;
        out[i] = v[i].get<float>();
    }
    return out;
}

}  // namespace

// Strict about the root object and the shader name, lenient about the rest: an optional section or
// entry of the wrong type is skipped silently, and the material keeps what it had for it.
std::shared_ptr<Material> DecodeMaterial(std::string_view text, const std::string& name,
                                         std::string& error) {
    const auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "a material is a JSON object";
        return nullptr;
    }
    auto shader = root.find("shader");
    if (shader == root.end() || !shader->is_string()) {
        error = "a material names its \"shader\"";
        return nullptr;
    }
    auto m = std::make_shared<Material>(shader->get<std::string>());
    m->SetName(name);
    // Only whole numbers count, so a queue written as 2000.0 is ignored.
    if (auto q = root.find("renderQueue"); q != root.end() && q->is_number_integer())
        m->SetRenderQueue(q->get<int>());
    if (auto k = root.find("keywords"); k != root.end() && k->is_array())
        for (const auto& v : *k)
            if (v.is_string()) m->EnableKeyword(v.get<std::string>());
    if (auto f = root.find("floats"); f != root.end() && f->is_object())
        for (const auto& [key, v] : f->items())
            if (v.is_number()) m->SetFloat(key, v.get<float>());
    if (auto c = root.find("colors"); c != root.end() && c->is_object())
        for (const auto& [key, v] : c->items())
            if (auto rgba = Four(v)) m->SetColor(key, *rgba);
    if (auto c = root.find("vectors"); c != root.end() && c->is_object())
        for (const auto& [key, v] : c->items())
            if (auto xyzw = Four(v)) m->SetVector(key, *xyzw);
    return m;
}

}  // namespace Platform::Content
