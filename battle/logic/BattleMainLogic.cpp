/*
 * Holds one battle's world and data root from Init until Destroy or the end of its object. Init
 * makes the world first, so the systems are created while there is no data root yet. On the way
 * out the data root is disposed but still reachable while the systems are destroyed, and only then
 * are both freed.
 */
#include "battle/logic/BattleMainLogic.h"

#include "platform/core/GameObject.h"

namespace Battle {

BattleMainLogic* BattleMainLogic::Create() {
    Platform::GameObject* object = Platform::GameObject::Create("BattleMainLogic");
    Platform::DontDestroyOnLoad(object);
    return object->AddComponent<BattleMainLogic>();
}

void BattleMainLogic::Init(const std::string& roomId, int mapId) {
    battleWorld_ = std::make_unique<BattleWorld>();
    battleWorld_->Init();
    dataManager_ = std::make_unique<Data::BattleDataManager>();
    dataManager_->Init(roomId, mapId);
    named_ = s_namedLookup ? s_namedLookup(*battleWorld_) : BattleNamedSystems{};
}

void BattleMainLogic::InitBattleInfo(const msg::SCRspMatchSuccess& matchInfo) {
    TemproomId = matchInfo.roomid();
}

void BattleMainLogic::Update() {
    if (battleWorld_) battleWorld_->Update();
}

void BattleMainLogic::Destroy() {
    if (dataManager_) dataManager_->Dispose();
    if (battleWorld_) battleWorld_->Destroy();
    battleWorld_.reset();
    dataManager_.reset();
    named_ = {};
    if (gameObject()) Platform::Destroy(gameObject());
}

void BattleMainLogic::OnDestroy() {
    // Destroyed with its object (a scene change or the engine's end): free the battle as well.
    if (dataManager_) dataManager_->Dispose();
    // After Destroy both pointers are already null, so this pass finds nothing left to free.
    if (battleWorld_) battleWorld_->Destroy();
    dataManager_.reset();
    battleWorld_.reset();
    named_ = {};
}

}  // namespace Battle
