// The always-on proxy's pushes: player records, the lobby models (and their renewal after a
// restart), the requests it sends, and the tutorial triggers.
#include "shell/proxies/CommonMsgProxy.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "shell/ShellFixtures_testutil.h"

namespace Game {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Testing::ClientHarness;
using Testing::Log;
using ::Testing::ScriptedGameServer;
using ::Testing::ServerReply;

// A body with nothing set but the error result: whatever else a handler reads from it is a default
// value.
msg::CSRspBody Failed() {
    msg::CSRspBody body;
    body.set_errcode(msg::FAIL);
    return body;
}

// Googletest builds a new fixture object for each test, so the player record, the model log and
// the registry's instance number start afresh every time.
class CommonMsgProxyTest : public ::testing::Test {
  protected:
    // A fatal failure here makes googletest skip the test body, so the tests can rely on the
    // harness having started.
    void SetUp() override { ASSERT_TRUE(h.StartToLogin()); }
    // Hands the message to the connector directly, with no server involved. The tests check the
    // effects right after the call, without running a frame in between.
    void Dispatch(msg::CSMsgID id, msg::CSRspBody body = {}) {
        h.root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(id, std::move(body)));
    }
    // Dereferences the fake record unchecked, so it works only while the harness supplies player
    // data; the test without that data builds its own harness.
    Testing::FakePlayerData& player() { return *h.playerData->data; }
    ClientHarness h;
};

// Each push, with success and with an error result: what reaches the records and the models.
TEST_F(CommonMsgProxyTest, PushesFeedTheRecordsAndModelsOnlyAsTheirResultAllows) {
    // One push and its exact outcome: both logs are compared whole, so an unexpected extra call
    // fails the row just as a missing one does.
    struct Case {
        msg::CSMsgID id;
        bool failed;
        Log playerCalls;
        Log modelCalls;
        // Null means the row does not look at the log; it does not claim that no error was
        // written.
        const char* errorLine;
    };
    // The number before the colon is the model instance that took the call, 1 until the registry
    // renews. A successful RSP_UPDATE_CARDS gives "cards:update" on the record and "1:card-bag" on
    // the models, and a failed one gives neither. The rows marked failed that still list model
    // calls (activity state, shop refresh, season change) pin down that these handlers apply the
    // push whatever its result.
    const Case cases[] = {
        {msg::RSP_SYNC_ITEMS, false, {"items"}, {}, nullptr},
        {msg::RSP_SYNC_ITEMS, true, {}, {}, nullptr},
        {msg::RSP_UPDATE_ITEMS, false, {"items:update"}, {}, nullptr},
        {msg::RSP_SYNC_CARDS, false, {"cards"}, {"1:card-bag"}, nullptr},
        {msg::RSP_UPDATE_CARDS, false, {"cards:update"}, {"1:card-bag"}, nullptr},
        {msg::RSP_UPDATE_CARDS, true, {}, {}, nullptr},
        {msg::RSP_SYNC_KING, false, {"kings"}, {}, nullptr},
        {msg::RSP_UPDATE_KING, false, {"kings:update"}, {}, nullptr},
        {msg::RSP_UPDATE_KING, true, {}, {}, nullptr},
        {msg::RSP_MAIL_PROFILE, false, {}, {"1:mail:replace", "1:mail:ready"}, nullptr},
        {msg::RSP_MAIL_PROFILE, true, {}, {}, "邮件基础信息获取失败"},
        {msg::RSP_MAIL_NEW_MAIL, false, {}, {"1:mail:new"}, nullptr},
        {msg::RSP_MAIL_NEW_MAIL, true, {}, {}, nullptr},
        {msg::RSP_NOTICE_INFO, false, {}, {"1:notices"}, nullptr},
        {msg::RSP_NOTICE_INFO, true, {}, {}, "获取新闻失败"},
        {msg::RSP_ACT_CHANGE_STATE, true, {}, {"1:act-state"}, nullptr},  // no result test
        {msg::RSP_ACT_BOX_INFO, false, {}, {"1:box"}, nullptr},
        {msg::RSP_ACT_BOX_INFO, true, {}, {}, "同步宝箱信息"},
        {msg::RSP_VIP_CARD_INFO, false, {}, {"1:vip"}, nullptr},
        {msg::RSP_VIP_CARD_INFO, true, {}, {}, "获取月卡信息失败"},
        {msg::RSP_SYNC_BLT_PASS_INFO, false, {}, {"1:pass"}, nullptr},
        {msg::RSP_SYNC_BLT_PASS_INFO, true, {}, {}, "获取通行证信息失败"},
        {msg::RSP_REFRESH_SHOP, true, {}, {"1:shop", "1:gift-shop"}, nullptr},
        {msg::RSP_SEASON_CHANGE, true, {}, {"1:season", "1:rank-season"}, nullptr},
    };
    for (const Case& c : cases) {
        // The rows share the same assertion lines, so the trace is what tells which message and
        // which result failed.
        SCOPED_TRACE(std::to_string(c.id) + (c.failed ? " failed" : " ok"));
        // One harness serves all the rows; without clearing both logs the entries of earlier rows
        // would break the exact comparisons.
        player().calls.clear();
        h.models->log.clear();
        // Has to exist before the dispatch, because the handler writes its error line while the
        // dispatch runs.
        LogCapture log;
        Dispatch(c.id, c.failed ? Failed() : msg::CSRspBody{});
        EXPECT_EQ(player().calls, c.playerCalls);
        EXPECT_EQ(h.models->log, c.modelCalls);
        if (c.errorLine) EXPECT_TRUE(log.Has(LogLevel::Error, c.errorLine));
    }
}

TEST_F(CommonMsgProxyTest, CardSyncCountsTheOwnedSeries) {
    // The fake offers 7 and the sync must store that number in unlockCardNum, although the message
    // body itself is empty.
    player().maxLevelCards = 7;
    Dispatch(msg::RSP_SYNC_CARDS);
    EXPECT_EQ(player().unlockCardNum, 7);
}

TEST_F(CommonMsgProxyTest, LevelRankScoreAndSeasonWriteThePlayerRecord) {
    msg::CSRspBody lv;
    lv.mutable_rsplvandexp()->set_lv(12);
    lv.mutable_rsplvandexp()->set_exp(340);
    Dispatch(msg::RSP_SYNC_LV_AND_EXP, lv);
    EXPECT_EQ(player().lv, 12);
    EXPECT_EQ(player().exp, 340);

    // Below the stored maximum: the score falls, the maximum stays; above it: both rise.
    player().maxMmr_ = 1500;
    msg::CSRspBody mmr;
    mmr.mutable_rspmmr()->set_mmr(1200);
    Dispatch(msg::RSP_SYNC_MMR, mmr);
    EXPECT_EQ(player().mmr_, 1200);
    EXPECT_EQ(player().maxMmr_, 1500);
    // Dispatch takes its body by value, so the same object can be changed and sent again.
    mmr.mutable_rspmmr()->set_mmr(1800);
    Dispatch(msg::RSP_SYNC_MMR, mmr);
    EXPECT_EQ(player().mmr_, 1800);
    EXPECT_EQ(player().maxMmr_, 1800);

    msg::CSRspBody season;
    season.mutable_seasonchange()->set_newseason(9);
    Dispatch(msg::RSP_SEASON_CHANGE, season);
    EXPECT_EQ(player().season, 9);
    // Each score push refreshes the tiers, also the one to 1200 that left the maximum alone, hence
    // two entries. The season model is told before the rank model.
    EXPECT_EQ(h.models->log, (Log{"1:lv", "1:tiers", "1:tiers", "1:season", "1:rank-season"}));
}

// Built without the fixture because the player data has to be switched off before the start to
// login, which the fixture's SetUp would already have done.
TEST(CommonMsgProxyNoRoot, WithoutPlayerDataOnlyTheRankModelHearsOfTheSeason) {
    ClientHarness h;
    h.playerData->make = false;
    ASSERT_TRUE(h.StartToLogin());
    auto dispatch = [&](msg::CSMsgID id) {
        h.root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(id));
    };
    // Without a record the level, score and card pushes must stop before they reach a model, and
    // the season push must skip the season model yet still tell the rank model.
    for (auto id :
         {msg::RSP_SYNC_LV_AND_EXP, msg::RSP_SYNC_MMR, msg::RSP_SYNC_CARDS, msg::RSP_SEASON_CHANGE})
        dispatch(id);
    EXPECT_EQ(h.models->log, (Log{"1:rank-season"}));
}

TEST_F(CommonMsgProxyTest, RequestsReachTheServer) {
    ScriptedGameServer server;
    // The connection has to be up before the pushes are queued, since here they travel through the
    // server and not through Dispatch.
    ASSERT_TRUE(h.ConnectTo(server));
    // Mail ready: exactly one mail-profile request; shop refresh: the shop list even on an error.
    server.Push(ServerReply::Of(msg::RSP_MAIL_READY));
    server.Push(ServerReply::Of(msg::RSP_REFRESH_SHOP, Failed()));
    // Both requests are consequences of pushes, so frames are run until the server has counted one
    // of each.
    ASSERT_TRUE(h.PumpUntil([&] {
        return server.requestCount(msg::REQ_MAIL_PROFILE) == 1 &&
               server.requestCount(msg::REQ_SHOP_LIST) == 1;
    }));
    GameRoot::GetCommonProxy()->ReqGetVipCardInfo();
    EXPECT_TRUE(server.WaitForRequests(msg::REQ_VIP_CARD_INFO, 1));
    h.Tick();
    // Counted again after a further request has arrived and another frame has run, because the
    // wait above ends at the first request and would not notice a later duplicate.
    EXPECT_EQ(server.requestCount(msg::REQ_MAIL_PROFILE), 1u);
    EXPECT_EQ(h.models->log, (Log{"1:shop", "1:gift-shop"}));
}

TEST_F(CommonMsgProxyTest, AfterARestartThePushesFeedTheRenewedModels) {
    Dispatch(msg::RSP_MAIL_NEW_MAIL);
    h.models->Initialize();  // the login state's restart renews the registry
    Dispatch(msg::RSP_MAIL_NEW_MAIL);
    Dispatch(msg::RSP_ACT_CHANGE_STATE);
    // The prefix changes from 1 to 2 with the renewal: a proxy that held on to its first model set
    // would log "1:mail:new" twice.
    EXPECT_EQ(h.models->log, (Log{"1:mail:new", "2:mail:new", "2:act-state"}));
    // Three pushes but two fetches: the set is kept between pushes and taken again only after the
    // renewal.
    EXPECT_EQ(h.models->fetches, 2);
}

TEST_F(CommonMsgProxyTest, GuideSyncOpensOrClosesTheSeriesTriggers) {
    Log triggers;
    // Type 1 opens the listed series; the second body leaves the type unset, which closes them.
    msg::CSRspBody open;
    open.mutable_rspsyncguide()->set_type(1);
    open.mutable_rspsyncguide()->add_list(3);
    open.mutable_rspsyncguide()->add_list(5);
    msg::CSRspBody close;
    close.mutable_rspsyncguide()->add_list(4);
    Dispatch(msg::RSP_SYNC_ADD_GUIDE, open);  // no tutorial system: nothing happens
    // The factory must be in place before CreateTutorialSystem, so that the system made is the
    // recording one.
    ShellHooks::SetTutorialFactory(
        [&] { return std::make_unique<Testing::RecordingTutorial>(&triggers); });
    h.root->CreateTutorialSystem();
    Dispatch(msg::RSP_SYNC_ADD_GUIDE, open);
    Dispatch(msg::RSP_SYNC_ADD_GUIDE, close);
    Dispatch(msg::RSP_SYNC_ADD_GUIDE, msg::CSRspBody{});  // an empty list does nothing
    // The first dispatch of the open body left no trace: it is not kept for the system created
    // afterwards, otherwise 3 and 5 would appear twice.
    EXPECT_EQ(triggers, (Log{"open:3", "open:5", "close:4"}));
}

}  // namespace
}  // namespace Game
