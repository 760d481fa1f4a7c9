#pragma once
// Tests only: an engine with an offscreen front end (SDL's software renderer on a surface, the
// dummy audio driver), pixel helpers over the drawn frame, and the sample window on it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/input/InputDevice.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayer.h"
#include "platform/sdl/SampleWindow.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/ui/graphics/Graphic.h"

namespace Platform::testing {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// A screen rect in output pixels, top-left origin (x0 <= x < x1, y0 <= y < y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(int x, int y, int slack = 0) const {
        return x >= x0 - slack && x < x1 + slack && y >= y0 - slack && y < y1 + slack;
    }
    int cx() const { return (x0 + x1) / 2; }
    int cy() const { return (y0 + y1) / 2; }
};

class OffscreenTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    OffscreenTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SortingLayer::ResetForTests();
    }
    ~OffscreenTest() override {
        frontEnd_.reset();
        Screen::SetResolution(1080, 1920);
    }

    void Open(bool audio = false, SdlAudio::ClipLoader loader = {}, int width = kWidth,
              int height = kHeight) {
        FrontEndOptions o;
        o.mode = FrontEndOptions::Mode::Offscreen;
        o.width = width;
        o.height = height;
        o.audio = audio;
        o.clipLoader = std::move(loader);
        frontEnd_ = SdlFrontEnd::Create(engine_, o);
        ASSERT_NE(frontEnd_, nullptr);
    }
    void Frame() {
        engine_.Tick(1.0 / 60.0);
        pixels_ = frontEnd_->ReadPixels(w_, h_);
    }
    Pixel At(int x, int y) const {
        const size_t i = (size_t(y) * w_ + x) * 4;
        return Pixel{pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    static bool Near(const Pixel& p, const Color& c, int tol = 3) {
        auto close = [tol](int v, float f) { return std::abs(v - int(f * 255.0f + 0.5f)) <= tol; };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    }
    // The rect of a widget (a graphic, a mask) on the output (overlay canvases draw in screen
    // pixels).
    PixelBox BoxOf(const Component* widget) const {
        const auto corners = widget->gameObject()->rectTransform()->GetWorldCorners();
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        const float sx = float(w_) / float(Screen::width());
        const float sy = float(h_) / float(Screen::height());
        return PixelBox{int(std::lround(x0 * sx)), int(std::lround((Screen::height() - y1) * sy)),
                        int(std::lround(x1 * sx)), int(std::lround((Screen::height() - y0) * sy))};
    }
    // Counts pixels where the frame differs from `before`; fills the bounding box of the change.
    size_t Diff(const std::vector<std::uint8_t>& before, PixelBox& changed) const {
        size_t n = 0;
        changed = PixelBox{w_, h_, -1, -1};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const size_t i = (size_t(y) * w_ + x) * 4;
                if (std::equal(&before[i], &before[i] + 4, &pixels_[i])) continue;
                ++n;
                changed.x0 = std::min(changed.x0, x);
                changed.y0 = std::min(changed.y0, y);
                changed.x1 = std::max(changed.x1, x + 1);
                changed.y1 = std::max(changed.y1, y + 1);
            }
        return n;
    }
    // Draws the frame without `g`, then with it again: the pixels it draws (their count and box).
    // The frame with it must come back exactly.
    size_t DrawnBy(Graphic* g, PixelBox& changed) {
        const std::vector<std::uint8_t> with = pixels_;
        g->SetEnabled(false);
        Frame();
        const std::vector<std::uint8_t> without = pixels_;
        g->SetEnabled(true);
        Frame();
        EXPECT_EQ(pixels_, with);
        return Diff(without, changed);
    }
    // What `g` draws lies inside `box` (within `slack` pixels) and is more than `minPixels`.
    void ExpectDrawnInside(Graphic* g, const PixelBox& box, const std::string& what, int slack = 1,
                           size_t minPixels = 20) {
        PixelBox changed;
        const size_t n = DrawnBy(g, changed);
        EXPECT_GT(n, minPixels) << what;
        EXPECT_TRUE(box.Contains(changed.x0, changed.y0, slack) &&
                    box.Contains(changed.x1 - 1, changed.y1 - 1, slack))
            << what << ": drawn " << changed.x0 << "," << changed.y0 << " - " << changed.x1 << ","
            << changed.y1 << ", expected within " << box.x0 << "," << box.y0 << " - " << box.x1
            << "," << box.y1;
    }
    // Where SDL's mouse events say a screen pixel is (window coordinates, top-left origin).
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void ClickAt(int x, int y) {
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frame();
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        Frame();
    }

    Engine engine_;
    InputDevice input_;
    std::unique_ptr<SdlFrontEnd> frontEnd_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

// The sample window with its generated art, drawn once.
class SampleWindowTest : public OffscreenTest {
  protected:
    void SetUp() override {
        Open();
        window_ = BuildSampleWindow(SampleArt::Generated());
        Frame();
        Frame();
    }
    std::unique_ptr<SampleWindow> window_;
};

}  // namespace Platform::testing
