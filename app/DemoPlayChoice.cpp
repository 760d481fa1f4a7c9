/*
 * Picks a move for player 0 by reading the battle data: the first acceptable card in stored order
 * with the lowest-numbered zone that takes it, without scoring. One search covers the hand, the
 * other the cards already in zones; both start with the same readiness check, and an empty result
 * means no move was found.
 */
#include "app/DemoPlayChoice.h"

#include "battle/logic/data/BattleDataManager.h"

namespace App {

namespace {

using Battle::Data::BattleDataManager;
using Battle::Data::CardRoleData;

// The first zone other than `from` that takes card `card` now, -1 when none does.
int32_t FirstZoneTaking(const BattleDataManager& data, const CardRoleData& card, int32_t from) {
    // Bit z stands for zone z: with mask 6 and `from` 1, zone 0 has no bit, zone 1 is the origin,
    // so 2 is returned.
    const int zones = data.warZoneDataManager->GetShowFlag(card.cost);
    for (int32_t z = 0; z < data.warZoneDataManager->zoneCount(); ++z)
        if (z != from && (zones & (1 << z)) != 0) return z;
    return -1;
}

bool CanStage(const BattleDataManager& data) {
    if (!data.playerDataManager || !data.warZoneDataManager || !data.handCardData) return false;
    const auto& players = data.playerDataManager->playerDataArray;
    return !players.empty() && players[0].maxPushCardCount > 0;
}

}  // namespace

std::optional<DemoMove> NextHandPlay(const BattleDataManager& data) {
    if (!CanStage(data)) return std::nullopt;
    const int32_t energy = data.playerDataManager->playerDataArray[0].energy;
    for (uint64_t handle : data.handCardData->handAreaCards) {
        const CardRoleData* card = data.FindCard(handle);
        // A cost equal to the energy still passes.
        if (!card || card->playerOwner != 0 || card->cost > energy || !card->inputEnable())
            continue;
        // No zone has index -1, so a hand card excludes none.
        const int32_t zone = FirstZoneTaking(data, *card, -1);
        if (zone >= 0) return DemoMove{handle, zone};
    }
    return std::nullopt;
}

std::optional<DemoMove> NextZoneMove(const BattleDataManager& data) {
    if (!CanStage(data)) return std::nullopt;
    const auto& zones = data.warZoneDataManager->zoneDataArray;
    for (int32_t z = 0; z < int32_t(zones.size()); ++z) {
        for (uint64_t handle : zones[size_t(z)].cardPositionArray[0]) {
            const CardRoleData* card = data.FindCard(handle);
            // Energy is not compared here, unlike for hand cards.
            if (!card || card->inputFlag != CardRoleData::WAR_ZONE_TO_WAR_ZONE ||
                !card->inputEnable())
                continue;
            const int32_t to = FirstZoneTaking(data, *card, z);
            if (to >= 0) return DemoMove{handle, to};
        }
    }
    return std::nullopt;
}

}  // namespace App
