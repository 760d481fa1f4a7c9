/*
 * Builds the player-data root once, forwards the engine's frame callback to the logic world and
 * empties the owned data on a restart. Task removal travels from Update through the world to
 * RunUpdate, which finds the task list again through s_instance, so it does nothing until Create
 * has published the root.
 */
#include "data/player/LogicDataManager.h"

#include "platform/core/GameObject.h"

namespace LogicData {

LogicDataManager* LogicDataManager::s_instance = nullptr;

void LogicDataSystem::RunUpdate() {
    if (LogicDataManager::s_instance) LogicDataManager::s_instance->taskItemManager().Update();
}

LogicDataManager* LogicDataManager::Create() {
    if (s_instance) return s_instance;
    Platform::GameObject* go = Platform::GameObject::Create("logicDataManager");
    LogicDataManager* root = go->AddComponent<LogicDataManager>();  // Awake runs at once
    Platform::DontDestroyOnLoad(go);
    // Published after AddComponent has run Awake, so a non-null s_instance already has its
    // managers built.
    s_instance = root;
    return root;
}

void LogicDataManager::Awake() {
    logicWorld_ = std::make_unique<LogicWorld>();
    logicWorld_->Init();
    itemDataManager_ = std::make_unique<ItemDataManager>();
    taskItemManager_ = std::make_unique<TaskItemDataManager>();
}

void LogicDataManager::Update() {
    logicWorld_->Update();
}

void LogicDataManager::ResetForRestart() {
    mainPlayer_.Reset();
    taskItemManager_->Clear();
    itemDataManager_->Clear();
}

void LogicDataManager::OnDestroy() {
    // Only when the engine itself goes (the root is never destroyed while the client runs).
    if (s_instance == this) s_instance = nullptr;
    taskItemManager_->Clear();
    logicWorld_->Destroy();
}

}  // namespace LogicData
