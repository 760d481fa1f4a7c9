// On a tall phone with a notch and a home bar (1080 x 2400, safe area inset 132 px at the top and
// 96 px at the bottom) every shown control of the home screen and of the battle HUD lies inside
// the safe area: their canvases carry the root match and the safe-area anchors. Without the
// anchors the home screen's header and bottom bar and the HUD's lower buttons reach under the
// insets, so the check does see a missing safe area. The windows' interface root carries both as
// well, with the client's input module on its event system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CompositionRoot.h"
#include "lobby/home/HomeInstall.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/EventSystem.h"
#include "shell/ui/kit/QuillInputModule.h"
#include "shell/ui/kit/ScreenAdaptation.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/UIRoot.h"

namespace App {
namespace {

namespace fs = std::filesystem;
using Platform::Rect;
using Platform::Screen;

constexpr int kWidth = 1080, kHeight = 2400;
const Rect kSafe{0.0f, 96.0f, 1080.0f, 2400.0f - 96.0f - 132.0f};

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The layout alone: the screens' own behaviour (models, players, the battle) is left out.
void DropScreenBehaviour(nlohmann::json& node) {
    if (auto comps = node.find("components"); comps != node.end()) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : *comps) {
            const std::string type = c.value("type", "");
            if (type.rfind("Lobby.", 0) != 0 && type.rfind("Battle.", 0) != 0) kept.push_back(c);
        }
        *comps = kept;
    }
    if (auto kids = node.find("children"); kids != node.end())
        for (auto& k : *kids) DropScreenBehaviour(k);
}

class SafeAreaLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        [[maybe_unused]] volatile auto keep = &App::BuildClient;  // every layer's registrations
        Platform::InstallEngineServices(engine);
        Screen::SetResolution(kWidth, kHeight);
        Screen::SetSafeArea(kSafe);
    }
    void TearDown() override {
        Screen::SetResolution(1080, 1920);
        Screen::SetFullScreen(false);
    }

    Platform::GameObject* Make(nlohmann::json canvas, const std::string& name) {
        EXPECT_FALSE(canvas.is_discarded()) << name;
        DropScreenBehaviour(canvas);
        std::string error;
        auto tmpl = UI::ObjectTemplate::Parse(name, canvas.dump(), error);
        EXPECT_TRUE(tmpl) << error;
        return tmpl ? tmpl->Instantiate() : nullptr;
    }
    Platform::GameObject* Home() {
        nlohmann::json scene =
            ReadJson(fs::path(CLIENT_CONTENT_DIR) / "Resources" / "Scenes" / "HomeScene.json");
        return Make(scene["objects"][0], "HomeScene");
    }
    Platform::GameObject* Hud() {
        return Make(
            ReadJson(fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle" / "BattleMainUI.prefab"),
            "BattleMainUI");
    }

    // Turns the safe-area anchors off again: the canvas as it was without them.
    static void WithoutSafeArea(Platform::GameObject* root) {
        for (auto* safe : root->GetComponentsInChildren<Framework::UI::AnchorSafeArea>(true)) {
            Platform::RectTransform* rt = safe->gameObject()->rectTransform();
            Platform::DestroyImmediate(safe);
            rt->SetAnchorMin({0.0f, 0.0f});
            rt->SetAnchorMax({1.0f, 1.0f});
        }
    }

    // The shown controls lying (partly) outside the safe area, with their screen rects.
    std::vector<std::string> OutsideSafeArea(Platform::GameObject* root, size_t& controls) {
        for (int i = 0; i < 3; ++i) engine.Tick(0.016);
        std::vector<std::string> out;
        controls = 0;
        for (auto* control : root->GetComponentsInChildren<Platform::Selectable>(false)) {
            ++controls;
            const auto corners = control->gameObject()->rectTransform()->GetWorldCorners();
            const glm::vec3 lo = corners[0], hi = corners[2];
            constexpr float kSlack = 0.5f;
            if (lo.x < kSafe.x - kSlack || lo.y < kSafe.y - kSlack ||
                hi.x > kSafe.x + kSafe.width + kSlack || hi.y > kSafe.y + kSafe.height + kSlack)
                out.push_back(control->gameObject()->name() + " (" + std::to_string(int(lo.x)) +
                              ", " + std::to_string(int(lo.y)) + ") - (" +
                              std::to_string(int(hi.x)) + ", " + std::to_string(int(hi.y)) + ")");
        }
        return out;
    }

    static std::string Lines(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += "\n  " + l;
        return s;
    }

    Platform::Engine engine;
};

TEST_F(SafeAreaLayout, TheCanvasesFillTheScreenAndMatchItsWidth) {
    for (Platform::GameObject* root : {Home(), Hud()}) {
        ASSERT_NE(root, nullptr);
        for (int i = 0; i < 3; ++i) engine.Tick(0.016);
        SCOPED_TRACE(root->name());
        EXPECT_FLOAT_EQ(root->GetComponent<Platform::CanvasScaler>()->matchWidthOrHeight(), 0.0f);
        const auto corners = root->rectTransform()->GetWorldCorners();
        EXPECT_NEAR(corners[0].y, 0.0f, 0.5f);
        EXPECT_NEAR(corners[2].y, float(kHeight), 0.5f);
        EXPECT_NEAR(corners[2].x, float(kWidth), 0.5f);
        Platform::DestroyImmediate(root);
    }
}

TEST_F(SafeAreaLayout, TheHomeScreensAndTheHudsControlsLieInsideTheSafeArea) {
    for (const bool withSafeArea : {true, false}) {
        SCOPED_TRACE(withSafeArea ? "with the safe-area anchors" : "without them");
        for (Platform::GameObject* root : {Home(), Hud()}) {
            ASSERT_NE(root, nullptr);
            SCOPED_TRACE(root->name());
            if (!withSafeArea) WithoutSafeArea(root);
            size_t controls = 0;
            const auto outside = OutsideSafeArea(root, controls);
            EXPECT_GE(controls, 4u);
            if (withSafeArea)
                EXPECT_TRUE(outside.empty()) << "controls under the insets:" << Lines(outside);
            else
                EXPECT_FALSE(outside.empty());
            Platform::DestroyImmediate(root);
        }
    }
}

TEST_F(SafeAreaLayout, TheWindowsRootMatchesTheScreenAndItsWindowLayersKeepToTheSafeArea) {
    Lobby::EnsureInterfaceRoot();
    Platform::GameObject* root = UI::UIRoot::root();
    ASSERT_NE(root, nullptr);
    engine.Tick(0.016);
    auto* match = root->GetComponent<Framework::UI::AutoUIRootMatch>();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->mCanvasScaler.get(), root->GetComponent<Platform::CanvasScaler>());
    EXPECT_FLOAT_EQ(root->GetComponent<Platform::CanvasScaler>()->matchWidthOrHeight(), 0.0f);
    for (const char* layer :
         {UI::UIRoot::kFixedLayer, UI::UIRoot::kSingleLayer, UI::UIRoot::kPopupLayer}) {
        SCOPED_TRACE(layer);
        Platform::Transform* t = UI::UIRoot::Layer(layer);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->gameObject()->GetComponent<Framework::UI::AnchorSafeArea>(), nullptr);
        const auto corners = t->gameObject()->rectTransform()->GetWorldCorners();
        EXPECT_NEAR(corners[0].y, kSafe.y, 0.5f);
        EXPECT_NEAR(corners[2].y, kSafe.y + kSafe.height, 0.5f);
    }
    // The guide's overlay still covers the whole screen.
    EXPECT_EQ(UI::UIRoot::Layer(UI::UIRoot::kGuideLayer)
                  ->gameObject()
                  ->GetComponent<Framework::UI::AnchorSafeArea>(),
              nullptr);
    ASSERT_NE(Platform::EventSystem::current(), nullptr);
    EXPECT_NE(Platform::EventSystem::current()
                  ->gameObject()
                  ->GetComponent<Framework::UI::QuillInputModule>(),
              nullptr);
}

}  // namespace
}  // namespace App
