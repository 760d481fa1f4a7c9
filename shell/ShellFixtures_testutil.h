#pragma once
// Test fixtures of the spine (included by its tests only): recording stand-ins for every seam,
// recording states and proxies, and a harness that builds an engine with the root object and
// drives its start-up by hand.
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputDevice.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/login/AddressableCDN.h"
#include "shell/login/LoginData.h"
#include "shell/states/StateBase.h"
#include "shell/states/StateParameters.h"
#include "testing/ScriptedGameServer.h"
#include "testing/TempFolder.h"

namespace Game::Testing {

using Log = std::vector<std::string>;

// ---- seams --------------------------------------------------------------------------------------

struct RecordingTips : ITipHook {
    struct Tip {
        int id;
        std::string format;
        // Kept and not run, so a test can play the player's choice by calling one of them.
        std::vector<std::function<void()>> actions;
    };
    std::vector<Tip> opened;
    int closed = 0;
    void Open(int id, const std::string& format, std::vector<std::function<void()>> a) override {
        opened.push_back({id, format, std::move(a)});
    }
    void CloseTip() override { ++closed; }
    // Gives the formats in the order the tips were opened, or an empty list for an id that was not
    // opened. Closing a tip does not take it off the list.
    std::vector<std::string> formatsOf(int id) const {
        std::vector<std::string> out;
        for (const Tip& t : opened)
            if (t.id == id) out.push_back(t.format);
        return out;
    }
};

struct RecordingAudio : IAudioHook {
    Log calls;
    void PlayBGM(int32_t key, int64_t, bool builtIn) override {
        // Key 12 with builtIn set gives "bgm:12:builtin". The unnamed middle argument is left out
        // of the entry.
        calls.push_back("bgm:" + std::to_string(key) + (builtIn ? ":builtin" : ""));
    }
    void ApplyBGMVolume(float v) override { calls.push_back("music:" + std::to_string(v)); }
    void ApplyEffectVolume(float v) override { calls.push_back("sound:" + std::to_string(v)); }
};

struct RecordingTutorial : ITutorialSystem {
    Log* log;
    // Set by the test: false holds GameRoot::WaitForTutorial until it is true again.
    bool idle = true;
    explicit RecordingTutorial(Log* l) : log(l) {}
    bool IsIdle() const override { return idle; }
    void OpenTrigger(int s) override { log->push_back("open:" + std::to_string(s)); }
    void CloseTrigger(int s) override { log->push_back("close:" + std::to_string(s)); }
};

// One model set; every call is logged with the set's number.
struct RecordingModels : ILobbyModels {
    Log* log;
    int number;
    RecordingModels(Log* l, int n) : log(l), number(n) {}
    // A call of "mail:new" on set 2 is logged as "2:mail:new", so a caller that still holds the
    // set from before a restart is found by its old number.
    void Note(const std::string& what) { log->push_back(std::to_string(number) + ":" + what); }
    void MailProfileFromSer(const msg::MailProfile&, bool isNew) override {
        Note(isNew ? "mail:new" : "mail:replace");
    }
    void SetMailReady() override { Note("mail:ready"); }
    void RefreshNoticeList(const msg::RspNoticeInfo&) override { Note("notices"); }
    void SetActChangeState(const msg::ActChangeState&) override { Note("act-state"); }
    void SetBoxInfo(const msg::ActBoxInfo&) override { Note("box"); }
    void SetVipCardInfos(const msg::RspVipCardInfo&) override { Note("vip"); }
    void RefreshLvAndExp() override { Note("lv"); }
    void RefreshMatchTiers() override { Note("tiers"); }
    void RefreshSeason() override { Note("season"); }
    void CardBagItemFromS2CItem() override { Note("card-bag"); }
    void RefreshShopState(const msg::ShopRefresh&) override { Note("shop"); }
    void RefreshGiftShopState(const msg::ShopRefresh&) override { Note("gift-shop"); }
    void SeasonChange(const msg::RspSeasonChange&) override { Note("rank-season"); }
    void RefreshDataFromSer(const msg::BltPassInfo&) override { Note("pass"); }
};

// Renews its model set on Initialize, as the view-model registry does on a restart.
struct RecordingModelRegistry : ILobbyModelRegistry {
    Log log;
    // Zero until the first Initialize, so sets fetched after it are numbered from 1. Two fetches
    // without an Initialize between them give two objects with the same number.
    uint64_t gen = 0;
    int fetches = 0;
    void Initialize() override { ++gen; }
    uint64_t generation() const override { return gen; }
    std::shared_ptr<ILobbyModels> Fetch() override {
        ++fetches;
        return std::make_shared<RecordingModels>(&log, static_cast<int>(gen));
    }
};

struct FakePlayerData : IPlayerData {
    // Holds the Parse calls, with ":update" added for an update; the message contents are ignored.
    // The setters just change the fields, which a test reads directly.
    Log calls;
    std::string id;
    int32_t lv = 0, exp = 0, mmr_ = 0, maxMmr_ = 0, season = 0, unlockCardNum = 0;
    int maxLevelCards = 0;
    void ParseItems(const msg::Items&, bool u) override {
        calls.push_back(u ? "items:update" : "items");
    }
    void ParseCards(const msg::PlrCards&, bool u) override {
        calls.push_back(u ? "cards:update" : "cards");
    }
    void ParseKings(const msg::SyncKing&, bool u) override {
        calls.push_back(u ? "kings:update" : "kings");
    }
    int MaxLevelCardCount() const override { return maxLevelCards; }
    std::string userId() const override { return id; }
    void SetLvAndExp(int32_t l, int32_t e) override { lv = l, exp = e; }
    int32_t mmr() const override { return mmr_; }
    int32_t maxMmr() const override { return maxMmr_; }
    void SetMmr(int32_t v) override { mmr_ = v; }
    void SetMaxMmr(int32_t v) override { maxMmr_ = v; }
    void SetSeasonId(int32_t v) override { season = v; }
    void SetUnlockCardNum(int32_t v) override { unlockCardNum = v; }
};

struct PlayerDataHook : IPlayerDataHook {
    std::shared_ptr<FakePlayerData> data = std::make_shared<FakePlayerData>();
    // False makes Create return null, the case of a client without a player-data root. Otherwise
    // the pointer stays owned by this hook.
    bool make = true;
    IPlayerData* Create() override { return make ? data.get() : nullptr; }
};

// An operation completed by the test.
struct ManualOperation : Platform::AsyncOperation {
    void Finish() { Complete(); }
};

// Records the start-up services; the content operations stay pending until the test finishes
// them.
struct RecordingStartup : IStartupServices {
    Log* log;
    // Both operations are made once and returned again on a later call, so a start-up that runs
    // after Finish gets one that is already complete.
    std::shared_ptr<ManualOperation> content = std::make_shared<ManualOperation>();
    std::shared_ptr<ManualOperation> catalogue = std::make_shared<ManualOperation>();
    explicit RecordingStartup(Log* l) : log(l) {}
    std::shared_ptr<Platform::AsyncOperation> InitializeContent() override {
        log->push_back("content");
        return content;
    }
    std::shared_ptr<Platform::AsyncOperation> CheckForCatalogUpdates() override {
        log->push_back("catalogue");
        return catalogue;
    }
    void InitializeSdk() override { log->push_back("sdk"); }
};

struct RecordingSettings : ISettingsHook {
    Log* log;
    explicit RecordingSettings(Log* l) : log(l) {}
    void SetPlayerPrefsParams() override { log->push_back("settings"); }
};

// ---- states -------------------------------------------------------------------------------------

// Records the message ids it receives as "<name>:<id>".
class RecordingProxy : public Net::MsgHandler<RecordingProxy, StateMsgProxy>,
                       public ILoginConnectListener {
  public:
    RecordingProxy(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    static Net::MsgHandlerTable BuildMsgHandlers() {
        // An id has to be listed here for OnPacket to record it.
        return Net::MsgHandlerTable()
            .On(msg::RSP_MATCH, &RecordingProxy::OnPacket)
            .On(msg::RSP_ACT_CHANGE_STATE, &RecordingProxy::OnPacket)
            .On(msg::RSP_LOGIN, &RecordingProxy::OnPacket);
    }
    void OnPacket(const Net::MsgNode& node) {
        // Logged before the throw, so a handler that fails still leaves its entry.
        log_->push_back(name_ + ":" + std::to_string(node.msgId()));
        if (node.msgId() == throwOnMsg) throw std::runtime_error("handler failed");
    }
    // The default is not one of the ids registered above, so OnPacket does not throw unless a test
    // picks one of them.
    msg::CSMsgID throwOnMsg = msg::CS_REQ_BEGIN;
    void OnConnectCallback(bool ok) override {
        log_->push_back(name_ + ":connect:" + (ok ? "ok" : "failed"));
    }
    void OnInit(Net::GameConnector* c) override {
        // The base is initialised before the throw, so the caller meets a proxy that failed after
        // it had received its connector.
        StateMsgProxy::OnInit(c);
        if (throwOnInit) throw std::runtime_error("proxy init failed");
    }
    void OnDispose() override {
        // Thrown before the base's own disposal, which is therefore skipped: the caller sees a
        // proxy that failed with its clean-up undone.
        if (throwOnDispose) throw std::runtime_error("proxy dispose failed");
        StateMsgProxy::OnDispose();
    }
    bool throwOnInit = false;
    bool throwOnDispose = false;

  private:
    std::string name_;
    Log* log_;
};

// A state that logs its entries and exits. Its enter routine runs `onEnter` (which may request
// changes or throw) and then waits `enterFrames` frames.
class RecordingState : public IGameStateNode, public IBattleStateInfo {
  public:
    RecordingState(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    Platform::Routine OnEnter(std::any p) override { return Enter(std::move(p)); }
    Platform::Routine OnExit() override { return Exit(); }
    std::unique_ptr<StateMsgProxy> CreateMsgProxy() override {
        // Returns before the counter is raised, so an entry without a proxy uses up no number.
        // Otherwise the proxies are named LOGIN#1, LOGIN#2 and so on, which tells apart the
        // entries into one state.
        if (noProxy) return nullptr;
        auto proxy =
            std::make_unique<RecordingProxy>(name_ + "#" + std::to_string(++proxies_), log_);
        // The switches are copied when the proxy is made; changing them on the state later affects
        // the next proxy, not the current one.
        proxy->throwOnInit = proxyThrowsOnInit;
        proxy->throwOnDispose = proxyThrowsOnDispose;
        proxy->throwOnMsg = proxyThrowsOnMsg;
        return proxy;
    }
    bool reconnectEnable() const override { return reconnect; }

    std::function<void(const std::any&)> onEnter;
    std::function<bool()> exitWaitsFor;
    // With 0 the enter routine finishes without waiting a frame.
    int enterFrames = 1;
    bool throwInExit = false;
    bool noProxy = false;
    bool proxyThrowsOnInit = false;
    bool proxyThrowsOnDispose = false;
    msg::CSMsgID proxyThrowsOnMsg = msg::CS_REQ_BEGIN;
    bool reconnect = false;
    std::any lastParameter;

  private:
    // Takes the parameter by value, so the coroutine keeps its own copy over the frames it waits.
    Platform::Routine Enter(std::any p) {
        log_->push_back("enter:" + name_);
        // Stored before onEnter runs, so it can be read even when onEnter throws. In that case the
        // "entered:" entry below is missing.
        lastParameter = p;
        if (onEnter) onEnter(p);
        for (int i = 0; i < enterFrames; ++i) co_await Platform::NextFrame();
        log_->push_back("entered:" + name_);
    }
    Platform::Routine Exit() {
        log_->push_back("exit:" + name_);
        // Waits a frame before the optional condition and the throw, so a failing exit fails in a
        // later frame and not while it is being started.
        co_await Platform::NextFrame();
        if (exitWaitsFor) co_await Platform::WaitUntil(exitWaitsFor);
        if (throwInExit) throw std::runtime_error("exit failed");
    }
    std::string name_;
    Log* log_;
    int proxies_ = 0;
};

// ---- harness ------------------------------------------------------------------------------------

// An engine with the root object, fixture seams and recording states, started by hand.
class ClientHarness {
  public:
    // With installStates false no factory is registered, and the root falls back to states that
    // just wait. StartToLogin needs the recording states, since it looks for their log entry.
    explicit ClientHarness(bool installStates = true) {
        Platform::Application::ResetForTests();
        // Presses are recorded by frame number, and this engine counts its frames from 0 again:
        // an earlier test's tap left on the device would fire here when the counts meet.
        Platform::InputDevice::Current().Clear();
        Platform::Application::SetPersistentDataPath(folder.str());
        // A new store in memory keeps one test's preferences from the next; a test that stores
        // values does so after this line.
        Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
        Login::Data::LoginData::ResetForTests();
        GameRoot::mIsInternalUpdate = false;
        Common::AddressableCDN::CDNPathAdd = std::string(Common::AddressableCDN::kDefaultPath);
        ShellHooks::Reset();
        ShellHooks::SetTips(tips);
        ShellHooks::SetAudio(audio);
        ShellHooks::SetLobbyModels(models);
        ShellHooks::SetPlayerData(playerData);
        GameRoot::ClearStateFactories();
        for (const char* name : {"LoginScene", "HomeScene", "BattleScene", "EmptyScene"})
            engine.sceneManager().RegisterScene(
                name, [this, name](Platform::Scene&) { sceneLoads.push_back(name); });
        if (installStates) {
            for (auto type :
                 {StateType::LOGIN, StateType::HOME, StateType::BATTLE, StateType::EMPTY}) {
                const std::string name(StateTypeName(type));
                auto state = std::make_unique<RecordingState>(name, &log);
                // The plain pointer stays with the harness for the test's use, while ownership
                // moves to pending and from there to the root.
                states[static_cast<size_t>(type)] = state.get();
                pending[static_cast<size_t>(type)] = std::move(state);
                // Hands the state over once: the slot is empty afterwards, so one harness serves
                // one root.
                GameRoot::SetStateFactory(
                    type, [this, type] { return std::move(pending[static_cast<size_t>(type)]); });
            }
        }
    }
    ~ClientHarness() {
        // Destroyed here, before the members go: the root owns the states and proxies, which point
        // into log, and log is destroyed before the engine.
        if (auto* r = GameRoot::s_instance()) Platform::DestroyImmediate(r->gameObject());
        GameRoot::ClearStateFactories();
        ShellHooks::Reset();
        Platform::PlayerPrefs::SetStore(nullptr);
        Platform::Application::ResetForTests();
    }

    GameRoot* Create() {
        Platform::GameObject* go = Platform::GameObject::Create("GameRoot");
        // Start-up loads LoginScene, and the root has to outlive that load.
        Platform::DontDestroyOnLoad(go);
        root = go->AddComponent<GameRoot>();
        return root;
    }
    void Tick(double dt = 0.1) { engine.Tick(dt); }
    // Runs frames until the predicate holds (at most `frames`); true when it held.
    bool TickUntil(const std::function<bool()>& done, int frames = 200, double dt = 0.1) {
        // Checked before each frame, so a condition that already holds costs no frame, and once
        // more after the last. The default limit is 200 frames of 0.1 s, or 20 s of engine time.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Tick(dt);
        }
        return done();
    }
    // Creation, start-up and the entry into the login state.
    bool StartToLogin() {
        // A root made earlier is kept, so a test can create it, set its scene values and then
        // start.
        if (!root) Create();
        return TickUntil([&] {
            // The type alone proves nothing, as it reads LOGIN from creation on. The empty queue
            // and the state's own entry show that the change was made and the enter routine has
            // finished.
            return root->currentStateType() == StateType::LOGIN &&
                   root->pendingStateChanges() == 0 && Contains("entered:LOGIN");
        });
    }
    // Frames while socket events arrive (real time passes on the I/O threads).
    bool PumpUntil(const std::function<bool()>& done, double dt = 0.05) {
        return ::Testing::PumpUntil([&] { Tick(dt); }, done);
    }
    bool ConnectTo(const ::Testing::ScriptedGameServer& server) {
        // Taken before connecting, so with one earlier connection the wait below is for the second
        // and cannot be met by the old one.
        const size_t before = server.connectionCount();
        root->connector()->StartConnect(server.ip(), server.port());
        // Waits for both ends: the client may be CONNECTED before the server has counted the
        // connection.
        return PumpUntil([&] {
                   return root->connector()->currentState() ==
                          Net::ProtoBufConnector::State::CONNECTED;
               }) &&
               server.WaitForConnections(before + 1);
    }
    bool Contains(const std::string& entry) const {
        // Compares whole entries, so "enter:LOGIN" is not found in "entered:LOGIN".
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    // Valid while the root that took the state is alive, and only when the states were installed;
    // otherwise the pointer is null.
    RecordingState& state(StateType t) { return *states[static_cast<size_t>(t)]; }

    // Declared before the engine and so destroyed after it: the data folder exists for as long as
    // the engine does.
    Platform::TempFolder folder{"spine"};
    Platform::Engine engine;
    Log log;
    Log sceneLoads;
    std::shared_ptr<RecordingTips> tips = std::make_shared<RecordingTips>();
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<RecordingModelRegistry> models = std::make_shared<RecordingModelRegistry>();
    std::shared_ptr<PlayerDataHook> playerData = std::make_shared<PlayerDataHook>();
    std::array<RecordingState*, kStateCount> states{};
    std::array<std::unique_ptr<RecordingState>, kStateCount> pending;
    GameRoot* root = nullptr;
};

}  // namespace Game::Testing
