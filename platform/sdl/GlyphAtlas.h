#pragma once
// Glyph bitmaps of one face and size packed into SDL textures (pages of white pixels whose alpha
// is the glyph's coverage), so each glyph quad of the draw list samples its own bitmap: the same
// FreeType bitmap of the face the draw list names (the size the glyph is shown at). Pages are
// sized to the face (256 to 1024 pixels a side), so the many small faces of a frame stay small.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

class FontSize;

struct AtlasGlyph {
    SDL_Texture* page = nullptr;  // null: the glyph has no pixels (a space)
    // The bitmap's place on its page, in pixels (rows top-down) and in texture coordinates.
    int x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class GlyphAtlas {
  public:
    static constexpr int kMaxPageSize = 1024;

    GlyphAtlas(SDL_Renderer* renderer, const FontSize& font);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Packs the glyph on first use. A bitmap larger than a page is not drawn (logged once).
    const AtlasGlyph& Get(char32_t code);
    size_t pageCount() const { return pages_.size(); }
    int pageSize() const { return pageSize_; }
    const FontSize& font() const { return font_; }

  private:
    bool NewPage();

    SDL_Renderer* renderer_;
    const FontSize& font_;
    int pageSize_;
    std::vector<SDL_Texture*> pages_;
    // Shelf packing on the last page.
    int penX_ = 0, penY_ = 0, shelfHeight_ = 0;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace Platform
