// Small scene components placed in the shipped templates where their job is: the match-wait
// popup's spinner turns while the player waits, and the waiting titles show their language texts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/CompositionRoot.h"
#include "battle/presentation/views/PanelWidgets.h"
#include "containers/StringMap.h"
#include "data/tables/ConfigLoader.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace {

namespace fs = std::filesystem;
using Platform::Content::ContentSystem;

// Fixture for tests that drive an engine by hand. SetUp installs the services, the folder provider
// and the config tables; a test then builds a template with Make, ticks the engine, looks up
// children with Find and destroys the object itself. The provider and the tables are set through
// static calls and outlive one test, so TearDown resets both.
class PlacedComponents : public ::testing::Test {
  protected:
    void SetUp() override {
        // The volatile variable makes the compiler keep this otherwise unused address, so the
        // linker has to bring in the code that defines it.
        [[maybe_unused]] volatile auto keep = &App::BuildClient;  // every layer's registrations
        Platform::InstallEngineServices(engine);
        ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
        Platform::RoutineHost host;
        auto load = host.StartRoutine(Config::ConfigLoader::LoadAllConfigs());
        // The load is stepped by engine frames, at most 200 of 0.016 s (3.2 s of engine time), so
        // one that never finishes ends the loop instead of hanging.
        for (int i = 0; i < 200 && !load.isDone(); ++i) engine.Tick(0.016);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(load.isDone());
    }
    void TearDown() override {
        Config::ConfigLoader::Unload();
        ContentSystem::SetProvider(nullptr);
    }
    // Reads the file straight from the content folder and parses it, without going through the
    // provider. A failed parse records a failure with the parser's error and returns null, so
    // callers assert on the result before using it.
    Platform::GameObject* Make(const std::string& address) {
        std::ifstream in(fs::path(CLIENT_CONTENT_DIR) / address, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        auto tmpl = UI::ObjectTemplate::Parse(address, ss.str(), error);
        EXPECT_TRUE(tmpl) << error;
        return tmpl ? tmpl->Instantiate() : nullptr;
    }
    // The title shows the text of its language key through its language text.
    static void ExpectLanguageTitle(Platform::GameObject* title, const char* key,
                                    const char* text) {
        // A failed ASSERT leaves only this helper; the calling test goes on and still destroys its
        // object.
        ASSERT_NE(title, nullptr);
        auto* language = title->GetComponent<Battle::Presentation::LanguageText>();
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(language->shownLanguageId(), Qk::StringMap::instance().GetKey(key));
        EXPECT_EQ(title->GetComponent<Platform::Text>()->text(), text);
    }
    // The path is relative to root, and a path that matches nothing gives null.
    static Platform::GameObject* Find(Platform::GameObject* root, const char* path) {
        Platform::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    Platform::Engine engine;
};

TEST_F(PlacedComponents, TheMatchWaitSpinnerTurnsAndItsTitleIsTheLanguageText) {
    Platform::GameObject* popup = Make("UI/Home/MatchWaitUI.prefab");
    ASSERT_NE(popup, nullptr);
    Platform::GameObject* spinner = Find(popup, "Panel/Spinner");
    ASSERT_NE(spinner, nullptr);
    // Five ticks of 0.1 s make 0.5 s; at 180 degrees a second that is a turn of 90 degrees.
    for (int i = 0; i < 5; ++i) engine.Tick(0.1);
    // Half a turn per second, clockwise, about the screen's axis only.
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(spinner->transform()->localRotation()));
    EXPECT_NEAR(std::fabs(euler.z), 90.0f, 1.0f);
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);
    ExpectLanguageTitle(Find(popup, "Panel/Title"), "ui_match_wait_title", "正在匹配对手…");
    Platform::DestroyImmediate(popup);
}

TEST_F(PlacedComponents, TheBattleLoadingTitleIsTheLanguageText) {
    Platform::GameObject* loading = Make("UI/Battle/BattleLoadingUI.prefab");
    ASSERT_NE(loading, nullptr);
    // The title is checked after one frame has run, not straight after Instantiate.
    engine.Tick(0.1);
    ExpectLanguageTitle(Find(loading, "Title"), "ui_battle_loading_title", "正在进入战斗…");
    // Destroyed while the engine, tables and provider are still in place, since TearDown runs only
    // after the body.
    Platform::DestroyImmediate(loading);
}

}  // namespace
