/*
 * Handles the ways out of a finished match and out of a long pause. A tap on the result panel
 * opens the HUD's leave window, the battle-over controller starts its model when it initialises
 * and goes to the home state on close, and a pause listener compares frame-clock times to decide
 * on a restart at login. The registrations at the end make the classes reachable by name and tie
 * the windows to their prefabs.
 */
#include "battle/presentation/results/BattleResultScreens.h"

#include "battle/presentation/hud/BattleMainUI.h"
#include "containers/GLog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "shell/GameRoot.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/states/StateParameters.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Battle::Presentation {

// ---- battle-over window -------------------------------------------------------------------------

Framework::Core::TaskPtr BattleOverView::OnInitialize() {
    // The base class is initialised first. Its task is returned unchanged, while the model is
    // fetched and its bars are started before this method returns.
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mBattleOverModel =
        Framework::Core::ViewModelManager::Instance().GetViewModel<BattleOverModel>();
    mBattleOverModel->InitData();
    return done;
}

void BattleOverView::OnCloseBtn_Click(const EventArg&) {
    // The model is null until OnInitialize has run; closing still works then.
    if (mBattleOverModel) mBattleOverModel->SetBtnIsAcitve(false);
    // The window is the battle's own class, so the home state's clean-up of the shell's panel
    // type does not reach it: it is left here, or the next match could not open it again.
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow(BattleOverUI::kWindowName);
    if (Game::GameRoot* root = Game::GameRoot::s_instance())
        root->EnterState(Game::StateType::HOME);
}

// ---- result panel -------------------------------------------------------------------------------

namespace {
// The HUD of the running battle, in any loaded scene (also inactive), none without one.
BattleMainUI* FindHud() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (!engine) return nullptr;
    for (Platform::Scene* scene : engine->sceneManager().SearchOrder()) {
        if (!scene) continue;
        // The true argument includes inactive objects, so a hidden HUD is found as well.
        for (Platform::GameObject* root : scene->GetRootGameObjects())
            if (auto* hud = root ? root->GetComponentInChildren<BattleMainUI>(true) : nullptr)
                return hud;
    }
    return nullptr;
}
}  // namespace

void BattleResultUI::OnPointerClick(Platform::PointerEventData&) {
    OnEmptyClick();
}

void BattleResultUI::OnEmptyClick() {
    if (BattleMainUI* hud = FindHud()) {
        // An empty window reference is passed over without a warning, and the panel is hidden
        // below all the same.
        if (Platform::GameObject* window = hud->uiEnterHomeWindow.get()) window->SetActive(true);
    } else {
        Qk::GLog::LogWarning("battle result: no HUD to show the leave-battle window");
    }
    gameObject()->SetActive(false);
}

// ---- return after a long pause
// --------------------------------------------------------------------

void ApplicationCatch::Awake() {
    // The listener holds a Ref and looks the component up at each notification, so it does nothing
    // once the component is gone.
    Platform::Ref<ApplicationCatch> self(this);
    pauseListener_ = Platform::Application::AddPauseListener([self](bool paused) {
        if (ApplicationCatch* catcher = self.get()) catcher->OnApplicationPause(paused);
    });
}

void ApplicationCatch::Start() {
    // Gives the clock a starting point, so a resume without an earlier pause is measured from
    // here.
    __currentTime = Platform::Time::time();
}

void ApplicationCatch::OnDestroy() {
    Platform::Application::RemoveListener(pauseListener_);
    // Zero is the field's initial value and marks that no listener is held.
    pauseListener_ = 0;
}

void ApplicationCatch::OnApplicationPause(bool pauseStatus) {
    const float now = Platform::Time::time();
    if (pauseStatus) {
        __currentTime = now;
        return;
    }
    // A stay of exactly timeRestart counts as long enough: with 5 seconds, 4.75 returns here and
    // 5.0 goes on to the restart.
    if (now - __currentTime < timeRestart) return;
    Game::GameRoot* root = Game::GameRoot::s_instance();
    if (!root) return;
    Qk::GLog::Log("client: back from a long pause, restarting at the login window");
    // The parameter tells the login state that this entry is a game restart.
    root->EnterState(Game::StateType::LOGIN,
                     Game::LoginStateParameter{Game::LoginStateParameter::Type::RESTART_GAME});
}

// ---- registrations ------------------------------------------------------------------------------

CLIENT_CLASS(BattleOverView, "Battle.BattleOverView", Framework::Core::ViewController) {
    c.Method("OnCloseBtn_Click", &BattleOverView::OnCloseBtn_Click);
}

CLIENT_CLASS(BattleOverUI, "Battle.BattleOverUI", UI::BattleOverUI) {
    c.Mark(UI::ComponentClass::Of<BattleOverUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Battle/BattleOverUI.prefab"});
}

CLIENT_CLASS(BattleLoadingUI, "Battle.BattleLoadingUI", UI::SimpleModeUI) {
    c.Mark(UI::ComponentClass::Of<BattleLoadingUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Battle/BattleLoadingUI.prefab"});
}

CLIENT_CLASS(BattleResultUI, "Battle.BattleResultUI", void) {
    c.Mark(UI::ComponentClass::Of<BattleResultUI>());
}

// The body is empty on purpose: calling it is enough to make the linker take in this object file,
// and with it the registrations.
void LinkResultRegistrations() {}

CLIENT_CLASS(ApplicationCatch, "Battle.ApplicationCatch", void) {
    c.Mark(UI::ComponentClass::Of<ApplicationCatch>());
    // Makes the limit settable by name, so it can differ from the default of 5 seconds.
    c.Property("timeRestart", &ApplicationCatch::timeRestart);
}

}  // namespace Battle::Presentation
