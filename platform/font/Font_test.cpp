/*
 * Checks a default font's metrics against values taken from FreeType directly, so the font code is
 * measured by an independent route rather than by its own output. The tests then tie each glyph's
 * bitmap to its metrics, compare styled advances with the regular one, and cover a font that
 * cannot be loaded and text that cannot be decoded.
 */
#include "platform/font/Font.h"

#include <gtest/gtest.h>

#include "platform/font/DirectFreeType_testutil.h"

namespace Platform {
namespace {

TEST(FontTest, GlyphMetricsMatchTheFontFileForChineseAndLatin) {
    testing::DirectFreeType ft;
    ASSERT_TRUE(ft.ok());
    const auto& font = Font::Default();
    ASSERT_TRUE(font);
    for (int px : {12, 24, 37}) {
        const FontSize& face = font->AtSize(px);
        EXPECT_FLOAT_EQ(face.lineHeight(), ft.LineHeight(px)) << px;
        for (char32_t c : testing::DirectFreeType::Decode("Ag ,W中文字。"))
            EXPECT_FLOAT_EQ(face.Glyph(c).advance, ft.Advance(c, px))
                << px << " U+" << static_cast<unsigned>(c);
        // Sizes share one face: measuring another size in between changes nothing.
        EXPECT_FLOAT_EQ(face.MeasureAdvance("战斗Battle"), ft.Advance("战斗Battle", px));
    }
    EXPECT_TRUE(font->AtSize(20).Glyph(U'中').present);
    // A character the font lacks still yields a metrics entry, told apart by its present flag.
    EXPECT_FALSE(font->AtSize(20).Glyph(U'\U0001F600').present);
}

TEST(FontTest, BitmapsHaveTheMeasuredBoxAndBoldWidensTheAdvance) {
    const auto& font = Font::Default();
    ASSERT_TRUE(font);
    const FontSize& face = font->AtSize(32);
    for (char32_t c : {U'A', U'g', U'国'}) {
        const GlyphMetrics& m = face.Glyph(c);
        const GlyphBitmap& b = face.Bitmap(c);
        EXPECT_EQ(b.width, m.width);
        EXPECT_EQ(b.height, m.height);
        EXPECT_EQ(b.left, m.bearingX);
        EXPECT_EQ(b.top, m.bearingY);
        // One element per pixel, with no padding at the row ends.
        EXPECT_EQ(b.pixels.size(), static_cast<size_t>(b.width * b.height));
    }
    // FreeType's emboldening strength at 32 px: the em scaled to pixels over 24.
    const FontSize& bold = font->AtSize(32, FontStyle::Bold);
    EXPECT_GT(bold.Glyph(U'A').advance, face.Glyph(U'A').advance);
    // 32 / 24 is about 1.33 px of extra advance; the tolerance leaves room for rounding in the
    // font units.
    EXPECT_NEAR(bold.Glyph(U'A').advance - face.Glyph(U'A').advance, 32.0f / 24.0f, 0.05f);
    EXPECT_FLOAT_EQ(font->AtSize(32, FontStyle::Italic).Glyph(U'A').advance,
                    face.Glyph(U'A').advance);
}

TEST(FontTest, MissingFileAndMalformedUtf8AreHandled) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    const std::string bad = "a\xff\xe4\xb8";  // stray byte, then a cut-off sequence
    size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(bad, pos), U'a');
    EXPECT_EQ(DecodeUtf8(bad, pos), U'\uFFFD');
    EXPECT_EQ(DecodeUtf8(bad, pos), U'\uFFFD');
    // Each undecodable byte gives one replacement character and moves pos by one: \xff takes it to
    // 2, \xe4 to 3 and \xb8 to 4.
    EXPECT_EQ(DecodeUtf8(bad, pos), U'\uFFFD');
    EXPECT_EQ(pos, bad.size());
}

}  // namespace
}  // namespace Platform
