#include "platform/render/Texture.h"

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>

namespace Platform {
namespace {

// Encodes RGBA rows (top row first, as PNG stores them) with libpng's simplified writer.
std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<std::uint8_t>& topDown) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, topDown.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(
        png_image_write_to_memory(&image, out.data(), &size, 0, topDown.data(), 0, nullptr));
    out.resize(size);
    return out;
}

TEST(TextureTest, PngDecodesWithRowZeroAtTheBottom) {
    // Two rows: red on top, blue at the bottom.
    const std::vector<std::uint8_t> topDown = {255, 0, 0,   255, 255, 0, 0,   255,
                                               0,   0, 255, 128, 0,   0, 255, 128};
    auto tex = Texture2D::LoadPng(EncodePng(2, 2, topDown), "flag");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->name(), "flag");
    EXPECT_EQ(tex->GetPixel(0, 0), Color(0, 0, 1, 128 / 255.0f));
    EXPECT_EQ(tex->GetPixel(1, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(tex->GetPixelBilinear(0.9f, 0.9f), Color(1, 0, 0, 1));
    EXPECT_EQ(tex->GetPixel(-5, 99), tex->GetPixel(0, 1));  // clamped to the edge
}

TEST(TextureTest, BadPngBytesAndOversizedPicturesAreRefused) {
    auto good = EncodePng(1, 1, {1, 2, 3, 4});
    std::vector<std::vector<std::uint8_t>> bad = {{}, {1, 2, 3}};
    bad.emplace_back(good.begin(), good.begin() + good.size() / 2);  // cut short
    for (const auto& bytes : bad) EXPECT_EQ(Texture2D::LoadPng(bytes, "bad"), nullptr);
    // A well-formed header claiming 9000 x 9000 pixels (IHDR's size fields patched and its
    // checksum made again) is refused before its pixels are allocated.
    auto huge = good;
    const std::uint8_t side[4] = {0, 0, 0x23, 0x28};  // 9000, big-endian
    std::memcpy(huge.data() + 16, side, 4);
    std::memcpy(huge.data() + 20, side, 4);
    const uLong crc = crc32(0, huge.data() + 12, 17);  // chunk type and its 13 data bytes
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    EXPECT_EQ(Texture2D::LoadPng(huge, "huge"), nullptr);
    auto tex = Texture2D::Create(2, 2);
    const auto before = tex->contentVersion();
    tex->SetRgba(std::vector<std::uint8_t>(3));  // wrong size: refused, nothing changes
    EXPECT_EQ(tex->contentVersion(), before);
}

}  // namespace
}  // namespace Platform
