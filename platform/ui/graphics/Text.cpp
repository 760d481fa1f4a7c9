/*
 * Lays out a string through TextGenerator and turns the resulting characters into glyph quads. Two
 * caches avoid repeated work: the layout, tied to a rect and colour, and the preferred sizes.
 * Setters clear what they affect, and the next query or mesh build fills it again.
 */
#include "platform/ui/graphics/Text.h"

#include <algorithm>

#include "platform/core/RectTransform.h"

namespace Platform {

Text::Text() : font_(Font::Default()) {
    SetColor(Color(0.196f, 0.196f, 0.196f, 1.0f));
}

// Preferred sizes use -1 as the mark for not computed, so 0 remains a valid cached result for
// empty text.
void Text::Changed() {
    layoutValid_ = false;
    cachedPreferredWidth_ = -1.0f;
    cachedPreferredHeight_ = -1.0f;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string value) {
    ReplaceText(std::move(value));
    OnTextChanged();
}

// An override of OnTextChanged should use this to store its reworked text, since SetText would
// call the hook again.
void Text::ReplaceText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    Changed();
}

void Text::SetFont(std::shared_ptr<Font> f) {
    if (f == font_) return;
    font_ = std::move(f);
    Changed();
}

void Text::SetFontSize(int size) {
    size = std::clamp(size, 1, 1000);
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    Changed();
}

void Text::SetFontStyle(FontStyle s) {
    settings_.fontStyle = s;
    Changed();
}
// Alignment moves lines without changing how much room they need, so the preferred sizes stay
// cached.
void Text::SetAlignment(TextAnchor a) {
    settings_.alignment = a;
    layoutValid_ = false;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    settings_.horizontalOverflow = m;
    Changed();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    settings_.verticalOverflow = m;
    Changed();
}
void Text::SetResizeTextForBestFit(bool v) {
    settings_.bestFit = v;
    Changed();
}
void Text::SetResizeTextMinSize(int v) {
    settings_.minSize = std::clamp(v, 1, 1000);
    Changed();
}
void Text::SetResizeTextMaxSize(int v) {
    settings_.maxSize = std::clamp(v, 1, 1000);
    Changed();
}
void Text::SetLineSpacing(float v) {
    settings_.lineSpacing = v;
    Changed();
}
void Text::SetSupportRichText(bool v) {
    settings_.richText = v;
    Changed();
}

TextSettings Text::settings() const {
    TextSettings s = settings_;
    // A borrowed pointer: the settings must not outlive this text's hold on the font.
    s.font = font_.get();
    s.color = color();
    return s;
}

const TextLayout& Text::layout() {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    // Characters carry their colour, so a colour change needs a new layout even though SetColor
    // does not pass through Changed.
    if (!layoutValid_ || r != layoutRect_ || meshColor_ != color()) {
        layout_ = TextGenerator::Generate(text_, settings(), r);
        layoutRect_ = r;
        meshColor_ = color();
        layoutValid_ = true;
    }
    return layout_;
}

float Text::preferredWidth() const {
    if (cachedPreferredWidth_ < 0.0f) {
        TextSettings s = settings();
        // Best fit picks a size from the available rect; the preferred size is measured at the set
        // font size instead.
        s.bestFit = false;
        cachedPreferredWidth_ = TextGenerator::PreferredWidth(text_, s);
    }
    return cachedPreferredWidth_;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    // Wrapping depends on the width, so a cached height counts just for the width it was measured
    // at.
    if (cachedPreferredHeight_ < 0.0f || cachedHeightForWidth_ != width) {
        TextSettings s = settings();
        s.bestFit = false;
        cachedPreferredHeight_ = TextGenerator::PreferredHeight(text_, s, width);
        cachedHeightForWidth_ = width;
    }
    return cachedPreferredHeight_;
}

void Text::OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r) {
    // Same cache as layout(), but keyed on the rect being drawn, so a layout already made for it
    // is reused.
    if (!layoutValid_ || r != layoutRect_ || meshColor_ != color()) {
        layout_ = TextGenerator::Generate(text_, settings(), r);
        layoutRect_ = r;
        meshColor_ = color();
        layoutValid_ = true;
    }
    for (const TextCharacter& ch : layout_.characters) {
        // Characters without a visible box, such as spaces, stay in the layout but give no quad.
        if (ch.glyphBox.width <= 0.0f || ch.glyphBox.height <= 0.0f) continue;
        AddQuad(out, ch.glyphBox, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), ch.color);
        // Tags the quad just appended with its face and code, so this must directly follow
        // AddQuad.
        out.back().glyphFont = ch.face;
        out.back().glyph = ch.code;
    }
}

}  // namespace Platform
