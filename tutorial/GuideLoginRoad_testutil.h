#pragma once
// Test support of the guide's whole run (header only): the client's own login road inside the
// lobby fixture, so that the guide list of each login travels the wire to the login state's
// message proxy. The login state is the client's (it replaces the harness's), on a login scene
// holding the login window's start button, agreement toggles and panels; the channel login is
// answered by a scripted host with a session token; the scripted server is the chosen game
// server and answers each login as the game server does: the login answer, the guide list of
// that login, then "no match to resume" (which moves the client on to the home state).
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "data/player/LogicDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/host/HostActivity.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/InputModule.h"
#include "platform/ui/graphics/Image.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginData.h"
#include "shell/login/LoginState.h"
#include "shell/login/LoginWindow.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/sdk/SDKMain.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/utility/PlayerPrefsKey.h"
#include "testing/LobbyFixture.h"
#include "testing/ScriptedGameServer.h"

namespace Tutorial::TestRun {

// The answers to one login request: the login answer for the player, the guide list opening
// `series`, and no running match to resume.
inline std::vector<::Testing::ServerReply> GuidedLoginReplies(const ::Testing::CannedPlayer& player,
                                                              const std::string& playerId,
                                                              const std::vector<int>& series) {
    msg::CSRspBody login;
    msg::LoginResp& r = *login.mutable_loginresp();
    r.set_userid(player.userId);
    r.set_playerid(playerId);
    r.set_nickname(player.nickName);
    r.set_lv(player.level);
    r.set_exp(player.exp);
    r.mutable_ornamentinfo();
    r.mutable_statinfo()->set_mmr(player.mmr);
    r.mutable_statinfo()->set_maxmmr(player.mmr);
    r.mutable_statinfo()->set_rankseason(player.seasonId);
    msg::CSRspBody guides;
    for (int s : series) guides.mutable_rspguidelist()->add_openlist(s);
    if (series.empty()) guides.mutable_rspguidelist();
    using ::Testing::ServerReply;
    return {ServerReply::Of(msg::RSP_LOGIN, login), ServerReply::Of(msg::RSP_SYNC_GUIDE, guides),
            ServerReply::Of(msg::RSP_RE_CONNECT_STATE)};
}

// The login window's scene: a canvas with the window, its start button (a tap target in the
// middle of the screen), both agreement toggles, the start text and the two panels.
inline void BuildLoginScene(Platform::Scene&) {
    auto* canvas = Platform::GameObject::CreateUI("LoginCanvas");
    canvas->AddComponent<Platform::Canvas>();
    canvas->AddComponent<Platform::GraphicRaycaster>();
    // Pointer input reaches the window's buttons through the event system, which the client's
    // first scene brings.
    if (!Platform::EventSystem::current()) {
        canvas->AddComponent<Platform::EventSystem>();
        canvas->AddComponent<Platform::StandaloneInputModule>();
    }
    auto* go = Platform::GameObject::CreateUI("LoginWindow");
    go->transform()->SetParent(canvas->transform(), false);
    auto* w = go->AddComponent<Login::LoginWindow>();
    auto child = [](Platform::GameObject* parent, const char* name) {
        auto* c = Platform::GameObject::CreateUI(name);
        c->transform()->SetParent(parent->transform(), false);
        return c;
    };
    auto* panel = child(go, "LoginPanel");
    w->uiLoginWindow = panel;
    w->uiResUpdateWindow = child(go, "UpdatePanel");
    auto* start = child(panel, "Start");
    start->rectTransform()->SetSizeDelta({300.0f, 100.0f});
    auto* image = start->AddComponent<Platform::Image>();
    auto* button = start->AddComponent<Platform::Button>();
    button->targetGraphic = image;
    w->StartGameButton = button;
    w->StartText = child(start, "StartText")->AddComponent<Platform::Text>();
    // The toggles sit below the button, so a tap on the button does not reach them.
    float y = -300.0f;
    for (auto* toggle : {&w->ServiceToggle, &w->PrivacyToggle}) {
        auto* t = child(panel, toggle == &w->ServiceToggle ? "Service" : "Privacy");
        t->rectTransform()->SetAnchoredPosition({0.0f, y});
        y -= 150.0f;
        *toggle = t->AddComponent<Platform::Toggle>();
    }
}

// The login road of a lobby fixture. Make it before the fixture's game root is created.
class LoginRoad {
  public:
    explicit LoginRoad(::Testing::LobbyFixture& f) : f_(f) {
        Platform::HostBridge::ResetForTests();
        Platform::HostBridge::SetCurrent(host);
        host->OnCall("doLogin", [](const Platform::HostCall&) {
            return std::vector<Platform::HostMessage>{
                {Game::SDKMain::kObjectName, "OnLogin", R"({"msg":"success","content":"tok-7"})"}};
        });
        Game::GameRoot::SetStateFactory(Game::StateType::LOGIN,
                                        [] { return std::make_unique<Login::LoginState>(); });
        f.h.engine.sceneManager().RegisterScene("LoginScene", BuildLoginScene);
        Platform::GameObject::Create(Game::SDKMain::kObjectName)->AddComponent<Game::SDKMain>();
        Game::SDKMain::connectToServer = [this] {
            f_.h.root->connector()->StartConnect(Login::Data::LoginData::ServerIP,
                                                 Login::Data::LoginData::ServerPort);
        };
        Game::SDKManager::SetInstance(std::make_unique<Game::SDKInterface_Android>());
        // The test package's marker file names the scripted server.
        Login::Data::LoginData::ServerIP = f.server.ip();
        Login::Data::LoginData::ServerPort = f.server.port();
        Game::GameRoot::mIsInternalUpdate = true;
        UtilitySet::PlayerPrefsKey::ResetForTests();
        Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::ServiceToggle(), 1);
        Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle(), 1);
    }
    ~LoginRoad() {
        Game::SDKManager::SetInstance(nullptr);
        Game::SDKMain::connectToServer = nullptr;
        Platform::HostBridge::ResetForTests();
        Game::GameRoot::mIsInternalUpdate = false;
    }
    LoginRoad(const LoginRoad&) = delete;
    LoginRoad& operator=(const LoginRoad&) = delete;

    // Every login request is answered as the game server does; the n-th login gets the n-th guide
    // list (the last one again after them).
    void ServeLogins(const std::string& playerId, std::vector<std::vector<int>> guideLists,
                     ::Testing::CannedPlayer player = {}) {
        auto count = std::make_shared<std::atomic<size_t>>(0);
        f_.server.OnRequest(msg::REQ_LOGIN, [=](const ::Testing::ReceivedRequest&) {
            const size_t n = count->fetch_add(1);
            const auto& list = guideLists.empty() ? std::vector<int>{}
                                                  : guideLists[std::min(n, guideLists.size() - 1)];
            return GuidedLoginReplies(player, playerId, list);
        });
    }
    // Start-up to the login window's panel (the content update over).
    [[nodiscard]] bool StartUp() {
        f_.h.Create();
        if (!f_.h.TickUntil([&] { return PanelShown(); }, 400, 0.05)) return false;
        f_.data = LogicData::LogicDataManager::s_instance;
        return f_.data != nullptr;
    }
    // The login panel shows and the update panel is gone (at start-up or after a restart).
    static bool PanelShown() {
        auto* w = Login::LoginWindow::Find();
        return w && w->uiLoginWindow && w->uiLoginWindow->activeSelf() &&
               !w->uiResUpdateWindow->activeSelf() && Login::LoginState::Current();
    }
    // The player taps the start button.
    [[nodiscard]] bool PressStart() {
        auto* w = Login::LoginWindow::Find();
        return w && w->StartGameButton && f_.Click(w->StartGameButton->gameObject());
    }

    std::shared_ptr<Platform::ScriptedHost> host = std::make_shared<Platform::ScriptedHost>();

  private:
    ::Testing::LobbyFixture& f_;
};

}  // namespace Tutorial::TestRun
