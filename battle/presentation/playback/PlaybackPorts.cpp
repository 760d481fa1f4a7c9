/*
 * Connects the battle's presentation to its HUD. InitSceneAndHud looks for an active HUD in the
 * scene of the current scene root, has MakeHud load and instantiate the layout when there is none,
 * stores the result in the root's mainUI and then waits for the HUD's own start-up. DisableHud and
 * ShowFastForward go through that stored mainUI, so they do nothing until it is set or when there
 * is no scene root.
 */
#include "battle/presentation/playback/PlaybackPorts.h"

#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation {

namespace {

// The first active HUD among the objects of the scene root's scene.
BattleMainUI* FindActiveHud(BattleMainScene& root) {
    Platform::Scene* scene = root.gameObject()->scene();
    if (!scene) return nullptr;
    for (Platform::GameObject* go : scene->GetRootGameObjects()) {
        if (!go || !go->activeInHierarchy()) continue;
        for (BattleMainUI* hud : go->GetComponentsInChildren<BattleMainUI>(false))
            if (hud->isActiveAndEnabled()) return hud;
    }
    return nullptr;
}

// The HUD layout instantiated once its template has loaded; none (logged) when it failed.
Platform::Routine MakeHud(std::shared_ptr<Platform::Ref<BattleMainUI>> made) {
    UI::AssetLoadPtr load = UI::AssetLoader::Load<UI::ObjectTemplate>(PlaybackPorts::kHudAddress);
    while (load && !load->isDone()) co_await Platform::NextFrame();
    auto layout = load ? load->Get<UI::ObjectTemplate>() : nullptr;
    if (!layout) {
        Qk::GLog::LogErrorFormat("battle HUD: {0} did not load ({1}); no HUD",
                                 PlaybackPorts::kHudAddress, load ? load->error() : "no load");
        // The load is given back on the failing path too.
        UI::AssetLoader::Release(load);
        co_return;
    }
    Platform::GameObject* go = layout->Instantiate();
    // The template is needed up to Instantiate, so the load is released after it.
    UI::AssetLoader::Release(load);
    // Its buttons take pointer input through a raycaster on its canvas (the layout has none).
    if (go && !go->GetComponent<Platform::GraphicRaycaster>())
        go->AddComponent<Platform::GraphicRaycaster>();
    if (auto* hud = go ? go->GetComponent<BattleMainUI>() : nullptr)
        *made = Platform::Ref<BattleMainUI>(hud);
    else
        Qk::GLog::LogErrorFormat("battle HUD: {0} carries no BattleMainUI",
                                 PlaybackPorts::kHudAddress);
}

}  // namespace

Platform::Routine PlaybackPorts::InitSceneAndHud() {
    BattleMainScene* root = BattleMainScene::Current();
    if (!root) co_return;
    // A routine returns no value, so MakeHud writes its result through this shared reference,
    // which stays empty when it fails.
    auto hud = std::make_shared<Platform::Ref<BattleMainUI>>(FindActiveHud(*root));
    if (!*hud) co_await MakeHud(hud);
    // Loading can span several frames in which the scene may have gone, so the root is looked up
    // again before it is written to.
    root = BattleMainScene::Current();
    if (!root || !*hud) co_return;
    root->mainUI = Platform::Ref<Platform::Component>(hud->get());
    co_await (*hud)->OnInitInfomation();
}

void PlaybackPorts::DisableHud() {
    BattleMainScene* root = BattleMainScene::Current();
    if (Platform::Component* hud = root ? root->mainUI.get() : nullptr) hud->SetEnabled(false);
}

void PlaybackPorts::ShowFastForward(bool shown) {
    BattleMainScene* root = BattleMainScene::Current();
    auto* hud = root ? dynamic_cast<BattleMainUI*>(root->mainUI.get()) : nullptr;
    Platform::GameObject* window = hud ? hud->uiFastForwardWindow.get() : nullptr;
    // A window already in the wanted state is left alone.
    if (window && window->activeSelf() != shown) window->SetActive(shown);
}

std::shared_ptr<IPresentationPorts> MakeBattlePorts() {
    return std::make_shared<PlaybackPorts>();
}

}  // namespace Battle::Presentation
