// A camera's image effects run on the frame picture as the front end draws the window and the
// offscreen frame: what that camera and the ones below it drew is greyed or blurred, and what is
// drawn after its turn (the interface over the scene) is not.
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render2d/PanelWindow_testutil.h"
#include "platform/sdl/SdlTestSupport_testutil.h"
#include "platform/ui/Canvas.h"

namespace Platform::testing {
namespace {

// One pass of a shader over the camera's picture, or the blur's down-sample, blur and copy.
class PictureEffect : public ImageEffect {
  public:
    Material material{"Unlit/CameraGray"};
    bool blur = false;
    void OnRenderImage(const std::shared_ptr<RenderTexture>& src,
                       const std::shared_ptr<RenderTexture>& dst) override {
        if (!blur) return Graphics::Blit(src, dst, &material, -1);
        auto a = TemporaryRenderTextures::Get(src->width() / 4, src->height() / 4);
        auto b = TemporaryRenderTextures::Get(src->width() / 4, src->height() / 4);
        material.SetFloat("_DownSampleValue", 1.0f);
        Graphics::Blit(src, a, &material, 0);
        Graphics::Blit(a, b, &material, 1);
        Graphics::Blit(b, a, &material, 2);
        Graphics::Blit(a, dst);
        TemporaryRenderTextures::Release(a);
        TemporaryRenderTextures::Release(b);
    }
};

class ImagePassDrawing : public OffscreenTest {
  protected:
    void SetUp() override {
        Open();
        auto* camObject = GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camObject->transform()->SetPosition({0, 0, -10});
        camera_ = camObject->AddComponent<Camera>();
        camera_->SetClearFlags(CameraClearFlags::SolidColor);
        camera_->SetBackgroundColor(Colors::black);
        effect_ = camObject->AddComponent<PictureEffect>();
        auto texture = Texture2D::Create(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) texture->SetPixel(x, y, kBoard);
        GameObject::Create("board")->AddComponent<SpriteRenderer>()->SetSprite(
            Sprite::Create(texture));
        GameObject* root = GameObject::CreateUI("Windows");
        root->AddComponent<Canvas>();
        AddPanelWindow(root, "Tip", 10, {60, 60}, {0, 300}, kTip);
    }
    // The board's middle row, its left edge among them.
    std::vector<int> RowReds(int x0, int x1) const {
        std::vector<int> reds;
        for (int x = x0; x < x1; ++x) reds.push_back(At(x, kHeight / 2).r);
        return reds;
    }
    static constexpr Color kBoard{0.9f, 0.2f, 0.1f, 1.0f};
    static constexpr Color kTip{0.1f, 0.8f, 0.2f, 1.0f};
    Camera* camera_ = nullptr;
    PictureEffect* effect_ = nullptr;
};

TEST_F(ImagePassDrawing, TheGreyEffectGreysTheSceneAndNotTheInterfaceAbove) {
    effect_->material.SetFloat("_GraySize", 1.0f);
    Frame();
    const Pixel board = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(board.r, board.g, 2);
    EXPECT_NEAR(board.g, board.b, 2);
    EXPECT_NEAR(board.r, int((0.299f * 0.9f + 0.587f * 0.2f + 0.114f * 0.1f) * 255), 3);
    // The interface is drawn after the camera's turn: in its colour.
    const Pixel tip = At(kWidth / 2, kHeight / 2 - 300);
    EXPECT_TRUE(Near(tip, kTip));
    // Switched off, the board is in colour again.
    effect_->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kBoard));
}

TEST_F(ImagePassDrawing, TheBlurSoftensTheSceneEdges) {
    effect_->blur = true;
    effect_->material = Material("Hidden/BackgroundBlur");
    effect_->SetEnabled(false);
    Frame();
    const std::vector<int> sharp = RowReds(0, kWidth);
    effect_->SetEnabled(true);
    Frame();
    const std::vector<int> soft = RowReds(0, kWidth);
    // The board's edge is a step without the blur and a ramp with it.
    const auto steepest = [](const std::vector<int>& row) {
        int most = 0;
        for (size_t i = 1; i < row.size(); ++i)
            most = std::max(most, std::abs(row[i] - row[i - 1]));
        return most;
    };
    EXPECT_GT(steepest(sharp), 150);
    EXPECT_LT(steepest(soft), steepest(sharp) / 3);
    EXPECT_NE(sharp, soft);
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2 - 300), kTip));
    EXPECT_EQ(TemporaryRenderTextures::inUse(), 0);
}

}  // namespace
}  // namespace Platform::testing
