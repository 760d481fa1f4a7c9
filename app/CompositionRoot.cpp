#include "app/CompositionRoot.h"

#include <memory>

#include "app/DemoPlayer.h"
#include "app/GuidePlayer.h"
#include "app/LoginRoad.h"
#include "battle/logic/BattleStateFactory.h"
#include "battle/presentation/BattleSceneLoader.h"
#include "battle/presentation/BattleScenePorts.h"
#include "battle/presentation/BattleWorldPorts.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/CameraEffects.h"
#include "devtools/console/ConsoleInstall.h"
#include "lobby/LobbyInstall.h"
#include "lobby/core/HomeState.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/RectTransform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "shell/AudioHook.h"
#include "shell/GameRoot.h"
#include "shell/UICamera.h"
#include "shell/states/EmptyState.h"
#include "shell/ui/kit/ScreenAdaptation.h"
#include "shell/ui/windows/UIRoot.h"
#include "tutorial/TutorialInstall.h"

namespace App {

namespace {

constexpr const char* kHomeMusic = "home_theme.wav";
constexpr const char* kDefaultBattleMusic = "battle_theme.wav";

void InstallContent() {
    // The shipped content from the one content root that every reader uses.
    Platform::Content::ContentSystem::SetProvider(
        std::make_shared<Platform::Content::FolderContentProvider>(
            Platform::Content::ContentSystem::DefaultContentRoot()));
}

void FillStateTable() {
    using Game::GameRoot;
    using Game::StateType;
    GameRoot::SetStateFactory(StateType::HOME, Lobby::CreateHomeState);
    GameRoot::SetStateFactory(StateType::BATTLE, Battle::CreateBattleState);
    Battle::Presentation::InstallBattlePresentation();
    Battle::Presentation::InstallBattleScene();
    GameRoot::SetStateFactory(StateType::EMPTY,
                              [] { return std::make_unique<Game::EmptyState>(); });
}

void RegisterScenes() {
    auto& scenes = Platform::Engine::Current().sceneManager();
    for (const char* name : {"LoginScene", "HomeScene", "BattleScene", "EmptyScene"})
        if (!scenes.HasScene(name)) scenes.RegisterScene(name, [](Platform::Scene&) {});
}

// The blurred background behind popups, kept with the root across scene loads: the interface
// camera's Blur, a camera for the layer the blurred panels move to, and the manager whose
// `topAttach` is a window layer of its own just above the popups (below the guide's overlay, so
// the tutorial still covers and finds them among the interface root's layers).
void InstallBackgroundBlur(Platform::GameObject* rootObject, Platform::Camera* uiCamera) {
    using namespace Battle::Presentation;
    if (uiCamera) uiCamera->gameObject()->AddComponent<Blur>()->_blurShader = kBackgroundBlurShader;
    Platform::GameObject* interfaceRoot = UI::UIRoot::root();
    Platform::Transform* popups = UI::UIRoot::Layer(UI::UIRoot::kPopupLayer);
    if (!interfaceRoot || !popups) {
        Platform::Debug::LogWarning("background blur: no interface root; popups are not blurred");
        return;
    }
    Platform::GameObject* layer = Platform::GameObject::CreateUI(kBlurLayer);
    Platform::SceneObjectExtension::SetSubCanvasToParent(layer->rectTransform(),
                                                         interfaceRoot->rectTransform());
    layer->AddComponent<Framework::UI::AnchorSafeArea>();
    layer->transform()->SetSiblingIndex(popups->GetSiblingIndex() + 1);

    Platform::GameObject* object = Platform::GameObject::Create("BackgroundBlurManager");
    object->transform()->SetParent(rootObject->transform(), false);
    auto* topCamera = object->AddComponent<Platform::Camera>();
    topCamera->SetOrthographic(true);
    topCamera->SetDepth(101.0f);  // above the interface camera
    topCamera->SetClearFlags(Platform::CameraClearFlags::Depth);
    topCamera->SetCullingMask(1 << Platform::NamedLayers::kTopCamera);
    auto* manager = object->AddComponent<BackgroundBlurManager>();
    manager->topCamera = Platform::Ref<Platform::Camera>(topCamera);
    manager->topAttach = Platform::Ref<Platform::Transform>(layer->transform());
}

// The guide's interface camera, kept with the root: what the guide lifts onto "GuideUI" (its
// canvas's panels, the battle's pointing hand and bubbles) is drawn after every other interface
// and after the battle's lifted scene objects ("GuideScene", depth 150), so the pointer and the
// bubbles stay over the card and zone they point at.
void InstallGuideCamera(Platform::GameObject* rootObject) {
    Platform::GameObject* object = Platform::GameObject::Create("GuideUICamera");
    object->transform()->SetParent(rootObject->transform(), false);
    auto* camera = object->AddComponent<Platform::Camera>();
    camera->SetOrthographic(true);
    camera->SetDepth(160.0f);
    camera->SetClearFlags(Platform::CameraClearFlags::Depth);
    camera->SetCullingMask(1 << Platform::NamedLayers::kGuideUI);
}

}  // namespace

Game::GameRoot* BuildClient() {
    InstallContent();
    FillStateTable();
    Lobby::InstallLobby();
    InstallLoginRoad();
    InstallDemoPlayer();  // the demo run's player, when the setting asks for it
    // The demo run's new player who follows the guide, when the setting asks for it.
    InstallGuidePlayer();
    DevTools::InstallConsole();
    Tutorial::InstallTutorial();
    RegisterScenes();
    // The audio player is an object of the first scene, as the root is: it starts in the first
    // frame, before the start-up asks for the home music.
    Game::InstallAudio();
    Platform::GameObject* object = Platform::GameObject::Create("GameRoot");
    Platform::DontDestroyOnLoad(object);
    Game::GameRoot* root = object->AddComponent<Game::GameRoot>();
    root->isRunGuide = true;  // the scene's setting: the guide runs unless switched off
    // The scene's start-up values: the built-in tracks (content/Resources/BGM, drawn by
    // scripts/make-sounds.py); the default battle background is the root's own ("battle_board").
    root->globalParamater.homeAudioUrl = kHomeMusic;
    root->globalParamater.defaultBattleBGM = kDefaultBattleMusic;
    // The interface camera lives with the root, so it outlasts every scene change.
    Platform::Camera* uiCamera = Game::CreateUICamera(object->transform());
    root->uiCamera = Platform::Ref<Platform::Component>(uiCamera);
    InstallBackgroundBlur(object, uiCamera);
    InstallGuideCamera(object);
    // The one static canvas comes with the interface root (made by the lobby's install above).
    root->staticCanvas = UI::UIRoot::StaticCanvas();
    // The long-absence return to login acts in every state, so it lives on the root object.
    object->AddComponent<Battle::Presentation::ApplicationCatch>();
    // The battle scene is a data file: read it while the player signs in, so the battle state's
    // load by name builds the real board (the empty stand-in stays if the file cannot be read).
    root->StartRoutine(Battle::Presentation::RegisterBattleSceneFromContent());
    return root;
}

}  // namespace App
