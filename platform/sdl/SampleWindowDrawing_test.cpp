// The sample window drawn offscreen, checked by its pixels: every widget's rect holds its sprite's
// colour, every text is drawn inside its rect, what a canvas group hides or a mask cuts off is
// not drawn, stretched pictures sample their own texels, materials reduce to grey, darkness and
// alpha, and a screenshot holds the frame.
#include <filesystem>
#include <memory>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SampleWindow.h"
#include "platform/sdl/SdlTestSupport_testutil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "testing/TempFolder.h"

namespace Platform::testing {
namespace {

using SampleWindowDrawing = SampleWindowTest;

TEST_F(SampleWindowDrawing, EachWidgetRectHoldsItsColour) {
    struct Case {
        const char* name;
        const Image* image;
        Color colour;
    };
    std::vector<Case> cases = {
        {"panel", window_->panel, SampleArt::kPanel},
        {"toggle box A", window_->toggleBoxes[0], SampleArt::kToggleBox},
        {"toggle box B", window_->toggleBoxes[1], SampleArt::kToggleBox},
        {"start button", window_->startImage, SampleArt::kButton},
        {"background", window_->background, SampleArt::kBackground},
        {"masked inside", window_->maskedInside, SampleArt::kIcon},
    };
    for (size_t i = 0; i < window_->cards.size(); ++i)
        cases.push_back({"card icon", window_->cardIcons[i], SampleArt::kIcon});
    for (const Case& c : cases) {
        const PixelBox box = BoxOf(c.image);
        ASSERT_GT(box.x1 - box.x0, 4) << c.name;
        // A point off the centre (texts and children sit on the centre of some widgets) and
        // inside the panel's frame.
        // Both triangles of the quad: near the top-left and the bottom-right corner.
        for (const auto& [x, y] :
             {std::pair{box.x0 + 12, box.y0 + 12}, std::pair{box.x1 - 12, box.y1 - 12}}) {
            const Pixel p = At(x, y);
            EXPECT_TRUE(Near(p, c.colour))
                << c.name << " at " << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
        }
    }
    // Card frames: a corner of each shows its quality's colour.
    for (size_t i = 0; i < window_->cards.size(); ++i) {
        const PixelBox box = BoxOf(window_->cards[i]);
        EXPECT_TRUE(Near(At(box.x0 + 2, box.y1 - 3), SampleArt::QualityColors()[i % 5])) << i;
    }
    // The background fills the screen's corners; the sliced panel keeps its frame at the edge
    // and its fill inside, at any size.
    EXPECT_TRUE(Near(At(1, 1), SampleArt::kBackground));
    EXPECT_TRUE(Near(At(w_ - 2, h_ - 2), SampleArt::kBackground));
    const PixelBox panel = BoxOf(window_->panel);
    EXPECT_TRUE(Near(At(panel.x0 + 1, panel.cy()), SampleArt::kPanelBorder));
    EXPECT_TRUE(Near(At(panel.x1 - 2, panel.cy()), SampleArt::kPanelBorder));
    EXPECT_TRUE(Near(At(panel.x0 + 30, panel.cy()), SampleArt::kPanel));
}

TEST_F(SampleWindowDrawing, ToggleCheckShowsOnlyWhenOn) {
    const PixelBox check = BoxOf(window_->toggleChecks[0]);
    EXPECT_TRUE(Near(At(check.cx(), check.cy()), SampleArt::kToggleBox));
    window_->toggles[0]->SetIsOn(true);
    Frame();
    EXPECT_TRUE(Near(At(check.cx(), check.cy()), SampleArt::kToggleCheck));
    EXPECT_TRUE(Near(At(BoxOf(window_->toggleChecks[1]).cx(), BoxOf(window_->toggleChecks[1]).cy()),
                     SampleArt::kToggleBox));
}

TEST_F(SampleWindowDrawing, HiddenByCanvasGroupOrMaskIsNotDrawn) {
    // Neither the group's magenta nor the outside child's cyan appears anywhere.
    auto count = [&](const Color& c) {
        size_t n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += Near(At(x, y), c, 8) ? 1 : 0;
        return n;
    };
    const Color magenta(1, 0, 1, 1), cyan(0, 1, 1, 1);
    EXPECT_EQ(count(magenta), 0u);
    EXPECT_EQ(count(cyan), 0u);
    const PixelBox hidden = BoxOf(window_->hiddenImage);
    EXPECT_TRUE(Near(At(hidden.cx(), hidden.cy()), SampleArt::kBackground));

    // Shown again, both are drawn: the checks above are not vacuous.
    window_->hiddenGroup->SetAlpha(1.0f);
    window_->maskedOutside->rectTransform()->SetAnchoredPosition(glm::vec2(0.0f, 0.0f));
    Frame();
    EXPECT_TRUE(Near(At(hidden.cx(), hidden.cy()), magenta));
    EXPECT_GT(count(cyan), 0u);
    // Half outside the mask: drawn only up to the mask's edge.
    window_->maskedOutside->rectTransform()->SetAnchoredPosition(glm::vec2(0.0f, -60.0f));
    Frame();
    const PixelBox strip = BoxOf(window_->maskedInside);
    const PixelBox moved = BoxOf(window_->maskedOutside);
    EXPECT_TRUE(Near(At(moved.cx(), moved.y0 + 2), cyan));
    EXPECT_FALSE(Near(At(moved.cx(), moved.y1 - 2), cyan, 8));
    EXPECT_GT(moved.y1 - 2, strip.y1);
}

TEST_F(SampleWindowDrawing, EveryTextIsDrawnInsideItsRect) {
    const std::vector<Text*> texts = window_->texts();
    ASSERT_GE(texts.size(), 9u);
    for (Text* text : texts) ExpectDrawnInside(text, BoxOf(text), text->text());
}

TEST_F(SampleWindowDrawing, MaterialsReduceToGreyDarknessAndAlpha) {
    const PixelBox button = BoxOf(window_->startImage);
    const int x = button.x0 + 3, y = button.y0 + 3;
    const Color b = SampleArt::kButton;
    const float lum = 0.299f * b.r + 0.587f * b.g + 0.114f * b.b;
    const Color panel = SampleArt::kPanel;
    struct Case {
        const char* name;
        std::string shader;
        bool grey;
        std::optional<float> darkness, alpha;
        Color expected;
    };
    const std::vector<Case> cases = {
        {"grey", MaterialEffects::kGrayShader, true, std::nullopt, std::nullopt,
         Color(lum, lum, lum, 1)},
        {"grey and darker", MaterialEffects::kGrayShader, true, 0.5f, std::nullopt,
         Color(lum * 0.5f, lum * 0.5f, lum * 0.5f, 1)},
        {"grey shader, keyword off", MaterialEffects::kGrayShader, false, 0.5f, std::nullopt, b},
        {"half alpha over the panel", MaterialEffects::kAlphaShader, false, std::nullopt, 0.5f,
         (b + panel) * 0.5f},
        {"alpha unset", MaterialEffects::kAlphaShader, false, std::nullopt, std::nullopt, b},
        {"unknown shader drawn as default", "Custom/Glow", false, std::nullopt, std::nullopt, b},
        // "alpha" here is the dissolve shader's factor: three quarters dissolved away.
        {"dissolved by three quarters", MaterialEffects::kDissolveShader, false, std::nullopt,
         0.75f, b * 0.25f + panel * 0.75f},
        {"dissolve unset", MaterialEffects::kDissolveShader, false, std::nullopt, std::nullopt, b},
    };
    LogCapture log;
    for (const Case& c : cases) {
        auto m = std::make_shared<Material>(c.shader);
        if (c.grey) m->EnableKeyword(MaterialEffects::kGrayKeyword);
        if (c.darkness) m->SetFloat(MaterialEffects::kDarkness, *c.darkness);
        const bool dissolve = c.shader == MaterialEffects::kDissolveShader;
        if (c.alpha)
            m->SetFloat(dissolve ? MaterialEffects::kDissolveFactor : MaterialEffects::kAlpha,
                        *c.alpha);
        window_->startImage->SetMaterial(m);
        Frame();
        const Pixel p = At(x, y);
        EXPECT_TRUE(Near(p, c.expected)) << c.name << ": " << p.r << " " << p.g << " " << p.b;
    }
    Frame();
    size_t lines = 0;
    for (const LogEntry& e : log.entries())
        lines += e.text.find("Custom/Glow") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

using StretchedPicture = OffscreenTest;

TEST_F(StretchedPicture, ShowsItsOwnTexelsEverywhereOnAFullSizeScreen) {
    // A picture of its own coordinates (red: column, green: row) stretched over a 1080 x 1920
    // screen: both of its triangles, at the size where SDL's triangle filler overflows.
    Open(false, {}, 1080, 1920);
    constexpr int kW = 270, kH = 480;
    auto tex = Texture2D::Create(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            tex->SetPixel(x, y, Color(float(x) / (kW - 1), float(y) / (kH - 1), 0.5f, 1.0f));
    GameObject* root = GameObject::CreateUI("Stretched");
    root->AddComponent<Canvas>();
    GameObject* pic = GameObject::CreateUI("Picture");
    pic->transform()->SetParent(root->transform(), false);
    pic->rectTransform()->SetAnchorMin(glm::vec2(0.0f));
    pic->rectTransform()->SetAnchorMax(glm::vec2(1.0f));
    pic->rectTransform()->SetSizeDelta(glm::vec2(0.0f));
    pic->AddComponent<Image>()->SetSprite(Sprite::Create(tex));
    Frame();
    Frame();
    for (int gy = 0; gy < 9; ++gy)
        for (int gx = 0; gx < 9; ++gx) {
            const int x = 5 + gx * (w_ - 10) / 8, y = 5 + gy * (h_ - 10) / 8;
            const float u = (float(x) + 0.5f) / float(w_);
            const float v = 1.0f - (float(y) + 0.5f) / float(h_);
            const Color want(u, v, 0.5f, 1.0f);
            const Pixel p = At(x, y);
            EXPECT_TRUE(Near(p, want, 6))
                << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
        }
}

TEST_F(StretchedPicture, ARotatedFullScreenPictureIsDrawnWhole) {
    // Rotated quads go out as triangles: a full-size one, turned a little, still shows its
    // colour across the middle of the screen and its corners stay within the frame.
    Open(false, {}, 1080, 1920);
    GameObject* root = GameObject::CreateUI("Rotated");
    root->AddComponent<Canvas>();
    GameObject* pic = GameObject::CreateUI("Picture");
    pic->transform()->SetParent(root->transform(), false);
    pic->rectTransform()->SetSizeDelta(glm::vec2(1000.0f, 1800.0f));
    pic->transform()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 5.0f));
    auto tex = Texture2D::Create(300, 500);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 300; ++x) tex->SetPixel(x, y, SampleArt::kButton);
    pic->AddComponent<Image>()->SetSprite(Sprite::Create(tex));
    Frame();
    Frame();
    for (int y = 200; y < h_ - 200; y += 150)
        for (int x = 250; x < w_ - 250; x += 150)
            EXPECT_TRUE(Near(At(x, y), SampleArt::kButton)) << x << "," << y;
    EXPECT_TRUE(Near(At(2, 2), Colors::black));
}

TEST_F(StretchedPicture, OpaqueCopiesDrawWhatBlendedCopiesDraw) {
    // The placeholder art (opaque and transparent pictures, stretched and sliced) at full size.
    Open(false, {}, 1080, 1920);
    auto window = BuildSampleWindow(SampleArt::Load(std::string(CLIENT_CONTENT_DIR) + "/Art"));
    window->toggles[0]->SetIsOn(true);
    Frame();
    Frame();
    const std::vector<std::uint8_t> fast = pixels_;
    frontEnd_->renderer().SetOpaqueCopies(false);
    Frame();
    ASSERT_EQ(fast.size(), pixels_.size());
    size_t differing = 0;
    for (size_t i = 0; i < fast.size(); ++i) differing += std::abs(fast[i] - pixels_[i]) > 1;
    EXPECT_EQ(differing, 0u);
}

TEST_F(SampleWindowDrawing, ScreenshotHoldsTheFrame) {
    TempFolder dir("sdl-shot");
    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(frontEnd_->SaveScreenshot(path));
    auto back = Texture2D::LoadPngFile(path);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->width(), w_);
    ASSERT_EQ(back->height(), h_);
    const PixelBox button = BoxOf(window_->startImage);
    // Texture2D rows are bottom-up.
    const Color c = back->GetPixel(button.x0 + 3, h_ - 1 - (button.y0 + 3));
    EXPECT_TRUE(Near(At(button.x0 + 3, button.y0 + 3), c));
    EXPECT_TRUE(Near(At(button.x0 + 3, button.y0 + 3), SampleArt::kButton));
    EXPECT_FALSE(frontEnd_->SaveScreenshot((dir / "no-such-folder" / "x.png").string()));
}

}  // namespace
}  // namespace Platform::testing
