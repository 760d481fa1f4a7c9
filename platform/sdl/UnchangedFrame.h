#pragma once
// Benchmark: BM_IdleFrame in bench/sdl/FrameBench.cpp (a whole frame of a still window, with and
// without this record).
//
// What the last drawn frame looked like, quad by quad, as the renderer would draw it: the draw
// list's geometry, colours and clips, each texture by id and content version, each material by
// the effect it reduces to, the image passes, and the output and screen sizes and background. A
// frame equal to the last one need not be drawn again: the window (or surface) still shows it. Most
// frames of a screen nobody touches are such frames, and drawing 1080 x 1920 pixels costs far more
// than this comparison of a few hundred quads.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/MaterialEffect.h"

namespace Platform {

class UnchangedFrame {
  public:
    // True when this frame would draw exactly what was drawn last; otherwise records it as the
    // last frame and returns false (the caller then draws it).
    [[nodiscard]] bool SameAsLast(const DrawList& list, glm::ivec2 outputSize, glm::vec2 screenSize,
                                  const Color& background, MaterialEffects& materials);
    // The next frame is drawn whatever it holds (the window's pixels were lost or replaced).
    void Forget() { valid_ = false; }

  private:
    struct Quad {
        std::array<glm::vec2, 4> corners{};
        std::array<glm::vec2, 4> uv{};
        Color color{1.0f};
        Rect clip;
        bool clipped = false;
        std::uint64_t texture = 0, textureVersion = 0;
        int textureWidth = 0, textureHeight = 0;
        const FontSize* glyphFont = nullptr;
        char32_t glyph = 0;
        bool grey = false;
        float darkness = 1.0f, alpha = 1.0f;
        bool operator==(const Quad&) const = default;
    };
    [[nodiscard]] static Quad Key(const DrawQuad& q, MaterialEffects& materials);

    bool valid_ = false;
    glm::ivec2 outputSize_{0};
    glm::vec2 screenSize_{0.0f};
    Color background_{0.0f};
    std::vector<Quad> quads_;
    // Where the camera image effects ran (a blur switched on over an unchanged list is a change;
    // an effect's settings changing alone is not seen).
    std::vector<std::pair<size_t, const Camera*>> passes_;
};

}  // namespace Platform
