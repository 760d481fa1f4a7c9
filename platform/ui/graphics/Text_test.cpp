/*
 * Checks text layout against line breaks and widths predicted separately from the font's own
 * advances, then checks that the Text component draws what the layout says. OracleLines makes the
 * prediction and LineText turns laid-out characters back into UTF-8 for comparison. The generator
 * tests call Generate directly, while the component tests build a canvas with a label and must
 * tick the engine before reading the draw list. The last test covers how the raster size follows
 * the scale. Tests that need the default font assert it before using it, because Settings takes a
 * raw pointer from it.
 */
#include "platform/ui/graphics/Text.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/font/DirectFreeType_testutil.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace Platform {
namespace {

const std::string kLatin = "The quick brown fox jumps over the lazy dog";
// Has no punctuation or spaces, because the oracle breaks between any two characters and knows
// nothing of the generator's punctuation rules.
const std::string kChinese = "卡牌对战游戏的客户端需要准确的文字排版和换行";

// Lines as the font file itself predicts them: greedy, breaking between words (Latin) or between
// any two characters (Chinese), a line's width being its text without trailing spaces.
std::vector<std::string> OracleLines(testing::DirectFreeType& ft, const std::string& text, int px,
                                     float width, bool chinese) {
    // Splits the text into unbreakable units first, then fills lines with them. Words must be
    // separated by single spaces. A word wider than the width stays whole here, while the
    // generator would split it, so the wrap cases need widths that hold every word.
    std::vector<std::string> units;
    if (chinese) {
        for (size_t pos = 0; pos < text.size();) {
            const size_t start = pos;
            DecodeUtf8(text, pos);
            units.push_back(text.substr(start, pos - start));
        }
    } else {
        size_t start = 0;
        while (start < text.size()) {
            size_t space = text.find(' ', start);
            if (space == std::string::npos) space = text.size();
            units.push_back(text.substr(start, space - start));
            // For the last word this steps past the end of the text, which ends the loop.
            start = space + 1;
        }
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& u : units) {
        // Measures the whole candidate line, including the space between words, instead of adding
        // up unit widths. A finished line therefore has no trailing space to remove.
        const std::string candidate = line.empty() ? u : line + (chinese ? "" : " ") + u;
        // The empty check keeps an oversized first unit from producing a blank line before it.
        if (!line.empty() && ft.Advance(candidate, px) > width) {
            lines.push_back(line);
            line = u;
        } else {
            line = candidate;
        }
    }
    // The last line is still open when the units run out. Empty text yields one empty line, as the
    // generator does.
    lines.push_back(line);
    return lines;
}

// Encodes one- to three-byte sequences, which covers the samples: U+4E2D becomes E4 B8 AD.
// Trailing spaces are removed at the end because the layout keeps them as characters and the
// oracle's lines have none.
std::string LineText(const TextLayout& layout, const TextLine& line) {
    std::string out;
    for (int i = 0; i < line.characterCount; ++i) {
        const char32_t c = layout.characters[line.firstCharacter + i].code;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The font pointer is borrowed and is null without a default font. Everything else keeps its
// default, so text wraps, truncates and starts at the upper left unless a test changes it.
TextSettings Settings(int size) {
    TextSettings s;
    s.font = Font::Default().get();
    s.fontSize = size;
    return s;
}

struct WrapCase {
    const std::string* text;
    bool chinese;
    int px;
    float width;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, LinesAndWidthsMatchTheFontsOwnAdvances) {
    testing::DirectFreeType ft;
    ASSERT_TRUE(ft.ok() && Font::Default());
    const WrapCase& c = GetParam();
    // The height of 2000 leaves room for every line of these samples, so truncation cannot hide a
    // wrong line count.
    const TextLayout layout =
        TextGenerator::Generate(*c.text, Settings(c.px), Rect{0, 0, c.width, 2000});
    const auto expected = OracleLines(ft, *c.text, c.px, c.width, c.chinese);
    ASSERT_EQ(layout.lines.size(), expected.size());
    // Tops are measured from the rect's upper edge, 0 + 2000, and go down by one line height each
    // because lineSpacing is 1.
    float top = 2000.0f;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(LineText(layout, layout.lines[i]), expected[i]) << i;
        EXPECT_NEAR(layout.lines[i].width, ft.Advance(expected[i], c.px), 1e-3f);
        EXPECT_LE(layout.lines[i].width, c.width);
        EXPECT_NEAR(layout.lines[i].top, top, 1e-3f);
        top -= ft.LineHeight(c.px);
    }
    EXPECT_NEAR(layout.height, expected.size() * ft.LineHeight(c.px), 1e-3f);
    // Character boxes follow the advances from the line's left edge.
    const TextLine& first = layout.lines[0];
    // The pen starts at 0 because the rect begins there and the text is left-aligned. Spaces are
    // included in the walk, since they have boxes too.
    float x = 0.0f;
    for (int i = 0; i < first.characterCount; ++i) {
        const TextCharacter& ch = layout.characters[first.firstCharacter + i];
        EXPECT_NEAR(ch.box.x, x, 1e-3f);
        x += ft.Advance(ch.code, c.px);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, TextWrapTest,
                         ::testing::Values(WrapCase{&kLatin, false, 24, 200.0f},
                                           WrapCase{&kLatin, false, 31, 333.0f},
                                           WrapCase{&kChinese, true, 24, 200.0f},
                                           WrapCase{&kChinese, true, 40, 500.0f}));

TEST(TextGeneratorTest, BestFitPicksTheLargestSizeThatFits) {
    testing::DirectFreeType ft;
    ASSERT_TRUE(ft.ok() && Font::Default());
    struct Case {
        const std::string* text;
        bool chinese;
        float w, h;
    };
    for (const Case& c : {Case{&kLatin, false, 300, 100}, Case{&kChinese, true, 260, 150},
                          Case{&kLatin, false, 900, 60}}) {
        TextSettings s = Settings(14);
        s.bestFit = true;
        s.minSize = 10;
        s.maxSize = 60;
        const TextLayout layout = TextGenerator::Generate(*c.text, s, Rect{0, 0, c.w, c.h});
        // Matches the generator's fallback to minSize when no size fits.
        int expected = 10;
        // Tries each size from the top down, so the expected answer does not depend on the
        // assumption behind bisection that smaller sizes fit whenever a larger one does.
        for (int px = 60; px >= 10; --px) {
            const auto lines = OracleLines(ft, *c.text, px, c.w, c.chinese);
            bool fits = lines.size() * ft.LineHeight(px) <= c.h;
            // Needed because the oracle leaves an oversized word whole, so a line of its own can
            // still be too wide.
            for (const auto& l : lines) fits = fits && ft.Advance(l, px) <= c.w;
            if (fits) {
                expected = px;
                break;
            }
        }
        EXPECT_EQ(layout.fontSizeUsed, expected) << *c.text << " in " << c.w << "x" << c.h;
        EXPECT_FALSE(layout.truncated);
    }
}

TEST(TextGeneratorTest, RichTextTagsStyleTheirSpansAndBadTagsShowAsText) {
    ASSERT_TRUE(Font::Default());
    // The last two tags are the bad ones: one has an unknown name and the other closes an italic
    // that was never opened.
    const std::string text = "<b>Hi</b> <color=#ff000080>red</color> <size=40>big</size> <x></i>";
    const TextLayout layout = TextGenerator::Generate(text, Settings(20), Rect{0, 0, 2000, 500});
    std::string shown;
    for (const auto& ch : layout.characters) shown += static_cast<char>(ch.code);
    EXPECT_EQ(shown, "Hi red big <x></i>");
    const auto& chars = layout.characters;
    EXPECT_EQ(chars[0].face->style(), FontStyle::Bold);
    // Index 3 is the 'r' of "red", after 'H', 'i' and a space. A normal style here shows that the
    // closing bold tag took effect.
    EXPECT_EQ(chars[3].face->style(), FontStyle::Normal);
    EXPECT_EQ(chars[3].color, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    // Source offsets count tag bytes: 10 for the bold part and the space after it plus 17 for the
    // colour tag put "red" at 27, while its visible index is 3.
    EXPECT_EQ(chars[3].sourceIndex, static_cast<int>(text.find("red")));
    EXPECT_EQ(chars[3].visibleIndex, 3);
    EXPECT_EQ(chars[7].face->pixelSize(), 40);
    EXPECT_EQ(chars[0].face->pixelSize(), 20);
    // The tall run makes its line as tall as a 40 px line.
    EXPECT_FLOAT_EQ(layout.lines[0].height, Font::Default()->AtSize(40).lineHeight());
    // An open tag runs to the end; a closing tag out of order is plain text.
    const TextLayout open =
        TextGenerator::Generate("a<i>b</b>c", Settings(20), Rect{0, 0, 500, 99});
    ASSERT_EQ(open.characters.size(), 7u);  // a, b, </b> shown, c
    EXPECT_EQ(open.characters[6].face->style(), FontStyle::Italic);
    TextSettings plain = Settings(20);
    plain.richText = false;
    // With rich text off the tags are ordinary characters: 3 + 1 + 4 = 8.
    EXPECT_EQ(TextGenerator::Generate("<b>x</b>", plain, Rect{0, 0, 500, 99}).characters.size(),
              8u);
}

TEST(TextGeneratorTest, PunctuationStaysWithItsNeighbour) {
    ASSERT_TRUE(Font::Default());
    // One ideograph's advance stands for all of them, including full-width punctuation, so widths
    // can be given as a number of characters.
    const float adv = Font::Default()->AtSize(20).Glyph(U'中').advance;
    struct Case {
        std::string text;
        int charsPerLine;  // how many ideographs the width holds
        std::vector<int> lineLengths;
    };
    // In the bracket case the fifth character overflows, but a break before it would leave the
    // bracket at the line's end. The last opportunity is before the bracket, at index 3, which
    // gives 3 and 4. The sample without punctuation shows the plain split of 4 and 2.
    for (const Case& c : {
             // The comma would start line 2: the character before it moves down with it.
             Case{"一二三四，五六", 4, {3, 4}},
             // An opening bracket would end line 1: it moves down to its character.
             Case{"一二三（四五）", 4, {3, 4}},
             Case{"一二三四五六", 4, {4, 2}},
         }) {
        TextSettings s = Settings(20);
        // The extra half pixel lets the intended number of characters fit despite rounding, yet is
        // far too small for one more.
        const TextLayout layout =
            TextGenerator::Generate(c.text, s, Rect{0, 0, adv * c.charsPerLine + 0.5f, 500});
        std::vector<int> lengths;
        for (const TextLine& l : layout.lines) lengths.push_back(l.characterCount);
        EXPECT_EQ(lengths, c.lineLengths) << c.text;
    }
}

TEST(TextGeneratorTest, AlignmentTruncationAndLineSpacing) {
    testing::DirectFreeType ft;
    ASSERT_TRUE(ft.ok() && Font::Default());
    TextSettings s = Settings(20);
    s.alignment = TextAnchor::MiddleCenter;
    // Centred on the origin, so y runs from -50 to 50 and the expected top is measured down from
    // 50. A rect starting at 0 would not show whether its offset is applied.
    const Rect rect{-100, -50, 200, 100};
    const TextLayout one = TextGenerator::Generate("Hello", s, rect);
    const float w = ft.Advance("Hello", 20), lh = ft.LineHeight(20);
    EXPECT_NEAR(one.characters[0].box.x, -100 + (200 - w) / 2, 1e-3f);
    EXPECT_NEAR(one.lines[0].top, 50 - (100 - lh) / 2, 1e-3f);

    s.alignment = TextAnchor::UpperLeft;
    // Two and a half line heights: two lines fit and the third would need three, so a partly
    // visible line must be dropped.
    const Rect twoLines{0, 0, 500, lh * 2.5f};
    const TextLayout cut = TextGenerator::Generate("a\nb\nc\nd", s, twoLines);
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    // The reported height is that of the whole block of four lines, although two were dropped.
    EXPECT_NEAR(cut.height, 4 * lh, 1e-3f);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = 1.5f;
    const TextLayout all = TextGenerator::Generate("a\nb\nc\nd", s, twoLines);
    EXPECT_EQ(all.lines.size(), 4u);
    // Spacing multiplies the line height, so neighbouring tops are 1.5 line heights apart.
    EXPECT_NEAR(all.lines[1].top - all.lines[2].top, lh * 1.5f, 1e-3f);
}

// Builds a fresh engine, canvas and label for each test. The engine is a member, so it exists
// before SetUp creates objects, and text_ is a plain pointer that the fixture does not delete.
class TextComponentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        GameObject* root = GameObject::CreateUI("Canvas");
        root->AddComponent<Canvas>();
        GameObject* go = GameObject::CreateUI("Label");
        go->transform()->SetParent(root->transform(), false);
        text_ = go->AddComponent<Text>();
    }
    Engine engine_;
    Text* text_ = nullptr;
};

TEST_F(TextComponentTest, PreferredSizesComeFromTheFontAndGlyphQuadsFromTheLayout) {
    testing::DirectFreeType ft;
    ASSERT_TRUE(ft.ok() && Font::Default());
    text_->SetFontSize(26);
    text_->SetText(kChinese);
    // The preferred width is that of the text on one line, so it can be checked before the label
    // gets a size.
    EXPECT_NEAR(text_->preferredWidth(), ft.Advance(kChinese, 26), 1e-3f);
    // Must come before the height check, because the label's width of 300 is what the text wraps
    // at.
    text_->rectTransform()->SetSizeDelta({300.0f, 100.0f});
    const auto lines = OracleLines(ft, kChinese, 26, 300.0f, true);
    EXPECT_NEAR(text_->preferredHeight(), lines.size() * ft.LineHeight(26), 1e-3f);
    text_->SetText(kLatin);
    EXPECT_NEAR(text_->preferredWidth(), ft.Advance(kLatin, 26), 1e-3f);

    // The quads drawn are the glyph boxes of the layout, one per inked character.
    engine_.Tick(0.016);
    const DrawList& list = UISystem::Current().drawList();
    size_t inked = 0;
    // Spaces have an empty bitmap and draw no quad, so they are not counted.
    for (const auto& ch : text_->characters()) inked += ch.glyphBox.width > 0 ? 1 : 0;
    ASSERT_EQ(list.size(), inked);
    const TextCharacter& t = text_->characters()[0];
    // The label sits at the centre of the 1080 x 1920 canvas.
    EXPECT_NEAR(list[0].rect.x, 540.0f + t.glyphBox.x, 1e-3f);
    EXPECT_NEAR(list[0].rect.y, 960.0f + t.glyphBox.y, 1e-3f);
    EXPECT_EQ(list[0].glyph, U'T');
    // Compares addresses, so it also requires AtSize to return the same face object for repeated
    // requests.
    EXPECT_EQ(list[0].glyphFont, &Font::Default()->AtSize(26));
}

// A text shown enlarged (a card face at 2.6 or 3.5 times) or shrunk (a 540 x 960 window) keeps
// its layout in its own units, and each glyph is drawn from a raster at the size shown: its quad
// covers about one screen pixel per texel of the glyph's bitmap, not a layout-size bitmap blown
// up or squeezed.
TEST_F(TextComponentTest, AScaledTextIsRasterisedAtItsShownSize) {
    ASSERT_TRUE(Font::Default());
    const std::string sample = "此出战力Ag";
    text_->SetFontSize(20);
    text_->SetText(sample);
    text_->rectTransform()->SetSizeDelta({400.0f, 60.0f});
    engine_.Tick(0.016);
    // A copy, not a reference, since later ticks could otherwise change the baseline that the
    // scaled layouts are compared with.
    const std::vector<TextCharacter> designLayout = text_->characters();
    struct Case {
        float scale;
        int rasterSize;
    };
    // The raster size is the font size of 20 times the scale: 2.6 gives 52, 3.5 gives 70 and 0.5
    // gives 10.
    for (const Case c : {Case{2.6f, 52}, Case{3.5f, 70}, Case{0.5f, 10}, Case{1.0f, 20}}) {
        SCOPED_TRACE(c.scale);
        text_->transform()->SetLocalScale({c.scale, c.scale, 1.0f});
        engine_.Tick(0.016);
        // Layout: unchanged, in design units.
        ASSERT_EQ(text_->characters().size(), designLayout.size());
        for (size_t i = 0; i < designLayout.size(); ++i)
            EXPECT_EQ(text_->characters()[i].glyphBox, designLayout[i].glyphBox);
        const DrawList& list = UISystem::Current().drawList();
        // Stops here on an empty list; otherwise the loop below would pass without checking
        // anything and list[0] would be out of range.
        ASSERT_FALSE(list.empty());
        for (const DrawQuad& q : list.quads()) {
            ASSERT_NE(q.glyphFont, nullptr);
            EXPECT_EQ(q.glyphFont->pixelSize(), c.rasterSize);
            const GlyphBitmap& bitmap = q.glyphFont->Bitmap(q.glyph);
            EXPECT_NEAR(q.rect.height, float(bitmap.height), 1.5f) << uint32_t(q.glyph);
            EXPECT_NEAR(q.rect.width, float(bitmap.width), 1.5f) << uint32_t(q.glyph);
        }
        // The glyphs stand where the layout put them, scaled about the label's centre (within a
        // layout pixel: the bearings are whole pixels of their own size).
        const DrawQuad& first = list[0];
        const Rect& box = designLayout[0].glyphBox;
        // One layout pixel covers c.scale screen pixels, so the tolerance grows with the scale:
        // 3.1 at 2.6, but 1.0 at 0.5.
        EXPECT_NEAR(first.rect.x, 540.0f + box.x * c.scale, c.scale + 0.5f);
        EXPECT_NEAR(first.rect.y, 960.0f + box.y * c.scale, c.scale + 0.5f);
    }
}

TEST(RasterPixelSizeTest, FollowsTheShownSizeOnABoundedLadder) {
    struct Case {
        int layout;
        float scale;
        int raster;
    };
    // Besides plain products such as 26 x 0.5 = 13, the cases cover a small change that keeps its
    // size (20.6 stays 20), the upper bound (640 becomes 256) and the lower bound (1 becomes 4).
    for (const Case c :
         {Case{20, 1.0f, 20}, Case{20, 1.03f, 20}, Case{20, 0.5f, 10}, Case{26, 0.5f, 13},
          Case{20, 2.6f, 52}, Case{40, 2.6f, 104}, Case{32, 20.0f, 256}, Case{10, 0.1f, 4}}) {
        SCOPED_TRACE(std::to_string(c.layout) + " x " + std::to_string(c.scale));
        EXPECT_EQ(RasterPixelSize(c.layout, c.scale), c.raster);
    }
    // A scale tween from 0 to 3 passes through a bounded set of sizes.
    std::set<int> sizes;
    // Steps the scale by 0.001. Plain rounding of 40 times the scale would give 121 sizes, 0 to
    // 120, so the limit of 80 fails unless nearby scales share a raster size.
    for (int i = 0; i <= 3000; ++i) sizes.insert(RasterPixelSize(40, float(i) / 1000.0f));
    EXPECT_LE(sizes.size(), 80u);
}

}  // namespace
}  // namespace Platform
