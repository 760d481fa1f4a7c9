// Graphic widgets: gray state through the shared material, language ids, gradients.
#include "shell/ui/widgets/GraphicWidgets.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace Framework::UI {
namespace {

struct Graphics : ::testing::Test {
    Platform::Engine engine;
};

TEST_F(Graphics, GrayGraphicsGraysWhenCreatedAndSwitchesTheKeyword) {
    auto* go = Platform::GameObject::CreateUI("Card");
    auto* image = go->AddComponent<Platform::Image>();
    auto* extra = Platform::GameObject::CreateUI("Frame")->AddComponent<Platform::Image>();
    go->SetActive(false);
    auto* gray = go->AddComponent<GrayGraphics>();
    gray->WillGrayGraphics.push_back(Platform::Ref<Platform::Graphic>(extra));
    go->SetActive(true);  // created now, with the default state (gray)
    ASSERT_TRUE(image->material());
    EXPECT_EQ(image->material()->shaderName(), "UI/Default_Gray");
    EXPECT_EQ(extra->material(), image->material());
    EXPECT_TRUE(image->material()->IsKeywordEnabled("UI_GRAY"));
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_Darkness"), 1.0f);
    gray->SetIsGray(false);
    EXPECT_FALSE(image->material()->IsKeywordEnabled("UI_GRAY"));
    Platform::DestroyImmediate(gray);
    EXPECT_FALSE(image->material());
}

TEST_F(Graphics, WTextShowsTheLanguageIdInMultiLanguageMode) {
    auto* text = Platform::GameObject::CreateUI("Label")->AddComponent<WText>();
    text->SetText("plain");
    text->SetMultiLangID(1203);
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
    image->SetSprite(sprite);
    auto* replace = go->AddComponent<ImageReplace>();
    EXPECT_EQ(replace->SpriteKey(), -1);
    replace->SetSpriteName("");
    replace->SetSpriteKey(0);
    replace->SetSpriteKey(-1);
    EXPECT_EQ(image->sprite(), sprite);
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
    quads[0].pos = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 2), glm::vec2(0, 2)};
    quads[1].pos = {glm::vec2(0, 8), glm::vec2(1, 8), glm::vec2(1, 10), glm::vec2(0, 10)};
    g->ModifyMesh(quads);
    EXPECT_NEAR(quads[0].color.r, 0.1f, 1e-5f);
    EXPECT_NEAR(quads[0].color.b, 0.9f, 1e-5f);
    EXPECT_NEAR(quads[1].color.r, 0.9f, 1e-5f);
}

}  // namespace
}  // namespace Framework::UI
