/*
 * Keeps one published component whose engine callbacks drive the world: Start builds and
 * initialises it, LateUpdate runs it, and OnDestroy shuts it down before freeing it.
 */
#include "battle/presentation/views/LateUpdateWorld.h"

#include "platform/core/GameObject.h"

namespace Battle::Presentation {

LateUpdateWorld::~LateUpdateWorld() {
    // Cleared only when it still names this object, so a newer instance stays published.
    if (s_instance == this) s_instance = nullptr;
}

LateUpdateWorld* LateUpdateWorld::Create() {
    Platform::GameObject* object = Platform::GameObject::Create("LateUpdateWorld");
    Platform::DontDestroyOnLoad(object);
    s_instance = object->AddComponent<LateUpdateWorld>();
    return s_instance;
}

void LateUpdateWorld::Start() {
    logicWorld_ = std::make_unique<World>();
    logicWorld_->Init();
}

void LateUpdateWorld::LateUpdate() {
    if (logicWorld_) logicWorld_->Update();
}

void LateUpdateWorld::OnDestroy() {
    if (logicWorld_) logicWorld_->Destroy();
    logicWorld_.reset();
    if (s_instance == this) s_instance = nullptr;
}

}  // namespace Battle::Presentation
