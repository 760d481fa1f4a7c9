/*
 * Runs one visit of the login state. Entering prepares the scene or the configs, builds a
 * LoginMain and then waits for the login window's own initialisation; leaving disposes the
 * LoginMain and clears the UI pools. LoginMain owns the login world, updates it every frame and
 * works through its queue in a polling routine, whose last step asks GameRoot for the home state.
 * The LoginMain has to come before the window's initialisation, because the window registers its
 * event handler in the login world.
 */
#include "shell/login/LoginState.h"

#include "containers/GLog.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/GameEvents.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/ConfigLoader.h"
#include "platform/core/GameObject.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/login/LoginWindow.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Login {

using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// Login world

void LogineEventSystem::OnCreate() {
    LoginSystemBase::OnCreate();
    dispatcher.OnCreate();
}

void LogineEventSystem::OnDestroy() {
    LoginSystemBase::OnDestroy();
    dispatcher.OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Login logic

LoginMain* LoginMain::Create() {
    auto* go = Platform::GameObject::Create("LoginMainLogic");
    Platform::DontDestroyOnLoad(go);
    return go->AddComponent<LoginMain>();
}

void LoginMain::Init(const std::any&) {
    loginWorld_ = std::make_unique<LoginWorld>();
    loginWorld_->Init();
    // The queue is emptied before the routine starts, so its first pass finds no steps.
    queue_.clear();
    (void)StartRoutine(RunMsg());
}

void LoginMain::ApplyLoginOK() {
    // The order matters: RunMsg takes steps from the front, so the tutorial wait of LOGIN_OK is
    // over before ENTER_HOME is looked at.
    queue_.push_back({MsgType::LOGIN_OK});
    queue_.push_back({MsgType::ENTER_HOME});
}

void LoginMain::Update() {
    if (loginWorld_) loginWorld_->Update();
}

void LoginMain::Dispose() {
    if (loginWorld_) loginWorld_->Destroy();
    loginWorld_.reset();
    Platform::Destroy(gameObject());
}

void LoginMain::OnDestroy() {
    // After Dispose the pointer is null and this does nothing. It covers an object destroyed by
    // another route, so the world is still torn down exactly once.
    if (loginWorld_) loginWorld_->Destroy();
    loginWorld_.reset();
}

Platform::Routine LoginMain::RunMsg() {
    while (true) {
        while (!queue_.empty()) {
            // The item is copied and popped before it runs. The waits below let other code add to
            // or clear the queue, and a reference into it would not survive the pop.
            const MsgItem item = queue_.front();
            queue_.pop_front();
            if (item.msgId == MsgType::ENTER_HOME) {
                if (auto* root = Game::GameRoot::s_instance())
                    root->EnterState(Game::StateType::HOME);
            } else if (item.msgId == MsgType::LOGIN_OK) {
                // The tutorial's login triggers run to their end before the home state is asked.
                LogicData::QueueGameEvent(GameEvents::SingleParaEvent<int>{
                    GameEvents::EEventType::USER_LOGIN_COMPLETE, 0});
                // The event above is only queued. These two frames give it time to be delivered
                // before the tutorial is asked whether it is still running.
                co_await Platform::NextFrame();
                co_await Platform::NextFrame();
                co_await Game::GameRoot::WaitForTutorial();
            }
        }
        // Reached only with an empty queue. It keeps the endless loop from blocking the frame, at
        // the price that a new step may wait up to half a second.
        co_await Platform::WaitForSeconds(0.5);
    }
}

// ---------------------------------------------------------------------------------------------
// State

LoginMain* LoginState::Current() {
    auto* state = Game::GameRoot::GetState<LoginState>();
    auto* root = Game::GameRoot::s_instance();
    // Even in the LOGIN state the result can be null: OnEnter sets the logic only after its
    // loading waits, and OnExit resets it.
    if (!state || !root || root->currentStateType() != Game::StateType::LOGIN) return nullptr;
    return state->mainLogic();
}

std::unique_ptr<Game::StateMsgProxy> LoginState::CreateMsgProxy() {
    return std::make_unique<LoginMsgProxy>();
}

Platform::Routine LoginState::OnEnter(std::any parameter) {
    Parameter p;
    // The pointer form of any_cast yields null for an empty or differently typed parameter, and
    // the default Parameter then applies instead of an exception.
    if (const auto* given = std::any_cast<Parameter>(&parameter)) p = *given;
    if (p.type != Parameter::Type::INIT) {
        auto load = Game::ShellHooks::startup().LoadStateScene("LoginScene");
        co_await load;
        co_await Platform::NextFrame();
    }
    if (p.type == Parameter::Type::INIT) {
        co_await Config::ConfigLoader::LoadAllConfigs();
    } else if (p.type == Parameter::Type::RESTART_GAME) {
        UI::PoolResProcessor::s_IsFreeRes = true;
        UI::PoolResProcessor::s_IsFreePoolObject = true;
        UI::PoolResProcessor::Clear(true);
        co_await Platform::WaitForSeconds(2.0);
        auto* root = Game::GameRoot::s_instance();
        // The old session's connection is closed before the player data is reset, so the fresh
        // data does not start with that connection open.
        if (root && root->connector()) root->connector()->CloseConnector();
        if (auto* data = LogicData::LogicDataManager::s_instance) data->ResetForRestart();
        Framework::Core::ViewModelManager::Instance().Initialize();
        Game::ShellHooks::lobbyModels().Initialize();
        if (root) root->ClearTutorialSystem();
    }
    LoginMain* logic = LoginMain::Create();
    mainLogic_ = logic;
    logic->Init(parameter);
    GLog::LogFormat("client: login state entered (type {0})", static_cast<int>(p.type));
    if (LoginWindow* window = LoginWindow::Find()) {
        // OnEnter finishes only when this does, so entering the state includes the whole content
        // update.
        co_await window->ApplyInit();
    } else {
        GLog::LogError("LoginScene has no LoginWindow");
    }
}

Platform::Routine LoginState::OnExit() {
    if (LoginMain* logic = mainLogic_.get()) {
        logic->Dispose();
        // The frame between destroying the object and dropping the reference lets the destruction
        // take effect before the pools are cleared.
        co_await Platform::NextFrame();
        mainLogic_.reset();
    }
    UI::PoolResProcessor::Clear(true);
    co_await Platform::NextFrame();
}

}  // namespace Login
