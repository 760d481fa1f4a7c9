/*
 * Rasterised glyphs are packed on first request into square SDL textures and served from a map
 * afterwards. Get takes the bitmap from the font, finds room on the last page's current shelf,
 * opens a new shelf or a page through NewPage when it does not fit, then uploads the pixels and
 * records their place. The pen fields describe the last page only, so earlier pages are not filled
 * further.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <SDL.h>

#include "platform/font/Font.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
// About sixteen glyphs a row.
int PageSizeFor(const FontSize& font) {
    // Doubles from 256 until sixteen glyph widths fit or the limit is reached: pixel size 20 needs
    // 320 and gets 512.
    int size = 256;
    while (size < font.pixelSize() * 16 && size < GlyphAtlas::kMaxPageSize) size *= 2;
    return size;
}
}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, const FontSize& font)
    : renderer_(renderer), font_(font), pageSize_(PageSizeFor(font)) {}

GlyphAtlas::~GlyphAtlas() {
    for (SDL_Texture* page : pages_) SDL_DestroyTexture(page);
}

bool GlyphAtlas::NewPage() {
    SDL_Texture* page = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!page) {
        Debug::LogError(std::string("renderer: glyph page not created: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    // Start transparent, so bilinear sampling at a glyph's edge reads nothing of its neighbours.
    std::vector<std::uint8_t> clear(size_t(pageSize_) * pageSize_ * 4, 0);
    SDL_UpdateTexture(page, nullptr, clear.data(), pageSize_ * 4);
    pages_.push_back(page);
    penX_ = penY_ = shelfHeight_ = 0;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(char32_t code) {
    auto found = glyphs_.find(code);
    if (found != glyphs_.end()) return found->second;
    // The entry is stored before the checks below, so a glyph without pixels or too large for a
    // page stays cached with a null page and is not tried again.
    AtlasGlyph& g = glyphs_[code];
    const GlyphBitmap& bm = font_.Bitmap(code);
    if (bm.width <= 0 || bm.height <= 0) return g;
    if (bm.width + 2 > pageSize_ || bm.height + 2 > pageSize_) {
        Debug::LogWarning("renderer: a glyph larger than the atlas page is not drawn");
        return g;
    }
    // One pixel of gap around every glyph.
    if (pages_.empty() || penX_ + bm.width + 1 > pageSize_) {
        penX_ = 0;
        penY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    // Tested after the shelf change, which may have moved penY_ down. A glyph taller than its
    // shelf can also fail here while its width still fits.
    if (pages_.empty() || penY_ + bm.height + 1 > pageSize_) {
        if (!NewPage()) return g;
    }
    g.page = pages_.back();
    g.x = penX_ + 1;
    g.y = penY_ + 1;
    g.width = bm.width;
    g.height = bm.height;
    // The next glyph adds its own leading pixel: width 10 at pen 0 fills columns 1 to 10, the pen
    // moves to 11 and the next starts at 12.
    penX_ += bm.width + 1;
    shelfHeight_ = std::max(shelfHeight_, bm.height + 1);

    scratch_.resize(size_t(bm.width) * bm.height * 4);
    for (size_t i = 0, n = size_t(bm.width) * bm.height; i < n; ++i) {
        scratch_[i * 4 + 0] = 255;
        scratch_[i * 4 + 1] = 255;
        scratch_[i * 4 + 2] = 255;
        scratch_[i * 4 + 3] = bm.pixels[i];
    }
    const SDL_Rect dst{g.x, g.y, g.width, g.height};
    SDL_UpdateTexture(g.page, &dst, scratch_.data(), bm.width * 4);
    const float inv = 1.0f / float(pageSize_);
    g.u0 = float(g.x) * inv;
    g.v0 = float(g.y) * inv;
    g.u1 = float(g.x + g.width) * inv;
    g.v1 = float(g.y + g.height) * inv;
    return g;
}

}  // namespace Platform
