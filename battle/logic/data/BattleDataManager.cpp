/*
 * Builds and releases the battle's data root, finds cards in it, applies round hooks and small
 * card edits, and queues the steps that show changes. Cards are addressed by pool handles, with 0
 * for none: the Find functions turn an instance or configuration id into a handle, and FindCard
 * turns a handle into its record. Init creates the card pool and most managers, while the player
 * and war zone managers are not created here and are checked before use. Changes to be shown pass
 * through QueueStep, which hands them to the command manager together with the step records.
 */
#include "battle/logic/data/BattleDataManager.h"

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/BattlePorts.h"
#include "battle/logic/BattleState.h"
#include "battle/logic/data/BattleGuard.h"
#include "battle/logic/listeners/ListenerManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/logic/process/TargetData.h"
#include "containers/GLog.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/GameEvents.h"
#include "data/player/LogicDataManager.h"
#include "shell/GameRoot.h"

namespace Battle::Data {

// ---- lifetime ---------------------------------------------------------------------------------

BattleDataManager::BattleDataManager()
    : targetListDataComManager(std::make_unique<Qk::DataListComponentManager>()),
      targetDataComManager(std::make_unique<Qk::DataComponentManager>()),
      attributeInfoDataManager(std::make_unique<BattleAttributeInfoDataManager>([](int32_t guid) {
          // The proxy is looked up at each request rather than kept. Without one nothing is sent,
          // yet the guid stays marked as requested until the round changes.
          if (auto* proxy = Game::GameRoot::GetProxy<BattleMsgProxy>())
              proxy->ReqGetBattleAttributeInfo(guid);
      })) {}

BattleDataManager::~BattleDataManager() {
    Dispose();
}

BattleDataManager* BattleDataManager::Get() {
    BattleState* state = BattleState::instance();
    BattleMainLogic* logic = state ? state->mainLogic() : nullptr;
    return logic ? logic->dataManager() : nullptr;
}

// The result points into playerDataArray, so it is to be fetched again rather than kept across
// changes to that array.
BattlePlayerData* BattleDataManager::GetSelfPlayerData(BattleDataManager* data) {
    if (!data || !data->playerDataManager || data->playerDataManager->playerDataArray.empty())
        return nullptr;
    return &data->playerDataManager->playerDataArray[BattlePlayerData::SELF_INDEX];
}

std::string BattleDataManager::LoggedInPlayerId() {
    auto* root = LogicData::LogicDataManager::s_instance;
    return root ? root->mainPlayer().playerId : std::string();
}

// Running it again replaces the card pool and the managers below, so handles and pointers taken
// earlier must not be used afterwards.
void BattleDataManager::Init(const std::string& currentRoomId, int mapId) {
    roomId = currentRoomId;
    ownPlayerId = LoggedInPlayerId();
    mapId_ = mapId;
    const auto* maps = Config::MapTemplateManager::instance();
    mapConfig = maps ? maps->dataIdMap().Find(mapId) : nullptr;
    if (!mapConfig)
        Qk::GLog::LogErrorFormat(
            "battle: map id {0} is not in the map table; default music and "
            "background",
            mapId);
    cardRoleDataArray = std::make_unique<Qk::ArrayPoolList<CardRoleData>>();
    gameData = std::make_unique<BattleGameData>();
    handCardData = std::make_unique<BattlePlayerHandCardData>();
    inputData = std::make_unique<BattlePlayerInputData>(this);
    // On a first Init the skill, buff, step and command managers are still null while this
    // constructor runs, so it can't use them through the pointer it gets.
    listenerManager = std::make_unique<ListenerManager>(this);
    skillManager = std::make_unique<Process::BattleSkillDataManager>();
    buffManager = std::make_unique<Process::BattleBuffDataManager>();
    tinyProcessManager = std::make_unique<BattleTinyProcessDataManager>();
    // Created after tinyProcessManager: QueueStep tests only commandManager and then dereferences
    // the other.
    commandManager = std::make_unique<BattleCommandDataManager>();
    kingDataManager = std::make_unique<BattleKingDataManager>();
    enemyHandCardData = std::make_unique<BattleEnemyPlayerHandCardData>();
}

// Disposes the three managers made in the constructor but keeps their pointers, so a late
// attribute query gets an empty result instead of meeting a null pointer. The other members are
// freed by their owning pointers.
void BattleDataManager::Dispose() {
    if (targetListDataComManager) targetListDataComManager->Dispose();
    if (targetDataComManager) targetDataComManager->Dispose();
    if (attributeInfoDataManager) attributeInfoDataManager->Dispose();
}

bool BattleDataManager::IsProcessEnable() const {
    return gameData && gameData->currentState == BattleGameData::State::ROUNDING;
}

// ---- lookups ----------------------------------------------------------------------------------

uint64_t BattleDataManager::FindRoleDataByInstanceId(int32_t instanceId) const {
    // Before Init there is no pool, and the answer is the same 0 as for an instance id that no
    // card has.
    if (!cardRoleDataArray) return 0;
    auto it = cardRoleDataArray->GetEnumerator();
    while (it.MoveNext())
        if (it.CurrentData().instanceId == instanceId) return it.CurrentHandle();
    return 0;
}

// Several cards can share a configuration id; the first in pool order wins, wherever it lies.
// Cards without a configuration are passed over.
uint64_t BattleDataManager::FindRoleDataById(int32_t configId) const {
    if (!cardRoleDataArray) return 0;
    auto it = cardRoleDataArray->GetEnumerator();
    while (it.MoveNext()) {
        const CardRoleData& card = it.CurrentData();
        if (card.config && card.config->ID == configId) return it.CurrentHandle();
    }
    return 0;
}

uint64_t BattleDataManager::FindRoleDataByIdWithHandCard(int32_t configId) const {
    if (!handCardData) return 0;
    // Searches only the own hand, in hand order. Going through FindCard skips a handle whose card
    // has left the pool.
    for (uint64_t handle : handCardData->handAreaCards) {
        const CardRoleData* card = FindCard(handle);
        if (card && card->config && card->config->ID == configId) return handle;
    }
    return 0;
}

// A handle that is 0 or no longer in the pool also gives true, so false is the answer that proves
// a configured card exists.
bool BattleDataManager::IsUnInitCard(uint64_t handle) const {
    const CardRoleData* card = FindCard(handle);
    return !card || !card->config;
}

bool BattleDataManager::IsSelfCardLastInHand(uint64_t handle) const {
    if (!inputData || !inputData->commandStack.empty() || inputData->sourceCardPool.empty())
        return false;
    for (const auto& [card, sourceZone] : inputData->sourceCardPool)
        if (card == handle) return sourceZone == -1;
    return false;
}

CardRoleData* BattleDataManager::FindCard(uint64_t handle) {
    // IsExist has to pass before Get, since callers may hold handles of cards that were removed.
    if (handle == 0 || !cardRoleDataArray || !cardRoleDataArray->IsExist(handle)) return nullptr;
    return &cardRoleDataArray->Get(handle);
}

const CardRoleData* BattleDataManager::FindCard(uint64_t handle) const {
    // The shared lookup changes nothing, and the result becomes const again on return.
    return const_cast<BattleDataManager*>(this)->FindCard(handle);
}

// ---- round and snap hooks ---------------------------------------------------------------------

void BattleDataManager::ApplyShowWarZone(int zoneId, int zoneGUID) {
    // Here zoneGUID is the zone's index, from 0 to zoneCount() - 1, while zoneId picks the row in
    // the table.
    if (!warZoneDataManager ||
        !GuardIndex(zoneGUID, warZoneDataManager->zoneCount(), "war zone shown"))
        return;
    const auto* table = Config::WarZoneTemplateManager::instance();
    const Config::WarZoneConfig* row = table ? table->dataIdMap().Find(zoneId) : nullptr;
    // Leaves before the zone is touched, so an unknown id changes no data and queues no step.
    if (!row) {
        Qk::GLog::LogErrorFormat("battle: war zone id {0} is not in the war zone table", zoneId);
        return;
    }
    warZoneDataManager->ApplyShowWarZone(zoneGUID, row);
    // Queued after the data has changed; the handle argument carries the zone index, not a card.
    QueueStep(StepType::WAR_ZONE_SHOW, uint64_t(zoneGUID));
}

void BattleDataManager::OnGameRoundBegin() {
    QueueStep(StepType::ROUND_START_SHOW, 0);
}

void BattleDataManager::OnGameRoundRefreshEnd() {
    if (warZoneDataManager)
        for (int i = 0; i < warZoneDataManager->zoneCount(); ++i)
            if (!warZoneDataManager->zoneDataArray[size_t(i)].config)
                QueueStep(StepType::WAR_ZONE_READY_SHOW, uint64_t(i));
    // Outside the zone check, so the old round's breakdowns are dropped even when there are no
    // zones.
    if (attributeInfoDataManager) attributeInfoDataManager->OnRoundChanged();
}

void BattleDataManager::SyncPlayerSnap() {
    BattlePorts::Get().OnPlayerSnap();
    LogicData::QueueGameEvent(
        GameEvents::SingleParaEvent<int>{GameEvents::EEventType::PLAYER_CLICK_SNAP, 0});
}

// Unlike the player's snap, this one only notifies the port and queues no game event.
void BattleDataManager::SyncDoubleSnap() {
    BattlePorts::Get().OnDoubleSnap();
}

void BattleDataManager::ApplyRoundEnd() {
    QueueStep(StepType::REQ_ROUND_END, 0);
}

// ---- changing one card ------------------------------------------------------------------------

void BattleDataManager::ReplaceCardConfig(uint64_t handle, int32_t configId) {
    // Only the configuration is swapped: power and cost keep their old values until ApplyCardInfo,
    // and no step is queued, so a caller who wants the change shown must queue one.
    if (CardRoleData* card = FindCard(handle)) card->config = FindCardConfig(configId);
}

void BattleDataManager::ApplyCardInfo(uint64_t handle, int32_t power, int32_t cost) {
    if (CardRoleData* card = FindCard(handle)) {
        card->power = power;
        card->cost = cost;
    }
}

void BattleDataManager::SetCardRoleDataInputFlag(uint64_t handle, CardRoleData::InputFlag flag) {
    if (CardRoleData* card = FindCard(handle)) card->inputFlag = flag;
}

void BattleDataManager::SetCardRoleHide(uint64_t handle) {
    if (CardRoleData* card = FindCard(handle)) card->hideState = CardRoleData::HideState::HIDING;
}

// ---- steps ------------------------------------------------------------------------------------

void BattleDataManager::QueueStep(StepType type, uint64_t handle) {
    // Before Init there is no command manager and the step is dropped silently.
    if (commandManager) commandManager->PushEmptyTinyMsg(*tinyProcessManager, handle, type);
}

void BattleDataManager::QueueStep(StepType type, std::span<const uint64_t> handles) {
    // The whole span goes into one call, so the cards share a step type and are not queued one by
    // one.
    if (commandManager) commandManager->PushEmptyTinyMsg(*tinyProcessManager, handles, type);
}

}  // namespace Battle::Data
