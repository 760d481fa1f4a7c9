// The composition root: the root object it builds owns the interface camera that the battle's
// HUD anchors project through, and that camera lasts as long as the root; the root holds the
// interface root's static canvas.
#include "app/CompositionRoot.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/presentation/views/SmallComponents.h"
#include "data/tables/ConfigLoader.h"
#include "platform/app/Application.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "shell/GameRoot.h"
#include "shell/ui/windows/UIRoot.h"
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

        // The one static canvas is the interface root's: an object that attaches to it fills
        // it, and a scene unload clears it out.
        ASSERT_TRUE(root->staticCanvas);
        EXPECT_EQ(root->staticCanvas->transform()->parent(), UI::UIRoot::root()->transform());
        auto* attached = Platform::GameObject::CreateUI("Attached");
        attached->AddComponent<Battle::Presentation::StaticCanvasAutoAttach>();
        engine.Tick(1.0 / 30.0);
        EXPECT_EQ(attached->transform()->parent(), root->staticCanvas->transform());
        EXPECT_EQ(attached->rectTransform()->anchorMax(), glm::vec2(1.0f, 1.0f));
        root->OnApplicationQuit();
    }
    Config::ConfigLoader::Unload();
    Platform::PlayerPrefs::SetStore(nullptr);
    Platform::Application::ResetForTests();
}

}  // namespace
}  // namespace App
