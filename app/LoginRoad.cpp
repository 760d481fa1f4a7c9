#include "app/LoginRoad.h"

#include <memory>

#include "containers/GLog.h"
#include "data/player/ItemDataManager.h"
#include "data/player/LogicDataManager.h"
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

// ---- player records behind the spine's seam ---------------------------------------------------

class PlayerRecords : public Game::IPlayerData {
  public:
    explicit PlayerRecords(LogicData::LogicDataManager* root) : root_(root) {}
    void ParseItems(const msg::Items& items, bool isUpdate) override {
        root_->itemDataManager().ParseItems(items, isUpdate);
    }
    void ParseCards(const msg::PlrCards& cards, bool isUpdate) override {
        root_->itemDataManager().ParseCards(cards, isUpdate);
    }
    void ParseKings(const msg::SyncKing& kings, bool isUpdate) override {
        root_->itemDataManager().ParseKings(kings, isUpdate);
    }
    int MaxLevelCardCount() const override {
        return static_cast<int>(root_->itemDataManager().GetMaxLevelCards().size());
    }
    std::string userId() const override { return root_->mainPlayer().userId; }
    void SetLvAndExp(int32_t lv, int32_t exp) override {
        root_->mainPlayer().currLv = lv;
        root_->mainPlayer().currLvExp = exp;
    }
    int32_t mmr() const override { return root_->mainPlayer().statInfo.mmr; }
    int32_t maxMmr() const override { return root_->mainPlayer().statInfo.maxMmr; }
    void SetMmr(int32_t v) override { root_->mainPlayer().statInfo.mmr = v; }
    void SetMaxMmr(int32_t v) override { root_->mainPlayer().statInfo.maxMmr = v; }
    void SetSeasonId(int32_t v) override { root_->mainPlayer().SeasonId = v; }
    void SetUnlockCardNum(int32_t v) override { root_->mainPlayer().statInfo.unlockCardNum = v; }

  private:
    LogicData::LogicDataManager* root_;
};

class PlayerRecordsHook : public Game::IPlayerDataHook {
  public:
    Game::IPlayerData* Create() override {
        if (!records_)
            records_ = std::make_unique<PlayerRecords>(LogicData::LogicDataManager::Create());
        return records_.get();
    }

  private:
    std::unique_ptr<PlayerRecords> records_;
};

// ---- start-up services: the content system and the channel SDK ---------------------------------

class StartupServices : public Login::ContentStartupServices {
  public:
    void InitializeSdk() override {
        if (!Platform::GameObject::Find(Game::SDKMain::kObjectName))
            Platform::GameObject::Create(Game::SDKMain::kObjectName)->AddComponent<Game::SDKMain>();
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

// ---- the login scene ---------------------------------------------------------------------------

Platform::GameObject* Node(const char* name, Platform::Transform* parent, glm::vec2 position,
                           glm::vec2 size) {
    auto* go = Platform::GameObject::CreateUI(name);
    go->transform()->SetParent(parent, false);
    auto* rt = go->rectTransform();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

Platform::Text* Label(const char* name, Platform::Transform* parent, glm::vec2 position,
                      glm::vec2 size, const std::string& text, int fontSize = 40) {
    auto* label = Node(name, parent, position, size)->AddComponent<Platform::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    return label;
}

Platform::GameObject* Panel(const char* name, Platform::Transform* parent, glm::vec2 position,
                            glm::vec2 size, glm::vec4 colour) {
    auto* go = Node(name, parent, position, size);
    go->AddComponent<Platform::Image>()->SetColor(colour);
    return go;
}

Platform::Toggle* AgreementToggle(const char* name, Platform::Transform* parent, float y,
                                  const std::string& text) {
    auto* go = Panel(name, parent, {-300, y}, {60, 60}, {0.9f, 0.9f, 0.9f, 1});
    auto* check = Panel("Checkmark", go->transform(), {0, 0}, {40, 40}, {0.2f, 0.7f, 0.3f, 1});
    auto* toggle = go->AddComponent<Platform::Toggle>();
    toggle->graphic = check->GetComponent<Platform::Image>();
    Label("Label", go->transform(), {360, 0}, {600, 60}, text, 32);
    return toggle;
}

void BuildLoginScene(Platform::Scene&) {
    auto* canvasGo = Platform::GameObject::CreateUI("LoginCanvas");
    canvasGo->AddComponent<Platform::Canvas>();
    canvasGo->AddComponent<Platform::CanvasScaler>();
    auto* root = canvasGo->transform();
    Panel("Background", root, {0, 0}, {1080, 1920}, {0.12f, 0.14f, 0.22f, 1});

    auto* windowGo = Node("LoginWindow", root, {0, 0}, {1080, 1920});
    auto* window = windowGo->AddComponent<Login::LoginWindow>();
    auto* w = windowGo->transform();
    Label("Title", w, {0, 600}, {900, 120}, "Card Battle", 80);

    // Content update panel.
    auto* update = Panel("ResUpdateWindow", w, {0, -500}, {900, 200}, {0.2f, 0.22f, 0.3f, 1});
    window->uiResUpdateWindow = update;
    auto* sliderGo =
        Panel("Progress", update->transform(), {0, 30}, {800, 30}, {0.3f, 0.3f, 0.3f, 1});
    window->uiResProgress = sliderGo->AddComponent<Platform::Slider>();
    window->uiProgressText = Label("Percent", update->transform(), {0, -30}, {200, 50}, "0", 32);
    window->uiResourceProgress = Label("Status", update->transform(), {0, 80}, {800, 50}, "", 28);

    // Login panel.
    auto* login = Node("LoginPanel", w, {0, -300}, {1080, 900});
    window->uiLoginWindow = login;
    auto* l = login->transform();
    window->ServerText = Label("ServerName", l, {0, 250}, {800, 60}, "Local server", 36);
    window->ServiceToggle =
        AgreementToggle("ServiceToggle", l, 120, "I accept the terms of service");
    window->PrivacyToggle = AgreementToggle("PrivacyToggle", l, 20, "I accept the privacy policy");
    auto* start = Panel("StartGameButton", l, {0, -150}, {500, 140}, {0.85f, 0.55f, 0.15f, 1});
    window->StartGameButton = start->AddComponent<Platform::Button>();
    window->StartText = Label("StartText", start->transform(), {0, 0}, {480, 120}, "", 48);
    auto* servers = Panel("ServerList", l, {0, 0}, {800, 600}, {0.1f, 0.1f, 0.1f, 0.9f});
    window->ServerListObj = servers;

    // Notice panel and its labels, the age tip and the content-update prompt.
    auto* notice = Panel("Notice", w, {0, 0}, {900, 1100}, {0.95f, 0.95f, 0.9f, 1});
    window->NoticeObj = notice;
    window->Notice[0] = Label("NoticeTitle", notice->transform(), {0, 450}, {800, 80}, "", 48);
    window->Notice[1] = Label("NoticeContent", notice->transform(), {0, 0}, {800, 800}, "", 32);
    notice->SetActive(false);
    auto* age = Panel("AgeTip", w, {0, 0}, {800, 600}, {0.95f, 0.95f, 0.9f, 1});
    window->AgeTipObj = age;
    age->SetActive(false);
    auto* tip = Panel("ResourceTip", w, {0, 0}, {800, 500}, {0.95f, 0.95f, 0.9f, 1});
    window->uiResourceTipWindow = tip;
    window->uiTipText = Label("TipText", tip->transform(), {0, 100}, {700, 200}, "", 32);
    auto* yes = Panel("Yes", tip->transform(), {-150, -150}, {200, 100}, {0.3f, 0.7f, 0.3f, 1});
    window->uiBtnTipYes = yes->AddComponent<Platform::Button>();
    auto* no = Panel("No", tip->transform(), {150, -150}, {200, 100}, {0.7f, 0.3f, 0.3f, 1});
    window->uiBtnTipNo = no->AddComponent<Platform::Button>();
    tip->SetActive(false);
}

// ---- the demo run: presses the start button as a person would
// ------------------------------------

// With the setting "demo.autoLogin", once the login panel is up: ticks the agreement toggles that
// are off and presses the start button (once per login visit).
class DemoDriver : public Platform::Component {
  protected:
    void Update() override {
        Login::LoginWindow* w = Login::LoginWindow::Find();
        if (!w) {
            pressedFor_ = nullptr;
            return;
        }
        if (w == pressedFor_ || !w->uiLoginWindow || !w->uiLoginWindow->activeInHierarchy()) return;
        if (w->uiResUpdateWindow && w->uiResUpdateWindow->activeSelf()) return;
        for (auto* toggle : {w->ServiceToggle.get(), w->PrivacyToggle.get()})
            if (toggle && !toggle->isOn()) toggle->SetIsOn(true);
        Qk::GLog::Log("client: demo run presses the start button");
        if (w->StartGameButton) w->StartGameButton->onClick.Invoke();
        pressedFor_ = w;
    }

  private:
    Login::LoginWindow* pressedFor_ = nullptr;
};

}  // namespace

void InstallLoginRoad() {
    using Game::GameRoot;
    // The content server (notice, catalogue, bundles): the setting "content.baseUrl".
    if (auto base = Platform::Settings::Get("content.baseUrl"); !base.empty())
        Net::NetUtility::Instance().SetBaseUrl(base);
    GameRoot::SetStateFactory(Game::StateType::LOGIN,
                              [] { return std::make_unique<Login::LoginState>(); });
    Game::ShellHooks::SetPlayerData(std::make_shared<PlayerRecordsHook>());
    Game::ShellHooks::SetStartup(std::make_shared<StartupServices>());
    auto& scenes = Platform::Engine::Current().sceneManager();
    if (!scenes.HasScene("LoginScene")) scenes.RegisterScene("LoginScene", BuildLoginScene);
    if (!Platform::Settings::Get("demo.autoLogin").empty()) {
        auto* driver = Platform::GameObject::Create("DemoDriver");
        Platform::DontDestroyOnLoad(driver);
        driver->AddComponent<DemoDriver>();
    }
}

}  // namespace App
