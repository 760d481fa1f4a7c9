#include "shell/GameRoot.h"

#include <exception>
#include <utility>

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/TypeSearch.h"
#include "shell/login/AddressableCDN.h"
#include "shell/proxies/CommonMsgProxy.h"
#include "shell/proxies/GameConnectLogic.h"
#include "shell/states/StateParameters.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Game {

namespace {

std::array<GameRoot::StateFactory, kStateCount>& stateFactories() {
    static std::array<GameRoot::StateFactory, kStateCount> factories;
    return factories;
}

std::function<void(int)>& startupObserver() {
    static std::function<void(int)> observer;
    return observer;
}

bool IsStateIndex(StateType type) {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < static_cast<int32_t>(kStateCount);
}

// Stands in for a state type that the composition root left without a factory: the loop still
// runs, entering it waits one frame, as leaving it does.
class UnregisteredState final : public IGameStateNode {
  public:
    explicit UnregisteredState(StateType type) : type_(type) {}
    Platform::Routine OnEnter(std::any) override {
        Qk::GLog::LogWarningFormat("no state registered for {0}; entering an empty stand-in",
                                   StateTypeName(type_));
        co_await Platform::NextFrame();
    }
    Platform::Routine OnExit() override { co_await Platform::NextFrame(); }
    std::unique_ptr<StateMsgProxy> CreateMsgProxy() override { return nullptr; }

  private:
    StateType type_;
};

// A routine made by a state's own code: a throw while making it is logged and yields no routine,
// so that the state loop goes on.
template <typename Make>
Platform::Routine Guarded(Make&& make) {
    try {
        return make();
    } catch (...) {
        Qk::GLog::LogException(std::current_exception());
        return {};
    }
}

}  // namespace

GameRoot::GameRoot() = default;
GameRoot::~GameRoot() = default;

void GameRoot::SetStateFactory(StateType type, StateFactory factory) {
    if (!IsStateIndex(type)) {
        Qk::GLog::LogErrorFormat("SetStateFactory: {0} is not a state", static_cast<int32_t>(type));
        return;
    }
    stateFactories()[static_cast<size_t>(type)] = std::move(factory);
}

void GameRoot::ClearStateFactories() {
    for (auto& f : stateFactories()) f = nullptr;
}

void GameRoot::SetStartupStepObserver(std::function<void(int)> observer) {
    startupObserver() = std::move(observer);
}

// ---- engine entry points ------------------------------------------------------------------

void GameRoot::Awake() {
    if (instance_ && instance_.get() != this) {
        Qk::GLog::LogError("GameRoot: a second root was created; it is removed");
        Platform::Destroy(this);
        return;
    }
    Platform::Application::SetTargetFrameRate(-1);
    Platform::TweenManager::Init();
    actionNodes_.clear();
    Platform::Application::SetSleepTimeout(Platform::Application::kNeverSleep);
    StartRoutine(RunUpdate());
    instance_ = this;
    quitListener_ = Platform::Application::AddQuittingListener([this] { OnApplicationQuit(); });
}

void GameRoot::Start() {
    if (instance_.get() == this) StartRoutine(StartupRoutine());
}

void GameRoot::Update() {
    if (connectorManager_) connectorManager_->Run(Platform::Time::unscaledDeltaTime());
    if (!droppedTutorials_.empty()) FinishDroppedTutorials();
}

void GameRoot::OnDestroy() {
    if (instance_.get() != this) return;
    Platform::Application::RemoveListener(quitListener_);
    OnApplicationQuit();
    currentMsgProxy_.reset();
    ClearTutorialSystem();
    droppedTutorials_.clear();  // each one's destructor shuts it down as far as it still can
    instance_.reset();
}

void GameRoot::OnApplicationQuit() {
    if (quitDone_) return;
    quitDone_ = true;
    connector_ = nullptr;
    if (commonMsgProxy_) {
        try {
            commonMsgProxy_->OnDispose();
        } catch (...) {
            Qk::GLog::LogException(std::current_exception());
        }
    }
    // The game connector's disposal reports the final disconnection to the connection logic.
    if (connectorManager_) connectorManager_->Dispose();
}

// ---- start-up -----------------------------------------------------------------------------

void GameRoot::FinishStep(int step) {
    startupStep_ = step;
    if (startupObserver()) startupObserver()(step);
}

Platform::Routine GameRoot::StartupRoutine() {
    // 1. Content-server set-up: the test-package switch.
    co_await Common::AddressableCDN::StartInitCDN();
    FinishStep(1);

    // 2. Outside test-package mode the on-screen log viewer goes; the content system starts.
    if (!mIsInternalUpdate) {
        if (Platform::GameObject* reporter = Platform::GameObject::Find("Reporter"))
            Platform::Destroy(reporter);
    }
    co_await Platform::WaitForOperation(ShellHooks::startup().InitializeContent());
    FinishStep(2);

    // 3. The catalogue's update check (its outcome belongs to the login flow).
    co_await Platform::WaitForOperation(ShellHooks::startup().CheckForCatalogUpdates());
    FinishStep(3);

    // 4. Stored settings, the audio and background keys, the home music, the login scene.
    ShellHooks::settings().SetPlayerPrefsParams();
    auto& strings = Qk::StringMap::instance();
    globalParamater.homeAudioUrlIndex = strings.GetKey("BGM/" + globalParamater.homeAudioUrl);
    globalParamater.defaultBattleBGMIndex =
        strings.GetKey("BGM/" + globalParamater.defaultBattleBGM);
    const std::string& bg = globalParamater.defaultBattleBGPNG;
    globalParamater.defaultBattleBGPNGIndex =
        strings.GetKey("Battlefield/" + bg + "/" + bg + ".png");
    ShellHooks::audio().PlayBGM(globalParamater.homeAudioUrlIndex, GetInstanceID(), true);
    {
        auto& scenes = Platform::Engine::Current().sceneManager();
        std::shared_ptr<Platform::AsyncOperation> load;
        if (scenes.HasScene("LoginScene"))
            load = scenes.LoadSceneAsync("LoginScene", Platform::LoadSceneMode::Single);
        else
            Qk::GLog::LogWarning("GameRoot: the scene LoginScene is not registered");
        co_await Platform::WaitForOperation(std::move(load));
    }
    FinishStep(4);

    // 5. Frameworks, connection, states, player data, the always-on proxy; then the login state.
    CreateClient();
    FinishStep(5);
}

void GameRoot::CreateClient() {
    // The registry first: the view models marked to exist from start-up on are made (any made
    // before stay as they are); then the lobby's set of models is taken anew from it.
    auto& models = Framework::Core::ViewModelManager::Instance();
    for (const Framework::Core::ClassInfo* cls : Framework::Core::ViewModelTypes::Types())
        if (cls->HasMark<Framework::Core::ViewModelInitializeAttribute>(false))
            (void)models.ReceiveViewModel(cls->fullName());
    ShellHooks::lobbyModels().Initialize();
    Framework::Core::EventManager::Instance().Initialize();
    Framework::Core::CoroutineManager::Instance().Initialize();
    ShellHooks::startup().InitializeSdk();
    connectorManager_ = std::make_unique<Net::ConnectorManager>();
    currentType_ = StateType::COUNT;
    for (size_t i = 0; i < kStateCount; ++i) {
        const auto type = static_cast<StateType>(i);
        const StateFactory& factory = stateFactories()[i];
        try {
            if (factory) stateNodes_[i] = factory();
        } catch (...) {
            Qk::GLog::LogException(std::current_exception());
        }
        if (!stateNodes_[i]) stateNodes_[i] = std::make_unique<UnregisteredState>(type);
    }
    connector_ = &connectorManager_->AddConnector<Net::GameConnector>(GameConnectLogic::Factory());
    playerData_ = ShellHooks::playerData().Create();
    InitCommonMsgProxy();
    EnterState(StateType::LOGIN, LoginStateParameter{LoginStateParameter::Type::INIT});
}

void GameRoot::InitCommonMsgProxy() {
    commonMsgProxy_ = std::make_unique<CommonMsgProxy>();
    commonMsgProxy_->OnInit(connector_);
}

CommonMsgProxy* GameRoot::GetCommonProxy() {
    GameRoot* root = s_instance();
    return root ? root->commonMsgProxy_.get() : nullptr;
}

IPlayerData* GameRoot::PlayerDataRoot() {
    GameRoot* root = s_instance();
    return root ? root->playerData_ : nullptr;
}

// ---- state machine ------------------------------------------------------------------------

void GameRoot::EnterState(StateType state, std::any data) {
    if (!IsStateIndex(state) && state != StateType::COUNT) {
        Qk::GLog::LogErrorFormat("EnterState: {0} is not a state", static_cast<int32_t>(state));
        return;
    }
    if (connector_)
        connector_->SetDispatchMsgEnable(false);
    else
        Qk::GLog::LogWarningFormat("EnterState({0}) before the connector exists",
                                   StateTypeName(state));
    actionNodes_.push_back(ActionNode{state, std::move(data)});
}

IGameStateNode* GameRoot::StateOrNull(StateType type) const {
    return IsStateIndex(type) ? stateNodes_[static_cast<size_t>(type)].get() : nullptr;
}

IGameStateNode* GameRoot::GetState(StateType type) const {
    return StateOrNull(type);
}

void GameRoot::DisposeCurrentProxy() {
    std::unique_ptr<StateMsgProxy> proxy = std::move(currentMsgProxy_);
    if (!proxy || quitDone_) return;  // after quit the connector is gone: nothing to leave
    try {
        proxy->OnDispose();
    } catch (...) {
        Qk::GLog::LogException(std::current_exception());
    }
    // Whatever a derived disposal did, the proxy leaves the connector before it is freed.
    proxy->StateMsgProxy::OnDispose();
}

void GameRoot::InitNewProxy(StateType type) {
    IGameStateNode* state = StateOrNull(type);
    if (!state) return;
    try {
        currentMsgProxy_ = state->CreateMsgProxy();
        if (currentMsgProxy_) currentMsgProxy_->OnInit(connector_);
    } catch (...) {
        Qk::GLog::LogException(std::current_exception());
    }
}

// Delivers the messages held during the change. A handler that throws loses its own message; the
// others held behind it are still delivered, and dispatch stays on.
void GameRoot::ResumeDispatch() {
    if (!connector_) return;
    for (;;) {
        try {
            connector_->SetDispatchMsgEnable(true);
            return;
        } catch (...) {
            Qk::GLog::LogException(std::current_exception());
            if (!connector_ || connector_->queuedCount() == 0) return;
        }
    }
}

// The state loop: one change at a time; the exit and enter routines run to their ends. A throw in
// a state's routines or proxy is logged and the loop goes on, with dispatch resumed as usual.
Platform::Routine GameRoot::RunUpdate() {
    for (;;) {
        while (actionNodes_.empty()) co_await Platform::NextFrame();
        if (currentType_ != StateType::COUNT) {
            DisposeCurrentProxy();
            if (IGameStateNode* current = StateOrNull(currentType_)) {
                Platform::Routine exit = Guarded([&] { return current->OnExit(); });
                if (exit.valid()) co_await std::move(exit);
            }
        }
        if (actionNodes_.empty()) continue;
        ActionNode node = std::move(actionNodes_.front());
        actionNodes_.pop_front();
        currentType_ = node.nextType;
        if (currentType_ == StateType::COUNT) continue;  // no proxy; dispatch stays paused
        InitNewProxy(currentType_);
        ResumeDispatch();
        if (IGameStateNode* next = StateOrNull(currentType_)) {
            Platform::Routine enter =
                Guarded([&] { return next->OnEnter(std::move(node.paramter)); });
            if (enter.valid()) co_await std::move(enter);
        }
    }
}

// ---- tutorial -----------------------------------------------------------------------------

void GameRoot::CreateTutorialSystem() {
    const auto& factory = ShellHooks::tutorialFactory();
    if (!factory) return;
    ClearTutorialSystem();
    try {
        tutorialSystem_ = factory();
    } catch (...) {
        Qk::GLog::LogException(std::current_exception());
    }
}

namespace {
bool EventsBeingDelivered() {
    auto* centre = LogicData::GameEventCenterSystem::s_instance;
    return centre && centre->dispatcher().isRunning();
}
}  // namespace

void GameRoot::ClearTutorialSystem() {
    if (!tutorialSystem_) return;
    droppedTutorials_.push_back(std::move(tutorialSystem_));
    if (!EventsBeingDelivered()) FinishDroppedTutorials();
}

void GameRoot::FinishDroppedTutorials() {
    if (EventsBeingDelivered()) return;
    auto dropped = std::move(droppedTutorials_);
    droppedTutorials_.clear();
    for (auto& tutorial : dropped) {
        try {
            tutorial->Shutdown();
        } catch (...) {
            Qk::GLog::LogException(std::current_exception());
        }
    }
}

bool GameRoot::IsTutorialIdle() {
    GameRoot* root = s_instance();
    ITutorialSystem* tutorial = root ? root->tutorialSystem() : nullptr;
    return !tutorial || tutorial->IsIdle();
}

Platform::Routine GameRoot::WaitForTutorial() {
    co_await Platform::WaitUntil([] { return IsTutorialIdle(); });
}

}  // namespace Game
