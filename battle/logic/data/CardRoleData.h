#pragma once
// The record of one card of the battle. Records are values in the data root's card pool, named by
// their pool handle; every reference between records is a handle (0 for none).
#include <cstdint>

#include "data/tables/CardTemplateManager.h"

namespace Battle::Data {

// The kind of the source of a skill or buff, and so the meaning of a source value.
enum class ProcessOwnerType : int32_t {
    WAR_ZONE = 0,  // a zone index
    CARD = 1,      // a card handle
    KING = 2,      // a king index
    PLAYER = 3,    // a player index
};

struct CardRoleData {
    // Which drags of the card the player may start (bit set).
    enum InputFlag : int32_t {
        INPUT_NONE = 0,
        WAR_ZONE_TO_WAR_ZONE = 2,
        HAND_AREA_TO_WAR_ZONE = 3,
        ALL = -1,
    };
    // The card's immunities (bit set).
    enum StateFlag : int32_t {
        IMMUNITY_DISCARD = 1,
        IMMUNITY_DESTROY = 2,
        IMMUNITY_MOVE = 4,
        IMMUNITY_POWER_REDUCE = 8,
        IMMUNITY_SUB_MODE = 14,
    };
    // How the card got its current place.
    enum class ProcessSource : int32_t {
        ROUND_START = 0,
        SYNC_CARD = 1,
        SKILL_OR_BUFF_CONTROL = 2,
        RECONNECT = 3,
    };
    enum class HideState : int32_t { UN_HIDE = 0, HIDING = 1, HIDING_COMPLETE = 2 };

    const Config::CardConfig* config = nullptr;  // none: face unknown, empty record, or hidden
    int32_t instanceId = 0;                      // the server's guid
    int32_t playerOwner = 0;                     // 0 own, 1 opponent
    int32_t cost = 0;
    int32_t power = 0;
    int32_t warZoneIndex = 0;  // 0..2 in a zone, -1 in a hand or nowhere
    int32_t createRound = 0;
    int32_t stateFlag = 0;
    int32_t inputFlag = 0;
    ProcessSource processSource = ProcessSource::ROUND_START;
    const Config::CardConfig* backupConfig = nullptr;
    uint64_t copyedSourceCardHandle = 0;
    uint64_t sourceHandle = 0;
    ProcessOwnerType sourceOwnerType = ProcessOwnerType::WAR_ZONE;
    HideState hideState = HideState::UN_HIDE;
    uint64_t performerHandle = 0;
    int32_t needRefresh = 0;

    // A new record: the card table's row for `id` (none for 0, or for an id the table lacks,
    // which is logged), `needRefresh` 1, all else 0. Null `manager` means the table's instance.
    static CardRoleData Create(int32_t id, int32_t instanceId,
                               const Config::CardTemplateManager* manager = nullptr);
    // No configuration, instance id -1, all else 0.
    static CardRoleData Invalid();

    bool isInvalid() const { return instanceId == 0 || instanceId == -1; }
    // A hand card needs every bit of HAND_AREA_TO_WAR_ZONE, a zone card every bit of
    // WAR_ZONE_TO_WAR_ZONE.
    bool inputEnable() const;
    const Config::CardConfig* currentConfig() const { return config ? config : backupConfig; }
};

// The card table's row for a non-zero id; none (logged) when the table or the row is missing.
const Config::CardConfig* FindCardConfig(int32_t id,
                                         const Config::CardTemplateManager* manager = nullptr);

}  // namespace Battle::Data
