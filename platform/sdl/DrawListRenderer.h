#pragma once
// Draws the frame's draw list with an SDL renderer, in the list's order: textured and plain quads
// as triangles (SDL_RenderGeometry), glyph quads from a glyph atlas per face and size, each quad
// clipped to its clip rect, materials reduced to grey, darkness and alpha (MaterialEffect.h).
// Axis-aligned quads are copied as rectangles; the rest (rotated ones) go out as triangles,
// consecutive ones of one texture and clip in one call.
//
// The draw list is in screen pixels from the bottom-left corner; the output is scaled from the
// Screen's size to the renderer's output size and flipped to SDL's top-left rows.
//
// The list's image passes (a camera's blur or grey, DrawList::imagePasses) read the output drawn
// so far back into a picture, run the camera's image effects on it on the CPU (ImagePasses.h)
// and copy the result over the output before the later quads are drawn. Only frames with an
// enabled effect pay for it (BM_BlurredFrame in bench/sdl/FrameBench.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/render/DrawList.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/MaterialEffect.h"

namespace Platform {

class Camera;
class RenderTexture;
class Texture2D;

class DrawListRenderer {
  public:
    explicit DrawListRenderer(SDL_Renderer* renderer);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Clears to `background` and draws every quad; `screenSize` is the size the list was laid
    // out for (Screen::width/height).
    void Draw(const DrawList& list, glm::vec2 screenSize, const Color& background = Colors::black);

    struct Stats {
        size_t quadsDrawn = 0;
        size_t quadsSkipped = 0;  // invisible, clipped away or without pixels
        size_t batches = 0;
        size_t imagePasses = 0;  // run on the picture this frame
    };
    const Stats& lastStats() const { return stats_; }
    size_t textureCount() const { return textures_.size(); }
    size_t atlasCount() const { return atlases_.size(); }
    static constexpr size_t kMaxAtlases = 24;
    MaterialEffects& materials() { return materials_; }
    // Opaque pictures at full alpha are copied without blending (on by default; OpaqueCopy.h).
    void SetOpaqueCopies(bool on) { opaqueCopies_ = on; }

  private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        SDL_Texture* grey = nullptr;
        std::uint64_t version = 0;
        bool opaque = false;  // the whole picture
        const Texture2D* pixels = nullptr;
        // Opacity of the regions copied so far, by their packed rectangle.
        std::unordered_map<std::uint64_t, bool> regions;
        int width = 0, height = 0;
        long lastUsed = 0;
    };
    SDL_Texture* TextureFor(const Texture& texture, bool grey, Uploaded** entry = nullptr);
    bool Opaque(Uploaded& entry, const SDL_Rect& src);
    GlyphAtlas& AtlasFor(const FontSize& font);
    void Flush();
    // The quad as cells x cells quads of the batch.
    void AddGrid(const std::array<SDL_FPoint, 4>& pos, const std::array<SDL_FPoint, 4>& tex,
                 SDL_Color c, int cells);
    void SetClip(bool clipped, const SDL_Rect& clip);
    // Axis-aligned quads (nearly all of them) are copied as rectangles, which SDL's software
    // renderer draws exactly and fast; false for a rotated or sheared quad.
    bool DrawAligned(const DrawQuad& q, SDL_Texture* texture, Uploaded* entry, SDL_Color c,
                     const SDL_Rect& clip, bool flipV, float u0, float v0, float u1, float v1,
                     float sx, float sy, float screenHeight);
    void DropUnused();
    // Runs the camera's image effects on the output drawn so far.
    void ApplyImagePass(const Camera& camera);

    SDL_Renderer* renderer_;
    MaterialEffects materials_;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    // One atlas per face and size drawn; faces not drawn for a while (a scale tween's passing
    // sizes) are let go, and at most kMaxAtlases are kept.
    struct Atlas {
        std::unique_ptr<GlyphAtlas> atlas;
        long lastUsed = 0;
    };
    std::unordered_map<const FontSize*, Atlas> atlases_;
    void DropAtlas(std::unordered_map<const FontSize*, Atlas>::iterator it);
    std::unordered_map<std::uint64_t, bool> reportedTextures_;
    long drawCount_ = 0;
    bool opaqueCopies_ = true;

    // The batch being gathered.
    SDL_Texture* batchTexture_ = nullptr;
    SDL_Rect batchClip_{};
    bool batchClipped_ = false;
    // The renderer's clip rect now.
    bool clipSet_ = false;
    SDL_Rect clip_{};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::uint8_t> scratch_;
    Stats stats_;
    // The image passes' picture read back, their result, and its upload.
    std::shared_ptr<RenderTexture> passSource_, passResult_;
    SDL_Texture* passTexture_ = nullptr;
    int passTextureWidth_ = 0, passTextureHeight_ = 0;
    bool passReadReported_ = false;
};

}  // namespace Platform
