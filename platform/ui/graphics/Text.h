#pragma once
// Text: draws a text in its rect through TextGenerator with the text's font (the client's font by
// default), size, style, colour, alignment, overflow, best fit, line spacing and rich text. Its
// preferred width is the unwrapped width, its preferred height the height wrapped at the current
// width. The layout of the current rect is kept until something changes; characters() gives the
// per-character boxes (for hit-testing links and carets).
#include <memory>
#include <string>

#include "platform/font/Font.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/TextGenerator.h"
#include "platform/ui/layout/LayoutInterfaces.h"

namespace Platform {

class Text : public Graphic, public ILayoutElement {
  public:
    Text();
    Text(const Text& other) = default;

    const std::string& text() const { return text_; }
    // Sets the text, then runs OnTextChanged (also when the text is the same).
    void SetText(std::string value);
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f);
    int fontSize() const { return settings_.fontSize; }
    // Clamped to 1..1000.
    void SetFontSize(int size);
    FontStyle fontStyle() const { return settings_.fontStyle; }
    void SetFontStyle(FontStyle s);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return settings_.bestFit; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return settings_.minSize; }
    void SetResizeTextMinSize(int v);
    int resizeTextMaxSize() const { return settings_.maxSize; }
    void SetResizeTextMaxSize(int v);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float v);
    bool supportRichText() const { return settings_.richText; }
    void SetSupportRichText(bool v);

    // The generator's settings for this text (its colour included).
    TextSettings settings() const;
    // Layout for the current rect (made on demand, kept until a change).
    const TextLayout& layout();
    const std::vector<TextCharacter>& characters() { return layout().characters; }
    // Best-fit result (the font size when best fit is off).
    int fontSizeUsed() { return layout().fontSizeUsed; }

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;

  protected:
    void OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r) override;
    // Runs after every SetText, whichever class's setter was called, so that a derived text can
    // rework what it was given (the hyperlink text scans its links here).
    virtual void OnTextChanged() {}
    // Replaces the text without running OnTextChanged (for a derived text's reworked text).
    void ReplaceText(std::string value);

  private:
    void Changed();
    std::string text_;
    std::shared_ptr<Font> font_;
    TextSettings settings_;
    TextLayout layout_;
    Rect layoutRect_{};
    Color meshColor_{-1.0f};  // the colour the layout was made with
    bool layoutValid_ = false;
    mutable float cachedPreferredWidth_ = -1.0f;
    mutable float cachedPreferredHeight_ = -1.0f;
    mutable float cachedHeightForWidth_ = -1.0f;
};

}  // namespace Platform
