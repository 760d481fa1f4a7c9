// The client as the executable builds it, drawn offscreen at 540 x 960 as the window and the
// frame picture are: behind a blurred-background popup the login window is drawn blurred (the
// main and interface cameras' Blur run on the picture), and the popup itself stays sharp.
// BLURRED_FRAME_SHOTS=DIR writes both pictures (with and without the blur).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CompositionRoot.h"
#include "battle/presentation/views/CameraEffects.h"
#include "data/tables/ConfigLoader.h"
#include "platform/app/Application.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/TempFolder.h"

namespace App {
namespace {

class BlurredFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Platform::Application::ResetForTests();
        Platform::Application::SetPersistentDataPath(folder.str());
        Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
        engine = std::make_unique<Platform::Engine>();
        Platform::InstallEngineServices(*engine);
        Platform::FrontEndOptions o;
        o.mode = Platform::FrontEndOptions::Mode::Offscreen;
        o.audio = false;
        frontEnd = Platform::SdlFrontEnd::Create(*engine, o);
        ASSERT_NE(frontEnd, nullptr);
        root = BuildClient();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        Platform::ImageEffect::supportsImageEffects = true;
        if (root) root->OnApplicationQuit();
        frontEnd.reset();
        engine.reset();
        Config::ConfigLoader::Unload();
        Game::ShellHooks::Reset();
        Platform::PlayerPrefs::SetStore(nullptr);
        Platform::Application::ResetForTests();
        Platform::Screen::SetResolution(1080, 1920);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick(1.0 / 30.0);
    }
    std::vector<std::uint8_t> Picture() {
        Frames(1);
        return frontEnd->ReadPixels(width, height);
    }
    // How much neighbouring pixels differ over the picture: low for a smooth one.
    long Roughness(const std::vector<std::uint8_t>& px) const {
        long sum = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 1; x < width; ++x) {
                const size_t i = (size_t(y) * width + x) * 4;
                for (int c = 0; c < 3; ++c) sum += std::abs(int(px[i + c]) - int(px[i + c - 4]));
            }
        return sum;
    }

    Platform::TempFolder folder{"blurred-frame"};
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::SdlFrontEnd> frontEnd;
    Game::GameRoot* root = nullptr;
    int width = 0, height = 0;
};

TEST_F(BlurredFrame, TheLoginWindowBehindABlurredTipIsDrawnBlurred) {
    Frames(90);  // start-up and the login window
    const char* window = "Lobby.CommonTipUI_001";
    UI::PopupUIManager::Instance()->Show(window);
    Frames(20);
    ASSERT_NE(UI::UIRoot::FindWindow(window), nullptr);
    auto* manager = Battle::Presentation::BackgroundBlurManager::s_instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_GT(manager->topAttach->childCount(), 0);

    const std::vector<std::uint8_t> blurred = Picture();
    // The same frame without image effects: the popup over a sharp home screen.
    Platform::ImageEffect::supportsImageEffects = false;
    const std::vector<std::uint8_t> sharp = Picture();
    if (const char* dir = std::getenv("BLURRED_FRAME_SHOTS")) {
        (void)frontEnd->SaveScreenshot(std::string(dir) + "/sharp.png");
        Platform::ImageEffect::supportsImageEffects = true;
        (void)Picture();
        (void)frontEnd->SaveScreenshot(std::string(dir) + "/blurred.png");
        Platform::ImageEffect::supportsImageEffects = false;
    }
    Platform::ImageEffect::supportsImageEffects = true;
    ASSERT_EQ(blurred.size(), sharp.size());
    ASSERT_FALSE(blurred.empty());
    size_t differing = 0;
    for (size_t i = 0; i < sharp.size(); i += 4)
        if (std::abs(int(sharp[i]) - int(blurred[i])) > 8) ++differing;
    EXPECT_GT(differing, sharp.size() / 4 / 20) << "the background is not blurred";
    EXPECT_LT(Roughness(blurred), Roughness(sharp) * 3 / 4);
    // The popup's own text and frame are drawn after the blur: the picture is not blurred all
    // over (a blurred popup would be far smoother still).
    EXPECT_GT(Roughness(blurred), Roughness(sharp) / 10);

    // Closed, the home screen is sharp again.
    EXPECT_TRUE(UI::UIRoot::CloseWindow(window));
    Frames(10);
    const std::vector<std::uint8_t> closed = Picture();
    Platform::ImageEffect::supportsImageEffects = false;
    EXPECT_EQ(Picture(), closed);
}

}  // namespace
}  // namespace App
