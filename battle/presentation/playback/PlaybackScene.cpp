/*
 * Supplies the default answers of the playback scene interface and picks the scene that playback
 * talks to. The default routines end at once, so a caller can await them without a scene, while
 * OpenWindow does reach the fixed-window manager if one exists. Get returns the installed scene,
 * or else one MainScenePlayback shared by the callers.
 */
#include "battle/presentation/playback/PlaybackScene.h"

#include "battle/presentation/playback/MainScenePlayback.h"

#include "shell/ui/windows/FixedUIManager.h"

namespace Battle::Presentation {

namespace {

Platform::Routine EndsAtOnce() {
    co_return;
}

// Handed out by reference so that Install and Reset change the one stored pointer.
std::shared_ptr<IPlaybackScene>& Installed() {
    static std::shared_ptr<IPlaybackScene> scene;
    return scene;
}

}  // namespace

Platform::Routine IPlaybackScene::PlayCardClip(uint64_t, int) {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::PlayRevealAnimation(uint64_t) {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::PlaySelfDrawAnimation(uint64_t) {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::PlayEnemyEntries(std::vector<uint64_t>) {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::PlayAddPowerAnimation(std::vector<Platform::GameObject*>) {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::ApplyZoneDescription(int, std::string, std::string) {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::LoadZoneBackground(int, int32_t) {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::HudGameStart() {
    return EndsAtOnce();
}
Platform::Routine IPlaybackScene::HudRoundStart(int32_t) {
    return EndsAtOnce();
}

void IPlaybackScene::OpenWindow(const std::string& className, std::any parameter) {
    if (UI::FixedUIManager* windows = UI::FixedUIManager::Instance())
        windows->AddCurrentShow(className, std::move(parameter));
}

IPlaybackScene& PlaybackScene::Get() {
    // The running battle scene (stand-ins outside one) unless another scene is installed.
    static MainScenePlayback scene;
    // Looked up at each call, so an Install or Reset takes effect from the next Get; installing an
    // empty pointer has the same effect as Reset.
    return Installed() ? *Installed() : scene;
}

void PlaybackScene::Install(std::shared_ptr<IPlaybackScene> scene) {
    Installed() = std::move(scene);
}

void PlaybackScene::Reset() {
    Installed().reset();
}

}  // namespace Battle::Presentation
