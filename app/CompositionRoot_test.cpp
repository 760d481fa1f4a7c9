// The composition root: the root object it builds owns the interface camera that the battle's
// HUD anchors project through, and that camera lasts as long as the root; the audio player it
// makes plays the home music from start-up on, in the login scene and then in the home scene, at
// the volumes the settings give it; the start-up makes the view models marked for it; and every
// track the start-up values, the tables and the battle scene name ships where its request loads it;
// the root holds the interface root's static canvas.
#include "app/CompositionRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "battle/presentation/views/CameraEffects.h"
#include "battle/presentation/views/SmallComponents.h"
#include "containers/StringMap.h"
#include "data/tables/ConfigLoader.h"
#include "platform/app/Application.h"
#include "platform/app/EngineServices.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentAddress.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/RectTransform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render2d/WorldDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "shell/AudioHook.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/ui/audio/AudioPlaySystem.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/TempFolder.h"
#include "tutorial/TutorialActionSystem.h"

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

// The client as the executable builds it, headless, with its stored settings in memory.
class BuiltClient : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Application::ResetForTests();
        Platform::Application::SetPersistentDataPath(folder.str());
        Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
        engine = std::make_unique<Platform::Engine>();
        Platform::InstallEngineServices(*engine);
        root = BuildClient();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        if (root) root->OnApplicationQuit();
        engine.reset();
        Config::ConfigLoader::Unload();
        Game::ShellHooks::Reset();
        Platform::PlayerPrefs::SetStore(nullptr);
        Platform::Application::ResetForTests();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick(1.0 / 30.0);
    }
    // The source the music plays on: the main camera's.
    static Platform::AudioSource* MusicSource() {
        Platform::Camera* camera = Platform::Camera::main();
        return camera ? camera->GetComponent<Platform::AudioSource>() : nullptr;
    }

    Platform::TempFolder folder{"composition-root"};
    std::unique_ptr<Platform::Engine> engine;
    Game::GameRoot* root = nullptr;
};

// What the guide lifts onto "GuideUI" (its pointer, bubbles and lifted panels) is drawn after
// what it lifts in the battle scene onto "GuideScene" (drawn by the scene's guide camera over the
// interface): the root keeps a camera for the guide's interface layer above that one.
TEST_F(BuiltClient, TheGuidesInterfaceIsDrawnOverTheGuidesLiftedSceneObjects) {
    Frames(60);
    const int guideUI = Platform::LayerMask::NameToLayer("GuideUI");
    const int guideScene = Platform::LayerMask::NameToLayer("GuideScene");
    ASSERT_GE(guideUI, 0);
    ASSERT_GE(guideScene, 0);
    // As the battle scene's guide camera: a perspective camera over the interface.
    auto* sceneCamera = Platform::GameObject::Create("GuideSceneCamera");
    sceneCamera->transform()->SetPosition({0, 0, -10});
    auto* camera = sceneCamera->AddComponent<Platform::Camera>();
    camera->SetDepth(150.0f);
    camera->SetCullingMask(1 << guideScene);
    auto* card = Platform::GameObject::Create("lifted card");
    card->SetLayer(guideScene);
    card->AddComponent<Platform::SpriteRenderer>()->SetSprite(
        Platform::Sprite::Create(Platform::Texture2D::Create(100, 100)));
    auto* pointer = Platform::GameObject::CreateUI("pointer");
    pointer->transform()->SetParent(UI::UIRoot::Layer(UI::UIRoot::kGuideLayer), false);
    pointer->AddComponent<Platform::Canvas>();
    pointer->AddComponent<Platform::Image>();
    pointer->SetLayer(guideUI);
    Frames(2);
    Platform::DrawList frame;
    Platform::WorldDrawList::ComposeFrame(Platform::UISystem::Current().drawList(), frame);
    int cardAt = -1, pointerAt = -1;
    for (size_t i = 0; i < frame.size(); ++i) {
        const auto* c = dynamic_cast<const Platform::Component*>(frame[i].source);
        if (c && c->gameObject() == card) cardAt = int(i);
        if (c && c->gameObject() == pointer) pointerAt = int(i);
    }
    ASSERT_GE(cardAt, 0);
    ASSERT_GE(pointerAt, 0);
    EXPECT_GT(pointerAt, cardAt);
}

// The shipped popups that blur what lies behind them, through the real window manager in the home
// scene: both cameras' blur is on while one is open and off once the last has closed; the tutorial
// and the window lookups still find the popup.
TEST_F(BuiltClient, BlurredPopupsTurnTheCameraBlurOnWhileOpen) {
    using Battle::Presentation::BackgroundBlurManager;
    using Battle::Presentation::Blur;
    Frames(60);
    (void)engine->sceneManager().LoadSceneAsync("HomeScene", Platform::LoadSceneMode::Single);
    Frames(60);
    auto* manager = BackgroundBlurManager::s_instance;
    ASSERT_NE(manager, nullptr) << "the root carries no blur manager";
    ASSERT_NE(Platform::Camera::main(), nullptr);
    Blur* mainBlur = Platform::Camera::main()->GetComponent<Blur>();
    Blur* uiBlur = root->uiCamera->GetComponent<Blur>();
    ASSERT_NE(mainBlur, nullptr) << "the home scene's main camera has no Blur";
    ASSERT_NE(uiBlur, nullptr) << "the interface camera has no Blur";
    ASSERT_EQ(manager->blurArray().size(), 2u);
    EXPECT_EQ(manager->blurArray()[0].get(), mainBlur);
    EXPECT_EQ(manager->blurArray()[1].get(), uiBlur);
    EXPECT_FALSE(mainBlur->enabled());
    EXPECT_FALSE(uiBlur->enabled());

    for (const char* window : {"Lobby.CommonItemInfoUI", "Lobby.CommonGetItemsUI"}) {
        SCOPED_TRACE(window);
        UI::PopupUIManager::Instance()->Show(window);
        Frames(10);
        UI::SimpleModeUI* ui = UI::UIRoot::FindWindow(window);
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->gameObject()->activeInHierarchy());
        EXPECT_EQ(ui->transform()->parent(), manager->topAttach.get());
        EXPECT_EQ(Tutorial::TutorialActionSystem::FindUIWithName(ui->gameObject()->name()),
                  ui->gameObject());
        EXPECT_TRUE(mainBlur->enabled());
        EXPECT_TRUE(uiBlur->enabled());
        EXPECT_TRUE(UI::UIRoot::CloseWindow(window));
        Frames(10);
        EXPECT_EQ(manager->topAttach->childCount(), 0);
        EXPECT_FALSE(mainBlur->enabled());
        EXPECT_FALSE(uiBlur->enabled());
    }
}

TEST_F(BuiltClient, TheHomeMusicPlaysFromStartUpAcrossTheScenesAtTheSettingsVolumes) {
    Frames(60);  // start-up, the login scene and the music's fade-in
    ASSERT_GE(root->startupStep(), 5);
    ASSERT_NE(UI::AudioPlaySystem::s_instance, nullptr);
    EXPECT_NE(dynamic_cast<Game::AudioPlayHook*>(&Game::ShellHooks::audio()), nullptr);
    Platform::AudioSource* music = MusicSource();
    ASSERT_NE(music, nullptr) << "the login scene has no main camera with the music's source";
    ASSERT_TRUE(music->isPlaying());
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->name(), "BGM/home_theme.wav");
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);

    // The settings' sliders go through the audio seam.
    Game::ShellHooks::audio().ApplyBGMVolume(0.4f);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    Game::ShellHooks::audio().ApplyEffectVolume(0.3f);
    EXPECT_FLOAT_EQ(UI::AudioPlaySystem::s_instance->effectVolume(), 0.3f);

    // The home scene brings its own camera: the music goes on there.
    (void)engine->sceneManager().LoadSceneAsync("HomeScene", Platform::LoadSceneMode::Single);
    Frames(60);
    Platform::AudioSource* homeMusic = MusicSource();
    ASSERT_NE(homeMusic, nullptr) << "the home scene has no main camera with the music's source";
    EXPECT_NE(homeMusic, music);
    ASSERT_TRUE(homeMusic->isPlaying());
    EXPECT_EQ(homeMusic->clip()->name(), "BGM/home_theme.wav");
    EXPECT_FLOAT_EQ(homeMusic->volume(), 0.4f);

    // A match's music and then the result's, from the content system, as the battle asks for
    // them (by the seam) and its result screen (by the player itself).
    auto& strings = Qk::StringMap::instance();
    Game::ShellHooks::audio().PlayBGM(strings.GetKey("BGM/bgm_trial.mp3"), 1, false);
    Frames(90);
    ASSERT_TRUE(homeMusic->isPlaying());
    EXPECT_EQ(homeMusic->clip()->name(), "BGM/bgm_trial.mp3");
    UI::AudioPlaySystem::s_instance->PlayBGM(strings.GetKey("BGM/battle_win.mp3"), 1, false);
    Frames(90);
    ASSERT_TRUE(homeMusic->isPlaying());
    EXPECT_EQ(homeMusic->clip()->name(), "BGM/battle_win.mp3");
    EXPECT_FLOAT_EQ(homeMusic->volume(), 0.4f);
}

TEST_F(BuiltClient, TheStartUpMakesTheViewModelsMarkedToExistFromItsStart) {
    Frames(10);
    ASSERT_GE(root->startupStep(), 5);
    auto& models = Framework::Core::ViewModelManager::Instance();
    EXPECT_NE(models.Find("Lobby.MailModel"), nullptr);
    EXPECT_NE(models.Find("Lobby.ActivityModel"), nullptr);
}

// ---- the shipped tracks ---------------------------------------------------------------------

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values of one column of a shipped table (tab-separated, the first line names the columns).
std::set<std::string> Column(const std::string& table, const std::string& column) {
    std::istringstream in(ReadText(fs::path(CLIENT_CONTENT_DIR) / "Config" / table));
    std::vector<std::string> header;
    std::set<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i)
            if (header[i] == column && !cells[i].empty()) out.insert(cells[i]);
    }
    return out;
}

// Empty when the address under `root` holds a clip the audio player can play.
std::string ClipProblem(const fs::path& root, const std::string& address) {
    std::string bytes, error;
    if (!Platform::Content::ReadAsset(root, address, 16u << 20, bytes, error)) return error;
    return Platform::DecodeWave(bytes, address, error) ? std::string() : error;
}

TEST_F(BuiltClient, EveryTrackARequestNamesShipsWhereTheRequestLoadsIt) {
    Frames(10);  // the start-up values become keys in its fourth step
    ASSERT_GE(root->startupStep(), 4);
    const auto& strings = Qk::StringMap::instance();
    const fs::path content(CLIENT_CONTENT_DIR);
    // Built-in: the home music and the default battle music.
    for (int key :
         {root->globalParamater.homeAudioUrlIndex, root->globalParamater.defaultBattleBGMIndex}) {
        const std::string address = strings.GetValue(key);
        EXPECT_EQ(ClipProblem(content / "Resources", address), "") << address;
    }
    // The content system's: a map's or a king's battle music, the result music.
    std::set<std::string> names = Column("地图模板表MapTemplate.csv", "BattleSceneBGM");
    names.merge(Column("君主模板表KingTemplate.csv", "BattleSceneBGM"));
    const auto scene =
        nlohmann::json::parse(ReadText(content / "Scenes" / "BattleScene.json"), nullptr, false);
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "battleResUrl" && it.value().is_array())
                    for (const auto& n : it.value()) names.insert(n.get<std::string>());
                walk(it.value());
            }
        } else if (j.is_array()) {
            for (const auto& e : j) walk(e);
        }
    };
    walk(scene);
    ASSERT_GE(names.size(), 6u);
    for (const std::string& name : names) {
        const std::string address = "BGM/" + name + ".mp3";
        EXPECT_EQ(ClipProblem(content, address), "") << address;
    }
}

// The settings window's buttons and toggles click: each carries its own source with the shipped
// click, which its press (or change) plays.
TEST_F(BuiltClient, TheSettingsWindowsButtonsAndTogglesPlayTheirClick) {
    const std::string address = "UI/Home/Setting/SettingUI.prefab";
    std::string error;
    auto parsed =
        UI::ObjectTemplate::Parse(address, ReadText(fs::path(CLIENT_CONTENT_DIR) / address), error);
    ASSERT_TRUE(parsed) << error;
    Platform::GameObject* window = parsed->Instantiate();
    ASSERT_NE(window, nullptr);
    Frames(1);  // the sounds hook their controls in their first frame
    size_t buttons = 0, toggles = 0;
    for (auto* button : window->GetComponentsInChildren<Platform::Button>(true)) {
        auto* sound = button->GetComponent<Platform::AudioSource>();
        ASSERT_NE(sound, nullptr) << button->gameObject()->name();
        ASSERT_NE(sound->clip(), nullptr) << button->gameObject()->name();
        if (!button->gameObject()->activeInHierarchy()) continue;
        sound->Stop();
        button->onClick.Invoke();
        EXPECT_TRUE(sound->isPlaying()) << button->gameObject()->name();
        ++buttons;
    }
    for (auto* toggle : window->GetComponentsInChildren<Platform::Toggle>(true)) {
        auto* sound = toggle->GetComponent<Platform::AudioSource>();
        ASSERT_NE(sound, nullptr) << toggle->gameObject()->name();
        if (!toggle->gameObject()->activeInHierarchy()) continue;
        sound->Stop();
        toggle->onValueChanged.Invoke(!toggle->isOn());
        EXPECT_TRUE(sound->isPlaying()) << toggle->gameObject()->name();
        ++toggles;
    }
    EXPECT_GT(buttons, 0u);
    EXPECT_GT(toggles, 0u);
    Platform::DestroyImmediate(window);
}

// The update-failed tip does not blame the network (that is the no-network tip's text): it says
// that the update failed and that its button tries again.
TEST(ShippedTips, TheUpdateFailedTipSaysItsButtonTriesTheUpdateAgain) {
    for (const char* table : {"语言中文简体表LanguageZhCN.csv", "语言中文繁体表LanguageZhTC.csv"}) {
        std::istringstream in(ReadText(fs::path(CLIENT_CONTENT_DIR) / "Config" / table));
        std::string text;
        for (std::string line; std::getline(in, line);)
            if (line.find("\ttip_content_10030\t") != std::string::npos)
                text = line.substr(line.rfind('\t') + 1);
        ASSERT_FALSE(text.empty()) << table;
        EXPECT_EQ(text.find("网"), std::string::npos) << table << ": " << text;
        EXPECT_EQ(text.find("網"), std::string::npos) << table << ": " << text;
        EXPECT_TRUE(text.find("重试") != std::string::npos ||
                    text.find("重試") != std::string::npos)
            << table << ": " << text;
        EXPECT_TRUE(text.find("更新") != std::string::npos) << table << ": " << text;
    }
}

}  // namespace
}  // namespace App
