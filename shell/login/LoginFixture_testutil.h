#pragma once
// Test support for the login road (included by the login tests only): a login scene with every
// widget the window drives, the real login state inside the client harness, a scripted channel
// host that signs in with a token, the scripted game server, and the loopback content server with
// helpers that publish content on it and fill the client's cache as an earlier run would have.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/player/LogicDataManager.h"
#include "platform/app/EngineServices.h"
#include "platform/app/Settings.h"
#include "platform/content/BundleContentProvider.h"
#include "platform/content/ContentBuilder.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/content/Resources.h"
#include "platform/content/Sha256.h"
#include "platform/host/HostActivity.h"
#include "platform/host/NetworkReachability.h"
#include "platform/hotfix/HotfixRuntime.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/login/BundleContentUpdate.h"
#include "shell/login/LoginState.h"
#include "shell/login/LoginWindow.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/sdk/SDKMain.h"
#include "testing/ContentServer.h"
#include "testing/ScriptedGameServer.h"
#include "testing/TempFolder.h"

namespace Login::TestSupport {

namespace fs = std::filesystem;
namespace Content = Platform::Content;

// The content shipped with the client, counting the table loads ("Config/...") that reach it.
class CountingProvider : public Content::IContentProvider {
  public:
    explicit CountingProvider(std::shared_ptr<Content::IContentProvider> inner)
        : inner_(std::move(inner)) {}
    Content::TextAssetRequestPtr LoadTextAsync(std::string_view address) override {
        if (address.starts_with("Config/")) ++tableLoads;
        return inner_->LoadTextAsync(address);
    }
    void Release(const Content::TextAssetRequestPtr& r) override { inner_->Release(r); }
    void Pump() override { inner_->Pump(); }
    int tableLoads = 0;

  private:
    std::shared_ptr<Content::IContentProvider> inner_;
};

class LoginRoadFixture : public ::testing::Test {
  protected:
    // The content server outlives the client, whose content system may hold a connection to it.
    Platform::TempFolder work{"login-content"};
    std::unique_ptr<::Testing::ContentServer> content;
    Game::Testing::ClientHarness client;
    ::Testing::ScriptedGameServer server;
    std::shared_ptr<Platform::ScriptedHost> host = std::make_shared<Platform::ScriptedHost>();
    Platform::LogCapture log{std::getenv("LOGIN_TEST_ECHO") != nullptr};
    std::shared_ptr<CountingProvider> shipped;
    int sceneBuilds = 0;

    void SetUp() override {
        Platform::HostBridge::ResetForTests();
        Platform::HostBridge::SetCurrent(host);
        host->OnCall("doLogin", [](const Platform::HostCall&) {
            return std::vector<Platform::HostMessage>{
                {Game::SDKMain::kObjectName, "OnLogin", R"({"msg":"success","content":"tok-9"})"}};
        });
        Platform::InstallEngineServices(client.engine);  // the content pump among them
        shipped = std::make_shared<CountingProvider>(
            std::make_shared<Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
        Content::ContentSystem::SetProvider(shipped);
        Platform::Resources::SetRoot(fs::path(CLIENT_CONTENT_DIR) / "Resources");  // the gate list
        Game::ShellHooks::SetStartup(std::make_shared<ContentStartupServices>());
        Game::GameRoot::SetStateFactory(Game::StateType::LOGIN,
                                        [] { return std::make_unique<LoginState>(); });
        client.engine.sceneManager().RegisterScene("LoginScene", [this](Platform::Scene&) {
            ++sceneBuilds;
            BuildScene();
        });
        Game::ShellHooks::SetPlayerData(nullptr);
        Platform::GameObject::Create(Game::SDKMain::kObjectName)->AddComponent<Game::SDKMain>();
        Game::SDKMain::connectToServer = [this] {
            client.root->connector()->StartConnect(Data::LoginData::ServerIP,
                                                   Data::LoginData::ServerPort);
        };
        Game::SDKManager::SetInstance(std::make_unique<Game::SDKInterface_Android>());
        if (!LogicData::LogicDataManager::s_instance) LogicData::LogicDataManager::Create();
    }
    void TearDown() override {
        Game::SDKManager::SetInstance(nullptr);
        Game::SDKMain::connectToServer = nullptr;
        Platform::HostBridge::ResetForTests();
        Platform::Network::Reset();
        ResUpdateLogic::SetService(nullptr);  // the content system's worker stops with it
        Content::ContentSystem::SetProvider(nullptr);
        Platform::Resources::SetRoot({});
        Platform::Settings::Clear();
        Platform::HotfixRuntime::ResetForTests();
        Game::GameRoot::mIsInternalUpdate = false;
        if (auto* data = LogicData::LogicDataManager::s_instance) data->ResetForRestart();
    }

    // A login scene with the widgets the window drives (the login panel, the prompt and the
    // notice hidden).
    static void BuildScene() {
        auto* canvas = Platform::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        auto* go = Platform::GameObject::CreateUI("LoginWindow");
        go->transform()->SetParent(canvas->transform(), false);
        auto* w = go->AddComponent<LoginWindow>();
        auto child = [](Platform::GameObject* parent, const char* name) {
            auto* c = Platform::GameObject::CreateUI(name);
            c->transform()->SetParent(parent->transform(), false);
            return c;
        };
        w->ServiceToggle = child(go, "Service")->AddComponent<Platform::Toggle>();
        w->PrivacyToggle = child(go, "Privacy")->AddComponent<Platform::Toggle>();
        w->StartGameButton = child(go, "Start")->AddComponent<Platform::Button>();
        w->StartText = child(go, "StartText")->AddComponent<Platform::Text>();
        w->ServerText = child(go, "ServerText")->AddComponent<Platform::Text>();
        w->uiLoginWindow = child(go, "LoginPanel");
        w->uiLoginWindow->SetActive(false);  // as the login scene builds it: the window shows it
        w->ServerListObj = child(go, "ServerList");
        auto* update = child(go, "UpdatePanel");
        w->uiResUpdateWindow = update;
        w->uiResProgress = child(update, "Progress")->AddComponent<Platform::Slider>();
        w->uiProgressText = child(update, "Percent")->AddComponent<Platform::Text>();
        w->uiResourceProgress = child(update, "Status")->AddComponent<Platform::Text>();
        auto* tip = child(go, "ResourceTip");
        w->uiResourceTipWindow = tip;
        w->uiTipText = child(tip, "TipText")->AddComponent<Platform::Text>();
        w->uiBtnTipYes = child(tip, "Yes")->AddComponent<Platform::Button>();
        w->uiBtnTipNo = child(tip, "No")->AddComponent<Platform::Button>();
        tip->SetActive(false);
        auto* notice = child(go, "Notice");
        w->NoticeObj = notice;
        w->Notice[0] = child(notice, "Title")->AddComponent<Platform::Text>();
        w->Notice[1] = child(notice, "Content")->AddComponent<Platform::Text>();
        notice->SetActive(false);
    }

    LoginWindow* Window() { return LoginWindow::Find(); }
    double Now() const { return client.engine.time().time; }

    // ---- content ----

    // Builds `files` (entry name -> text) into bundles and serves them on a new loopback content
    // server under `contentPath`; the setting "content.baseUrl" names the server.
    Content::ContentBuildResult Publish(const std::map<std::string, std::string>& files,
                                        const std::string& contentPath = "Assets") {
        const fs::path source = work.path() / "source";
        fs::remove_all(source);
        for (const auto& [name, text] : files) {
            fs::create_directories((source / name).parent_path());
            std::ofstream(source / name, std::ios::binary) << text;
        }
        auto built = Content::BuildContentBundles(source, work.path() / "site");
        EXPECT_TRUE(built.ok) << built.error;
        Serve(contentPath);
        return built;
    }
    // Publishes a hand-made catalogue (its bundle files need not exist on the server).
    void PublishCatalogue(const Content::Catalogue& catalogue,
                          const std::string& contentPath = "Assets") {
        const std::string text = catalogue.ToJson();
        fs::create_directories(work.path() / "site");
        std::ofstream(work.path() / "site" / Content::kCatalogueFile, std::ios::binary) << text;
        std::ofstream(work.path() / "site" / Content::kCatalogueHashFile, std::ios::binary)
            << Content::Sha256Hex(text);
        Serve(contentPath);
    }
    void Serve(const std::string& contentPath) {
        if (!content)
            content = std::make_unique<::Testing::ContentServer>(work.path() / "site", contentPath);
        Platform::Settings::Set("content.baseUrl", content->origin());
    }
    // Fills the client's content cache with everything the published catalogue names, as an
    // earlier run of the client would have left it.
    void PrimeCache() {
        Content::BundleContentOptions o;
        o.serverUrl = content->baseUrl();
        auto primer = std::make_shared<Content::BundleContentProvider>(o);
        const auto before = Content::ContentSystem::provider();
        Content::ContentSystem::SetProvider(primer);  // pumped by the frame loop
        auto init = primer->InitializeAsync();
        ASSERT_TRUE(Pump([&] { return init->isDone(); }));
        ASSERT_TRUE(init->succeeded()) << init->exception();
        std::vector<std::string> keys;
        for (const auto& l : primer->resourceLocators())
            keys.insert(keys.end(), l.keys.begin(), l.keys.end());
        auto download = primer->DownloadDependenciesAsync(keys);
        ASSERT_TRUE(Pump([&] { return download->isDone(); }));
        ASSERT_TRUE(download->succeeded()) << download->exception();
        download->Release();
        init->Release();
        Content::ContentSystem::SetProvider(before);
    }

    // ---- frames ----

    bool Pump(const std::function<bool()>& done) { return client.PumpUntil(done); }
    // The content update is over and the login panel shows.
    bool LoginPanelShown() {
        auto* w = Window();
        return w && w->uiLoginWindow && w->uiLoginWindow->activeSelf() &&
               !w->uiResUpdateWindow->activeSelf();
    }
    bool PromptShown() {
        auto* w = Window();
        return w && w->uiResourceTipWindow && w->uiResourceTipWindow->activeSelf();
    }
    // Start-up to the login panel.
    bool ReachWindow() {
        client.Create();
        return Pump([&] { return LoginPanelShown(); });
    }
    // The login goes to the scripted game server, as a marker file naming it would have it.
    void UseScriptedServer() {
        Data::LoginData::ServerIP = server.ip();
        Data::LoginData::ServerPort = server.port();
        Game::GameRoot::mIsInternalUpdate = true;
    }
};

}  // namespace Login::TestSupport
