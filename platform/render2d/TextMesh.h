#pragma once
// World-space text of the battle scene (card names, zone names): one line or several (split at
// '\n', and with `maxWidth` wrapped before a glyph that would run past it, at the last space of
// the line when there is one) centred on the object, `characterSize` world units per line, drawn
// with the default font as glyph quads through the cameras like any other renderer.
#include <string>

#include "platform/render/Renderer.h"

namespace Platform {

enum class TextMeshAlignment { Left, Center, Right };

class TextMesh final : public Renderer {
  public:
    TextMesh() = default;
    TextMesh(const TextMesh& other) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Height of one line in world units.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size > 0 ? size : 0.01f; }
    // The widest a line may be, in world units; 0 (the default) leaves lines as they are.
    float maxWidth() const { return maxWidth_; }
    void SetMaxWidth(float width) { maxWidth_ = width > 0 ? width : 0.0f; }
    TextMeshAlignment alignment() const { return alignment_; }
    void SetAlignment(TextMeshAlignment a) { alignment_ = a; }

  private:
    std::string text_;
    Color color_{1.0f};
    float characterSize_ = 0.3f;
    float maxWidth_ = 0.0f;
    TextMeshAlignment alignment_ = TextMeshAlignment::Center;
};

}  // namespace Platform
