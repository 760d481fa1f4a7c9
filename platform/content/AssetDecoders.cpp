#include <png.h>

#include <cstring>

#include "platform/content/Assets.h"

// Sections: images · audio clips · JSON assets

namespace Platform::Content {

// ---- images ----------------------------------------------------------------------------------

bool DecodePng(std::string_view bytes, DecodedImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 ||
        image.width > static_cast<png_uint_32>(DecodedImage::kMaxImageSide) ||
        image.height > static_cast<png_uint_32>(DecodedImage::kMaxImageSide)) {
        error = "image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels is out of range";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("broken PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

bool AssetDecoder<Sprite>::Decode(std::string_view bytes, Sprite& out, std::string& error) {
    auto image = std::make_shared<DecodedImage>();
    if (!DecodePng(bytes, *image, error)) return false;
    image->name = out.name;
    out.rect =
        Rect{0.0f, 0.0f, static_cast<float>(image->width), static_cast<float>(image->height)};
    out.texture = std::move(image);
    return true;
}

// ---- audio clips -----------------------------------------------------------------------------

namespace {

uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

float Sample(const unsigned char* p, int bits, bool isFloat) {
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: {
            const uint32_t raw = U32(p);
            if (isFloat) {
                float f;
                std::memcpy(&f, &raw, sizeof f);
                if (!(f >= -1.0f)) return -1.0f;  // also NaN
                return f > 1.0f ? 1.0f : f;
            }
            return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
        }
    }
}

}  // namespace

bool DecodeWav(std::string_view bytes, AudioClipData& out, std::string& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= size;) {
        const uint32_t chunk = U32(b + pos + 4);
        const unsigned char* body = b + pos + 8;
        const size_t available = size - pos - 8;
        if (std::memcmp(b + pos, "fmt ", 4) == 0) {
            if (chunk < 16 || chunk > available) {
                error = "broken fmt chunk";
                return false;
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            if (format == 0xFFFE && chunk >= 26) format = U16(body + 24);  // extensible
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(chunk, available);  // a cut last chunk keeps what it has
        }
        if (chunk > available) break;
        pos += 8 + chunk + (chunk & 1);
    }
    const bool isFloat = format == 3;
    if (format != 1 && !(isFloat && bits == 32)) {
        error = "unsupported WAVE encoding " + std::to_string(format);
        return false;
    }
    if (channels < 1 || channels > 8 || rate < 1 || rate > 384000 ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported WAVE format";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    const uint64_t frames = dataSize / frameBytes;
    if (frames > AudioClipData::kMaxClipSamples) {
        error = "clip too long";
        return false;
    }
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.samples = frames;
    out.data.resize(frames * channels);
    for (size_t i = 0; i < out.data.size(); ++i)
        out.data[i] = Sample(data + i * (bits / 8), bits, isFloat);
    return true;
}

// ---- JSON assets -----------------------------------------------------------------------------

bool DecodeJson(std::string_view text, JsonAsset& out, std::string& error) {
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "malformed JSON";
        return false;
    }
    out.text.assign(text);
    out.root = std::move(root);
    return true;
}

bool DecodeMaterial(std::string_view text, MaterialData& out, std::string& error) {
    const auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "a material is a JSON object";
        return false;
    }
    auto shader = root.find("shader");
    if (shader == root.end() || !shader->is_string()) {
        error = "a material names its \"shader\"";
        return false;
    }
    out.shader = shader->get<std::string>();
    if (auto k = root.find("keywords"); k != root.end() && k->is_array())
        for (const auto& v : *k)
            if (v.is_string()) out.keywords.push_back(v.get<std::string>());
    if (auto f = root.find("floats"); f != root.end() && f->is_object())
        for (const auto& [key, v] : f->items())
            if (v.is_number()) out.floats[key] = v.get<float>();
    if (auto c = root.find("colors"); c != root.end() && c->is_object()) {
        for (const auto& [key, v] : c->items()) {
            if (!v.is_array() || v.size() != 4) continue;
            std::array<float, 4> rgba{};
            bool ok = true;
            for (size_t i = 0; i < 4; ++i) {
                ok = ok && v[i].is_number();
                if (ok) rgba[i] = v[i].get<float>();
            }
            if (ok) out.colors[key] = rgba;
        }
    }
    if (auto t = root.find("texture"); t != root.end() && t->is_string())
        out.texture = t->get<std::string>();
    return true;
}

}  // namespace Platform::Content
