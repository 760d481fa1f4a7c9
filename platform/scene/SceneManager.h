#pragma once
// Scenes by name. A scene is registered in code (a builder that creates its objects) or from a
// scene file (JSON, see RegisterSceneFile), then loaded:
//  - LoadSceneAsync(name, Single): the returned operation reports progress on successive frames.
//    Called in frame N, a scene registered with k load frames (default 2) reads progress
//    0.9 * i / k at the start of frame N + i (i < k); at the start of frame N + k, when activation
//    is allowed, every loaded scene is unloaded (their objects destroyed, except the trees kept
//    with DontDestroyOnLoad; sceneUnloaded runs for each), the new scene is made active and built
//    (its objects wake), sceneLoaded runs and the operation completes (progress 1, isDone).
//    While activation is held back the operation stays at 0.9.
//  - Additive mode loads beside the loaded scenes and leaves the active scene unchanged.
//  - LoadScene(name, mode): the same, carried out at the start of the next frame.
// Loading a name that is not registered logs an error and returns nullptr; nothing is unloaded.
// Loads complete in request order: a load held back by allowSceneActivation holds back later ones.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Event.h"
#include "platform/routine/AsyncOperation.h"
#include "platform/scene/Scene.h"

namespace Platform {

class GameObject;
class Component;

enum class LoadSceneMode { Single, Additive };

class SceneLoadOperation final : public AsyncOperation {
  public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& sceneName() const { return sceneName_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // The loaded scene once done.
    Scene* scene() const { return scene_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    bool allowActivation_ = true;
    Scene* scene_ = nullptr;
};

// Factories of component types named in scene files: make the component on `go` from the JSON
// object of its fields (the "type" member included).
class ComponentTypes {
  public:
    using Factory = std::function<Component*(GameObject& go, const nlohmann::json& fields)>;
    static void Register(std::string typeName, Factory factory);
    static bool Has(const std::string& typeName);
    static Component* Create(const std::string& typeName, GameObject& go,
                             const nlohmann::json& fields);
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene& scene)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The scene manager of the current engine.
    static SceneManager& Instance();

    // Registers (or replaces) a scene. `loadFrames` >= 1 is the number of frames a load takes.
    void RegisterScene(std::string name, Builder builder, int loadFrames = 2);
    // Registers a scene from a JSON file:
    //   {"loadFrames": 2, "objects": [ {"name": "Root", "active": true, "layer": 0, "tag":
    //   "Untagged",
    //     "rect": false, "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z],
    //     "anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y], "sizeDelta": [x,y],
    //     "anchoredPosition": [x,y], "dontDestroyOnLoad": false,
    //     "components": [{"type": "Name", ...}], "children": [ ... ]} ]}
    // The file is read and checked now; false (with an error logged) when it is missing or
    // malformed (objects nested deeper than 128 levels included).
    bool RegisterSceneFile(std::string name, const std::filesystem::path& file);
    bool RegisterSceneJson(std::string name, const std::string& jsonText);
    bool HasScene(const std::string& name) const;

    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name,
                                                  LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene at once (its objects destroyed, sceneUnloaded run). False when no
    // scene of that name is loaded or it is the only one.
    bool UnloadScene(const std::string& name);

    Scene* activeScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const;
    // The scene of the objects kept across loads.
    Scene* dontDestroyOnLoadScene() const { return keep_.get(); }
    // Loaded scenes, then the kept objects' scene (the order Find searches).
    std::vector<Scene*> SearchOrder() const;

    Event<Scene&> sceneUnloaded;
    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene*, Scene*> activeSceneChanged;

    // Engine: advances pending loads at the start of a frame.
    void BeginFrame();
    // Engine: the scene a new root object joins.
    Scene* SceneForNewObject() const { return active_; }

  private:
    struct Registration {
        Builder builder;
        int loadFrames = 2;
    };
    struct PendingLoad {
        std::shared_ptr<SceneLoadOperation> operation;
        std::string name;
        LoadSceneMode mode;
        int framesLeft;
        int framesTotal;
    };
    void Activate(PendingLoad& load);
    void UnloadNow(Scene& scene);

    std::unordered_map<std::string, Registration> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keep_;
    Scene* active_ = nullptr;
    std::deque<PendingLoad> pending_;
    int nextHandle_ = 1;
};

}  // namespace Platform
