/*
 * Turns the items of an immediate-mode pass into quads. Each visible item gives a plate first and
 * then one quad per glyph with an area, so text lies over its own plate and later items lie over
 * earlier ones. Rectangles are flipped to a bottom-left origin once, at the start, and everything
 * after that works with y pointing up.
 */
#include "platform/imgui/GUIDrawList.h"

#include <string_view>

#include "platform/font/Font.h"

namespace Platform {
namespace {

// A quad of the draw list over `r`, given bottom-left based.
DrawQuad& AddRect(DrawList& out, const Rect& r) {
    DrawQuad& q = out.Add();
    q.rect = r;
    // Corners run bottom-left, top-left, top-right, bottom-right; the texture coordinates below
    // must keep the same order.
    q.corners = {glm::vec2(r.x, r.y), glm::vec2(r.x, r.y + r.height),
                 glm::vec2(r.x + r.width, r.y + r.height), glm::vec2(r.x + r.width, r.y)};
    q.uv = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
    return q;
}

// Gives the share of the free space that goes before the text: 0, 0.5 or 1. It relies on the
// anchors being numbered row by row, so value 5 means column 2 (1.0, right) and row 1 (0.5,
// middle).
float Fraction(TextAnchor a, bool horizontal) {
    const int i = static_cast<int>(a);
    const int step = horizontal ? i % 3 : i / 3;  // left/centre/right, upper/middle/lower
    return step * 0.5f;
}

// The text's lines (split at '\n') placed inside `box` (bottom-left based) as the anchor says.
void AddText(DrawList& out, const Rect& box, std::string_view text, const GUIStyle& style) {
    if (text.empty()) return;
    const FontSize& face =
        Font::Default()->AtSize(style.fontSize > 0 ? style.fontSize : kGUIDefaultFontSize);
    size_t lineCount = 1;
    for (char c : text) lineCount += c == '\n' ? 1 : 0;
    const float height = float(lineCount) * face.lineHeight();
    // Upper anchors put the first line's top at the box's top, lower ones the last line's bottom
    // at its bottom.
    float baseline = box.y + box.height - (box.height - height) * Fraction(style.alignment, false) -
                     face.ascender();
    // The <= lets an empty last line after a closing '\n' have its turn, matching lineCount. The
    // loop still ends, because the last line sets start to size + 1.
    for (size_t start = 0; start <= text.size();) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        float width = 0.0f;
        // DecodeUtf8 moves i past the character it reads, which is why the loop has no step of its
        // own. The whole width is needed before the first glyph can be placed.
        for (size_t i = 0; i < line.size();) width += face.Glyph(DecodeUtf8(line, i)).advance;
        float pen = box.x + (box.width - width) * Fraction(style.alignment, true);
        for (size_t i = 0; i < line.size();) {
            const char32_t code = DecodeUtf8(line, i);
            const GlyphMetrics& g = face.Glyph(code);
            // Glyphs without an area, such as a space, add no quad but still move the pen.
            if (g.width > 0 && g.height > 0) {
                DrawQuad& q = AddRect(out, Rect{pen + g.bearingX, baseline + g.bearingY - g.height,
                                                float(g.width), float(g.height)});
                q.color = style.textColor;
                q.glyphFont = &face;
                q.glyph = code;
                // Text too large for its item is cut at the item's edges.
                q.clip = box;
                q.clipped = true;
            }
            pen += g.advance;
        }
        baseline -= face.lineHeight();
        start = stop + 1;
    }
}

}  // namespace

void AppendGUIItems(const std::vector<GUIItem>& items, float screenHeight, DrawList& out) {
    for (const GUIItem& item : items) {
        if (!item.style.visible) continue;
        // The item's bottom edge becomes the new y: on a screen 100 high, an item at y 10 with
        // height 30 lands at 60.
        const Rect box{item.rect.x, screenHeight - item.rect.y - item.rect.height, item.rect.width,
                       item.rect.height};
        AddRect(out, box).color =
            item.kind == GUIItem::Kind::Window ? kGUIWindowPlate : kGUIButtonPlate;
        AddText(out, box, item.text, item.style);
    }
}

}  // namespace Platform
