// The player record's rules: the login answer's field map, the level, rating and season pushes.
#include "data/player/PlayerData.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace LogicData {
namespace {

// A complete answer in which the fields carry different values, so that two fields swapped in the
// map would show. The error code is left unset, which ApplyLoginResponse takes as success.
msg::CSRspBody Login() {
    msg::CSRspBody body;
    msg::LoginResp* l = body.mutable_loginresp();
    l->set_nickname("Wanderer");
    l->set_playerid("role-9");
    l->set_userid("user-3");
    l->set_lv(12);
    l->set_exp(340);
    l->mutable_ornamentinfo()->set_head(601001);
    l->mutable_ornamentinfo()->set_headframe(602001);
    l->mutable_ornamentinfo()->set_kanban(603001);
    l->mutable_statinfo()->set_mmr(1500);
    l->mutable_statinfo()->set_maxmmr(1400);  // below mmr: stored unchanged
    l->mutable_statinfo()->set_registertime(1690000000);
    l->mutable_statinfo()->set_winrankcount(7);
    l->mutable_statinfo()->set_totalrankcount(11);
    l->mutable_statinfo()->set_rankseason(4);
    l->set_lastchangenametime(1700000000);
    return body;
}

TEST(PlayerRecord, TheLoginAnswerFillsTheRecordThroughItsFieldMap) {
    PlayerData p;
    // Set beforehand to a value that appears nowhere in the answer, so finding 23 afterwards shows
    // that login does not write this field.
    p.statInfo.unlockCardNum = 23;
    ASSERT_TRUE(ApplyLoginResponse(p, Login()));
    EXPECT_EQ(p.nickName, "Wanderer");
    EXPECT_EQ(p.playerId, "role-9");
    EXPECT_EQ(p.userId, "user-3");
    EXPECT_TRUE(p.isInitData);
    EXPECT_EQ(p.currLv, 12);
    EXPECT_EQ(p.currLvExp, 340);
    EXPECT_EQ(p.ornamentInfo.headId, 601001);
    EXPECT_EQ(p.ornamentInfo.headFrameId, 602001);
    EXPECT_EQ(p.ornamentInfo.signBoardId, 603001);
    EXPECT_EQ(p.statInfo.mmr, 1500);
    EXPECT_EQ(p.statInfo.maxMmr, 1400);
    EXPECT_EQ(p.statInfo.registerTime, 1690000000);
    EXPECT_EQ(p.statInfo.winRankNum, 7);
    EXPECT_EQ(p.statInfo.totalRankNum, 11);
    EXPECT_EQ(p.statInfo.unlockCardNum, 23);  // kept
    EXPECT_EQ(p.lastChangeNameTime, 1700000000);
    EXPECT_EQ(p.SeasonId, 4);
}

TEST(PlayerRecord, AFailedOrIncompleteLoginAnswerLosesNothing) {
    PlayerData p;
    p.nickName = "Before";
    msg::CSRspBody refused = Login();
    // The refused answer still carries a full LoginResp, so the error code alone must stop it.
    refused.set_errcode(msg::FAIL);
    EXPECT_FALSE(ApplyLoginResponse(p, refused));
    EXPECT_EQ(p.nickName, "Before");
    EXPECT_FALSE(p.isInitData);

    // Non-zero starting values matter here: an absent protobuf sub-message reads as zeros, and
    // copying those over a fresh record would go unnoticed.
    p.ornamentInfo.headId = 5;
    p.statInfo.mmr = 900;
    p.SeasonId = 3;
    msg::CSRspBody partial = Login();
    partial.mutable_loginresp()->clear_ornamentinfo();
    partial.mutable_loginresp()->clear_statinfo();
    Platform::LogCapture log;
    ASSERT_TRUE(ApplyLoginResponse(p, partial));
    EXPECT_EQ(p.nickName, "Wanderer");
    EXPECT_EQ(p.ornamentInfo.headId, 5);
    EXPECT_EQ(p.statInfo.mmr, 900);
    EXPECT_EQ(p.SeasonId, 3);
    // One warning for each missing sub-message. The season that is skipped along with StatInfo
    // adds none of its own.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2u);
}

TEST(PlayerRecord, RatingPushesNeverLowerTheBest) {
    struct Case {
        int32_t pushed;
        int32_t mmr;
        int32_t maxMmr;
    };
    // The pushes lie below, at and above the best of 1500. They all differ from the starting mmr
    // of 1400, so the current rating must change each time.
    for (const Case c : {Case{1200, 1200, 1500}, Case{1500, 1500, 1500}, Case{1600, 1600, 1600}}) {
        // A new record for each case keeps one case's raised best out of the next.
        PlayerData p;
        p.statInfo.mmr = 1400;
        p.statInfo.maxMmr = 1500;
        msg::SyncMmr push;
        push.set_mmr(c.pushed);
        ApplyMmr(p, push);
        EXPECT_EQ(p.statInfo.mmr, c.mmr) << c.pushed;
        EXPECT_EQ(p.statInfo.maxMmr, c.maxMmr) << c.pushed;
    }
    PlayerData p;
    msg::SyncLvAndExp lv;
    lv.set_lv(3);
    lv.set_exp(9);
    ApplyLvAndExp(p, lv);
    msg::RspSeasonChange season;
    // The record is still at season 0, so the old season does not match it; only the new one is
    // used.
    season.set_oldseason(4);
    season.set_newseason(5);
    ApplySeasonChange(p, season);
    EXPECT_EQ(p.currLv, 3);
    EXPECT_EQ(p.currLvExp, 9);
    EXPECT_EQ(p.SeasonId, 5);
}

}  // namespace
}  // namespace LogicData
