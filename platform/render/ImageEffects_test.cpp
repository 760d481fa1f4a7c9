/*
 * Exercises effect chains, the temporary texture pool and blits on real pixels. The first tests
 * render a camera by hand and read the blit and render logs to see which passes ran, with what
 * values and between which textures. The later ones fill small pictures, blit them through named
 * shaders and compare bytes. Logs, pool and the support flag are static, so the fixture clears the
 * logs before each test, and pool counts are compared with what the test itself took.
 */
#include "platform/render/ImageEffects.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace Platform {
namespace {

// Draws through two passes of its material with a temporary texture between them.
class TwoPassEffect : public ImageEffect {
  public:
    Material material{"Test/TwoPass"};
    void OnRenderImage(const std::shared_ptr<RenderTexture>& src,
                       const std::shared_ptr<RenderTexture>& dst) override {
        auto tmp = TemporaryRenderTextures::Get(src->width() / 2, src->height() / 2);
        // The same material is changed between the two blits, so the log shows whether each record
        // kept its own values.
        material.SetFloat("_Value", 1.0f);
        Graphics::Blit(src, tmp, &material, 0);
        material.SetFloat("_Value", 2.0f);
        Graphics::Blit(tmp, dst, &material, 1);
        // Given back only after the second blit has read it; otherwise another Get could hand it
        // out while still needed.
        TemporaryRenderTextures::Release(tmp);
    }
};

class ImageEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetResolution(64, 32);
        Graphics::ClearLogs();
    }
    Engine engine_;
};

TEST_F(ImageEffectsTest, HandRenderRunsEffectsIntoTheTargetWithItsMask) {
    auto* go = GameObject::Create("rt camera");
    auto* camera = go->AddComponent<Camera>();
    // A single bit, 8192, cannot be mistaken for the default mask of -1.
    camera->SetCullingMask(1 << 13);
    camera->SetTargetTexture(RenderTexture::Create(16, 8));
    go->AddComponent<TwoPassEffect>();
    // Rendering by hand must work for a disabled camera; only the effect's own enabled state
    // matters.
    camera->SetEnabled(false);

    RenderCameraByHand(*camera);

    ASSERT_EQ(Graphics::cameraRenderLog().size(), 1u);
    EXPECT_EQ(Graphics::cameraRenderLog()[0].cullingMask, 1 << 13);
    EXPECT_EQ(Graphics::cameraRenderLog()[0].targetId, camera->targetTexture()->id());
    const auto& log = Graphics::blitLog();
    // One effect is also the last one, so it writes straight to the target and its own two passes
    // are the only blits.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].pass, 0);
    EXPECT_EQ(log[0].sourceWidth, 16);
    // Half of the 16 pixel wide source, the size the effect asked for.
    EXPECT_EQ(log[0].destinationWidth, 8);
    EXPECT_FLOAT_EQ(log[0].values.GetFloat("_Value"), 1.0f);
    EXPECT_EQ(log[1].pass, 1);
    EXPECT_EQ(log[1].shaderName, "Test/TwoPass");
    // The second pass reads the very texture the first one wrote.
    EXPECT_EQ(log[1].sourceId, log[0].destinationId);
    EXPECT_EQ(log[1].destinationId, camera->targetTexture()->id());
    EXPECT_FLOAT_EQ(log[1].values.GetFloat("_Value"), 2.0f);
    EXPECT_EQ(TemporaryRenderTextures::inUse(), 0);
}

TEST_F(ImageEffectsTest, DisabledOrUnsupportedEffectsCopyPlainly) {
    auto* go = GameObject::Create("camera");
    auto* camera = go->AddComponent<Camera>();
    auto* effect = go->AddComponent<TwoPassEffect>();
    effect->SetEnabled(false);
    RenderCameraByHand(*camera);
    ASSERT_EQ(Graphics::blitLog().size(), 1u);
    EXPECT_TRUE(Graphics::blitLog()[0].shaderName.empty());
    // No target texture was set, so the destination is null and is logged as 0.
    EXPECT_EQ(Graphics::blitLog()[0].destinationId, 0u);  // the screen

    effect->SetEnabled(true);
    ImageEffect::supportsImageEffects = false;
    Graphics::ClearLogs();
    RenderCameraByHand(*camera);
    // Restored straight after the render because the flag is shared with every later test.
    ImageEffect::supportsImageEffects = true;
    // A single blit is the plain copy; the effect would have made two.
    EXPECT_EQ(Graphics::blitLog().size(), 1u);
}

TEST_F(ImageEffectsTest, TemporaryTexturesAreReusedAndBadReleasesIgnored) {
    auto a = TemporaryRenderTextures::Get(8, 8);
    // Already counts the texture just taken, so the first release brings it down by one and the
    // two bad ones must leave it there.
    const int before = TemporaryRenderTextures::inUse();
    TemporaryRenderTextures::Release(a);
    TemporaryRenderTextures::Release(a);  // twice: ignored
    TemporaryRenderTextures::Release(nullptr);
    EXPECT_EQ(TemporaryRenderTextures::inUse(), before - 1);
    auto b = TemporaryRenderTextures::Get(8, 8, 0, FilterMode::Point);
    // The same object comes back since size and depth match, although the filter asked for
    // differs; the next check shows that the filter was updated.
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->filterMode(), FilterMode::Point);
    TemporaryRenderTextures::Release(b);
}

// ---- blits on pictures ------------------------------------------------------------------------

// A picture with one bright vertical line on black, rows top-down.
std::shared_ptr<RenderTexture> LinePicture(int w, int h, int column) {
    auto t = RenderTexture::Create(w, h, 0);
    auto& px = t->WritablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows follow each other with four bytes per pixel: in a picture 64 wide, column 20 of
            // row 1 starts at byte (64 + 20) * 4 = 336.
            std::uint8_t* p = px.data() + (size_t(y) * w + x) * 4;
            const std::uint8_t v = x == column ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return t;
}

int Red(const RenderTexture& t, int x, int y) {
    return t.pixels()[(size_t(y) * t.width() + x) * 4];
}

TEST_F(ImageEffectsTest, BlitsRunTheBlurPassesOnPictures) {
    Material blur("Hidden/BackgroundBlur");
    auto source = LinePicture(64, 32, 20);
    // Down-sample: each pixel the mean of the 4 x 4 block it covers (the line's block: 1/4).
    auto small = RenderTexture::Create(16, 8, 0);
    Graphics::Blit(source, small, &blur, 0);
    ASSERT_TRUE(small->hasPixels());
    // Column 20 falls in block 5, which covers columns 20 to 23; one bright column in four gives
    // 255 / 4 = 63.75, rounded to 64.
    EXPECT_EQ(Red(*small, 5, 3), 64);
    EXPECT_EQ(Red(*small, 4, 3), 0);
    // Horizontal (pass 2) spreads the line sideways and keeps its sum; vertical (pass 1) leaves a
    // vertical line as it is.
    blur.SetFloat("_DownSampleValue", 1.0f);
    auto across = RenderTexture::Create(16, 8, 0);
    Graphics::Blit(small, across, &blur, 2);
    EXPECT_GT(Red(*across, 4, 3), 0);
    EXPECT_GT(Red(*across, 6, 3), 0);
    EXPECT_LT(Red(*across, 5, 3), 64);
    int sum = 0;
    for (int x = 0; x < 16; ++x) sum += Red(*across, x, 3);
    // The tolerance allows for each pixel being rounded to a whole byte.
    EXPECT_NEAR(sum, 64, 3);
    auto along = RenderTexture::Create(16, 8, 0);
    Graphics::Blit(small, along, &blur, 1);
    // Each column holds a single value from top to bottom, so averaging along it changes nothing
    // and the bytes match exactly.
    EXPECT_EQ(along->pixels(), small->pixels());
    // A wider spread reaches farther.
    blur.SetFloat("_DownSampleValue", 2.0f);
    Graphics::Blit(small, across, &blur, 2);
    // Four columns away from the line at column 5.
    EXPECT_GT(Red(*across, 9, 3), 0);
    // The plain copy back to the full size is bilinear: the line is a soft ridge.
    auto full = RenderTexture::Create(64, 32, 0);
    Graphics::Blit(across, full);
    // Column 12 of 64 lies over column 3 of 16, to the left of the line, so light there comes from
    // the blur and the interpolation.
    EXPECT_GT(Red(*full, 12, 16), 0);
    EXPECT_LT(Red(*full, 21, 16), 255);
}

TEST_F(ImageEffectsTest, BlitsRunTheGreyPassAndCopyUnknownShaders) {
    auto source = RenderTexture::Create(2, 1, 0);
    // Two pixels as RGBA bytes: opaque red, then opaque blue.
    source->WritablePixels() = {255, 0, 0, 255, 0, 0, 255, 255};
    struct Case {
        float graySize, grayGraphSize;
        std::vector<std::uint8_t> expected;
    };
    // Red has luminance 0.299 * 255 = 76 and blue 0.114 * 255 = 29. In the last case each channel
    // is halfway between colour and grey: red's first is (255 + 76) / 2, about 166, and its others
    // 76 / 2 = 38.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, {255, 0, 0, 255, 0, 0, 255, 255}},    // unchanged
        {1.0f, 0.0f, {76, 76, 76, 255, 29, 29, 29, 255}},  // luminance
        {1.0f, 0.5f, {38, 38, 38, 255, 15, 15, 15, 255}},  // darkened by half
        {0.5f, 0.0f, {166, 38, 38, 255, 15, 15, 142, 255}},
    };
    Material grey("Unlit/CameraGray");
    auto out = RenderTexture::Create(2, 1, 0);
    for (const Case& c : cases) {
        grey.SetFloat("_GraySize", c.graySize);
        grey.SetFloat("_GrayGraphSize", c.grayGraphSize);
        Graphics::Blit(source, out, &grey, -1);
        // The streamed values name the failing case, as the loop shares one expectation.
        EXPECT_EQ(out->pixels(), c.expected) << c.graySize << " " << c.grayGraphSize;
    }
    Material unknown("Test/NoSuchShader");
    Graphics::Blit(source, out, &unknown, 0);
    // The output still held the last grey result, so equality shows that the copy replaced it.
    EXPECT_EQ(out->pixels(), source->pixels());
    // Without a picture in the source nothing is drawn, only recorded.
    auto empty = RenderTexture::Create(2, 1, 0);
    auto untouched = RenderTexture::Create(2, 1, 0);
    Graphics::Blit(empty, untouched, &grey, -1);
    // A newly created texture has no picture, and the blit returns before asking the destination
    // for one.
    EXPECT_FALSE(untouched->hasPixels());
}

TEST_F(ImageEffectsTest, TheBlitLogKeepsOnlyTheLatestRecords) {
    auto a = RenderTexture::Create(2, 2, 0);
    // Makes 4106 blits: the 4097th finds the log full and drops 2048, leaving 2049 with itself,
    // and nine more bring it to 2058, between the two bounds.
    for (size_t i = 0; i < Graphics::kBlitLogLimit + 10; ++i) Graphics::Blit(a, nullptr);
    EXPECT_LE(Graphics::blitLog().size(), Graphics::kBlitLogLimit);
    EXPECT_GT(Graphics::blitLog().size(), Graphics::kBlitLogLimit / 2);
}

}  // namespace
}  // namespace Platform
