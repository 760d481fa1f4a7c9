// The composition root: the root object it builds owns the interface camera that the battle's
// HUD anchors project through, and that camera lasts as long as the root.
#include "app/CompositionRoot.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/tables/ConfigLoader.h"
#include "platform/app/Application.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "shell/GameRoot.h"
#include "testing/TempFolder.h"

namespace App {
namespace {

TEST(CompositionRootTest, TheRootOwnsTheInterfaceCamera) {
    Platform::TempFolder folder("composition-root");
    Platform::Application::ResetForTests();
    Platform::Application::SetPersistentDataPath(folder.str());
    Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
    {
        Platform::Engine engine;
        Platform::InstallEngineServices(engine);
        Game::GameRoot* root = BuildClient();
        ASSERT_NE(root, nullptr);
        engine.Tick(1.0 / 30.0);
        auto* camera = dynamic_cast<Platform::Camera*>(root->uiCamera.get());
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(Platform::FindCameraWithTag(Platform::kUICameraTag), camera);
        EXPECT_NE(Platform::Camera::main(), camera);
        EXPECT_EQ(camera->transform()->parent(), root->transform());  // kept across scenes
        root->OnApplicationQuit();
    }
    Config::ConfigLoader::Unload();
    Platform::PlayerPrefs::SetStore(nullptr);
    Platform::Application::ResetForTests();
}

}  // namespace
}  // namespace App
