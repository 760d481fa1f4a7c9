// The board's plain anchors (the hand area, the decks) stand in pixels of the 1080 x 1920 design
// screen: on any window they land at the same place of the screen, scaled (on a 540 x 960
// window the hand area stood at the right edge).
#include <gtest/gtest.h>

#include "battle/presentation/BattleMainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace Battle::Presentation {
namespace {

TEST(BattleAnchors, APlainAnchorInDesignPixelsLandsAtTheSamePlaceOfEveryScreen) {
    Platform::Engine engine;
    const int width = Platform::Screen::width(), height = Platform::Screen::height();
    auto* camera = Platform::GameObject::Create("camera")->AddComponent<Platform::Camera>();
    camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto* anchor = Platform::GameObject::Create("handAreaPoint");
    anchor->transform()->SetPosition({540.0f, 300.0f, 0.0f});  // the design screen's pixels
    auto* scene = Platform::GameObject::Create("hand");
    struct Row {
        int w, h;
        glm::vec2 screen;
    };
    for (const Row& row :
         {Row{1080, 1920, {540, 300}}, Row{540, 960, {270, 150}}, Row{720, 1280, {360, 200}}}) {
        Platform::Screen::SetResolution(row.w, row.h);
        const glm::vec3 world = BattleMainScene::ComputeScreenPosWithDepth(
            camera, nullptr, anchor->transform(), scene->transform());
        const glm::vec3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, row.screen.x, 0.5f) << row.w << "x" << row.h;
        EXPECT_NEAR(back.y, row.screen.y, 0.5f) << row.w << "x" << row.h;
    }
    Platform::Screen::SetResolution(width, height);
}

}  // namespace
}  // namespace Battle::Presentation
