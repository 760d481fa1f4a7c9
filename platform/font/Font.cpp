/*
 * Loads font faces through FreeType and turns code points into cached metrics and coverage
 * bitmaps. Font::Load keeps each face in a process-wide map, Font::AtSize creates one FontSize per
 * size and style, and both glyph caches fill through FontSize::LoadGlyph. All sizes of a font
 * share one FT_Face with one active size and one glyph slot, so each load first activates its own
 * size and copies its results out. Nothing here takes a lock, so calls that share a font must not
 * run at the same time. The free functions at the end choose a raster size and fit its glyph box
 * to the layout.
 */
#include "platform/font/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/log/Log.h"

namespace Platform {

namespace {

// Initialised on first use. A failure is remembered as null, so it is logged once and not retried.
// The handle is never released here, which leaves it valid when the font map frees its faces at
// process exit.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Debug::LogError("FreeType could not be initialised");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// The map holds a strong reference, so a font outlives its callers' pointers. Only successful
// loads are entered; a path that failed is tried and logged again on the next Load.
std::map<std::pair<std::string, int>, std::shared_ptr<Font>>& LoadedFonts() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;
    return fonts;
}

// Outlines with the face's default hinting; embedded bitmaps are skipped so that every size
// measures from the same outlines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP;

}  // namespace

// Needs pos < s.size(), since the first byte is read unchecked. It advances by at least one byte
// on each path, so decoding loops end. Example: E4 B8 AD starts with 0x4, then 0x138, then 0x4E2D,
// and pos moves by 3.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = 0;
    char32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        code = c & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // pos + extra is the index of the last byte needed, so a sequence cut off by the end of the
    // text is rejected before any read past it.
    if (pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // Smallest code point allowed for each count of continuation bytes. It rejects overlong forms:
    // C0 80 gives 0, below 0x80, and so decodes as two U+FFFD, one per byte.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return code;
}

// ---- Font ----------------------------------------------------------------------------------

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    auto& fonts = LoadedFonts();
    const auto key = std::make_pair(path, faceIndex);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    FT_Library lib = Library();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, path.c_str(), faceIndex, &face) != 0) {
        Debug::LogError("font \"" + path + "\" face " + std::to_string(faceIndex) +
                        " cannot be loaded");
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used. From here the Font owns the
    // face and frees it in its destructor.
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->faceIndex_ = faceIndex;
    font->face_ = face;
    font->name_ = face->family_name ? face->family_name : path;
    fonts.emplace(key, font);
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    // The static also keeps a null result, so a missing default font is not looked for again.
    static const std::shared_ptr<Font> font = Load(std::string(kDefaultPath));
    return font;
}

Font::~Font() {
    // The sizes must go first: FT_Done_Face frees the face's sizes too, and the sizes_ member
    // would otherwise be destroyed only after this body, releasing them a second time.
    sizes_.clear();
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool Font::HasGlyph(char32_t code) const {
    return FT_Get_Char_Index(static_cast<FT_Face>(face_), code) != 0;
}

const FontSize& Font::AtSize(int pixelSize, FontStyle style) const {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    // Styles run from 0 to 3, so size * 4 + style is unique: size 24 in bold italic is 99.
    // Clamping comes first so that sizes 0 and 1 share an entry. The unique_ptr keeps returned
    // references valid when the map grows.
    const int key = pixelSize * 4 + static_cast<int>(style);
    auto it = sizes_.find(key);
    if (it == sizes_.end())
        it = sizes_.emplace(key, std::make_unique<FontSize>(this, pixelSize, style)).first;
    return *it->second;
}

// ---- FontSize ------------------------------------------------------------------------------

FontSize::FontSize(const Font* font, int pixelSize, FontStyle style)
    : font_(font), pixelSize_(pixelSize), style_(style) {
    FT_Face face = static_cast<FT_Face>(font->face());
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) == 0) {
        // FT_Set_Pixel_Sizes changes the face's active size, so the new one has to be activated
        // first. The metrics are in 1/64 pixel, hence the divisions. If no size can be made, size_
        // stays null and glyphs come out with zero metrics and empty bitmaps.
        FT_Activate_Size(size);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        size_ = size;
        ascender_ = face->size->metrics.ascender / 64.0f;
        descender_ = face->size->metrics.descender / 64.0f;
        lineHeight_ = face->size->metrics.height / 64.0f;
    } else {
        Debug::LogError("font \"" + font->name() + "\": size " + std::to_string(pixelSize) +
                        " cannot be set");
    }
}

FontSize::~FontSize() {
    if (size_) FT_Done_Size(static_cast<FT_Size>(size_));
}

// On failure the outputs keep their defaults, and the callers cache those. The styles are applied
// before measuring so that metrics and bitmap both include them.
void FontSize::LoadGlyph(char32_t code, GlyphMetrics* metrics, GlyphBitmap* bitmap) const {
    FT_Face face = static_cast<FT_Face>(font_->face());
    if (!size_) return;
    // Each FontSize has its own FT_Size; the face measures with whichever is active.
    FT_Activate_Size(static_cast<FT_Size>(size_));
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    const int s = static_cast<int>(style_);
    // The style values work as bits, so BoldAndItalic (3) passes both tests.
    if (s & static_cast<int>(FontStyle::Bold)) FT_GlyphSlot_Embolden(slot);
    if (s & static_cast<int>(FontStyle::Italic)) FT_GlyphSlot_Oblique(slot);
    if (metrics) {
        metrics->advance = slot->advance.x / 64.0f;
        metrics->present = index != 0;
        // A glyph without points, such as a space, keeps a zero box but still has its advance.
        // Other boxes are rounded outwards to whole pixels: -10/64 to 600/64 becomes -1 to 10, a
        // width of 11.
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            const int x0 = static_cast<int>(std::floor(box.xMin / 64.0));
            const int x1 = static_cast<int>(std::ceil(box.xMax / 64.0));
            const int y0 = static_cast<int>(std::floor(box.yMin / 64.0));
            const int y1 = static_cast<int>(std::ceil(box.yMax / 64.0));
            metrics->bearingX = x0;
            metrics->bearingY = y1;
            metrics->width = x1 - x0;
            metrics->height = y1 - y0;
        }
    }
    if (bitmap) {
        // Rendering turns the slot's outline into a bitmap in place, so the outline has to be
        // measured before this.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_Bitmap& b = slot->bitmap;
        bitmap->width = static_cast<int>(b.width);
        bitmap->height = static_cast<int>(b.rows);
        bitmap->left = slot->bitmap_left;
        bitmap->top = slot->bitmap_top;
        bitmap->pixels.assign(static_cast<size_t>(b.width) * b.rows, 0);
        // Source rows are pitch bytes apart, which can be more than the width; the copy is packed
        // without padding.
        for (unsigned y = 0; y < b.rows; ++y)
            for (unsigned x = 0; x < b.width; ++x)
                bitmap->pixels[static_cast<size_t>(y) * b.width + x] =
                    b.buffer[static_cast<ptrdiff_t>(y) * b.pitch + x];
    }
}

const GlyphMetrics& FontSize::Glyph(char32_t code) const {
    if (code < 128) {
        if (!asciiLoaded_[code]) {
            LoadGlyph(code, &ascii_[code], nullptr);
            asciiLoaded_[code] = true;
        }
        return ascii_[code];
    }
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    GlyphMetrics m;
    LoadGlyph(code, &m, nullptr);
    return glyphs_.emplace(code, m).first->second;
}

// The returned reference lasts only until ReleaseBitmaps; references from Glyph are not affected
// by it.
const GlyphBitmap& FontSize::Bitmap(char32_t code) const {
    auto it = bitmaps_.find(code);
    if (it != bitmaps_.end()) return it->second;
    GlyphBitmap b;
    LoadGlyph(code, nullptr, &b);
    return bitmaps_.emplace(code, std::move(b)).first->second;
}

void FontSize::ReleaseBitmaps() const {
    bitmaps_.clear();
    // clear() alone can leave the bucket array allocated; rehash(0) lets the map shrink it.
    bitmaps_.rehash(0);
}

int RasterPixelSize(int layoutSize, float shownScale) {
    // Written as a negated comparison so that a NaN scale is caught as well.
    if (layoutSize <= 0 || !(shownScale > 0.0f)) return layoutSize;
    if (std::abs(shownScale - 1.0f) <= 0.04f) return layoutSize;
    const float shown = float(layoutSize) * shownScale;
    // A 40 pixel text at 1.53 shows at 61.2; with step 2 that is 30.6, rounded to 31, giving 62. A
    // 30 pixel text at 3.5 shows at 105 and gives 104 with step 4.
    const int step = shown > 96.0f ? 4 : shown > 48.0f ? 2 : 1;
    const int size = int(std::lround(shown / float(step))) * step;
    return std::clamp(size, 4, 256);
}

GlyphBox ShownGlyphBox(const FontSize& layout, const FontSize& raster, char32_t code,
                       const GlyphBox& layoutBox) {
    // Comparing addresses is enough, as AtSize returns the same object for the same font, size and
    // style.
    if (&layout == &raster) return layoutBox;
    const GlyphMetrics& g = layout.Glyph(code);
    const GlyphMetrics& h = raster.Glyph(code);
    // Units per layout pixel along each axis, from the box the layout bitmap fills.
    const float ux = g.width > 0 ? (layoutBox.x1 - layoutBox.x0) / float(g.width) : 1.0f;
    const float uy = g.height > 0 ? (layoutBox.y1 - layoutBox.y0) / float(g.height) : 1.0f;
    // The pen position on the baseline, then the raster's bitmap box in layout pixels.
    const float penX = layoutBox.x0 - float(g.bearingX) * ux;
    // The box's bottom lies bearingY - height from the baseline. With bearing 15 and height 20
    // that is -5, so the baseline is 5 layout pixels above y0.
    const float baseY = layoutBox.y0 - float(g.bearingY - g.height) * uy;
    // Converts raster pixels to layout pixels. With layout 20 and raster 40 it is 0.5, so for a
    // pen at 100 and one unit per pixel, a raster bearing of 3 and width of 19 give x from 101.5
    // to 111.
    const float r = float(layout.pixelSize()) / float(raster.pixelSize());
    GlyphBox out;
    out.x0 = penX + float(h.bearingX) * r * ux;
    out.y0 = baseY + float(h.bearingY - h.height) * r * uy;
    out.x1 = out.x0 + float(h.width) * r * ux;
    out.y1 = out.y0 + float(h.height) * r * uy;
    return out;
}

float FontSize::MeasureAdvance(std::string_view utf8) const {
    float total = 0.0f;
    // Kerning is not applied, and each malformed byte adds the advance of U+FFFD.
    for (size_t pos = 0; pos < utf8.size();) total += Glyph(DecodeUtf8(utf8, pos)).advance;
    return total;
}

}  // namespace Platform
