/*
 * Holds the pixel storage behind textures: PNG decoding, pixel access and the CPU picture of
 * render textures. LoadPngFile reads a file's bytes and hands them to LoadPng, which decodes them,
 * flips the rows and stores them through SetRgba. Changes to pixels or to a render texture's size
 * end in Touch, whose counter tells the renderer that its uploaded copy is stale.
 */
#include "platform/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

namespace Platform {

namespace {
// Atomic, so textures made on different threads still get distinct ids; counting starts at 1.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTextureId()) {}

// The base constructor has already clamped the sizes, so a request for 0 x 0 gets a buffer of 4
// bytes.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height), rgba_(static_cast<size_t>(width_) * height_ * 4, 0) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::vector<std::uint8_t>& bytes,
                                              const std::string& name) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Debug::LogError("texture \"" + name + "\" is not a valid PNG");
        return nullptr;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts palette or grey pictures to four
    // 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    // A header claiming a huge picture is refused before anything is allocated: at most 8192 on
    // a side and 16 million pixels (64 MiB of RGBA).
    constexpr unsigned kMaxSide = 8192;
    // 16 << 20 is 16777216, so 8192 x 2048 just passes, while 8192 x 4096 is refused although both
    // sides are allowed.
    constexpr unsigned long long kMaxPixels = 16ull << 20;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide ||
        static_cast<unsigned long long>(image.width) * image.height > kMaxPixels) {
        // The header read left decoder state allocated, and png_image_finish_read, which would
        // release it, is not reached on this path.
        png_image_free(&image);
        Debug::LogError("texture \"" + name + "\" has an unsupported size");
        return nullptr;
    }
    std::vector<std::uint8_t> topDown(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, topDown.data(), 0, nullptr)) {
        Debug::LogError("texture \"" + name + "\" could not be decoded: " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    auto tex = Create(w, h);
    tex->SetName(name);
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<std::uint8_t> bottomUp(topDown.size());
    // PNG stores the top row first, so the rows are copied in reverse: with h = 3, row 0 comes
    // from row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(bottomUp.data() + static_cast<size_t>(y) * row,
                    topDown.data() + static_cast<size_t>(h - 1 - y) * row, row);
    tex->SetRgba(std::move(bottomUp));
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("texture file \"" + path + "\" cannot be read");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return LoadPng(bytes, path);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    // Clamping first keeps the value within a byte; rounding then turns 0.5 (127.5) into 128.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
    Touch();
}

// With a width of 2, u = 0.9 gives column 1; u = 1 gives column 2, which GetPixel clamps back to
// 1. The wrap mode plays no part.
Color Texture2D::GetPixelBilinear(float u, float v) const {
    return GetPixel(static_cast<int>(std::floor(u * width_)),
                    static_cast<int>(std::floor(v * height_)));
}

void Texture2D::SetRgba(std::vector<std::uint8_t> rgba) {
    // GetPixel and SetPixel index the buffer from width and height alone, so its size must always
    // match them.
    if (rgba.size() != static_cast<size_t>(width_) * height_ * 4) {
        Debug::LogError("texture \"" + name() + "\": pixel buffer of the wrong size refused");
        return;
    }
    rgba_ = std::move(rgba);
    Touch();
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), depth_(depthBits) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Dropping the old picture keeps the rule that the buffer is either empty or fits the current
    // size.
    pixels_.clear();
    Touch();
}

// The version rises on the call, not on the writes that follow, so ask again for each new picture
// instead of keeping the reference.
std::vector<std::uint8_t>& RenderTexture::WritablePixels() {
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    Touch();
    return pixels_;
}

}  // namespace Platform
