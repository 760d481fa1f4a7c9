// The overlay's quads: plates flipped to the draw list's bottom-left origin, glyphs inside their
// item and in its text colour, aligned by the style, and nothing for an invisible style.
#include "platform/imgui/GUIDrawList.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(GUIDrawList, PlatesFlipToBottomLeftAndGlyphsStayInsideTheirItem) {
    GUIStyle white = GUI::skin().button;
    white.textColor = Colors::white;
    GUIStyle tap = white;
    tap.visible = false;
    const std::vector<GUIItem> items = {
        {GUIItem::Kind::Button, -1, Rect{0, 0, 50, 50}, "hidden", tap},
        {GUIItem::Kind::Window, 0, Rect{100, 200, 300, 200}, "", GUI::skin().window},
        {GUIItem::Kind::Button, 0, Rect{120, 320, 100, 60}, "OK", white},
    };
    DrawList out;
    AppendGUIItems(items, 1000.0f, out);
    ASSERT_GE(out.size(), 4u);  // two plates and the two glyphs of "OK"
    EXPECT_EQ(out[0].rect.x, 100.0f);
    EXPECT_EQ(out[0].rect.y, 600.0f);  // 1000 - 200 - 200
    EXPECT_EQ(out[0].color.a, kGUIWindowPlate.a);
    EXPECT_EQ(out[1].rect.y, 620.0f);  // 1000 - 320 - 60
    float left = 1e9f, right = -1e9f;
    for (size_t i = 2; i < out.size(); ++i) {
        const DrawQuad& q = out[i];
        EXPECT_NE(q.glyph, 0u);
        EXPECT_EQ(q.color.r, 1.0f);
        EXPECT_GE(q.rect.y, 620.0f);
        EXPECT_LE(q.rect.y + q.rect.height, 680.0f);
        left = std::min(left, q.rect.x);
        right = std::max(right, q.rect.x + q.rect.width);
    }
    // Centred: about as much room on either side.
    EXPECT_NEAR(left - 120.0f, 220.0f - right, 6.0f);
}

TEST(GUIDrawList, MultiLineTitlesGiveOneRowOfGlyphsPerLine) {
    GUIStyle style = GUI::skin().window;
    style.fontSize = 20;
    DrawList out;
    AppendGUIItems({{GUIItem::Kind::Window, 0, Rect{0, 0, 400, 200}, "A\nB", style}}, 200.0f, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_GT(out[1].rect.y, out[2].rect.y);  // the first line above the second
}

}  // namespace
}  // namespace Platform
