/*
 * Answers the battle model's calls by looking up the scene object, system or window concerned at
 * the moment of the call. Most calls do nothing when their target is absent, so the model need not
 * know whether a scene is up. The one object owned here is the performer manager:
 * StartPresentation makes it, StopPresentation runs its exit, and a class-wide pointer to it
 * serves readers who cannot reach the ports object itself. InstallBattlePresentation sets the
 * lookups the logic side uses before it installs the ports.
 */
#include "battle/presentation/BattleWorldPorts.h"

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/BattleState.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/Movers.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace Battle::Presentation {

namespace {

// Looked up afresh on each call, so no pointer is kept to a camera that may go away with its
// scene.
SceneCameraSettings* MainCameraRig() {
    Platform::Camera* camera = Platform::Camera::main();
    return camera ? camera->GetComponent<SceneCameraSettings>() : nullptr;
}

// A missing scene, an empty mainUI and a mainUI of another type all come back as null, so callers
// need one test.
BattleMainUI* Hud() {
    BattleMainScene* scene = BattleSceneContext::mainScene();
    return scene ? dynamic_cast<BattleMainUI*>(scene->mainUI.get()) : nullptr;
}

}  // namespace

void BattleWorldPorts::SetCameraSettings() {
    if (SceneCameraSettings* rig = MainCameraRig()) rig->SetCameraSettings();
}

void BattleWorldPorts::AttachEffectCameras() {
    SceneCameraSettings* rig = MainCameraRig();
    Platform::GameObject* effects = Platform::GameObject::Find(kEffectCameraObject);
    if (!rig || !effects) return;
    // Cameras are appended without a check for duplicates: a second call with no
    // ClearAttachedCameras in between lists the same ones twice.
    for (Platform::Camera* camera : effects->GetComponentsInChildren<Platform::Camera>(true))
        rig->attachedCameraList.emplace_back(camera);
    // Runs after the loop so that the update covers the cameras just added.
    rig->ForceUpdateAttached();
}

void BattleWorldPorts::ClearAttachedCameras() {
    if (SceneCameraSettings* rig = MainCameraRig()) rig->attachedCameraList.clear();
}

Platform::Routine BattleWorldPorts::LoadBackground(int32_t backgroundKey) {
    BattleMainScene* scene = BattleSceneContext::mainScene();
    UI::SplitResAutoReleasePool* pool = UI::SplitResAutoReleasePool::instance();
    // Held as a Ref because the load below suspends this routine, and the terrain can be destroyed
    // before it resumes.
    Platform::Ref<Platform::SpriteRenderer> terrain(scene ? scene->terrainScene.get() : nullptr);
    if (!terrain || !pool) co_return;
    // A picture that does not load must not blank the board: the terrain keeps its own.
    std::shared_ptr<Platform::Sprite> picture;
    // The callback may write to the local by reference because the coroutine's frame keeps
    // `picture` alive while it waits here.
    co_await pool->YieldLoadResNode<Platform::Sprite>(
        backgroundKey, terrain.get(),
        [&picture](std::shared_ptr<Platform::Sprite> s) { picture = std::move(s); });
    if (!picture) {
        Qk::GLog::LogError("battle: the background " + std::to_string(backgroundKey) +
                           " does not load; the board keeps its own picture");
        co_return;
    }
    // Tested a second time, since the check before the load says nothing about the terrain
    // afterwards.
    if (terrain) terrain->SetSprite(std::move(picture));
}

void BattleWorldPorts::ManualRefreshCard(uint64_t handle) {
    if (auto* roles = BattleWorld::GetSys<BattleCardRoleSystem>())
        roles->manulyRefreshResArray.push_back(handle);
}

void BattleWorldPorts::OnPlayerSnap() {
    if (BattleMainUI* hud = Hud()) hud->OnPlayerSnap();
}

void BattleWorldPorts::OnDoubleSnap() {
    if (BattleMainUI* hud = Hud()) hud->OnDoubleSnap();
}

void BattleWorldPorts::GMCommandsInit(const msg::GMList& list) {
    // Only the number of commands counts: an empty list passes false.
    if (BattleMainUI* hud = Hud()) hud->ShowDeveloperControls(list.list_size() > 0);
}

void BattleWorldPorts::OnBeginCatch() {
    if (auto* control = BattleWorld::GetSys<BattlePlayTimeControlSystem>()) control->OnBeginCatch();
}

void BattleWorldPorts::OnEndCatch() {
    if (auto* control = BattleWorld::GetSys<BattlePlayTimeControlSystem>()) control->OnEndCatch();
}

void BattleWorldPorts::PreDestroyBackCards(std::span<const int32_t> guids) {
    // Appended, so guids of several calls add up until the system takes them; an empty span adds
    // nothing.
    if (auto* roles = BattleWorld::GetSys<BattleCardRoleSystem>())
        roles->cardDestroyPreProcessArray.insert(roles->cardDestroyPreProcessArray.end(),
                                                 guids.begin(), guids.end());
}

BattleWorldPorts::~BattleWorldPorts() {
    // Clears the shared pointer only if it is this object's own manager; one started later by
    // other ports stays reachable. The body runs before performer_ is destroyed, so the pointer
    // never dangles.
    if (s_current == performer_.get()) s_current = nullptr;
}

Platform::Routine BattleWorldPorts::StartPresentation(const std::vector<int32_t>& cardIds) {
    // Dropped first because the assignment below destroys the previous manager, which must not be
    // found through CurrentPerformer() while that happens.
    if (s_current == performer_.get()) s_current = nullptr;
    performer_ = std::make_unique<BattlePerformerManager>();
    // Published before OnInit, so code run by the start-up can already find the manager.
    s_current = performer_.get();
    return performer_->OnInit(cardIds);
}

Platform::Routine BattleWorldPorts::StopPresentation() {
    if (!performer_) return IBattlePorts::StopPresentation();
    // The manager is not released here: the returned routine is still to run on it, and
    // CurrentPerformer() keeps returning it after the exit.
    return performer_->OnExit(true);
}

namespace {
constexpr std::string_view kMatchWaitWindow = "Lobby.MatchWaitUI";
}

bool BattleWorldPorts::IsMatchWaitShown() {
    const UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
    const auto* type = Framework::Core::ClassRegistry::Global().Find(kMatchWaitWindow);
    return popups && type && popups->IsShow(type);
}

void BattleWorldPorts::CloseMatchWait() {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->CloseType(kMatchWaitWindow);
}

bool BattleWorldPorts::IsBattleLoadingShown() {
    const UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
    const auto* type = Framework::Core::ClassRegistry::Global().Find(BattleLoadingUI::kWindowName);
    // False needs all four: a manager, a known class, a registered window, and that window not
    // showing.
    return !popups || !type || popups->IsShow(type) || !popups->IsRegistered(type);
}

void BattleWorldPorts::ShowBattleLoading() {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->Show(BattleLoadingUI::kWindowName);
}

void BattleWorldPorts::CloseBattleLoading() {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->CloseType(BattleLoadingUI::kWindowName);
}

void BattleWorldPorts::GameAwardFromSer(const msg::GameAward& award) {
    try {
        Framework::Core::ViewModelManager::Instance()
            .GetViewModel<BattleOverModel>()
            ->GameAwardFromSer(award);
    } catch (const std::exception& e) {
        Qk::GLog::LogError(std::string("battle: the award is not shown: ") + e.what());
    }
}

void InstallBattlePresentation() {
    LinkResultRegistrations();
    BattleMainLogic::SetNamedSystemLookup([](const BattleWorld& world) {
        // The initialisers are positional, so their order must match the members of
        // BattleNamedSystems.
        return BattleNamedSystems{
            world.GetSystem<BattleCardRoleSystem>(), world.GetSystem<BattleCommandPlaySystem>(),
            world.GetSystem<BattleEffectSystem>(), world.GetSystem<BattlePlayTimeControlSystem>()};
    });
    BattleState::SetPerformerLookup([] { return BattleWorldPorts::CurrentPerformer(); });
    BattlePorts::Install(std::make_shared<BattleWorldPorts>());
}

}  // namespace Battle::Presentation
