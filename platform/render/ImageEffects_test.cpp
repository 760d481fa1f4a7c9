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
        material.SetFloat("_Value", 1.0f);
        Graphics::Blit(src, tmp, &material, 0);
        material.SetFloat("_Value", 2.0f);
        Graphics::Blit(tmp, dst, &material, 1);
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
    camera->SetCullingMask(1 << 13);
    camera->SetTargetTexture(RenderTexture::Create(16, 8));
    go->AddComponent<TwoPassEffect>();
    camera->SetEnabled(false);

    RenderCameraByHand(*camera);

    ASSERT_EQ(Graphics::cameraRenderLog().size(), 1u);
    EXPECT_EQ(Graphics::cameraRenderLog()[0].cullingMask, 1 << 13);
    EXPECT_EQ(Graphics::cameraRenderLog()[0].targetId, camera->targetTexture()->id());
    const auto& log = Graphics::blitLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].pass, 0);
    EXPECT_EQ(log[0].sourceWidth, 16);
    EXPECT_EQ(log[0].destinationWidth, 8);
    EXPECT_FLOAT_EQ(log[0].values.GetFloat("_Value"), 1.0f);
    EXPECT_EQ(log[1].pass, 1);
    EXPECT_EQ(log[1].shaderName, "Test/TwoPass");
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
    EXPECT_EQ(Graphics::blitLog()[0].destinationId, 0u);  // the screen

    effect->SetEnabled(true);
    ImageEffect::supportsImageEffects = false;
    Graphics::ClearLogs();
    RenderCameraByHand(*camera);
    ImageEffect::supportsImageEffects = true;
    EXPECT_EQ(Graphics::blitLog().size(), 1u);
}

TEST_F(ImageEffectsTest, TemporaryTexturesAreReusedAndBadReleasesIgnored) {
    auto a = TemporaryRenderTextures::Get(8, 8);
    const int before = TemporaryRenderTextures::inUse();
    TemporaryRenderTextures::Release(a);
    TemporaryRenderTextures::Release(a);  // twice: ignored
    TemporaryRenderTextures::Release(nullptr);
    EXPECT_EQ(TemporaryRenderTextures::inUse(), before - 1);
    auto b = TemporaryRenderTextures::Get(8, 8, 0, FilterMode::Point);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->filterMode(), FilterMode::Point);
    TemporaryRenderTextures::Release(b);
}

}  // namespace
}  // namespace Platform
