#pragma once
// A pool of instances of one object template under a hidden, inactive root. A freed instance is
// parked under the root with the identity local transform; an allocated one is attached under the
// given parent keeping its local position, rotation and scale.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shell/framework/FrameworkObjectPool.h"

namespace Framework::Core {

class SceneObjectPool {
  public:
    // The root is a new object named rPoolName at the top of the scene, at (0, 1000, 0).
    SceneObjectPool(const std::string& rPoolName, Platform::GameObject* rPrefabGo, int rInitCount);
    // The root is a new object named rPoolName under rParent, at world (0, 1000, 0).
    SceneObjectPool(const std::string& rPoolName, Platform::GameObject* rPrefabGo,
                    Platform::GameObject* rParent, int rInitCount);
    // The given object is the root.
    SceneObjectPool(Platform::GameObject* rRootGo, Platform::GameObject* rPrefabGo, int rInitCount);
    SceneObjectPool(const SceneObjectPool&) = delete;
    SceneObjectPool& operator=(const SceneObjectPool&) = delete;

    // An idle instance, or a new copy of the template, under rParent (null: the scene's top).
    Platform::GameObject* Alloc(Platform::Transform* rParent);
    // Parks the instance; a missing object is ignored.
    void Free(Platform::GameObject* rGo);
    // Destroys the idle instances and the root; instances handed out are left alone.
    void Destroy();

    Platform::GameObject* RootGo() const { return rootGo_.get(); }
    Platform::GameObject* prefab() const { return prefabGo_.get(); }
    size_t idleCount() const { return objectPool_.idleCount(); }

  private:
    explicit SceneObjectPool(Platform::GameObject* rPrefabGo);
    void Setup(Platform::GameObject* root, bool placeRoot, int initCount);
    Platform::Ref<Platform::GameObject> Make();

    FrameworkObjectPool<Platform::Ref<Platform::GameObject>> objectPool_;
    Platform::Ref<Platform::GameObject> prefabGo_;
    Platform::Ref<Platform::GameObject> rootGo_;
};

}  // namespace Framework::Core
