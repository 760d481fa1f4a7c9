#pragma once
// Textures are plain shared objects (std::shared_ptr): pictures with a pixel size, readable RGBA8
// pixels for those loaded from files or made in code, and render textures that a camera draws into.
// The renderer uploads them by id; the user-interface code reads sizes and, for alpha hit tests,
// pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Color.h"

namespace Platform {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Unique in the process, never reused: the renderer's key for uploaded copies.
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // Bumped whenever the contents change, so the renderer knows to upload again.
    std::uint64_t contentVersion() const { return contentVersion_; }

  protected:
    Texture(int width, int height);
    void Touch() { ++contentVersion_; }
    int width_ = 0;
    int height_ = 0;

  private:
    std::uint64_t id_;
    std::string name_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    WrapMode wrapMode_ = WrapMode::Clamp;
    std::uint64_t contentVersion_ = 0;
};

// A picture with RGBA8 pixels, rows bottom-up (row 0 is the bottom of the picture).
class Texture2D final : public Texture {
  public:
    // Sizes below 1 are clamped to 1. Pixels start transparent black.
    static std::shared_ptr<Texture2D> Create(int width, int height);
    // Decodes PNG bytes; null with a log line naming `name` when they are not a valid PNG.
    [[nodiscard]] static std::shared_ptr<Texture2D> LoadPng(const std::vector<std::uint8_t>& bytes,
                                                            const std::string& name = {});
    [[nodiscard]] static std::shared_ptr<Texture2D> LoadPngFile(const std::string& path);

    // Out-of-range coordinates are clamped to the edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Texture coordinates 0..1, nearest pixel.
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // Replaces every pixel; a buffer of the wrong size is refused with an error.
    void SetRgba(std::vector<std::uint8_t> rgba);

    Texture2D(int width, int height);

  private:
    std::vector<std::uint8_t> rgba_;
};

// A texture that a camera draws into (its target). Its picture on the CPU, when something drew
// one (the frame's image effects read the screen back into one): RGBA8, rows top-down, empty
// until then. Blits between render textures with pictures run their passes on these pixels.
class RenderTexture final : public Texture {
  public:
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);
    int depth() const { return depth_; }
    // Changes the size; the renderer reallocates on its next frame (the picture is dropped).
    void Resize(int width, int height);

    // Empty, or width * height * 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // The picture to fill in place: sized (and kept) at width * height * 4 bytes.
    std::vector<std::uint8_t>& WritablePixels();

    RenderTexture(int width, int height, int depthBits);

  private:
    int depth_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace Platform
