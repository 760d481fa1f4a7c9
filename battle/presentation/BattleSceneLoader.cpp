/*
 * Loads the scene's text, waits for it and registers it by name, reporting through a shared flag
 * because the routine itself returns no value.
 */
#include "battle/presentation/BattleSceneLoader.h"

#include "battle/presentation/BattleScenePorts.h"
#include "containers/GLog.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation {

// Both parameters are taken by value: the coroutine keeps its own copies, which stay valid after
// the caller's arguments are gone.
Platform::Routine RegisterBattleSceneFromContent(std::string address,
                                                 std::shared_ptr<bool> registered) {
    LinkBattleSceneRegistrations();
    // Starts as false, so the early return on a failed load needs no further report.
    if (registered) *registered = false;
    auto request = Platform::Content::ContentSystem::LoadTextAsync(address);
    co_await request;
    if (!request->succeeded()) {
        Qk::GLog::LogErrorFormat("battle scene: \"{0}\" not loaded: {1}", address,
                                 request->error());
        Platform::Content::ContentSystem::Release(request);
        co_return;
    }
    const bool ok = UI::ObjectTemplate::RegisterScene(Platform::Engine::Current().sceneManager(),
                                                      kBattleSceneName, request->text());
    // Released only after the text has been used; the failure path likewise reads the error first.
    Platform::Content::ContentSystem::Release(request);
    if (registered) *registered = ok;
}

}  // namespace Battle::Presentation
