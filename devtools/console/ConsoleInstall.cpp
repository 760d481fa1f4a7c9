/*
 * Connects the console's model, GmToolModel, to the running game and disconnects it again. Command
 * lists reach it from two sides: a home receiver, and a wrapper around the installed battle ports.
 * The right to use the console comes either from wrapped start-up services or, when none can be
 * wrapped, from a listener that a frame hook keeps on the current connector. InstallConsole
 * chooses between these, and function-local statics remember what UninstallConsole has to undo.
 */
#include "devtools/console/ConsoleInstall.h"

#include "battle/logic/BattlePorts.h"
#include "devtools/console/GmToolModel.h"
#include "lobby/core/CellList.h"
#include "platform/core/Engine.h"
#include "shell/GameRoot.h"
#include "shell/net/GameConnector.h"
#include "shell/net/MsgHandler.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace DevTools {

namespace {

// The battle's ports as installed, with the command list also given to the console model.
class ConsoleBattlePorts final : public Battle::IBattlePorts {
  public:
    // The inner ports must not be null: the forwarding methods below call them without a check.
    explicit ConsoleBattlePorts(std::shared_ptr<Battle::IBattlePorts> inner)
        : inner_(std::move(inner)) {}
    // Lets UninstallConsole put the wrapped ports back.
    const std::shared_ptr<Battle::IBattlePorts>& inner() const { return inner_; }

    // From here on calls go straight to the wrapped ports; GMCommandsInit is the one that does
    // more.
    void ShowBattleLoading() override { inner_->ShowBattleLoading(); }
    bool IsBattleLoadingShown() override { return inner_->IsBattleLoadingShown(); }
    void CloseBattleLoading() override { inner_->CloseBattleLoading(); }
    bool IsMatchWaitShown() override { return inner_->IsMatchWaitShown(); }
    void CloseMatchWait() override { inner_->CloseMatchWait(); }
    void SetCameraSettings() override { inner_->SetCameraSettings(); }
    void AttachEffectCameras() override { inner_->AttachEffectCameras(); }
    void ClearAttachedCameras() override { inner_->ClearAttachedCameras(); }
    Platform::Routine StartPresentation(const std::vector<int32_t>& cardIds) override {
        return inner_->StartPresentation(cardIds);
    }
    Platform::Routine LoadBackground(int32_t backgroundKey) override {
        return inner_->LoadBackground(backgroundKey);
    }
    Platform::Routine StopPresentation() override { return inner_->StopPresentation(); }
    void ManualRefreshCard(uint64_t handle) override { inner_->ManualRefreshCard(handle); }
    void OnPlayerSnap() override { inner_->OnPlayerSnap(); }
    void OnDoubleSnap() override { inner_->OnDoubleSnap(); }
    void OnEndCatch() override { inner_->OnEndCatch(); }
    void OnBeginCatch() override { inner_->OnBeginCatch(); }
    void PreDestroyBackCards(std::span<const int32_t> guids) override {
        inner_->PreDestroyBackCards(guids);
    }
    void GameAwardFromSer(const msg::GameAward& award) override { inner_->GameAwardFromSer(award); }
    void GMCommandsInit(const msg::GMList& list) override {
        // The wrapped ports get the list first, so the game's own handling is done before the
        // model changes.
        inner_->GMCommandsInit(list);
        GmToolModel::Get()->GMConmmandsInit(list);
    }

  private:
    std::shared_ptr<Battle::IBattlePorts> inner_;
};

// Where no start-up services can be wrapped (the app's are installed by its login road), the
// rights are read from the login answer on the root's connector, beside the login proxy.
class LoginRightsListener final : public Net::MsgHandler<LoginRightsListener> {
  public:
    // Binds the login answer to OnLogin; no other message is handled here.
    static Net::MsgHandlerTable BuildMsgHandlers() {
        return Net::MsgHandlerTable().On(msg::RSP_LOGIN, &LoginRightsListener::OnLogin);
    }
    void OnLogin(const Net::MsgNode& node) {
        const msg::CSRspBody& body = node.ReadMessageBody();
        // A failed login leaves the model's current setting as it is.
        if (body.errcode() == msg::SUCCESS)
            GmToolModel::Get()->SetGMEnable(body.loginresp().gmenable());
    }
};

// Everything the login listener needs to be installed once and removed later. The two pointers do
// not own what they point to.
struct ListenerSlot {
    LoginRightsListener listener;
    Net::GameConnector* connector = nullptr;  // where the listener is registered
    // Zero means that no frame hook is installed.
    Platform::HookToken hook = 0;
    // The engine that issued the token; the hook is removed only through this one.
    Platform::Engine* engine = nullptr;
};

// The slot is static, so the listener's address stays valid while a connector holds it.
ListenerSlot& Listener() {
    static ListenerSlot slot;
    return slot;
}

// Each frame: registered on the root's current connector (a new root brings a new one).
void FollowConnector() {
    ListenerSlot& slot = Listener();
    Game::GameRoot* root = Game::GameRoot::s_instance();
    // A missing root counts as having no connector, so the slot is emptied and the next root's
    // connector is seen as new.
    Net::GameConnector* current = root ? root->connector() : nullptr;
    // Ends the call on frames where nothing changed and prevents registering twice on the same
    // connector.
    if (current == slot.connector) return;
    slot.connector = current;
    if (current) current->RegisterMsgDispatcher(&slot.listener);
}

// Returned by reference so that InstallConsole can fill it; the same object is then used for both
// adding and removing.
std::shared_ptr<ConsoleHomeReceiver>& HomeReceiver() {
    static std::shared_ptr<ConsoleHomeReceiver> receiver;
    return receiver;
}

}  // namespace

void ConsoleHomeReceiver::GMConmmandsInit(const msg::GMList& list) {
    GmToolModel::Get()->GMConmmandsInit(list);
}

bool ConsoleHomeReceiver::GMEnable() const {
    return GmToolModel::Get()->GMEnable();
}

void ConsoleHomeReceiver::OpenGmTool() {
    // Needs both the right granted to the player and the root's internal-update flag; otherwise
    // the request is silently dropped.
    if (!GMEnable() || !Game::GameRoot::mIsInternalUpdate) return;
    // Without a popup manager nothing is shown.
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->Show("DevTools.GmToolUI");
}

// A null argument is replaced by a plain IStartupServices, so the methods below can forward
// without checking.
ConsoleStartupServices::ConsoleStartupServices(std::shared_ptr<Game::IStartupServices> inner)
    : inner_(inner ? std::move(inner) : std::make_shared<Game::IStartupServices>()) {}

std::shared_ptr<Platform::AsyncOperation> ConsoleStartupServices::InitializeContent() {
    return inner_->InitializeContent();
}
std::shared_ptr<Platform::AsyncOperation> ConsoleStartupServices::CheckForCatalogUpdates() {
    return inner_->CheckForCatalogUpdates();
}
std::shared_ptr<Platform::AsyncOperation> ConsoleStartupServices::LoadStateScene(
    const std::string& address) {
    return inner_->LoadStateScene(address);
}
void ConsoleStartupServices::InitializeSdk() {
    inner_->InitializeSdk();
}
int ConsoleStartupServices::GetChannel() const {
    return inner_->GetChannel();
}
void ConsoleStartupServices::SetConsoleEnabled(bool enabled) {
    inner_->SetConsoleEnabled(enabled);
    // The same flag goes to the model, which is how the right arrives when start-up services are
    // wrapped.
    GmToolModel::Get()->SetGMEnable(enabled);
}

// The home receiver and battle ports are set up on every call; startup only decides how the
// console right is obtained.
void InstallConsole(std::shared_ptr<Game::IStartupServices> startup) {
    Lobby::LinkCellList();  // the panel's command list
    auto& receiver = HomeReceiver();
    if (!receiver) receiver = std::make_shared<ConsoleHomeReceiver>();
    Lobby::HomeReceivers::Add(receiver);
    auto ports = Battle::BattlePorts::Shared();
    // The check keeps a repeated install from wrapping the wrapper, which would hand each command
    // list to the model twice.
    if (!std::dynamic_pointer_cast<ConsoleBattlePorts>(ports))
        Battle::BattlePorts::Install(std::make_shared<ConsoleBattlePorts>(ports));
    // Wrapped services deliver the right through SetConsoleEnabled, so the login listener is not
    // needed and the function returns.
    if (startup) {
        Game::ShellHooks::SetStartup(std::make_shared<ConsoleStartupServices>(std::move(startup)));
        return;
    }
    // Installed already (the client's login road wraps its own services): the hook carries it.
    if (dynamic_cast<ConsoleStartupServices*>(&Game::ShellHooks::startup())) return;
    ListenerSlot& slot = Listener();
    // Without a current engine there is no frame to hook into, and an existing token means the
    // hook is already running.
    if (Platform::Engine* engine = Platform::Engine::TryCurrent(); engine && !slot.hook) {
        slot.engine = engine;
        // Starting from null makes the first frame with a connector register the listener on it.
        slot.connector = nullptr;
        slot.hook = engine->AddFrameHook(FollowConnector);
    }
}

// Takes back the hook, listener, home receiver and battle ports. Parts that were not installed are
// skipped, so it can be called without a prior install.
void UninstallConsole() {
    ListenerSlot& slot = Listener();
    // The stored engine is used only while it is still the current one; otherwise the token is
    // simply forgotten below.
    if (slot.hook && Platform::Engine::TryCurrent() == slot.engine) {
        slot.engine->RemoveFrameHook(slot.hook);
        Game::GameRoot* root = Game::GameRoot::s_instance();
        // The stored connector is compared before it is used: it is touched only if the present
        // root still has it.
        if (slot.connector && root && root->connector() == slot.connector)
            slot.connector->UnRegisterMsgDispathcer(&slot.listener);
    }
    // Clearing the slot lets a later InstallConsole add a new hook.
    slot.connector = nullptr;
    slot.hook = 0;
    slot.engine = nullptr;
    if (auto& receiver = HomeReceiver()) Lobby::HomeReceivers::Remove(receiver);
    // The ports are restored only when the console's wrapper is the one currently installed; any
    // other ports stay in place.
    if (auto ports = std::dynamic_pointer_cast<ConsoleBattlePorts>(Battle::BattlePorts::Shared()))
        Battle::BattlePorts::Install(ports->inner());
}

}  // namespace DevTools
