/*
 * Builds all key names together on the first use of any of them and hands out references into that
 * one set afterwards. keys() fills the holder kept by formed(), and ResetForTests() empties it,
 * which ends the life of references handed out before.
 */
#include "shell/utility/PlayerPrefsKey.h"

#include <memory>

#include "containers/GLog.h"
#include "shell/GameRoot.h"

namespace UtilitySet {

const PlayerPrefsKey::Keys& PlayerPrefsKey::keys() {
    auto& k = formed();
    if (k) return *k;
    k = std::make_unique<Keys>();
    const Game::IPlayerData* player = Game::GameRoot::PlayerDataRoot();
    if (!player) Qk::GLog::LogWarning("PlayerPrefsKey: no player-data root; the keys carry no id");
    const std::string id = player ? player->userId() : std::string();
    k->playerUID = id;
    // This prefix ends in an underscore and the others do not: u42 gives ZEMB_CurrSelectDeck_u42
    // but ZEMB_ServiceToggleu42.
    k->currSelectDeck = "ZEMB_CurrSelectDeck_" + id;
    k->serviceToggle = "ZEMB_ServiceToggle" + id;
    k->privacyToggle = "ZEMB_PrivacyToggle" + id;
    k->redPointItems = "ZEMB_RedPointItems" + id;
    k->redPointCards = "ZEMB_RedPointCards" + id;
    k->redPointKings = "ZEMB_RedPointKings" + id;
    k->redPointKingShows = "ZEMB_RedPointKingShows" + id;
    k->redPointHeadIcons = "ZEMB_RedPointHeadIcons" + id;
    k->redPointHeadFrames = "ZEMB_RedPointHeadFrames" + id;
    k->functionRecord = "ZEMB_FunctionRecord" + id;
    return *k;
}

void PlayerPrefsKey::ResetForTests() {
    formed().reset();
}

std::unique_ptr<PlayerPrefsKey::Keys>& PlayerPrefsKey::formed() {
    static std::unique_ptr<Keys> k;
    return k;
}

}  // namespace UtilitySet
