#pragma once
// A loaded scene: a name and its ordered root objects. Scenes are made and owned by the
// SceneManager; a Scene pointer stays valid until the scene is unloaded (the sceneUnloaded
// notification is the last moment it may be read).
#include <string>
#include <vector>

namespace Platform {

class GameObject;
class Object;
class Transform;

class Scene {
  public:
    const std::string& name() const { return name_; }
    // Counts loads: every load of a scene gets a new handle.
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

  private:
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;
    friend class Engine;
    friend void DontDestroyOnLoad(Object*);
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace Platform
