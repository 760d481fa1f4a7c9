// The world draw list: sprites, planes, text and lines projected through the cameras that see
// their layer, sorted by sorting layer, order, sorting group and distance.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/font/Font.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayer.h"
#include "platform/render2d/LineRenderer.h"
#include "platform/render2d/PanelWindow_testutil.h"
#include "platform/render2d/TextMesh.h"
#include "platform/render2d/WorldDrawList.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/graphics/Image.h"

namespace Platform {
namespace {

class WorldDrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* go = GameObject::Create("cam");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        sprite = Sprite::Create(Texture2D::Create(200, 100));
    }
    SpriteRenderer* AddSprite(const char* name, glm::vec3 at, int order = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(order);
        return r;
    }
    std::vector<std::string> Names() {
        WorldDrawList::Build(list);
        std::vector<std::string> names;
        for (const DrawQuad& q : list.quads())
            names.push_back(static_cast<const Component*>(q.source)->name());
        return names;
    }
    Engine engine;
    Camera* cam = nullptr;
    std::shared_ptr<Sprite> sprite;
    DrawList list;
};

TEST_F(WorldDrawListTest, SpriteCornersAreProjectedAroundItsPivot) {
    AddSprite("a", {0, 0, 0});
    WorldDrawList::Build(list);
    ASSERT_EQ(list.size(), 1u);
    const DrawQuad& q = list[0];
    // 200 x 100 pixels at 100 per unit: 2 x 1 world units, centred on the screen's centre.
    const glm::vec3 bl = cam->WorldToScreenPoint({-1, -0.5f, 0});
    const glm::vec3 tr = cam->WorldToScreenPoint({1, 0.5f, 0});
    EXPECT_NEAR(q.corners[0].x, bl.x, 1e-3f);
    EXPECT_NEAR(q.corners[0].y, bl.y, 1e-3f);
    EXPECT_NEAR(q.corners[2].x, tr.x, 1e-3f);
    EXPECT_NEAR(q.corners[2].y, tr.y, 1e-3f);
    EXPECT_EQ(q.texture, sprite->texture().get());
}

TEST_F(WorldDrawListTest, SortedByLayerOrderGroupThenFartherFirst) {
    SortingLayer::ResetForTests();
    const int top = SortingLayer::Add("Top");
    AddSprite("near", {0, 0, 1});
    AddSprite("far", {0, 0, 5});
    AddSprite("high", {0, 0, 9}, 3);
    AddSprite("top", {0, 0, 20})->SetSortingLayerID(top);
    auto* group = AddSprite("group", {0, 0, 30}, -5);
    group->gameObject()->AddComponent<SortingGroup>()->SetSortingOrder(2);
    auto* child = AddSprite("child", {0, 0, 0}, 9);
    child->transform()->SetParent(group->transform());
    auto* hidden = AddSprite("disabled", {0, 0, 0});
    hidden->SetEnabled(false);
    auto* layered = AddSprite("culled", {0, 0, 0});
    layered->gameObject()->SetLayer(7);
    cam->SetCullingMask(~(1 << 7));
    EXPECT_EQ(Names(), (std::vector<std::string>{"far", "near", "group", "child", "high", "top"}));
    SortingLayer::ResetForTests();
}

TEST_F(WorldDrawListTest, PlanesTextAndLinesMakeQuads) {
    auto* plane = GameObject::Create("plane");
    auto* mesh = plane->AddComponent<MeshRenderer>();
    plane->transform()->SetLocalEulerAngles({-90, 0, 0});  // local z up the screen
    plane->transform()->SetLocalScale({0.2f, 1, 0.1f});
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", sprite->texture());
    block.SetVector("_MainTex_ST", {0.5f, 0.5f, 0.25f, 0.5f});
    block.SetColor("_Color", {1, 0, 0, 1});
    mesh->SetPropertyBlock(block);
    WorldDrawList::Build(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].rect.width / list[0].rect.height, 2.f, 1e-3f);
    EXPECT_NEAR(list[0].uv[2].x, 0.75f, 1e-5f);
    EXPECT_NEAR(list[0].uv[2].y, 1.0f, 1e-5f);
    EXPECT_EQ(list[0].color, Color(1, 0, 0, 1));
    plane->SetActive(false);

    auto* text = GameObject::Create("text")->AddComponent<TextMesh>();
    text->SetText("AB");
    WorldDrawList::Build(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].glyph, U'A');
    EXPECT_LT(list[0].rect.x, list[1].rect.x);
    EXPECT_NE(list[0].glyphFont, nullptr);
    text->SetEnabled(false);

    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    WorldDrawList::Build(list);
    EXPECT_EQ(list.size(), 2u);
}

// A text with a widest line is broken into rows no wider than it: at spaces between words, and
// between glyphs in a word without one.
TEST_F(WorldDrawListTest, TextMeshWrapsLinesAtItsWidestLine) {
    auto* text = GameObject::Create("text")->AddComponent<TextMesh>();
    text->SetCharacterSize(0.5f);
    const float pixelsPerUnit =
        cam->WorldToScreenPoint({1, 0, 0}).x - cam->WorldToScreenPoint({0, 0, 0}).x;
    struct Row {
        float y = 0, left = 1e9f, right = -1e9f;
        std::u32string glyphs;
    };
    auto rows = [&] {
        WorldDrawList::Build(list);
        std::vector<Row> out;
        for (const DrawQuad& q : list.quads()) {
            // Rows are a line apart; round letters reach a pixel or so below the baseline.
            const float rowGap = text->characterSize() * pixelsPerUnit * 0.25f;
            if (out.empty() || std::abs(out.back().y - q.rect.y) > rowGap)
                out.push_back({q.rect.y});
            out.back().glyphs += q.glyph;
            out.back().left = std::min(out.back().left, q.rect.x);
            out.back().right = std::max(out.back().right, q.rect.x + q.rect.width);
        }
        return out;
    };
    text->SetText("AB CD EF");
    EXPECT_EQ(rows().size(), 1u);  // no widest line: one row
    text->SetMaxWidth(text->characterSize() * 1.5f);
    for (const char* line : {"AB CD EF", "ABCDEFGH"}) {
        SCOPED_TRACE(line);
        text->SetText(line);
        const std::vector<Row> broken = rows();
        ASSERT_GE(broken.size(), 2u);
        std::u32string joined;
        for (const Row& row : broken) {
            EXPECT_LE(row.right - row.left, text->maxWidth() * pixelsPerUnit + 1.0f);
            joined += row.glyphs;
        }
        EXPECT_EQ(joined, std::string_view(line) == "AB CD EF" ? U"ABCDEF" : U"ABCDEFGH");
    }
    // Words stay whole when they fit.
    text->SetText("AB CD EF");
    for (const Row& row : rows()) EXPECT_EQ(row.glyphs.size() % 2, 0u);
}

// A scene text is drawn from the face whose glyphs fill the screen pixels it covers one texel to
// a pixel (the line's projected height is that face's line height), at any distance.
TEST_F(WorldDrawListTest, TextMeshGlyphsAreDrawnAtTheirRastersSize) {
    Screen::SetResolution(1080, 1920);
    auto* text = GameObject::Create("text")->AddComponent<TextMesh>();
    text->SetText("此出战力");
    for (const float size : {0.2f, 0.35f, 0.5f, 1.0f}) {
        SCOPED_TRACE(size);
        text->SetCharacterSize(size);
        WorldDrawList::Build(list);
        ASSERT_EQ(list.size(), 4u);
        for (const DrawQuad& q : list.quads()) {
            const GlyphBitmap& bitmap = q.glyphFont->Bitmap(q.glyph);
            EXPECT_NEAR(q.rect.height, float(bitmap.height), 1.0f);
            EXPECT_NEAR(q.rect.width, float(bitmap.width), 1.0f);
        }
    }
}

TEST_F(WorldDrawListTest, ComposeFrameDrawsTheInterfaceOnTop) {
    AddSprite("a", {0, 0, 0});
    DrawList ui, frame;
    ui.Add().color = Color(0, 1, 0, 1);
    WorldDrawList::ComposeFrame(ui, frame);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[1].color, Color(0, 1, 0, 1));
}

// A camera effect that only copies (the frame marks where it runs).
class CopyEffect : public ImageEffect {
  public:
    void OnRenderImage(const std::shared_ptr<RenderTexture>& src,
                       const std::shared_ptr<RenderTexture>& dst) override {
        Graphics::Blit(src, dst);
    }
};

// The frame camera by camera: the main camera's sprite and its effect's pass, the interface in
// the interface camera's turn with that camera's pass after it, then what lies on the layer of a
// camera above the interface camera (a popup lifted to it) and that camera's world sprite.
TEST_F(WorldDrawListTest, ComposeFrameDrawsCameraByCameraWithTheirImagePasses) {
    constexpr int kUI = 5, kTop = 14;
    Screen::SetResolution(1080, 1920);
    cam->SetCullingMask(1);
    auto* mainEffect = cam->gameObject()->AddComponent<CopyEffect>();
    auto* uiObject = GameObject::Create("interface camera");
    uiObject->SetTag(std::string(kUICameraTag));
    auto* uiCam = uiObject->AddComponent<Camera>();
    uiCam->SetDepth(100);
    uiCam->SetCullingMask(1 << kUI);
    auto* uiEffect = uiObject->AddComponent<CopyEffect>();
    auto* topObject = GameObject::Create("top camera");
    topObject->transform()->SetPosition({0, 0, -10});
    auto* topCam = topObject->AddComponent<Camera>();
    topCam->SetDepth(101);
    topCam->SetCullingMask(1 << kTop);
    AddSprite("board", {0, 0, 0});
    AddSprite("lifted", {0, 0, 0})->gameObject()->SetLayer(kTop);
    GameObject* root = GameObject::CreateUI("Windows");
    root->AddComponent<Canvas>();
    GameObject* screen = testing::AddPanelWindow(root, "Screen", 10, {800, 800}, {0, 0});
    GameObject* popup = testing::AddPanelWindow(root, "Popup", 20, {400, 400}, {0, 0});
    popup->SetLayer(kTop);
    GameObject* overPopup = testing::AddPanelWindow(root, "Tip", 30, {100, 100}, {0, 0});
    engine.Tick(0.016);
    WorldDrawList::ComposeFrame(UISystem::Current().drawList(), list);
    std::vector<std::string> names;
    for (const DrawQuad& q : list.quads())
        names.push_back(static_cast<const Component*>(q.source)->name());
    // Interface quads on layers no later camera sees stay in the interface camera's turn.
    EXPECT_EQ(names, (std::vector<std::string>{"board", "Screen", "Tip", "lifted", "Popup"}));
    ASSERT_EQ(list.imagePasses().size(), 2u);
    EXPECT_EQ(list.imagePasses()[0].end, 1u);
    EXPECT_EQ(list.imagePasses()[0].camera, cam);
    EXPECT_EQ(list.imagePasses()[1].end, 3u);
    EXPECT_EQ(list.imagePasses()[1].camera, uiCam);
    (void)screen;
    (void)overPopup;

    // Effects switched off (or not supported) mark no pass.
    mainEffect->SetEnabled(false);
    uiEffect->SetEnabled(false);
    WorldDrawList::ComposeFrame(UISystem::Current().drawList(), list);
    EXPECT_TRUE(list.imagePasses().empty());
    mainEffect->SetEnabled(true);
    ImageEffect::supportsImageEffects = false;
    WorldDrawList::ComposeFrame(UISystem::Current().drawList(), list);
    ImageEffect::supportsImageEffects = true;
    EXPECT_TRUE(list.imagePasses().empty());
}

// A panel with a scene view under its attach point: an overlay canvas (screen pixels) whose
// window root holds the panel at order 100, the view's attach point on it, and a second window
// at order 200 over part of it. The view is a sprite whose sorting group is set from the
// panel's canvas, one order above it.
class PanelViewTest : public WorldDrawListTest {
  protected:
    void SetUp() override {
        WorldDrawListTest::SetUp();
        Screen::SetResolution(1080, 1920);
        GameObject* root = GameObject::CreateUI("Windows");
        root->AddComponent<Canvas>();
        panel = testing::AddPanelWindow(root, "Panel", 100, {800, 1200}, {0, 0});
        attach = GameObject::CreateUI("RoleAttach");
        attach->transform()->SetParent(panel->transform(), false);
        attach->transform()->SetLocalScale({100, 100, 1});  // a 2 x 1 unit sprite: 200 x 100
        view = GameObject::Create("view");
        view->transform()->SetParent(attach->transform(), false);
        view->AddComponent<SortingGroup>()->SetSortingOrder(101);
        view->AddComponent<SpriteRenderer>()->SetSprite(sprite);
        over = testing::AddPanelWindow(root, "Over", 200, {300, 300}, {400, 0});
    }
    // The frame's quads by the name of what drew them.
    std::vector<std::string> Frame() {
        engine.Tick(0.016);
        WorldDrawList::ComposeFrame(UISystem::Current().drawList(), list);
        std::vector<std::string> names;
        for (const DrawQuad& q : list.quads())
            names.push_back(static_cast<const Component*>(q.source)->name());
        return names;
    }
    const DrawQuad* QuadOf(const GameObject* go) const {
        for (const DrawQuad& q : list.quads())
            if (static_cast<const Component*>(q.source)->gameObject() == go) return &q;
        return nullptr;
    }
    GameObject* panel = nullptr;
    GameObject* attach = nullptr;
    GameObject* view = nullptr;
    GameObject* over = nullptr;
};

TEST_F(PanelViewTest, AViewUnderAPanelIsDrawnOverItAndUnderTheWindowsAbove) {
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Panel", "view", "Over"}));
    // Where the panel shows it, in screen pixels: 200 x 100 about the screen's centre.
    const DrawQuad* q = QuadOf(view);
    ASSERT_NE(q, nullptr);
    EXPECT_NEAR(q->rect.x, 440.0f, 1e-2f);
    EXPECT_NEAR(q->rect.y, 910.0f, 1e-2f);
    EXPECT_NEAR(q->rect.width, 200.0f, 1e-2f);
    EXPECT_NEAR(q->rect.height, 100.0f, 1e-2f);

    // Sorted at the panel's own order it still lies on its panel (after the panel's quads).
    view->GetComponent<SortingGroup>()->SetSortingOrder(100);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Panel", "view", "Over"}));
    // Above the upper window's order it covers that window too.
    view->GetComponent<SortingGroup>()->SetSortingOrder(201);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Panel", "Over", "view"}));
}

TEST_F(PanelViewTest, AViewOutOfItsPanelsLayerIsTheCamerasAgain) {
    // Moved back to another layer (returned to its pool), the cameras draw it, under the
    // interface, as any scene object.
    view->SetLayer(3);
    cam->SetCullingMask(~0);
    const std::vector<std::string> names = Frame();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "view");
    const glm::vec3 bl = cam->WorldToScreenPoint(view->transform()->TransformPoint({-1, -0.5f, 0}));
    EXPECT_NEAR(QuadOf(view)->corners[0].x, bl.x, 1e-2f);
}

TEST_F(WorldDrawListTest, TweenAnimationRetargetsAndReusesItsTween) {
    auto* clip = GameObject::Create("clip");
    auto* anim = clip->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimationType::Move;
    anim->autoGenerate = false;
    anim->autoPlay = false;
    anim->autoKill = false;
    anim->duration = 0.5f;
    anim->endValueV3 = {4, 0, 0};
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    engine.Tick(0.1f);
    EXPECT_FALSE(anim->wasCreated());
    EXPECT_FALSE(anim->isComplete());  // never created: not complete
    anim->SetTarget(a);
    EXPECT_EQ(anim->RestartById(""), 1);
    for (int i = 0; i < 6; ++i) engine.Tick(0.1f);
    EXPECT_TRUE(anim->isComplete());
    EXPECT_NEAR(a->transform()->position().x, 4.f, 1e-5f);
    Tween* built = anim->tween();
    anim->SetTarget(a);  // same target: kept
    EXPECT_EQ(anim->tween(), built);
    anim->SetTarget(b);
    EXPECT_FALSE(anim->wasCreated());
    anim->ChangeEndValue({0, 2, 0});
    anim->Restart();
    for (int i = 0; i < 6; ++i) engine.Tick(0.1f);
    EXPECT_NEAR(b->transform()->position().y, 2.f, 1e-5f);
    EXPECT_NEAR(a->transform()->position().x, 4.f, 1e-5f);
    built = anim->tween();
    anim->Restart();
    EXPECT_EQ(anim->tween(), built);  // restarted in place
}

}  // namespace
}  // namespace Platform
