// Pointer events over drawn graphics: the graphic raycaster in canvas order, canvas groups, and
// the controls' tint in the draw list.
#include "platform/ui/events/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/GraphicTint.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/events/PointerScene_testutil.h"
#include "platform/ui/graphics/Image.h"

namespace Platform {
namespace {

// Builds real canvases and buttons in a scripted pointer scene, so that a tap passes through the
// raycaster, the input module and the control.
class GraphicRaycasterTest : public ::testing::Test {
  protected:
    Canvas* MakeCanvas(const char* name, int order) {
        GameObject* go = GameObject::CreateUI(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        go->AddComponent<GraphicRaycaster>();
        return canvas;
    }
    // The button holds `clicks` by reference, so the counter must outlive the taps. Buttons all
    // get the same rectangle, which contains (200, 200); on two canvases they therefore overlap
    // and the canvas order alone decides.
    Button* MakeButton(Canvas* canvas, const char* name, int& clicks) {
        GameObject* go = GameObject::CreateUI(name);
        go->transform()->SetParent(canvas->transform(), false);
        PointerTestScene::Place(go->rectTransform(), {100, 100}, {300, 300});
        go->AddComponent<Image>();
        auto* button = go->AddComponent<Button>();
        button->onClick.Add([&clicks] { ++clicks; });
        return button;
    }
    PointerTestScene scene;
};

TEST_F(GraphicRaycasterTest, TheCanvasDrawnOnTopTakesTheClickUnlessItsGroupLetsItThrough) {
    int lowClicks = 0, highClicks = 0;
    Canvas* high = MakeCanvas("high", 10);
    Canvas* low = MakeCanvas("low", 0);  // made later, but sorted below
    MakeButton(high, "top", highClicks);
    MakeButton(low, "bottom", lowClicks);
    // A frame has to pass after the scene changes and before the tap, here and after each change
    // to the group below.
    scene.Frame();
    scene.Tap({200, 200});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    auto* group = high->gameObject()->AddComponent<CanvasGroup>();
    // The upper button is now left out of the hits, so the same tap reaches the lower canvas: the
    // high count stays at 1 and the low one goes from 0 to 1.
    group->SetBlocksRaycasts(false);
    scene.Frame();
    scene.Tap({200, 200});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);

    // A group that blocks raycasts but is not interactable swallows the tap without a click.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    scene.Frame();
    scene.Tap({200, 200});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(GraphicRaycasterTest, TheStateTintReachesTheDrawnQuadsAndLeavesTheColourAlone) {
    int clicks = 0;
    Canvas* canvas = MakeCanvas("c", 0);
    Button* button = MakeButton(canvas, "b", clicks);
    auto* image = button->GetComponent<Image>();
    // Red is full and green is half, so a drawn colour that multiplies image and tint can be told
    // from one that replaces the image's colour.
    image->SetColor(Color(1.0f, 0.5f, 0.5f, 1.0f));
    scene.Frame();
    scene.input.MoveMouse({200, 200});
    scene.input.PressMouse();
    scene.Frame();
    const Color pressed = button->colors.pressedColor;
    ASSERT_EQ(UISystem::Current().drawList().size(), 1u);
    const Color drawn = UISystem::Current().drawList()[0].color;
    EXPECT_NEAR(drawn.r, pressed.r, 1e-4f);
    // The drawn green is the product, half of the pressed tint's green, while the image still
    // reports the colour it was given.
    EXPECT_NEAR(drawn.g, 0.5f * pressed.g, 1e-4f);
    EXPECT_EQ(image->color(), Color(1.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_NE(button->GetComponent<GraphicTint>(), nullptr);
}

TEST_F(GraphicRaycasterTest, ACanvasSeenThroughACameraScrollsInItsOwnUnits) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -50});
    Camera* cam = camGo->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("c", 0);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(20.0f);
    // A 400 x 600 view centred on the screen, scrolling a 2000-high content vertically.
    GameObject* view = GameObject::CreateUI("view");
    view->transform()->SetParent(canvas->transform(), false);
    view->rectTransform()->SetSizeDelta({400, 600});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // With inertia and sideways scrolling off, the content's final position comes from the drag
    // alone.
    scroll->horizontal = false;
    scroll->inertia = false;
    GameObject* content = GameObject::CreateUI("content");
    content->transform()->SetParent(view->transform(), false);
    // Anchored to the top edge and stretched to the view's width, the content is 400 wide and 2000
    // high. It has 1400 units to scroll in a 600-high view, so the 150 expected below stays clear
    // of the end.
    content->rectTransform()->SetAnchorMin({0, 1});
    content->rectTransform()->SetAnchorMax({1, 1});
    content->rectTransform()->SetPivot({0.5f, 1});
    content->rectTransform()->SetSizeDelta({0, 2000});
    scroll->content = content->rectTransform();
    scene.Frame();

    scene.Drag({540, 900}, {540, 1100}, 4, false);
    // The drag begins at the first step (50 px, past the threshold): 150 px of canvas units.
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 150.0f, 0.05f);
    // A non-null camera shows that the press was recorded with the canvas's camera, as opposed to
    // an overlay hit, which has none.
    EXPECT_NE(scene.module->GetLastPointerEventData(-1)->pressEventCamera(), nullptr);
}

}  // namespace
}  // namespace Platform
