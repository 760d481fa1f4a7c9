#pragma once
// The root of the client's mirror of one battle: the cards, players, zones, kings, hands, step
// records, play commands, game state and staged moves. Server messages change it at once; every
// change to be seen also leaves a play command. BattleDataManager::Get() is the running battle's
// root, none outside a battle. Placement and snapshots live in BattleDataPlacement.cpp.
//
// Sections: lifetime - lookups - round and snap hooks - server state - creating cards - moving
// cards - changing one card - steps
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/logic/data/BattleAttributeInfoDataManager.h"
#include "battle/logic/data/BattleGameData.h"
#include "battle/logic/data/BattlePlayerData.h"
#include "battle/logic/data/BattlePlayerInputData.h"
#include "battle/logic/data/CardRoleData.h"
#include "battle/logic/data/WarZoneData.h"
#include "containers/ArrayPoolList.h"
#include "containers/DataComponentManager.h"
#include "containers/DataListComponentManager.h"
#include "data/tables/MapTemplateManager.h"
#include "protocol/Messages.h"

namespace Battle {
class ListenerManager;
}
namespace Battle::Process {
class BattleSkillDataManager;
class BattleBuffDataManager;
}  // namespace Battle::Process

namespace Battle::Data {

// The source of the skill or buff that places a card (its record's source and whether its
// configuration reveals cards it places face down).
struct EffectCardSource {
    uint64_t source = 0;
    ProcessOwnerType sourceType = ProcessOwnerType::WAR_ZONE;
    bool createsBackSide = false;
};

class BattleDataManager {
  public:
    using ProcessSource = CardRoleData::ProcessSource;
    using StepType = BattleTinyProcessData::Type;

    // ---- lifetime ---------------------------------------------------------------------------
    BattleDataManager();
    ~BattleDataManager();
    BattleDataManager(const BattleDataManager&) = delete;
    BattleDataManager& operator=(const BattleDataManager&) = delete;

    // The running battle's data root; none outside a battle.
    static BattleDataManager* Get();
    // The own player of the running battle; none outside a battle or before the game start.
    // The own player of `data` (the running battle's by default); none before the game start.
    static BattlePlayerData* GetSelfPlayerData(BattleDataManager* data = Get());

    // A map id the map table lacks is logged: default music and background, no extra play time.
    void Init(const std::string& currentRoomId, int mapId);
    void Dispose();

    int mapId() const { return mapId_; }
    // The map's PlayCardTimeExtraMax, 0 without a map row.
    float playCardTimeExtraMax() const { return mapConfig ? mapConfig->PlayCardTimeExtraMax : 0.f; }
    [[nodiscard]] bool IsProcessEnable() const;
    // The logged-in player's id (empty without player records).
    static std::string LoggedInPlayerId();
    // The id that makes a player the own one in the players maps; Init takes the logged-in one.
    std::string ownPlayerId;

    // ---- lookups ----------------------------------------------------------------------------
    [[nodiscard]] uint64_t FindRoleDataByInstanceId(int32_t instanceId) const;
    [[nodiscard]] uint64_t FindRoleDataById(int32_t configId) const;
    [[nodiscard]] uint64_t FindRoleDataByIdWithHandCard(int32_t configId) const;
    [[nodiscard]] bool IsUnInitCard(uint64_t handle) const;
    [[nodiscard]] bool IsSelfCardLastInHand(uint64_t handle) const;
    // The record of a live handle; none (no log) for 0 or a handle not in the pool.
    CardRoleData* FindCard(uint64_t handle);
    const CardRoleData* FindCard(uint64_t handle) const;

    // ---- round and snap hooks ---------------------------------------------------------------
    void ApplyShowWarZone(int zoneId, int zoneGUID);
    void OnGameRoundBegin();
    void OnGameRoundRefreshEnd();
    void SyncPlayerSnap();
    void SyncDoubleSnap();
    void ApplyRoundEnd();
    void SetReqRoundEnable(bool isEnable) { isReqRoundEndEnable = isEnable; }

    // ---- server state -----------------------------------------------------------------------
    void ApplyGameStart(
        int round, int snap, int zoneDataCount, int lastSnapCount,
        const google::protobuf::RepeatedPtrField<msg::SCRspGameStart::PlayersEntry>& playerMap,
        std::span<const int32_t> showRoundArray);
    void ApplyReconnect(const msg::Reconnect& msg);
    void ApplySyncCards(std::span<const msg::CardPlace* const> cards);
    void ApplySyncCards(const google::protobuf::RepeatedPtrField<msg::CardPlace>& cards);
    uint64_t AddEmptyCardData(int32_t guid);

    // ---- creating cards ---------------------------------------------------------------------
    CardRoleData CreateCardRoleData(int32_t configId, int32_t instanceId,
                                    uint64_t performerHandle) const;
    void AddHandCard(const msg::Card& card, ProcessSource source);
    uint64_t AddHandCard(int32_t id, int32_t instanceId, int32_t power, int32_t cost,
                         uint64_t cpyHandle, uint64_t sourceHandle, ProcessOwnerType ownerType,
                         ProcessSource source);
    void PushToHandCards(std::span<const msg::Card* const> cards, ProcessSource source);
    uint64_t AddCardToEnemyHand(int32_t id, int32_t instanceId, int32_t power, int32_t cost,
                                uint64_t cpyHandle, uint64_t sourceHandle,
                                ProcessOwnerType ownerType, ProcessSource source);
    uint64_t AddCardToEnemyHand(int32_t id, int32_t instanceId, int32_t power, int32_t cost,
                                ProcessSource source);
    uint64_t AddCardToTempShow(int32_t id, int32_t instanceId, int32_t power, int32_t cost,
                               int playerIndex);
    // A card put into a zone (or a hand) by an effect; `effect` none: no skill or buff record,
    // and a back-side step is always queued. Returns the card's handle (0 when skipped).
    uint64_t PushCardToWarZone(int32_t id, int32_t instanceId, int32_t power, int32_t cost,
                               int warZoneIndex, int playerIndex, const EffectCardSource* effect,
                               uint64_t cpySourceHandle, ProcessSource source);
    uint64_t ExChangeCard(uint64_t handle, int32_t configId, int32_t instanceId, int32_t power,
                          int32_t cost, bool isCreateBack);

    // ---- moving cards -----------------------------------------------------------------------
    void ProcessMoveCard(uint64_t handle, int targetZoneIndex, int index, bool isCheckFlag);
    // An own card leaves its place and enters the target. A target that refuses the card (or a
    // bad index) is logged and nothing changes: false.
    bool MoveSelfCard(bool isCheckFlag, uint64_t handle, int targetZoneIndex, int index);
    bool MoveSelfCardToHand(uint64_t handle) { return MoveSelfCard(false, handle, -1, -1); }
    void SetCardToDifferentPlayerZone(uint64_t handle);

    // ---- changing one card ------------------------------------------------------------------
    void ReplaceCardConfig(uint64_t handle, int32_t configId);
    void ApplyCardInfo(uint64_t handle, int32_t power, int32_t cost);
    void SetCardRoleDataInputFlag(uint64_t handle, CardRoleData::InputFlag flag);
    void SetCardRoleHide(uint64_t handle);

    // ---- steps ------------------------------------------------------------------------------
    void QueueStep(StepType type, uint64_t handle);
    void QueueStep(StepType type, std::span<const uint64_t> handles);

    // ---- members ----------------------------------------------------------------------------
    std::unique_ptr<Qk::ArrayPoolList<CardRoleData>> cardRoleDataArray;
    std::unique_ptr<BattlePlayerDataManager> playerDataManager;
    std::unique_ptr<WarZoneDataManager> warZoneDataManager;
    std::unique_ptr<BattleTinyProcessDataManager> tinyProcessManager;
    std::unique_ptr<BattleCommandDataManager> commandManager;
    std::unique_ptr<BattleGameData> gameData;
    std::unique_ptr<BattlePlayerHandCardData> handCardData;
    std::unique_ptr<BattlePlayerInputData> inputData;
    std::string roomId;
    const Config::MapConfig* mapConfig = nullptr;
    std::unique_ptr<Qk::DataListComponentManager> targetListDataComManager;
    std::unique_ptr<Qk::DataComponentManager> targetDataComManager;
    std::unique_ptr<BattleKingDataManager> kingDataManager;
    std::unique_ptr<BattleEnemyPlayerHandCardData> enemyHandCardData;
    std::unique_ptr<BattleAttributeInfoDataManager> attributeInfoDataManager;
    std::unique_ptr<ListenerManager> listenerManager;
    std::unique_ptr<Process::BattleSkillDataManager> skillManager;
    std::unique_ptr<Process::BattleBuffDataManager> buffManager;
    bool isReqRoundEndEnable = true;
    bool isShowAwardUI = true;
    bool isEscape = false;

    // Takes a card out of the list its record names (own hand, opponent hand or a zone side).
    void LeavePlace(uint64_t handle, const CardRoleData& data);

  private:
    // How a card enters a hand list: its owner, input flag, source fields (ownerType none: kept),
    // whether the record is always rebuilt, and which list (own hand, or the opponent hand).
    struct HandPlacement {
        int owner;
        int32_t inputFlag;
        ProcessSource source;
        uint64_t cpyHandle;
        uint64_t sourceHandle;
        std::optional<ProcessOwnerType> ownerType;
        bool rebuild;
        bool ownHand;
    };
    uint64_t PlaceInHandList(int32_t id, int32_t instanceId, int32_t power, int32_t cost,
                             const HandPlacement& how);
    // The record for a guid: a copy of the stored one (rebuilt, keeping its view, when it has no
    // configuration, or always with `alwaysRebuild`), or a new one; `handle` 0 for a new one.
    CardRoleData RecordForGuid(int32_t configId, int32_t guid, bool alwaysRebuild,
                               uint64_t& handle) const;
    // Overwrites an existing record or adds a new one; returns the handle.
    uint64_t Store(uint64_t handle, const CardRoleData& data);
    void BuildKings(const std::vector<const msg::BltPlr*>& players);
    int32_t round() const { return gameData ? gameData->round : 0; }

    int mapId_ = 0;
};

}  // namespace Battle::Data
