/*
 * Builds small interface trees, runs engine frames and checks what comes out: the order, rects,
 * clips and colours of the drawn quads, the depths of graphics and the hits of raycasts. Tree
 * changes have to be followed by Frame() before the draw list is read, since the list is remade in
 * the frame's render phase, and raycasts answer from that last draw. Expected positions are in
 * screen pixels with y going up; 540 and 960 in them are the centre of the fixture's 1080 x 1920
 * screen. The scaler cases replace that screen size with their own.
 */
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycast.h"
#include "platform/ui/UITestFixture_testutil.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"

namespace Platform {
namespace {

using testing::ExpectRect;

class DrawListTest : public testing::UITest {
  protected:
    // `pos` runs from the parent's centre to the image's centre, so under an unscaled root canvas
    // the left edge lands at 540 + pos.x - size.x / 2.
    Image* MakeImage(Transform* parent, const std::string& name, glm::vec2 size,
                     glm::vec2 pos = glm::vec2(0.0f)) {
        return Child(parent, name, size, pos)->gameObject()->AddComponent<Image>();
    }
    // The source of each quad in drawing order, back to front. A graphic that emits no quad is
    // absent, so this tests culling as well as order.
    std::vector<const Object*> Sources() {
        std::vector<const Object*> out;
        for (const DrawQuad& q : ui().drawList().quads()) out.push_back(q.source);
        return out;
    }
    // The graphics under a screen point in the order the query reports them, topmost first, which
    // is the reverse of drawing order.
    std::vector<Graphic*> Hits(glm::vec2 p) {
        std::vector<GraphicHit> hits;
        RaycastAllGraphics(p, hits);
        std::vector<Graphic*> out;
        for (const GraphicHit& h : hits) out.push_back(h.graphic);
        return out;
    }
};

TEST_F(DrawListTest, CanvasesDrawInSortingOrderAndQuadsSitOnTheScreen) {
    Canvas* front = MakeCanvas("Front");
    // Front is made first but gets the higher order, so creation order alone would fail the check
    // below.
    front->SetSortingOrder(5);
    Canvas* back = MakeCanvas("Back");
    back->SetSortingOrder(1);
    Image* a = MakeImage(front->transform(), "A", {100, 50}, {10, 20});
    a->SetColor({1, 0, 0, 1});
    Image* b = MakeImage(back->transform(), "B", {100, 100});
    // A nested canvas with its own order 0 draws before both; without override it draws inline.
    RectTransform* nested = Child(front->transform(), "Nested", {200, 200});
    Canvas* nc = nested->gameObject()->AddComponent<Canvas>();
    nc->SetOverrideSorting(true);
    Image* c = MakeImage(nested, "C", {10, 10});
    Image* a2 = MakeImage(front->transform(), "A2", {10, 10});
    Frame();
    EXPECT_EQ(Sources(), (std::vector<const Object*>{c, b, a, a2}));
    const DrawQuad& qa = ui().drawList()[2];
    ExpectRect(qa.rect, {540 + 10 - 50, 960 + 20 - 25, 100, 50});
    // Corner 1 is the top left: x = 540 + 10 - 50 = 500, y = 960 + 20 - 25 + 50 = 1005.
    EXPECT_EQ(qa.corners[1], glm::vec2(500, 1005));
    EXPECT_EQ(qa.color, Color(1, 0, 0, 1));
    EXPECT_EQ(qa.sortingOrder, 5);
    EXPECT_EQ(qa.material->shaderName(), "UI/Default");
    EXPECT_LT(c->depth(), b->depth());
    EXPECT_LT(b->depth(), a->depth());

    // A later sorting layer draws after every order of an earlier one.
    back->SetSortingLayerID(SortingLayer::Add("Top"));
    // Without the override the nested canvas falls back to its place in the tree, between A and
    // A2.
    nc->SetOverrideSorting(false);
    Frame();
    EXPECT_EQ(Sources(), (std::vector<const Object*>{a, c, a2, b}));
}

TEST_F(DrawListTest, MasksClipAndCullAndCanvasGroupsFade) {
    Canvas* canvas = MakeCanvas();
    RectTransform* viewport = Child(canvas->transform(), "Viewport", {200, 200});
    viewport->gameObject()->AddComponent<RectMask2D>();
    auto* group = viewport->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Image* inside = MakeImage(viewport, "Inside", {50, 50});
    // Spans x 610 to 710 while the viewport ends at 640, so it is partly visible and must be kept.
    // Outside starts at 915 and is culled.
    Image* across = MakeImage(viewport, "Across", {100, 100}, {120, 0});
    Image* outside = MakeImage(viewport, "Outside", {50, 50}, {400, 0});
    Frame();
    ASSERT_EQ(Sources(), (std::vector<const Object*>{inside, across}));
    for (const DrawQuad& q : ui().drawList().quads()) {
        EXPECT_TRUE(q.clipped);
        ExpectRect(q.clip, {440, 860, 200, 200});
        EXPECT_FLOAT_EQ(q.color.a, 0.5f);
    }
    // Depth -1 marks a graphic that took no part in the last draw.
    EXPECT_EQ(outside->depth(), -1);
    // A graphic that draws nothing still takes part inside the clip (an invisible hit area).
    Text* hitArea =
        Child(viewport, "HitArea", {60, 60}, {-50, 0})->gameObject()->AddComponent<Text>();
    Frame();
    EXPECT_GE(hitArea->depth(), 0);
    std::vector<GraphicHit> hits;
    RaycastAllGraphics({540 - 50, 960}, hits);
    // Stops the test here when nothing was hit, because front() on an empty vector is undefined.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().graphic, hitArea);
    DestroyImmediate(hitArea->gameObject());
    // Masks nest: a Mask inside narrows the clip to the overlap.
    RectTransform* inner = Child(viewport, "Inner", {100, 300}, {100, 0});
    inner->gameObject()->AddComponent<Image>();
    inner->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* deep = MakeImage(inner, "Deep", {80, 80});
    Frame();
    const auto& quads = ui().drawList().quads();
    ASSERT_EQ(quads.size(), 3u);  // the mask's own graphic is hidden
    EXPECT_EQ(quads[2].source, deep);
    // Inner covers x 590 to 690 and y 810 to 1110, the viewport x 440 to 640 and y 860 to 1060;
    // the overlap is 50 x 200 from (590, 860).
    ExpectRect(quads[2].clip, {590, 860, 50, 200});
}

TEST_F(DrawListTest, RaycastsFollowDepthAndSkipGroupsThatBlockNothing) {
    Canvas* canvas = MakeCanvas();
    Image* below = MakeImage(canvas->transform(), "Below", {400, 400});
    RectTransform* panel = Child(canvas->transform(), "Panel", {200, 200});
    Image* above = panel->gameObject()->AddComponent<Image>();
    Image* label = MakeImage(panel, "Label", {50, 50});
    // Label lies on top at the centre, so it would head the hits if it were still a target.
    label->SetRaycastTarget(false);
    Frame();
    const glm::vec2 centre{540, 960};
    EXPECT_EQ(Hits(centre), (std::vector<Graphic*>{above, below}));
    // x = 690 is past the panel's right edge at 640 but inside Below, which reaches 740.
    EXPECT_EQ(Hits({540 + 150, 960}), (std::vector<Graphic*>{below}));

    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    // No frame runs between the setter and the query, so the group's flag has to take effect on
    // the existing draw.
    EXPECT_EQ(Hits(centre), (std::vector<Graphic*>{below}));
    group->SetBlocksRaycasts(true);
    EXPECT_EQ(Hits(centre), (std::vector<Graphic*>{above, below}));

    // A mask hides the parts of its children that lie outside it from raycasts.
    below->gameObject()->AddComponent<RectMask2D>()->SetPadding({0, 0, 300, 0});
    // Masked spans x 340 to 740, but the padding takes 300 off the right of the mask and leaves
    // 340 to 440. It is therefore hit at 390 and not at 690, where Below itself still is: a mask
    // does not clip its own graphic.
    Image* masked = MakeImage(below->transform(), "Masked", {400, 50});
    Frame();
    EXPECT_EQ(Hits({540 - 150, 960}).front(), masked);
    EXPECT_EQ(Hits({540 + 150, 960}), (std::vector<Graphic*>{below}));
    // A destroyed graphic is never returned (the masked child is clipped at the centre).
    DestroyImmediate(above->gameObject());
    // Queried without a new frame, so the destroyed graphic must already have left the last draw's
    // records.
    EXPECT_EQ(Hits(centre), (std::vector<Graphic*>{below}));
}

TEST_F(DrawListTest, AlphaThresholdHitsOnlyOpaquePixels) {
    auto tex = Texture2D::Create(2, 1);
    tex->SetPixel(0, 0, {1, 1, 1, 1});
    tex->SetPixel(1, 0, {1, 1, 1, 0.1f});
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->transform(), "Img", {100, 100});
    img->SetSprite(Sprite::Create(tex));
    img->SetAlphaHitTestMinimumThreshold(0.5f);
    Frame();
    // The image spans x 490 to 590 over two texels. 515 falls on the left one with alpha 1, 565 on
    // the right one with alpha 0.1, below the 0.5 threshold.
    EXPECT_EQ(Hits({540 - 25, 960}), (std::vector<Graphic*>{img}));
    EXPECT_TRUE(Hits({540 + 25, 960}).empty());
}

// A screen size in pixels, the width-to-height match (0 follows the width, 1 the height) and the
// scale factor expected from them.
struct ScalerCase {
    int w, h;
    float match;
    float scale;
};

class CanvasScalerTest : public testing::UITest,
                         public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, ScaleFollowsTheMatchedSideAndSizesTheCanvas) {
    const ScalerCase& c = GetParam();
    Screen::SetResolution(c.w, c.h);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), glm::vec2(1080, 1920));
    scaler->SetMatchWidthOrHeight(c.match);
    Frame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    // The canvas rect is in canvas units, the screen size divided by the scale: 1080 x 1600 at
    // 1600 / 1920 gives 1296 x 1920.
    const Rect r = canvas->gameObject()->rectTransform()->rect();
    EXPECT_NEAR(r.width, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(r.height, c.h / c.scale, 1e-2f);
    // A full-canvas child covers the screen exactly.
    RectTransform* full = Child(canvas->transform(), "Full");
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    full->SetSizeDelta({0, 0});
    full->gameObject()->AddComponent<Image>();
    Frame();
    ExpectRect(ui().drawList()[0].rect, {0, 0, float(c.w), float(c.h)}, 1e-2f);
}

// The third case shows that the sides blend logarithmically: ratios 0.5 and 1 at match 0.5 give
// sqrt(0.5) = 0.7071, where a plain average would give 0.75. In the last case both ratios are 2,
// so the match has no influence.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest,
                         ::testing::Values(ScalerCase{1080, 1600, 1.0f, 1600.0f / 1920.0f},
                                           ScalerCase{1080, 2400, 0.0f, 1.0f},
                                           ScalerCase{540, 1920, 0.5f, 0.70710678f},
                                           ScalerCase{2160, 3840, 0.3f, 2.0f}));

TEST_F(DrawListTest, CameraCanvasProjectsThroughItsCamera) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -50});
    Camera* cam = camGo->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(20.0f);
    Image* img = MakeImage(canvas->transform(), "Img", {100, 100}, {200, -300});
    Frame();
    // The canvas fills the camera's view, so canvas units are screen pixels again.
    ASSERT_EQ(ui().drawList().size(), 1u);
    ExpectRect(ui().drawList()[0].rect, {540 + 150, 960 - 350, 100, 100}, 1e-2f);
    std::vector<GraphicHit> hits;
    RaycastGraphics(*canvas, {540 + 200, 960 - 300}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, img);
    // The hit distance equals the plane distance set above, not the camera's 50 units from the
    // origin.
    EXPECT_NEAR(hits[0].distance, 20.0f, 1e-3f);

    // Idle frames do not redraw; moving the camera does, and the canvas follows it.
    const auto draws = ui().drawRebuilds();
    Frame();
    EXPECT_EQ(ui().drawRebuilds(), draws);
    camGo->transform()->SetPosition({5, 0, -50});
    Frame();
    EXPECT_EQ(ui().drawRebuilds(), draws + 1);
    // The rect is the same as before the move because the canvas shifts along with its camera;
    // only the rebuild counter shows that a redraw took place.
    ExpectRect(ui().drawList()[0].rect, {540 + 150, 960 - 350, 100, 100}, 1e-2f);
}

}  // namespace
}  // namespace Platform
