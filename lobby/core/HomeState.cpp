#include "lobby/core/HomeState.h"

#include "containers/GLog.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/GameEvents.h"
#include "data/player/LogicDataManager.h"
#include "lobby/core/HomeReceivers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "shell/GameRoot.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

namespace {

// The lobby scene's HomeManager (the scene holds one), or none.
HomeManager* FindHomeManager() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    Platform::Scene* scene = engine ? engine->sceneManager().activeScene() : nullptr;
    if (!scene) return nullptr;
    for (Platform::GameObject* object : scene->GetRootGameObjects())
        if (HomeManager* manager = object->GetComponentInChildren<HomeManager>(true))
            return manager;
    return nullptr;
}

// Raises the tutorial event of the lobby entry and holds until the tutorial has played what it
// triggered: two frames for the trigger to queue its actions, then until it is idle.
Platform::Routine YieldDispatchEnterHome() {
    LogicData::QueueGameEvent(
        GameEvents::SingleParaEvent<int>{GameEvents::EEventType::ENTER_HOME_STATE, 0});
    co_await Platform::NextFrame();
    co_await Platform::NextFrame();
    co_await Game::GameRoot::WaitForTutorial();
}

}  // namespace

std::unique_ptr<Game::IGameStateNode> CreateHomeState() {
    return std::make_unique<HomeState>();
}

Platform::Routine HomeState::OnEnter(std::any paramter) {
    return Enter(std::move(paramter));
}

Platform::Routine HomeState::OnExit() {
    return Exit();
}

namespace {
// The main camera's scene-camera settings reset its rotation (a match or an information panel
// may have tilted it).
void SetEmptyRotate() {
    if (Platform::Camera* camera = Platform::Camera::main())
        camera->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
}  // namespace

Platform::Routine HomeState::Enter(std::any paramter) {
    SetEmptyRotate();
    co_await StateBase::OnEnter(std::move(paramter));
    Qk::GLog::Log("client: home state entered");
    // The result window's class is registered once the battle's result screen exists; until
    // then there is nothing to close (and no error line at every entry).
    UI::FixedUIManager* fixed = UI::FixedUIManager::Instance();
    if (fixed && Framework::Core::ClassRegistry::Global().Find<UI::BattleOverUI>())
        fixed->ClearCurrentShow<UI::BattleOverUI>();
    HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>();
    if (proxy) proxy->ReqGetHomeGmList();
    homeManager_ = FindHomeManager();
    if (!homeManager_) Qk::GLog::LogWarning("HomeState: the lobby scene holds no HomeManager");
    LoginInitData();
    IHomeReceivers& screens = HomeReceivers::get();
    if (screens.GMEnable() && Game::GameRoot::mIsInternalUpdate) screens.OpenGmTool();
    screens.SendSerSeasonEval();
    co_await YieldDispatchEnterHome();
}

void HomeState::LoginInitData() {
    HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>();
    LogicData::LogicDataManager* data = LogicData::LogicDataManager::s_instance;
    if (!data) return;
    if (!data->mainPlayer().isInitData) {
        SendUnsentInitRequests(proxy);
        return;
    }
    // A connection lost right after the login drops these requests; they go out again on the
    // entry that follows the re-login (which is not a first entry any more).
    unsentInitRequests_.clear();
    if (proxy) {
        proxy->KeepUnsentIn(&unsentInitRequests_);
        proxy->ReqPlayerBaseInfo();
        proxy->ReqGetDecks();
        proxy->ReqGetActState();
    }
    if (HomeManager* manager = homeManager()) manager->CheckRoleName();
    IHomeReceivers& screens = HomeReceivers::get();
    screens.InitCurrencyIcon();
    screens.InitBattlePassSerData();
    screens.TaskDataInit();
    screens.RankInitializeByView();
    screens.ShopInitData();
    if (proxy) proxy->KeepUnsentIn(nullptr);
    data->mainPlayer().isInitData = false;
    screens.InitRedPoint();
}

void HomeState::SendUnsentInitRequests(HomeMsgProxy* proxy) {
    if (unsentInitRequests_.empty() || !proxy) return;
    const std::vector<Net::MsgNode> pending = std::move(unsentInitRequests_);
    unsentInitRequests_.clear();
    Qk::GLog::LogFormat("HomeState: sending again {0} lobby data requests dropped offline",
                        pending.size());
    proxy->KeepUnsentIn(&unsentInitRequests_);  // still down: kept for the next entry
    proxy->SendAgain(pending);
    proxy->KeepUnsentIn(nullptr);
}

Platform::Routine HomeState::Exit() {
    if (HomeManager* manager = homeManager()) manager->ClearPreCard();
    UI::PoolResProcessor::s_IsFreeRes = true;
    UI::PoolResProcessor::s_IsFreePoolObject = true;
    UI::PoolResProcessor::Clear(true);
    co_await Platform::SceneObjectExtension::WaitForSeconds(1.0f);
    co_await StateBase::OnExit();
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

}  // namespace Lobby
