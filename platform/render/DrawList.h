#pragma once
// The frame's draw list: every quad the user interface draws this frame, in drawing order (first
// drawn first). The user-interface rebuild fills it once per frame, in the render phase, and only
// when something changed; tests read it and the window layer's renderer draws it.
//
// Positions are screen pixels from the bottom-left corner. A quad either samples `texture` at its
// UVs (null texture: plain colour) or, when `glyph` is set, draws that glyph's bitmap from the
// renderer's glyph atlas (UVs then run 0..1 over the glyph's bitmap, v = 1 at its top row, which
// is the first row of GlyphBitmap::pixels; the face is the raster at the size the glyph is shown,
// which may differ from the face the text was laid out with). The colour multiplies the
// texture. A quad is clipped to `clip` when `clipped` is set.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Rect.h"
#include "platform/render/Color.h"

namespace Platform {

class Camera;
class Texture;
class Material;
class Object;
class FontSize;

struct DrawQuad {
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uv{};
    Color color{1.0f};
    // The corners' bounding box.
    Rect rect;
    Rect clip;
    bool clipped = false;
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    // Glyph quads: the face and size the glyph comes from and its code point.
    const FontSize* glyphFont = nullptr;
    char32_t glyph = 0;
    // Sorting layer value and order of the canvas that drew it.
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    // Interface quads: the drawing rank of their canvas among the frame's canvases (ascending
    // along the interface's list), where scene views placed under a panel are slotted in.
    int canvasRank = 0;
    // The graphic that made it (valid during the frame the list was built in).
    const Object* source = nullptr;
};

// After the first `end` quads are drawn, the picture drawn so far goes through `camera`'s image
// effects (ImageEffects.h) before the rest is drawn over it.
struct ImagePass {
    size_t end = 0;
    const Camera* camera = nullptr;
};

class DrawList {
  public:
    const std::vector<DrawQuad>& quads() const { return quads_; }
    size_t size() const { return quads_.size(); }
    bool empty() const { return quads_.empty(); }
    const DrawQuad& operator[](size_t i) const { return quads_[i]; }
    // Counts rebuilds, so a renderer can skip re-uploading an unchanged list.
    std::uint64_t version() const { return version_; }

    const std::vector<ImagePass>& imagePasses() const { return passes_; }

    // Building (the user-interface rebuild): keeps the capacity, so steady frames allocate nothing.
    void Clear() {
        quads_.clear();
        passes_.clear();
        ++version_;
    }
    // The camera's image effects run on what the quads added so far drew.
    void AddImagePass(const Camera* camera) { passes_.push_back({quads_.size(), camera}); }
    DrawQuad& Add() { return quads_.emplace_back(); }
    void RemoveLast() { quads_.pop_back(); }

  private:
    std::vector<DrawQuad> quads_;
    std::vector<ImagePass> passes_;
    std::uint64_t version_ = 0;
};

}  // namespace Platform
