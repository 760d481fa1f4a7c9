/*
 * Writes the server's login answer and later pushes into the player record in place. Login is the
 * only writer here that checks a result, the pushes overwrite a few fields each, and the count of
 * owned card series is recomputed from the item data.
 */
#include "data/player/PlayerData.h"

#include "containers/GLog.h"
#include "data/player/ItemDataManager.h"

namespace LogicData {

bool ApplyLoginResponse(PlayerData& player, const msg::CSRspBody& body) {
    // Both conditions are tested before the first write, so a refused answer leaves the record
    // untouched.
    if (body.errcode() != msg::SUCCESS || !body.has_loginresp()) return false;
    const msg::LoginResp& login = body.loginresp();
    player.nickName = login.nickname();
    player.playerId = login.playerid();
    player.isInitData = true;
    player.userId = login.userid();
    player.currLv = login.lv();
    player.currLvExp = login.exp();
    if (login.has_ornamentinfo()) {
        player.ornamentInfo.headId = login.ornamentinfo().head();
        player.ornamentInfo.headFrameId = login.ornamentinfo().headframe();
        player.ornamentInfo.signBoardId = login.ornamentinfo().kanban();
    } else {
        Qk::GLog::LogWarning("登录回包缺少OrnamentInfo");
    }
    if (login.has_statinfo()) {
        const msg::PlayerStatInfo& stat = login.statinfo();
        player.statInfo.mmr = stat.mmr();
        // Stored as sent, even when it is below mmr.
        player.statInfo.maxMmr = stat.maxmmr();
        player.statInfo.registerTime = stat.registertime();
        player.statInfo.winRankNum = stat.winrankcount();
        player.statInfo.totalRankNum = stat.totalrankcount();
    } else {
        Qk::GLog::LogWarning("登录回包缺少StatInfo");
    }
    player.lastChangeNameTime = login.lastchangenametime();
    // The season travels inside StatInfo, so without that sub-message the old season stays too.
    if (login.has_statinfo()) player.SeasonId = login.statinfo().rankseason();
    return true;
}

void ApplyLvAndExp(PlayerData& player, const msg::SyncLvAndExp& lvAndExp) {
    player.currLv = lvAndExp.lv();
    player.currLvExp = lvAndExp.exp();
}

void ApplyMmr(PlayerData& player, const msg::SyncMmr& mmr) {
    const int32_t before = player.statInfo.maxMmr;
    player.statInfo.mmr = mmr.mmr();
    // With a best of 1500, a push of 1600 raises it to 1600 and a push of 1200 leaves it.
    if (before < mmr.mmr()) player.statInfo.maxMmr = mmr.mmr();
}

void ApplySeasonChange(PlayerData& player, const msg::RspSeasonChange& change) {
    player.SeasonId = change.newseason();
}

void UpdateUnlockCardNum(PlayerData& player, const ItemDataManager& items) {
    player.statInfo.unlockCardNum = int32_t(items.GetMaxLevelCards().size());
}

}  // namespace LogicData
