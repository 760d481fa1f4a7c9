/*
 * Chains a text load and a scene load behind one operation that the caller can await. The file's
 * completion callback copies the result, releases the file, registers the scene and starts loading
 * it; a second callback completes the operation. A failure at any of these steps goes through one
 * path that sets status and error before completing, so waiters see both.
 */
#include "platform/content/SceneContent.h"

#include "platform/content/ContentSystem.h"
#include "platform/log/Log.h"

namespace Platform::Content {

std::shared_ptr<ContentSceneLoad> LoadSceneFromContentAsync(std::string address,
                                                            std::string sceneName,
                                                            LoadSceneMode mode) {
    auto op = std::make_shared<ContentSceneLoad>(std::move(sceneName));
    auto file = ContentSystem::LoadTextAsync(address);
    file->OnCompleted([op, file, mode](AsyncOperation&) {
        auto fail = [&](std::string error) {
            op->status_ = LoadStatus::Failed;
            op->error_ = std::move(error);
            Debug::LogError("Content: scene \"" + op->sceneName_ + "\": " + op->error_);
            op->Complete();
        };
        const bool loaded = file->succeeded();
        // Copied before Release, which drops the request's text at once.
        const std::string text = file->text();
        const std::string error = file->error();
        ContentSystem::Release(file);
        if (!loaded) return fail(error);
        SceneManager& scenes = SceneManager::Instance();
        if (!scenes.RegisterSceneJson(op->sceneName_, text)) return fail("malformed scene file");
        op->sceneLoad_ = scenes.LoadSceneAsync(op->sceneName_, mode);
        // No scene operation means no later callback, so the operation must be completed here.
        if (!op->sceneLoad_) return fail("scene load refused");
        op->sceneLoad_->OnCompleted([op](AsyncOperation&) {
            op->status_ = LoadStatus::Succeeded;
            op->Complete();
        });
    });
    return op;
}

}  // namespace Platform::Content
