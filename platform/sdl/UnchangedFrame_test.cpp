// A frame equal to the one on show is not drawn again, and every change that alters the pixels is:
// the list's own (a text, a colour) and those the list does not show (a texture's pixels or a
// material changed in place). What is shown is always what a full redraw shows.
#include <functional>
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/sdl/MaterialEffect.h"
#include "platform/sdl/SdlTestSupport_testutil.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"

namespace Platform::testing {
namespace {

using UnchangedFrames = SampleWindowTest;

TEST_F(UnchangedFrames, AreNotDrawnAgainWhileEveryChangeIs) {
    auto material = std::make_shared<Material>(MaterialEffects::kGrayShader);
    window_->startImage->SetMaterial(material);
    Frame();
    Texture2D& buttonArt = *window_->startImage->sprite()->texture();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"a text", [&] { window_->title->SetText("Duskline 黎明"); }, true},
        {"nothing after the text", [] {}, false},
        {"a colour", [&] { window_->panel->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f)); }, true},
        {"a texture's pixels in place",
         [&] {
             std::vector<std::uint8_t> rgba = buttonArt.rgba();
             for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 255;
             buttonArt.SetRgba(std::move(rgba));
         },
         true},
        {"a material's keyword in place",
         [&] { material->EnableKeyword(MaterialEffects::kGrayKeyword); }, true},
        {"a material's darkness in place",
         [&] { material->SetFloat(MaterialEffects::kDarkness, 0.5f); }, true},
        {"nothing at the end", [] {}, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> before = pixels_;
        const long drawn = frontEnd_->framesDrawn();
        c.change();
        Frame();
        EXPECT_EQ(frontEnd_->framesDrawn() - drawn, c.drawn ? 1 : 0) << c.name;
        if (c.drawn) EXPECT_NE(pixels_, before) << c.name;
        // What is on show is what drawing the frame again gives.
        const std::vector<std::uint8_t> shown = pixels_;
        frontEnd_->SetSkipUnchanged(false);
        Frame();
        frontEnd_->SetSkipUnchanged(true);
        Frame();
        EXPECT_EQ(pixels_, shown) << c.name;
    }
    EXPECT_GT(frontEnd_->framesUnchanged(), 0);
}

}  // namespace
}  // namespace Platform::testing
