#pragma once
// Text layout: turns a text (with optional rich-text tags) into lines and positioned characters,
// measuring every glyph through FontSize (the same metrics the renderer's glyphs have).
//
// Rich text: <b>..</b>, <i>..</i>, <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name>..</color>,
// <size=N>..</size>. Tags nest; a closing tag that does not match the innermost open one, an
// unknown tag or a malformed one is shown as plain text; tags left open run to the end.
//
// Lines: explicit '\n' always breaks. With HorizontalWrapMode::Wrap, a line breaks before a word
// that would pass the width (spaces end words; every CJK character is a word of its own); a word
// wider than the whole width breaks between characters. Spaces at a wrap are not counted in the
// line's width. Each line is as tall as its tallest run's line height times lineSpacing; the
// block is the sum of its lines. With VerticalWrapMode::Truncate, lines that do not fit in the
// height entirely are dropped (the first line is always kept).
//
// Best fit: the largest size in [minSize, maxSize] at which the text fits the rect (all lines in
// the height; without wrapping also in the width); sizes set by <size> tags scale with it.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Rect.h"
#include "platform/font/Font.h"
#include "platform/render/Color.h"
#include "platform/ui/graphics/TextTypes.h"

namespace Platform {

struct TextSettings {
    const Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    bool richText = true;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

// One shown character. Boxes are in the rect's local space (the same space as the rect passed to
// Generate): `box` spans the pen advance and the line's height (for hit-testing), `glyphBox` the
// glyph's bitmap.
struct TextCharacter {
    char32_t code = 0;
    // Byte offset of the character in the source text (tags included) and its index among the
    // shown characters (tags excluded).
    int sourceIndex = 0;
    int visibleIndex = 0;
    int line = 0;
    Rect box;
    Rect glyphBox;
    Color color{1.0f};
    const FontSize* face = nullptr;
};

struct TextLine {
    int firstCharacter = 0;  // index into characters
    int characterCount = 0;
    float width = 0.0f;
    float height = 0.0f;
    float top = 0.0f;       // y of the line's top, local space
    float baseline = 0.0f;  // y of the baseline, local space
};

struct TextLayout {
    std::vector<TextCharacter> characters;
    std::vector<TextLine> lines;
    // The size used (the best-fit result, or the text's own size).
    int fontSizeUsed = 0;
    // Width of the widest line and height of the whole block (before truncation).
    float width = 0.0f;
    float height = 0.0f;
    // Characters dropped by vertical truncation.
    bool truncated = false;
};

class TextGenerator {
  public:
    // Lays out `text` in `rect` (local space). Without a font the layout is empty.
    [[nodiscard]] static TextLayout Generate(std::string_view text, const TextSettings& settings,
                                             const Rect& rect);
    // Width of the widest line when nothing wraps (best fit off).
    [[nodiscard]] static float PreferredWidth(std::string_view text, const TextSettings& settings);
    // Height of the block when wrapped at `width` (no wrapping with Overflow; best fit off).
    [[nodiscard]] static float PreferredHeight(std::string_view text, const TextSettings& settings,
                                               float width);
};

}  // namespace Platform
