#pragma once
// The lobby fixture for tests of the lobby's screens and of the layers that use them (header
// only; include it from tests that link the lobby). It builds the spine's hand-driven client with
// the real lobby installed (its receivers, model feeds, tip dialog and popups), a canned login
// (the player record filled as a login answer would, connected to a scripted server), and the
// lobby state entered. Tests then drive frames at a chosen dt, dispatch answers, click named
// widgets through the event system, read texts, flags and bound values by object path, the open
// windows, the requests the server received, the log, and a snapshot text of a widget tree.
//
// Sections: set-up - login and entry - frames and answers - widgets - windows - requests
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/player/LogicDataManager.h"
#include "lobby/LobbyInstall.h"
#include "lobby/core/HomeManager.h"
#include "lobby/core/HomeState.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputDevice.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Text.h"
#include "shell/PlayerRecords.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "shell/utility/PlayerPrefsKey.h"
#include "testing/ScriptedGameServer.h"

namespace Testing {

// The canned login: what the record holds after the login answer.
struct CannedPlayer {
    std::string userId = "10001";
    std::string nickName = "Tester";
    int32_t level = 3;
    int32_t exp = 40;
    int32_t mmr = 120;
    int32_t seasonId = 1;
};

class LobbyFixture {
    // Declared first, so it goes last: the content stays installed until the engine has gone.
    struct ContentScope {
        ~ContentScope() {
            Platform::Content::ContentSystem::SetProvider(nullptr);
            Platform::Resources::SetRoot({});
        }
    } contentScope_;

  public:
    // ---- set-up ---------------------------------------------------------------------------------
    // The lobby scene is the client's own (the home screen of the content's scene file) unless
    // `homeScene` builds another (objects made in it belong to it).
    explicit LobbyFixture(std::function<void(Platform::Scene&)> homeScene = {}) {
        Game::GameRoot::SetStateFactory(Game::StateType::HOME, Lobby::CreateHomeState);
        Platform::InstallEngineServices(h.engine);  // content loads complete in the frames
#ifdef CLIENT_CONTENT_DIR
        // The client's own content: scene file, templates and art.
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
        Platform::Resources::SetRoot(std::filesystem::path(CLIENT_CONTENT_DIR) / "Resources");
#endif
        Lobby::InstallLobby();
        // The tip manager lives for the process and shows one tip at a time: a tip an earlier
        // test left open would swallow this test's tips.
        Lobby::CommonTipsOpenManager::Instance().CloseTip();
        Game::ShellHooks::SetPlayerData(records);
        if (homeScene) h.engine.sceneManager().RegisterScene("HomeScene", std::move(homeScene));
        // The harness's recording tips stay: tests read the opened tip ids from `h.tips`.
        Game::ShellHooks::SetTips(h.tips);
        server.SetAnswerHeartbeat(false);  // no late packets while the process ends
    }

    // The resource pools are process-wide: their templates go back to this engine's content.
    ~LobbyFixture() {
        UI::PoolResProcessor::Clear(false);
    }

    // ---- login and entry ------------------------------------------------------------------------
    // Start-up to the login state, the player record filled, connected to the server.
    bool Login(const CannedPlayer& player = {}) {
        if (!h.StartToLogin()) return false;
        Framework::Core::ViewModelManager::Instance().Initialize();
        Game::ShellHooks::lobbyModels().Initialize();
        data = LogicData::LogicDataManager::Create();
        LogicData::PlayerData& record = data->mainPlayer();
        record.userId = player.userId;
        record.nickName = player.nickName;
        record.currLv = player.level;
        record.currLvExp = player.exp;
        record.statInfo.mmr = player.mmr;
        record.statInfo.maxMmr = player.mmr;
        record.SeasonId = player.seasonId;
        record.isInitData = true;
        UtilitySet::PlayerPrefsKey::ResetForTests();  // the keys of this player
        if (auto models = Game::ShellHooks::lobbyModels().Fetch()) {
            models->RefreshLvAndExp();
            models->RefreshMatchTiers();
            models->RefreshSeason();
        }
        return h.ConnectTo(server);
    }
    // A lobby scene holding only a HomeManager (for tests of models without the screen).
    static void BareHomeScene(Platform::Scene&) {
        Platform::GameObject::Create("HomeManager")->AddComponent<Lobby::HomeManager>();
    }
    // Enters the lobby and runs frames until its enter routine has passed the tutorial hold.
    bool EnterHome() {
        h.root->EnterState(Game::StateType::HOME);
        if (!h.TickUntil([&] {
                return h.root->currentStateType() == Game::StateType::HOME &&
                       h.root->pendingStateChanges() == 0 && Lobby::HomeState::instance();
            }))
            return false;
        Frames(5);
        return true;
    }
    bool Enter(Game::StateType type) {
        h.root->EnterState(type);
        return h.TickUntil([&] {
            return h.root->currentStateType() == type && h.root->pendingStateChanges() == 0;
        });
    }

    // ---- frames and answers ---------------------------------------------------------------------
    void Frames(int count, double dt = 0.05) {
        for (int i = 0; i < count; ++i) h.Tick(dt);
    }
    // An answer as if it had arrived from the server (dispatched at once, on this thread).
    void Answer(msg::CSMsgID id, msg::CSRspBody body = {}) {
        h.root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(id, std::move(body)));
    }
    // The owned-cards push: one card of each of `ids`.
    void AnswerOwnedCards(const std::vector<int32_t>& ids) {
        msg::CSRspBody owned;
        for (int32_t id : ids) {
            msg::PlrCard* card = owned.mutable_rspcards()->add_cards();
            card->set_id(id);
            card->set_count(1);
        }
        Answer(msg::RSP_SYNC_CARDS, std::move(owned));
    }
    static msg::CSRspBody WithCode(int code) {
        msg::CSRspBody body;
        body.set_errcode(static_cast<msg::RESULT>(code));
        return body;
    }

    // ---- widgets --------------------------------------------------------------------------------
    // An object by path from a root object of the active scene or of the interface root
    // ("HomeCanvas/HomeMainUI/Header/role_Text"), or from an open window named by its class after
    // a '#' ("#Lobby.CommonTipUI_001/Panel/Content"); none when any step is missing.
    static Platform::GameObject* Find(const std::string& path) {
        std::vector<std::string> steps;
        std::stringstream in(path);
        for (std::string s; std::getline(in, s, '/');) steps.push_back(s);
        if (steps.empty()) return nullptr;
        Platform::GameObject* at = nullptr;
        if (steps[0].starts_with('#')) {
            UI::SimpleModeUI* window = UI::UIRoot::FindWindow(steps[0].substr(1));
            at = window ? window->gameObject() : nullptr;
        } else {
            at = Platform::GameObject::Find(steps[0]);
        }
        for (size_t i = 1; at && i < steps.size(); ++i) {
            Platform::Transform* child = at->transform()->Find(steps[i]);
            at = child ? child->gameObject() : nullptr;
        }
        return at;
    }
    static std::string Text(const std::string& path) {
        Platform::GameObject* go = Find(path);
        auto* text = go ? go->GetComponent<Platform::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    static bool Shown(const std::string& path) {
        Platform::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // A click at the middle of the widget at `path` through the event system (pointer moved there,
    // pressed and released in the frames that follow), as a player's tap; false when the widget
    // is missing or hidden. What the tap hits is up to the raycast, as on a device.
    bool Click(const std::string& path) {
        return Click(Find(path));
    }
    // The same tap on a widget found otherwise (a battle screen's button).
    bool Click(Platform::GameObject* go) {
        auto* rect = go ? go->rectTransform() : nullptr;
        if (!rect || !go->activeInHierarchy()) return false;
        const auto corners = rect->GetWorldCorners();
        const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
        TapAt(Platform::RectTransformUtility::WorldToScreenPoint(nullptr, middle));
        return true;
    }
    // A tap at a screen point (a world object's projection: what it hits is up to the raycasts).
    void TapAt(glm::vec2 screen) {
        Platform::InputDevice& input = Platform::InputDevice::Current();
        input.MoveMouse(screen);
        Frames(1);
        input.PressMouse();
        Frames(1);
        input.ReleaseMouse();
        Frames(1);
    }
    // A drag by pointer between two screen points: pressed at `from`, moved there in `steps`
    // frames, released (what it picks up and where it lands is up to the raycasts).
    void DragOnScreen(glm::vec2 from, glm::vec2 to, int steps = 6) {
        Platform::InputDevice& input = Platform::InputDevice::Current();
        input.MoveMouse(from);
        Frames(1);
        input.PressMouse();
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            input.MoveMouse(from + (to - from) * (float(i) / float(steps)));
            Frames(1);
        }
        input.ReleaseMouse();
        Frames(1);
    }
    // A property of a registered view model by class and property name.
    template <typename T>
    static T Bound(const std::string& className, const std::string& property) {
        auto vm = Framework::Core::ViewModelManager::Instance().ReceiveViewModel(className);
        return Framework::Core::InstanceRef::Of(vm.get()).Get<T>(property);
    }
    // One line per object under `path`: indentation, name, "(off)" when inactive, and its text.
    static std::string Snapshot(const std::string& path) {
        std::string out;
        const std::function<void(Platform::Transform*, int)> walk = [&](Platform::Transform* t,
                                                                        int depth) {
            Platform::GameObject* go = t->gameObject();
            out += std::string(size_t(depth) * 2, ' ') + go->name();
            if (!go->activeSelf()) out += " (off)";
            if (auto* text = go->GetComponent<Platform::Text>()) out += " \"" + text->text() + "\"";
            out += "\n";
            for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i), depth + 1);
        };
        if (Platform::GameObject* go = Find(path)) walk(go->transform(), 0);
        return out;
    }

    // ---- windows --------------------------------------------------------------------------------
    static bool PopupShown(std::string_view className) {
        UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
        return popups && popups->IsShow(Framework::Core::ClassRegistry::Global().Find(className));
    }

    // ---- requests -------------------------------------------------------------------------------
    // The request ids the server has received, heartbeats left out, after frames let them arrive.
    std::vector<msg::CSMsgID> Requests() {
        return server.requestIds();
    }
    // Waits (pumping frames) until the server has `count` requests of `id`.
    bool WaitForRequests(msg::CSMsgID id, size_t count) {
        return h.PumpUntil([&] { return server.requestCount(id) >= count; });
    }
    // Waits until everything sent so far has reached the server: a heartbeat sent now arrives
    // after them on the one connection.
    bool Settle() {
        const size_t before = server.requestCount(msg::REQ_HEART);
        h.root->connector()->Send(Net::MsgNode::CreateFromReq(msg::REQ_HEART));
        return h.PumpUntil([&] { return server.requestCount(msg::REQ_HEART) > before; });
    }
    // The bodies of the requests of `id`, in arrival order.
    std::vector<msg::CSReqBody> Bodies(msg::CSMsgID id) {
        std::vector<msg::CSReqBody> out;
        for (const auto& r : server.requests())
            if (r.id() == id) out.push_back(r.body);
        return out;
    }

    Game::Testing::ClientHarness h;
    // The player-data root behind the spine's seam, as the client installs it.
    std::shared_ptr<Game::PlayerRecordsHook> records = std::make_shared<Game::PlayerRecordsHook>();
    ScriptedGameServer server;
    LogicData::LogicDataManager* data = nullptr;
    Platform::LogCapture log{true};  // captured and still printed
};

}  // namespace Testing
