/*
 * Connects the login part to the rest of the client through registered factories and hooks, so
 * nothing here runs the login itself. One install call sets the content server's address, the
 * login state's factory, the player data hook, the start-up services and the login scene's
 * builder. The start-up services later bring up the channel SDK and give it a callback that opens
 * the game connection. An optional demo component watches for the login window every frame and
 * presses start on it.
 */
#include "app/LoginRoad.h"

#include <memory>

#include "app/LoginScene.h"
#include "containers/GLog.h"
#include "devtools/console/ConsoleInstall.h"
#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/GameRoot.h"
#include "shell/PlayerRecords.h"
#include "shell/ShellHooks.h"
#include "shell/login/BundleContentUpdate.h"
#include "shell/login/LoginData.h"
#include "shell/login/LoginState.h"
#include "shell/login/LoginWindow.h"
#include "shell/net/NetUtility.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/sdk/SDKMain.h"

namespace App {

namespace {

// ---- start-up services: the content system and the channel SDK ---------------------------------

class StartupServices : public Login::ContentStartupServices {
  public:
    void InitializeSdk() override {
        // Looks the object up by name first, so a repeated call does not add a second one.
        if (!Platform::GameObject::Find(Game::SDKMain::kObjectName))
            Platform::GameObject::Create(Game::SDKMain::kObjectName)->AddComponent<Game::SDKMain>();
        // Set before Initialize below, so the callback is in place when the SDK manager starts. It
        // captures nothing: the root, address and port are read at the moment of the call, so a
        // server chosen after start-up is the one used. Without a root or connector the call does
        // nothing.
        Game::SDKMain::connectToServer = [] {
            auto* root = Game::GameRoot::s_instance();
            if (!root || !root->connector()) return;
            Qk::GLog::LogFormat("client: connecting to the game server {0}:{1}",
                                Login::Data::LoginData::ServerIP,
                                Login::Data::LoginData::ServerPort);
            root->connector()->StartConnect(Login::Data::LoginData::ServerIP,
                                            Login::Data::LoginData::ServerPort);
        };
        Game::SDKManager::Initialize();
    }
    int GetChannel() const override { return Game::SDKManager::Channel(); }
};

// ---- the demo run: presses the start button as a person would
// ------------------------------------

// With the setting "demo.autoLogin", once the login panel is up: ticks the agreement toggles that
// are off and presses the start button (once per login visit).
class DemoDriver : public Platform::Component {
  protected:
    void Update() override {
        Login::LoginWindow* w = Login::LoginWindow::Find();
        if (!w) {
            // Forgetting the window once it is gone lets the next login visit be pressed again,
            // even if its window lands at the same address.
            pressedFor_ = nullptr;
            return;
        }
        if (w == pressedFor_ || !w->uiLoginWindow || !w->uiLoginWindow->activeInHierarchy()) return;
        // An open update panel only postpones the press; the check repeats next frame.
        if (w->uiResUpdateWindow && w->uiResUpdateWindow->activeSelf()) return;
        for (auto* toggle : {w->ServiceToggle.get(), w->PrivacyToggle.get()})
            if (toggle && !toggle->isOn()) toggle->SetIsOn(true);
        Qk::GLog::Log("client: demo run presses the start button");
        // Invokes the click directly rather than through pointer input, so the login panel's
        // fade-in, which blocks raycasts, does not delay it.
        if (w->StartGameButton) w->StartGameButton->onClick.Invoke();
        pressedFor_ = w;
    }

  private:
    // Only compared, never dereferenced, so it may outlive its window.
    Login::LoginWindow* pressedFor_ = nullptr;
};

}  // namespace

// Needs a current engine, whose scene manager it uses.
void InstallLoginRoad() {
    using Game::GameRoot;
    // The content server (notice, catalogue, bundles): the setting "content.baseUrl".
    if (auto base = Platform::Settings::Get("content.baseUrl"); !base.empty())
        Net::NetUtility::Instance().SetBaseUrl(base);
    GameRoot::SetStateFactory(Game::StateType::LOGIN,
                              [] { return std::make_unique<Login::LoginState>(); });
    Game::ShellHooks::SetPlayerData(std::make_shared<Game::PlayerRecordsHook>());
    // The console's wrapper keeps the login answer's console flag (the login proxy's hook).
    Game::ShellHooks::SetStartup(
        std::make_shared<DevTools::ConsoleStartupServices>(std::make_shared<StartupServices>()));
    auto& scenes = Platform::Engine::Current().sceneManager();
    // A login scene registered earlier under this name is kept.
    if (!scenes.HasScene("LoginScene")) scenes.RegisterScene("LoginScene", BuildLoginScene);
    // Any non-empty value turns the driver on, even "0".
    if (!Platform::Settings::Get("demo.autoLogin").empty()) {
        auto* driver = Platform::GameObject::Create("DemoDriver");
        // The driver must outlive scene loads to act again when the player returns to login.
        Platform::DontDestroyOnLoad(driver);
        driver->AddComponent<DemoDriver>();
    }
}

}  // namespace App
