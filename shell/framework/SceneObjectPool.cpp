/*
 * Lends copies of a template object and takes them back through objectPool_, whose callbacks make,
 * park and destroy instances. The public constructors delegate to the private one, which sets
 * those callbacks, and then hand a root to Setup, which fills the pool in advance. Alloc moves an
 * instance out from under the root, Free sends it back, and Destroy ends the cycle by dropping the
 * template, the idle instances and the root.
 */
#include "shell/framework/SceneObjectPool.h"

#include <vector>

#include "platform/core/Transform.h"
#include "shell/framework/UtilTool.h"

namespace Framework::Core {

using Platform::GameObject;
using Platform::Ref;

SceneObjectPool::SceneObjectPool(GameObject* rPrefabGo)
    : objectPool_([this] { return Make(); },
                  [this](Ref<GameObject>& go) {
                      // The instance may have been destroyed elsewhere, and there is no root after
                      // Destroy or when a null root was given; parking is then skipped.
                      if (!go || !rootGo_) return;
                      go->transform()->SetParent(rootGo_->transform(), false);
                      UtilTool::ResetLocalTransform(go->transform());
                  },
                  [](Ref<GameObject>& go) { UtilTool::SafeDestroy(go.get()); }),
      prefabGo_(rPrefabGo) {}

SceneObjectPool::SceneObjectPool(const std::string& rPoolName, GameObject* rPrefabGo,
                                 int rInitCount)
    : SceneObjectPool(rPrefabGo) {
    Setup(GameObject::Create(rPoolName), true, rInitCount);
}

SceneObjectPool::SceneObjectPool(const std::string& rPoolName, GameObject* rPrefabGo,
                                 GameObject* rParent, int rInitCount)
    : SceneObjectPool(rPrefabGo) {
    GameObject* root = GameObject::Create(rPoolName);
    if (rParent) root->transform()->SetParent(rParent->transform(), false);
    Setup(root, true, rInitCount);
}

SceneObjectPool::SceneObjectPool(GameObject* rRootGo, GameObject* rPrefabGo, int rInitCount)
    : SceneObjectPool(rPrefabGo) {
    // With a null root nothing is made in advance, but Alloc still works, since Make needs the
    // template alone.
    if (rRootGo) Setup(rRootGo, false, rInitCount);
}

void SceneObjectPool::Setup(GameObject* root, bool placeRoot, int initCount) {
    rootGo_ = Ref<GameObject>(root);
    // Parked instances inherit the root's inactive state, so this comes before the first ones are
    // made.
    root->SetActive(false);
    if (placeRoot) root->transform()->SetPosition(glm::vec3(0.0f, 1000.0f, 0.0f));
    std::vector<Ref<GameObject>> made;
    // All instances are taken before the first goes back. Freeing inside this loop would let the
    // next Alloc reuse the same one, so an initCount of 3 would yield one instance.
    for (int i = 0; i < initCount; ++i) made.push_back(objectPool_.Alloc());
    for (auto& go : made) objectPool_.Free(go);
}

Ref<GameObject> SceneObjectPool::Make() {
    if (!prefabGo_) return {};
    return Ref<GameObject>(Platform::Instantiate(prefabGo_.get()));
}

GameObject* SceneObjectPool::Alloc(Platform::Transform* rParent) {
    Ref<GameObject> go;
    // Idle instances destroyed from outside meanwhile are skipped.
    do {
        go = objectPool_.Alloc();
    } while (!go && objectPool_.idleCount() > 0);
    // Reached empty when the last idle instance was already destroyed, or when there is no
    // template; in the second case Make fails again and the caller gets null.
    if (!go) go = Make();
    if (!go) return nullptr;
    go->transform()->SetParent(rParent, false);
    return go.get();
}

void SceneObjectPool::Free(GameObject* rGo) {
    if (!rGo) return;
    objectPool_.Free(Ref<GameObject>(rGo));
}

void SceneObjectPool::Destroy() {
    // With the template gone, Make returns an empty reference, so an Alloc after Destroy gives
    // null instead of a new object.
    prefabGo_.reset();
    objectPool_.Destroy();
    UtilTool::SafeDestroy(rootGo_.get());
    rootGo_.reset();
}

}  // namespace Framework::Core
