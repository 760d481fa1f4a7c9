// A scene view placed under a panel's attach point is drawn in the frame picture over its panel
// and under the windows above it, as the front end draws the window and the offscreen frame.
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render2d/PanelWindow_testutil.h"
#include "platform/sdl/SdlTestSupport_testutil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Image.h"

namespace Platform::testing {
namespace {

class PanelViewDrawing : public OffscreenTest {
  protected:
    void SetUp() override {
        Open();
        GameObject* root = GameObject::CreateUI("Windows");
        root->AddComponent<Canvas>();
        panel_ = AddPanelWindow(root, "Panel", 100, {400, 400}, {0, 0}, kPanel);
        GameObject* attach = GameObject::CreateUI("RoleAttach");
        attach->transform()->SetParent(panel_->transform(), false);
        attach->transform()->SetLocalScale({100, 100, 1});
        auto texture = Texture2D::Create(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) texture->SetPixel(x, y, kView);
        view_ = GameObject::Create("view");
        view_->transform()->SetParent(attach->transform(), false);
        // As a card panel sets it: the panel's canvas order plus one.
        view_->AddComponent<SortingGroup>()->SetSortingOrder(101);
        view_->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(texture));
        // A window above covering the panel's right part.
        AddPanelWindow(root, "Over", 200, {100, 400}, {150, 0}, kOver);
        Frame();
        Frame();
    }
    static constexpr Color kPanel{0.8f, 0.1f, 0.1f, 1.0f};
    static constexpr Color kView{0.1f, 0.8f, 0.2f, 1.0f};
    static constexpr Color kOver{0.1f, 0.2f, 0.9f, 1.0f};
    GameObject* panel_ = nullptr;
    GameObject* view_ = nullptr;
};

TEST_F(PanelViewDrawing, TheViewLiesOnItsPanelUnderTheWindowAbove) {
    // The view: 200 x 100 pixels about the centre (270, 480); the upper window covers x >= 370.
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_TRUE(Near(At(cx, cy), kView));
    EXPECT_TRUE(Near(At(cx - 95, cy + 45), kView));
    EXPECT_TRUE(Near(At(cx, cy + 100), kPanel));  // below the view
    EXPECT_TRUE(Near(At(cx - 150, cy), kPanel));  // left of it
    EXPECT_TRUE(Near(At(cx + 160, cy), kOver));
    // Tilted, as a card panel's drag turns it, it is still drawn on the panel.
    view_->transform()->SetLocalEulerAngles({8, -8, 0});
    Frame();
    EXPECT_TRUE(Near(At(cx, cy), kView));
    // Hidden with its object, the panel shows again.
    view_->SetActive(false);
    Frame();
    EXPECT_TRUE(Near(At(cx, cy), kPanel));
}

}  // namespace
}  // namespace Platform::testing
