#pragma once
// Scenes by address: the scene file (JSON, the format of SceneManager::RegisterSceneJson) is loaded
// from the content system, registered under its scene name and loaded by the current engine's
// scene manager. The operation completes when the scene load does (or fails, with a log line,
// when the file cannot be loaded or is malformed; nothing is unloaded then).
//
//   auto load = LoadSceneFromContentAsync("Scenes/LoginScene.json", "LoginScene");
//   co_await load;
#include <memory>
#include <string>

#include "platform/content/TextAssetRequest.h"
#include "platform/scene/SceneManager.h"

namespace Platform::Content {

class ContentSceneLoad : public AsyncOperation {
  public:
    explicit ContentSceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& sceneName() const { return sceneName_; }
    LoadStatus status() const { return status_; }
    const std::string& error() const { return error_; }
    // The scene load, once the file has arrived and was accepted.
    const std::shared_ptr<SceneLoadOperation>& sceneLoad() const { return sceneLoad_; }

  private:
    friend std::shared_ptr<ContentSceneLoad> LoadSceneFromContentAsync(std::string, std::string,
                                                                       LoadSceneMode);
    std::string sceneName_;
    LoadStatus status_ = LoadStatus::None;
    std::string error_;
    std::shared_ptr<SceneLoadOperation> sceneLoad_;
};

std::shared_ptr<ContentSceneLoad> LoadSceneFromContentAsync(
    std::string address, std::string sceneName, LoadSceneMode mode = LoadSceneMode::Single);

}  // namespace Platform::Content
