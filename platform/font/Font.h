#pragma once
// Fonts through FreeType. A Font is one face of a font file; FontSize is that face at one pixel
// size and style, with its line metrics and a cache of glyph metrics and bitmaps. Every piece of
// text measurement (layout, preferred sizes, glyph quads) reads the same FontSize, so what layout
// computes is what a renderer draws.
//
// Bold and italic are made from the regular outline (the default face has no bold or italic
// face): bold widens each glyph by FreeType's emboldening strength (size / 24 pixels, the same as
// FT_GlyphSlot_Embolden) and its advance by the same; italic slants the outline and keeps the
// advance. Glyphs load as outlines with the face's default hinting (FT_LOAD_NO_BITMAP: embedded
// bitmaps are skipped), so every size measures from the same outlines. Fonts live for the process
// once loaded (cached by path and face index).
//
// Layout measures a text at its font size in its own units; a renderer draws each glyph from a
// raster at the size the text is shown (RasterPixelSize, ShownGlyphBox), so an enlarged or
// shrunk text samples its bitmap about one texel per screen pixel instead of stretching the
// layout-size bitmap.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Metrics of one glyph in pixels. advance is the pen advance; the bitmap box is `width` x `height`
// with its top-left corner at (bearingX, bearingY) from the pen position on the baseline (y up).
struct GlyphMetrics {
    float advance = 0.0f;
    int bearingX = 0;
    int bearingY = 0;
    int width = 0;
    int height = 0;
    // False when the face has no glyph for the code point (the missing-glyph box is measured).
    bool present = false;
};

// 8-bit coverage, rows top-down, `width` bytes per row.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // bearingX
    int top = 0;   // bearingY
    std::vector<std::uint8_t> pixels;
};

class Font;

class FontSize {
  public:
    const Font& font() const { return *font_; }
    int pixelSize() const { return pixelSize_; }
    FontStyle style() const { return style_; }
    // Line metrics in pixels: ascender above the baseline (positive), descender below it
    // (negative), and the face's line height (baseline to baseline).
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    // Cached after the first call; never fails (a missing glyph measures as the face's box glyph).
    const GlyphMetrics& Glyph(char32_t code) const;
    // Coverage bitmap of a glyph, rendered on first use and cached: for the renderer's atlas.
    const GlyphBitmap& Bitmap(char32_t code) const;
    // Sum of the advances of a UTF-8 text's code points (no line breaks handled).
    [[nodiscard]] float MeasureAdvance(std::string_view utf8) const;
    // Drops the cached bitmaps (a renderer that let go of this size's atlas); metrics stay, and a
    // bitmap asked for again is rendered again.
    void ReleaseBitmaps() const;
    size_t cachedBitmapCount() const { return bitmaps_.size(); }

    FontSize(const Font* font, int pixelSize, FontStyle style);
    ~FontSize();
    FontSize(const FontSize&) = delete;
    FontSize& operator=(const FontSize&) = delete;

  private:
    void LoadGlyph(char32_t code, GlyphMetrics* metrics, GlyphBitmap* bitmap) const;

    const Font* font_;
    void* size_ = nullptr;  // FT_Size
    int pixelSize_;
    FontStyle style_;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    mutable GlyphMetrics ascii_[128];
    mutable bool asciiLoaded_[128] = {};
    mutable std::unordered_map<char32_t, GlyphMetrics> glyphs_;
    mutable std::unordered_map<char32_t, GlyphBitmap> bitmaps_;
};

class Font {
  public:
    // The client's font: /usr/share/fonts/truetype/wqy/wqy-microhei.ttc (Chinese and Latin).
    static constexpr std::string_view kDefaultPath =
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Loads (once per path and face index) a face of a font file; null with a log line when the
    // file is missing or not a font.
    [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    // The client's font; null (logged once) when it is not installed.
    static const std::shared_ptr<Font>& Default();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    bool HasGlyph(char32_t code) const;
    // The face at a pixel size (clamped to 1..1000) and style, cached.
    const FontSize& AtSize(int pixelSize, FontStyle style = FontStyle::Normal) const;

    // Opaque FreeType face (FT_Face); for the metrics code and tests that ask FreeType directly.
    void* face() const { return face_; }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

  private:
    Font() = default;
    std::string name_;
    std::string path_;
    int faceIndex_ = 0;
    void* face_ = nullptr;
    mutable std::unordered_map<int, std::unique_ptr<FontSize>> sizes_;  // key: size * 4 + style
};

// The pixel size to rasterise glyphs of a `layoutSize` text shown at `shownScale` screen pixels
// per layout pixel. Within 4% of the layout size the layout's own raster serves (the common
// case: nothing more is made). Otherwise the shown size, rounded to a ladder (every size to 48,
// then steps of 2 and 4 pixels above 48 and 96) and clamped to 4..256, so scale tweens and odd
// window sizes reuse a bounded set of sizes.
[[nodiscard]] int RasterPixelSize(int layoutSize, float shownScale);

// A glyph quad's box re-placed for a raster of another size: `layoutBox` (min and max corners in
// the text's own units) is where the layout face's bitmap of `code` lies; the result is where
// the raster face's bitmap of the same glyph lies, on the same pen position and baseline, in the
// same units. The layout box gives the units per layout pixel (a mesh effect may have moved the
// quad, never resized it).
struct GlyphBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
[[nodiscard]] GlyphBox ShownGlyphBox(const FontSize& layout, const FontSize& raster, char32_t code,
                                     const GlyphBox& layoutBox);

// Decodes one code point of UTF-8 at `pos` and advances it; malformed bytes decode as U+FFFD
// one byte at a time.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace Platform
