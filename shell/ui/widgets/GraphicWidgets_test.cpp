// Graphic widgets: gray state through the shared material, language ids, gradients.
#include "shell/ui/widgets/GraphicWidgets.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"

namespace Framework::UI {
namespace {

// Holds just the engine, which is in place before a test creates its first object. No release pool
// is made here, so widgets that need one to load stay idle.
struct Graphics : ::testing::Test {
    Platform::Engine engine;
};

TEST_F(Graphics, GrayGraphicsGraysWhenCreatedAndSwitchesTheKeyword) {
    auto* go = Platform::GameObject::CreateUI("Card");
    auto* image = go->AddComponent<Platform::Image>();
    auto* extra = Platform::GameObject::CreateUI("Frame")->AddComponent<Platform::Image>();
    // An inactive object puts off the component's Awake. The list can then be filled first, and
    // the Apply in Awake reaches the extra image too.
    go->SetActive(false);
    auto* gray = go->AddComponent<GrayGraphics>();
    gray->WillGrayGraphics.push_back(Platform::Ref<Platform::Graphic>(extra));
    go->SetActive(true);  // created now, with the default state (gray)
    ASSERT_TRUE(image->material());
    EXPECT_EQ(image->material()->shaderName(), "UI/Default_Gray");
    // Compares the pointers, not the contents: both images must share one material, so that a
    // single keyword switch changes them together.
    EXPECT_EQ(extra->material(), image->material());
    EXPECT_TRUE(image->material()->IsKeywordEnabled("UI_GRAY"));
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_Darkness"), 1.0f);
    gray->SetIsGray(false);
    EXPECT_FALSE(image->material()->IsKeywordEnabled("UI_GRAY"));
    // Destroying the component runs its OnDestroy at once, which takes the material off the image
    // on its own object.
    Platform::DestroyImmediate(gray);
    EXPECT_FALSE(image->material());
}

TEST_F(Graphics, WTextShowsTheLanguageIdInMultiLanguageMode) {
    auto* text = Platform::GameObject::CreateUI("Label")->AddComponent<WText>();
    text->SetText("plain");
    text->SetMultiLangID(1203);
    // The identifier is stored while the mode is off, but the plain text must stay in view.
    EXPECT_EQ(text->text(), "plain");
    text->SetIsUseMultiLang(true);
    EXPECT_EQ(text->text(), "1203");
    text->SetMultiLangID(77);
    EXPECT_EQ(text->text(), "77");
}

TEST_F(Graphics, ImageReplaceKeepsTheSpriteForEmptyNamesAndKeysBelowOne) {
    auto* go = Platform::GameObject::CreateUI("Icon");
    auto* image = go->AddComponent<Platform::Image>();
    auto sprite = Platform::Sprite::Create(Platform::Texture2D::Create(4, 4));
    // Set before the component is added, so the widget starts out with a picture that the calls
    // below could wrongly drop.
    image->SetSprite(sprite);
    auto* replace = go->AddComponent<ImageReplace>();
    EXPECT_EQ(replace->SpriteKey(), -1);
    replace->SetSpriteName("");
    replace->SetSpriteKey(0);
    replace->SetSpriteKey(-1);
    EXPECT_EQ(image->sprite(), sprite);
    // Gives the image a material first, so the last check proves that switching gray off clears
    // it, not that there was none to begin with.
    image->SetMaterial(std::make_shared<Platform::Material>());
    replace->SetSetGray(true);  // no release pool: nothing loads
    replace->SetSetGray(false);
    EXPECT_FALSE(image->material());
}

TEST_F(Graphics, GradientBlendsFromBottomToTop) {
    auto* g = Platform::GameObject::CreateUI("Title")->AddComponent<Gradient>();
    g->TopColor = {1, 0, 0, 1};
    g->BottomColor = {0, 0, 1, 1};
    std::vector<Platform::UIQuad> quads(2);
    // The two quads together span heights 0 to 10 and have their middles at 1 and 9. Red is then 0
    // + 1 * 0.1 = 0.1 and blue 1 - 1 * 0.1 = 0.9 for the lower one, with the quads' own colour
    // counted as white.
    quads[0].pos = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 2), glm::vec2(0, 2)};
    quads[1].pos = {glm::vec2(0, 8), glm::vec2(1, 8), glm::vec2(1, 10), glm::vec2(0, 10)};
    g->ModifyMesh(quads);
    EXPECT_NEAR(quads[0].color.r, 0.1f, 1e-5f);
    EXPECT_NEAR(quads[0].color.b, 0.9f, 1e-5f);
    EXPECT_NEAR(quads[1].color.r, 0.9f, 1e-5f);
}

}  // namespace
}  // namespace Framework::UI

namespace Framework::UI {
namespace {

TEST_F(Graphics, ImageAssistDrawsThroughItsOwnAdjustingMaterial) {
    auto* go = Platform::GameObject::CreateUI("Glow");
    auto* image = go->AddComponent<Platform::Image>();
    auto* assist = go->AddComponent<ImageAssist>();
    // Awake assigns the material and fills in its values, so the defaults can be checked without a
    // call to UpdateParams.
    ASSERT_EQ(image->material(), assist->AdjustMat);
    EXPECT_EQ(image->material()->shaderName(), "DusklineRP/UI/UIAlphaAdjust");
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_Alpha"), 0.2f);
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_SrcBlend"), 5.0f);
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_DesBlend"), 10.0f);
    Platform::DestroyImmediate(assist);
    EXPECT_FALSE(image->material());
}

// OnPopulateMesh is protected, so a derived type opens it to the test. The empty rectangle will do
// because the line ignores that argument.
struct LineProbe : ConnectLineDraw {
    std::vector<Platform::UIQuad> Mesh() {
        std::vector<Platform::UIQuad> out;
        OnPopulateMesh(out, {});
        return out;
    }
};

TEST_F(Graphics, ConnectLineDrawsOneQuadBetweenItsRelativeEnds) {
    auto* go = Platform::GameObject::CreateUI("Line");
    go->transform()->SetLocalPosition({10.0f, 0.0f, 0.0f});
    auto* line = go->AddComponent<LineProbe>();
    EXPECT_TRUE(line->Mesh().empty());  // both ends at one point
    line->SetStartPos({110.0f, 0.0f, 0.0f});
    line->SetEndPos({110.0f, 50.0f, 0.0f});
    // 110 - 10 for the line's position - 100 for the fixed shift gives 0. The same sum for the
    // other end leaves its height of 50 as it was.
    EXPECT_EQ(line->StartPos(), glm::vec3(0.0f));
    EXPECT_EQ(line->EndPos(), glm::vec3(0.0f, 50.0f, 0.0f));
    const auto mesh = line->Mesh();
    ASSERT_EQ(mesh.size(), 1u);
    // The corners run start, end, end, start: 0 and 1 on one side of the line, 2 and 3 on the
    // other. Corners 0 and 3 therefore give the full width at the start, and corner 2 the far end.
    EXPECT_NEAR(mesh[0].pos[0].x, 10.0f, 1e-4f);  // 20 wide across the line
    EXPECT_NEAR(mesh[0].pos[3].x, -10.0f, 1e-4f);
    EXPECT_NEAR(mesh[0].pos[2].y, 50.0f, 1e-4f);
    EXPECT_EQ(mesh[0].color, Platform::Colors::black);
}

TEST_F(Graphics, TextStylesAddAndRemoveTheirEffectsOfExactlyTheirKind) {
    auto* go = Platform::GameObject::CreateUI("Title");
    auto* text = go->AddComponent<Platform::Text>();
    auto* selector = go->AddComponent<TextStyleSelector>();
    TextStyle style;
    style.FontSize = 30;
    style.Color = {1, 0, 0, 1};
    style.UseGradient = true;
    style.UseShadow = true;
    style.ShadowDistance = {2, -2};
    selector->ApplyStyle(style);
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_EQ(text->color(), Platform::Color(1, 0, 0, 1));
    ASSERT_NE(go->GetComponent<Gradient>(), nullptr);
    // One shadow and no outline at this point, which makes the count after the next style
    // meaningful.
    ASSERT_EQ(go->GetComponents<Platform::Shadow>().size(), 1u);
    EXPECT_EQ(go->GetComponent<Platform::Shadow>()->effectDistance(), glm::vec2(2, -2));

    style.UseGradient = false;
    style.UseOutline = true;
    selector->ApplyStyle(style);  // an outline joins; the shadow stays itself
    EXPECT_EQ(go->GetComponent<Gradient>(), nullptr);
    // Two, because the outline counts as a shadow in this lookup. Had the outline been taken for
    // the shadow or the reverse, one component would have been reused and the count would stay at
    // 1.
    EXPECT_EQ(go->GetComponents<Platform::Shadow>().size(), 2u);
    style.UseShadow = false;
    selector->ApplyStyle(style);
    // The one left must be the outline, which shows that removing the shadow did not take the
    // outline with it.
    ASSERT_EQ(go->GetComponents<Platform::Shadow>().size(), 1u);
    EXPECT_NE(go->GetComponent<Platform::Outline>(), nullptr);
}

}  // namespace
}  // namespace Framework::UI

namespace Framework::UI {
namespace {

class SpriteLoads : public ::UI::Testing::ContentFixture {
  protected:
    SpriteLoads() {
        ::UI::AssetLoader::RegisterDecoder(
            typeid(Platform::Sprite),
            [](const std::string& address, const std::string&, std::string&) {
                // Ignores the stored bytes and makes an 8 by 4 sprite named after its address. The
                // name then tells which picture was loaded, and the uneven size lets a test check
                // the native size.
                auto sprite = Platform::Sprite::Create(Platform::Texture2D::Create(8, 4));
                sprite->SetName(address);
                return std::any(sprite);
            });
        content->Add("Hero.png", "pixels");
        content->Add("Boss.png", "pixels");
        // KeyLoad and SetSpriteKey look the pool up through its instance and load nothing without
        // one, so it has to exist before a test sets a name or key.
        Platform::GameObject::Create("Pool")->AddComponent<::UI::SplitResAutoReleasePool>();
        auto* go = Platform::GameObject::CreateUI("Portrait");
        image = go->AddComponent<Platform::Image>();
        replace = go->AddComponent<ImageReplace>();
    }
    Platform::Image* image = nullptr;
    ImageReplace* replace = nullptr;
};

TEST_F(SpriteLoads, ANameLoadsItsSpriteOnceAndAKeyLoadsByKey) {
    replace->SetSpriteName("Hero");
    // The repeat must return early. Otherwise it would stop the first load and start another.
    replace->SetSpriteName("Hero");
    Frames(3);
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name(), "Hero.png");
    EXPECT_EQ(content->loads("Hero.png"), 1);
    // Besides keeping the picture, this resets the remembered name to "", so the later write of
    // "Hero" counts as a change and loads again.
    replace->SetSpriteName("");  // keeps what it shows
    Frames(1);
    EXPECT_EQ(image->sprite()->name(), "Hero.png");

    // Set before the load starts, because the size is applied as the load ends. The expected size
    // is the 8 by 4 made by the decoder.
    replace->IsNativeSize = true;
    replace->SetSpriteKey(Qk::StringMap::instance().GetKey("Boss.png"));
    Frames(3);
    EXPECT_EQ(image->sprite()->name(), "Boss.png");
    EXPECT_EQ(image->rectTransform()->sizeDelta(), glm::vec2(8.0f, 4.0f));

    replace->gameObject()->SetActive(false);  // hidden: the load waits until it is shown
    replace->SetSpriteName("Hero");
    Frames(3);
    // Three frames pass while hidden and the old picture stays. The key is held back until
    // OnEnable starts the load.
    EXPECT_EQ(image->sprite()->name(), "Boss.png");
    replace->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(image->sprite()->name(), "Hero.png");
}

// An image without a picture draws a white box: it is hidden until its first picture arrives,
// shown again when none does, and an image already showing a picture keeps it in view.
TEST_F(SpriteLoads, AnImageWithoutAPictureIsHiddenWhileItsFirstPictureLoads) {
    replace->SetSpriteName("Hero");
    // Checked before a frame has run: the image is hidden within the call itself, so the white box
    // is not drawn even once.
    EXPECT_FALSE(image->enabled());
    Frames(3);
    ASSERT_TRUE(image->sprite());
    EXPECT_TRUE(image->enabled());
    replace->SetSpriteName("Boss");
    // The image now has a picture, so it stays visible and goes on showing the old one until the
    // new one replaces it.
    EXPECT_TRUE(image->enabled());
    Frames(3);
    EXPECT_EQ(image->sprite()->name(), "Boss.png");

    // Hidden half way through the load: shown with its picture once the object is shown again.
    auto* other = Platform::GameObject::CreateUI("Icon");
    auto* icon = other->AddComponent<Platform::Image>();
    auto* iconReplace = other->AddComponent<ImageReplace>();
    iconReplace->SetSpriteName("Hero");
    // Cuts the load off while the image is hidden for it. OnDisable keeps the key for later, and
    // the image stays disabled until the second load ends.
    other->SetActive(false);
    Frames(3);
    other->SetActive(true);
    Frames(3);
    ASSERT_TRUE(icon->sprite());
    // The second load finds the image already disabled and does not set the flag itself. It
    // becomes visible because the flag from the first load survived.
    EXPECT_TRUE(icon->enabled());

    // No such picture: the image is back as it was.
    auto* missing = Platform::GameObject::CreateUI("Missing");
    auto* blank = missing->AddComponent<Platform::Image>();
    // The content holds no picture of this name, so the wait ends without a sprite, and the image
    // has to be enabled again all the same.
    missing->AddComponent<ImageReplace>()->SetSpriteName("Nowhere");
    Frames(3);
    EXPECT_TRUE(blank->enabled());
}

}  // namespace
}  // namespace Framework::UI
