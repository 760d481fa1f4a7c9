// The lobby proxy: every sender's packet as the server decodes it, and the answers' failure and
// success branches (tips, log lines, what reaches the screens and the records).
#include "lobby/core/HomeMsgProxy.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>

#include "lobby/LobbyFixtures_testutil.h"
#include "platform/log/Log.h"
#include "shell/sdk/PayManager.h"

namespace Lobby {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Testing::Log;

// Tests share a started harness and one proxy bound to its connector. Answers are injected through
// Dispatch, and results are read from the harness's recorded tips, receiver calls, rewards and
// state changes.
class HomeMsgProxyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come first: the root and its connector, which the proxy is bound to below, are
        // available once the start has succeeded. A failed ASSERT here ends SetUp before they are
        // touched.
        ASSERT_TRUE(l.h.StartToLogin());
        proxy.OnInit(l.h.root->connector());
    }
    // Undoes OnInit while the harness is still alive, because TearDown runs before the fixture's
    // members are destroyed.
    void TearDown() override { proxy.OnDispose(); }
    // Goes through the connector's dispatch and not straight to a handler, so a missing or wrong
    // row in BuildMsgHandlers fails these tests too. The default body has no errcode and is
    // therefore a success.
    void Dispatch(msg::CSMsgID id, msg::CSRspBody body = {}) {
        l.h.root->connector()->ManulayDispatch(Net::MsgNode::CreateFromRsp(id, std::move(body)));
    }
    // Takes a plain number so that the tables can state the value on the wire, independent of the
    // enumerator's name.
    static msg::CSRspBody WithCode(int code) {
        msg::CSRspBody body;
        body.set_errcode(static_cast<msg::RESULT>(code));
        return body;
    }
    // Declared before the proxy, so it is destroyed after it; the proxy does not outlive the
    // connector it was given.
    Testing::LobbyHarness l;
    HomeMsgProxy proxy;
};

// Each sender, called once against the scripted server: the identifier and the whole body.
TEST_F(HomeMsgProxyTest, SendersWriteTheirIdentifierAndOnlyTheirBodyField) {
    ::Testing::ScriptedGameServer server;
    server.SetAnswerHeartbeat(false);  // no answers: nothing decoded while the process ends
    ASSERT_TRUE(l.h.ConnectTo(server));
    struct Case {
        const char* name;
        std::function<void(HomeMsgProxy&)> send;
        msg::CSMsgID id;
        std::function<void(msg::CSReqBody&)> body;  // the expected body; none: empty
    };
    // The same deck is sent and expected. The lambdas capture it by value, so the two sides hold
    // separate copies.
    msg::Deck deck;
    deck.set_name("main");
    deck.add_cardtypes(12);
    const Case cases[] = {
        {"ReqMatch", [](HomeMsgProxy& p) { p.ReqMatch(7); }, msg::REQ_MATCH,
         [](msg::CSReqBody& b) { b.mutable_reqmatch()->set_deckid(7); }},
        {"ReqMatchCancel", [](HomeMsgProxy& p) { p.ReqMatchCancel(); }, msg::REQ_MATCH_CANCEL, {}},
        {"ReqGetDecks", [](HomeMsgProxy& p) { p.ReqGetDecks(); }, msg::REQ_GET_DECKS, {}},
        {"ReqPlayerBaseInfo",
         [](HomeMsgProxy& p) { p.ReqPlayerBaseInfo(); },
         msg::REQ_EXTRA_DATAS,
         {}},
        {"ReqSetDecks", [deck](HomeMsgProxy& p) { p.ReqSetDecks(3, deck); }, msg::REQ_SET_DECK,
         [deck](msg::CSReqBody& b) {
             // The first argument of ReqSetDecks, 3, has to appear as the deck id, and the deck
             // beside it unchanged.
             b.mutable_reqsetdeck()->set_deckid(3);
             *b.mutable_reqsetdeck()->mutable_deckinfo() = deck;
         }},
        {"ReqDelDecks", [](HomeMsgProxy& p) { p.ReqDelDecks(4); }, msg::REQ_DEL_DECK,
         [](msg::CSReqBody& b) { b.mutable_reqdeldeck()->set_deckid(4); }},
        {"ReqGetHomeGmList",
         [](HomeMsgProxy& p) { p.ReqGetHomeGmList(); },
         msg::REQ_OUTSIDE_GM_LIST,
         {}},
        {"ReqSendHomeGm", [](HomeMsgProxy& p) { p.ReqSendHomeGm("additem 1 2"); },
         msg::REQ_OUTSIDE_DEBUG_GM,
         [](msg::CSReqBody& b) { b.mutable_reqdegbugm()->set_value("additem 1 2"); }},
        {"ReqMailDetail", [](HomeMsgProxy& p) { p.ReqMailDetail("m1"); }, msg::REQ_MAIL_LIST,
         [](msg::CSReqBody& b) { b.mutable_reqmailset()->add_mailids("m1"); }},
        {"ReqMailRead", [](HomeMsgProxy& p) { p.ReqMailRead("m2"); }, msg::REQ_MAIL_READ,
         [](msg::CSReqBody& b) { b.mutable_reqmailop()->set_mailid("m2"); }},
        {"ReqMailReceive", [](HomeMsgProxy& p) { p.ReqMailReceive("m3"); }, msg::REQ_MAIL_RECEIVE,
         [](msg::CSReqBody& b) { b.mutable_reqmailop()->set_mailid("m3"); }},
        {"ReqMailDelete", [](HomeMsgProxy& p) { p.ReqMailDelete("m4"); }, msg::REQ_MAIL_DELETE,
         [](msg::CSReqBody& b) { b.mutable_reqmailop()->set_mailid("m4"); }},
        {"ReqMailReceiveAll",
         [](HomeMsgProxy& p) { p.ReqMailReceiveAll(); },
         msg::REQ_MAIL_RECEIVE_ALL,
         {}},
        {"ReqMailDeleteAll",
         [](HomeMsgProxy& p) { p.ReqMailDeleteAll(); },
         msg::REQ_MAIL_DELETE_ALL,
         {}},
        {"ReqChangeRoleName", [](HomeMsgProxy&) { HomeMsgProxy::ReqChangeRoleName("Ann"); },
         msg::REQ_CHANGE_NAME,
         [](msg::CSReqBody& b) { b.mutable_reqchangename()->set_name("Ann"); }},
        {"ReqUseItem", [](HomeMsgProxy& p) { p.ReqUseItem(11, 2, 5); }, msg::REQ_USE_ITEM,
         [](msg::CSReqBody& b) {
             // Three different numbers, so swapped arguments show up: ReqUseItem(11, 2, 5) must
             // give type 5, id 11 and count 2.
             b.mutable_requseitem()->set_type(5);
             b.mutable_requseitem()->mutable_item()->set_id(11);
             b.mutable_requseitem()->mutable_item()->set_count(2);
         }},
        {"ReqDragCardPackge", [](HomeMsgProxy& p) { p.ReqDragCardPackge(301, 10); },
         msg::REQ_DRAW_CARD_PACKAGE,
         [](msg::CSReqBody& b) {
             b.mutable_drawcardpackage()->mutable_consume()->set_id(301);
             b.mutable_drawcardpackage()->mutable_consume()->set_count(10);
         }},
        {"ReqGetShopList", [](HomeMsgProxy& p) { p.ReqGetShopList(); }, msg::REQ_SHOP_LIST, {}},
        {"ReqShopBuy(goods)",
         [](HomeMsgProxy& p) {
             // Covers both overloads at once, since the one taking a goods entry forwards to the
             // one taking numbers.
             p.ReqShopBuy(GoodItemRef{2, 9}, 3);
         },
         msg::REQ_SHOP_BUY,
         [](msg::CSReqBody& b) {
             b.mutable_reqbuygoods()->set_shopid(2);
             b.mutable_reqbuygoods()->set_goodsid(9);
             b.mutable_reqbuygoods()->set_num(3);
         }},
        {"ReqOrderID", [](HomeMsgProxy& p) { p.ReqOrderID(6); }, msg::REQ_ORDER_ID,
         [](msg::CSReqBody& b) { b.mutable_reqorderid()->set_channeltype(6); }},
        {"ReqGetActState", [](HomeMsgProxy& p) { p.ReqGetActState(); }, msg::REQ_ACT_STATE, {}},
        {"ReqGetActBoxInfo",
         [](HomeMsgProxy& p) { p.ReqGetActBoxInfo(); },
         msg::REQ_ACT_BOX_INFO,
         {}},
        {"ReqGetActBoxReceive", [](HomeMsgProxy& p) { p.ReqGetActBoxReceive(8); },
         msg::REQ_ACT_BOX_RECEIVE, [](msg::CSReqBody& b) { b.mutable_reqactboxrecv()->set_id(8); }},
        {"ReqChangeOrnament",
         [](HomeMsgProxy& p) {
             // The initialiser is positional: head 1001, frame 2001, sign board 3, the last of
             // which is expected as kanban below.
             p.ReqChangeOrnament(LogicData::OrnamentInfo{1001, 2001, 3});
         },
         msg::REQ_CHANGE_ORNAMENT,
         [](msg::CSReqBody& b) {
             msg::OrnamentInfo* info = b.mutable_changeornament()->mutable_info();
             info->set_head(1001);
             info->set_headframe(2001);
             info->set_kanban(3);
         }},
        {"ReqCancelAccount", [](HomeMsgProxy& p) { p.ReqCancelAccount(); }, msg::REQ_CANCEL_ACCOUNT,
         [](msg::CSReqBody& b) { b.mutable_cancelaccount(); }},
        {"ReqUpGradeCard", [](HomeMsgProxy& p) { p.ReqUpGradeCard(77); }, msg::REQ_UPGRADE_CARD,
         [](msg::CSReqBody& b) { b.mutable_upgradecard()->set_itemid(77); }},
        {"ReqGetBattlePassInfo",
         [](HomeMsgProxy& p) { p.ReqGetBattlePassInfo(); },
         msg::REQ_BATTLE_PASS_INFO,
         {}},
        {"ReqActivityCheckInData", [](HomeMsgProxy& p) { p.ReqActivityCheckInData(); },
         msg::REQ_CHECK_IN_DATA, [](msg::CSReqBody& b) { b.mutable_checkindata(); }},
        {"ReqActivityDoCheckIn", [](HomeMsgProxy& p) { p.ReqActivityDoCheckIn(4, 12); },
         msg::REQ_DO_CHECK_IN,
         [](msg::CSReqBody& b) {
             b.mutable_docheckin()->set_planid(4);
             b.mutable_docheckin()->set_targetcount(12);
         }},
        {"ReqBattlePassReward",
         [](HomeMsgProxy& p) {
             // Deliberately unsorted: the comparison respects list order, so a sender that sorted
             // the ids would fail.
             p.ReqBattlePassReward({5, 2, 9});
         },
         msg::REQ_BATTLE_PASS_REWARD,
         [](msg::CSReqBody& b) {
             for (int id : {5, 2, 9}) b.mutable_reqbltpassreward()->add_receiveid(id);
         }},
        {"ReqSeasonEval", [](HomeMsgProxy& p) { p.ReqSeasonEval(3); }, msg::REQ_SEASON_EVAL,
         [](msg::CSReqBody& b) { b.mutable_seasoneval()->set_season(3); }},
        {"ReqSeasonAwardInfo",
         [](HomeMsgProxy& p) { p.ReqSeasonAwardInfo(); },
         msg::REQ_SEASON_AWARD_INFO,
         {}},
        {"ReqTakeSeasonAward", [](HomeMsgProxy& p) { p.ReqTakeSeasonAward(5); },
         msg::REQ_TAKE_SEASON_AWARD,
         [](msg::CSReqBody& b) { b.mutable_takeseasonaward()->set_rankid(5); }},
        {"ReqTempBuyVIPCard", [](HomeMsgProxy& p) { p.ReqTempBuyVIPCard(2); },
         msg::REQ_TEMP_BUY_VIP_CARD,
         [](msg::CSReqBody& b) { b.mutable_reqbuyvipcard()->set_id(2); }},
    };
    // The requests are sent back to back before any is examined. Their order of arrival is then
    // the order of the table, which is what lets request i be compared with case i.
    for (const Case& c : cases) c.send(proxy);
    const size_t count = std::size(cases);
    // Waits for at least the expected number, so one surplus request does not cause a timeout; the
    // exact comparison below reports it instead.
    ASSERT_TRUE(l.h.PumpUntil([&] { return server.requests().size() >= count; }));
    const auto requests = server.requests();
    // Fatal on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(requests.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(requests[i].id(), cases[i].id);
        // Checked before the comparison, since a body that was not decoded would otherwise be
        // compared as if it were the packet's content.
        ASSERT_TRUE(requests[i].bodyDecoded);
        msg::CSReqBody expected;
        // Cases without a body function leave expected as a default message, which demands that
        // the request carries no body field at all.
        if (cases[i].body) cases[i].body(expected);
        // Equals takes field presence into account, so a stray sub-message makes the bodies differ
        // even if its values are defaults. On failure the received body is printed.
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(requests[i].body, expected))
            << requests[i].body.ShortDebugString();
    }
    // The empty sub-messages are on the wire, not merely defaulted.
    for (const auto& request : requests) {
        if (request.id() == msg::REQ_CHECK_IN_DATA) EXPECT_TRUE(request.body.has_checkindata());
        if (request.id() == msg::REQ_CANCEL_ACCOUNT) EXPECT_TRUE(request.body.has_cancelaccount());
    }
}

// The harness has a connector but no server connection, so the line comes from the connector's own
// Send and not from SendThrough's warning about a missing connector. No unsent list is set, so the
// request is simply lost.
TEST_F(HomeMsgProxyTest, SendingWhileDisconnectedDropsThePacketWithTheConnectorsLine) {
    // Created before the call, so that the line written during ReqMatch is captured.
    LogCapture log;
    proxy.ReqMatch(1);
    EXPECT_TRUE(log.Contains("Network Disconnect! "));
}

// The failure column: which code opens which tip, which writes which line, and that a failed
// answer reaches no screen.
TEST_F(HomeMsgProxyTest, FailedAnswersOpenTheirTipOrWriteTheirLineAndChangeNothing) {
    // One row is one refused answer: the code sent, the tip it must open and the error line it
    // must write.
    struct Case {
        msg::CSMsgID id;
        int code;
        int tip;            // 0: none
        const char* error;  // nullptr: no error line at all
        // Only the first row sets this, to 1, for the do-nothing action that the MATCH_DECK tip is
        // given.
        size_t tipActions = 0;
    };
    // Codes are written as numbers to pin the protocol values. The shop rows probe the edge of the
    // tip's range: 2070001 and 2070006 lie inside, 2070007 just past it. RSP_MATCH_SUCCESS has no
    // row because its handler ignores the code.
    const Case cases[] = {
        {msg::RSP_MATCH, 202001, 2020001, nullptr, 1},
        {msg::RSP_MATCH, 202002, 2060001, nullptr},
        {msg::RSP_MATCH, 202003, 0, nullptr},
        {msg::RSP_MATCH_CANCEL, 1, 0, nullptr},
        {msg::RSP_DECKS, 1, 0, nullptr},
        {msg::RSP_SET_DECK, 2040003, 10012, nullptr},
        {msg::RSP_SET_DECK, 1, 0, nullptr},
        {msg::RSP_SYNC_GM_List, 1, 0, nullptr},
        {msg::RSP_DEBUG_GM, 1, 0, "GM指令执行失败"},
        {msg::RSP_MAIL_LIST, 1, 0, "邮件详细内容获取失败"},
        {msg::RSP_MAIL_READ, 1, 0, nullptr},
        {msg::RSP_MAIL_RECEIVE, 1, 0, "邮件附件领取失败"},
        {msg::RSP_MAIL_RECEIVE_ALL, 1, 0, "所有邮件附件领取失败"},
        {msg::RSP_MAIL_DELETE, 1, 0, "邮件删除失败"},
        {msg::RSP_MAIL_DELETE_ALL, 1, 0, "删除所有邮件失败"},
        {msg::RSP_MAIL_DEL_MAIL, 1, 0, nullptr},
        {msg::RSP_USE_ITEM, 1, 0, "使用道具失败"},
        {msg::RSP_CHANGE_NAME, 13, 10012, "改名失败"},
        {msg::RSP_CHANGE_NAME, 2050003, 0, "改名失败"},
        {msg::RSP_DRAW_CARD_PACKAGE, 1, 0, "使用道具失败"},
        {msg::RSP_SHOP_LIST, 1, 0, "获取商品列表失败"},
        {msg::RSP_SHOP_BUY, 2070001, 2090002, "购买商品失败"},
        {msg::RSP_SHOP_BUY, 2070006, 2090002, "购买商品失败"},
        {msg::RSP_SHOP_BUY, 2070007, 0, "购买商品失败"},
        {msg::RSP_ORDER_ID, 1, 0, "获取商品订单失败"},
        {msg::RSP_PAR_RESULT, 1, 0, "购买商品失败"},
        {msg::RSP_ACT_STATE, 1, 0, "获取活动状态失败"},
        {msg::RSP_ACT_BOX_RECV, 1, 0, "获取每日宝箱奖励失败"},
        {msg::RSP_CHANGE_ORNAMENT, 1, 0, "修改头像信息失败"},
        {msg::RSP_UPGRADE_CARD, 1, 0, "卡牌升级失败"},
        {msg::RSP_CANCEL_ACCOUNT, 1, 0, "注销账号失败"},
        {msg::RSP_CHECK_IN_DATA, 1, 0, "获取签到信息失败"},
        {msg::RSP_DO_CHECK_IN, 1, 0, "执行签到失败"},
        {msg::RSP_BLT_PASS_LV_UPDATE, 1, 0, "获取通行证等级失败"},
        {msg::RSP_BLT_PASS_REWARD, 1, 0, "获取通行证奖励失败"},
        {msg::RSP_SEASON_EVAL, 1, 0, "获取赛季结算失败"},
        {msg::RSP_SEASON_AWARD_INFO, 1, 0, "获取赛季奖励信息失败"},
        {msg::RSP_TAKE_SEASON_AWARD, 1, 0, "获取领取赛季奖励失败"},
        {msg::RSP_TEMP_BUY_VIP_CARD, 1, 0, "购买月卡失败"},
    };
    // Without a data manager the handlers would skip the player record, and the checks that it
    // stays unchanged would pass for the wrong reason.
    auto* data = LogicData::LogicDataManager::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " code " + std::to_string(c.code));
        // The harness and the record are shared by all rows, so their traces are cleared before
        // each one; otherwise a tip or a call from one row would be counted in the next.
        l.h.tips->opened.clear();
        l.receivers->log.clear();
        l.rewards.opened.clear();
        data->mainPlayer().lastChangeNameTime = 0;
        data->mainPlayer().ornamentInfo = {};
        // Made anew in each pass, so the count of error lines below covers this row alone.
        LogCapture log;
        msg::CSRspBody body = WithCode(c.code);
        // Marker values placed in every refused body. A handler that wrote the record in spite of
        // the code would leave 99 or 5 there, which the checks for 0 further down would catch.
        body.mutable_rspchangename()->set_changetime(99);
        body.mutable_changeornament()->mutable_info()->set_head(5);
        Dispatch(c.id, body);
        if (c.tip) {
            // Exactly one tip, and fatal otherwise, since the next lines read its first entry.
            ASSERT_EQ(l.h.tips->opened.size(), 1u);
            EXPECT_EQ(l.h.tips->opened[0].id, c.tip);
            EXPECT_EQ(l.h.tips->opened[0].format, "");
            EXPECT_EQ(l.h.tips->opened[0].actions.size(), c.tipActions);
        } else {
            EXPECT_TRUE(l.h.tips->opened.empty());
        }
        if (c.error) {
            EXPECT_TRUE(log.Has(LogLevel::Error, c.error));
            // Has finds the expected text; the count makes sure that no second error line goes
            // with it.
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        }
        // A refused deck name tells the card bag; nothing else reaches a screen.
        const Log expected = c.code == 2040003 ? Log{"deck-name:error"} : Log{};
        // Compares the whole call log, so an unexpected extra call fails as well as a missing one.
        EXPECT_EQ(l.receivers->log, expected);
        EXPECT_TRUE(l.rewards.opened.empty());
        EXPECT_EQ(data->mainPlayer().lastChangeNameTime, 0);
        // Still the value set by the reset above, not the 5 in the answer.
        EXPECT_EQ(data->mainPlayer().ornamentInfo.headId, 0);
        // EnterState only queues a change, so looking at the queue is enough and no tick is
        // needed.
        EXPECT_EQ(l.h.root->pendingStateChanges(), 0u);  // no logout, no battle
    }
}

TEST_F(HomeMsgProxyTest, SuccessfulAnswersReachTheirScreensInOrder) {
    struct Case {
        msg::CSMsgID id;
        // The receiver calls in the order they must happen; an empty list demands that no screen
        // is called.
        Log calls;
        const char* info = nullptr;
    };
    // The match-found and account-cancellation answers are left to a test of their own, because
    // they change the game state instead of calling a screen.
    const Case cases[] = {
        {msg::RSP_MATCH, {"match-wait:open"}},
        {msg::RSP_MATCH_CANCEL, {"match-wait:close"}},
        {msg::RSP_DECKS, {"decks"}},
        {msg::RSP_SET_DECK, {"deck-name:sync"}, "配卡成功"},
        {msg::RSP_SYNC_GM_List, {"gm-list"}},
        {msg::RSP_DEBUG_GM, {}, "GM指令执行成功"},
        {msg::RSP_MAIL_LIST, {"mail:list"}, "RSP_MAIL_LIST"},
        {msg::RSP_MAIL_READ, {"mail:read"}},
        {msg::RSP_MAIL_RECEIVE, {"mail:receive"}},
        {msg::RSP_MAIL_RECEIVE_ALL, {"mail:receive-all"}},
        {msg::RSP_MAIL_DELETE, {"mail:delete"}},
        {msg::RSP_MAIL_DELETE_ALL, {"mail:delete-all"}},
        {msg::RSP_MAIL_DEL_MAIL, {"mail:server-delete"}},
        {msg::RSP_CHANGE_NAME, {"main:name:Ann", "rename:ok", "rename:close"}, "改名成功"},
        {msg::RSP_DRAW_CARD_PACKAGE, {"pack:effect", "pack:result"}},
        {msg::RSP_SHOP_LIST, {"shop:list", "gift:list"}},
        {msg::RSP_SHOP_BUY, {"shop:bought", "gift:bought"}},
        {msg::RSP_ACT_STATE, {"act-state"}},
        {msg::RSP_ACT_BOX_RECV, {"box-award"}},
        {msg::RSP_CHANGE_ORNAMENT, {"main:ornament"}},
        {msg::RSP_UPGRADE_CARD, {"card:level-up"}},
        {msg::RSP_CHECK_IN_DATA, {"check-in:data"}},
        {msg::RSP_DO_CHECK_IN, {"check-in:done"}},
        {msg::RSP_BLT_PASS_LV_UPDATE, {"pass:lv"}},
        {msg::RSP_SEASON_AWARD_INFO, {"rank:awards"}},
        {msg::RSP_SEASON_EVAL, {}},
        {msg::RSP_USE_ITEM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id));
        l.receivers->log.clear();
        LogCapture log;
        // No errcode is set, which the handlers read as success.
        msg::CSRspBody body;
        // Put in every body for simplicity; the rename handler is the one that reads it, giving
        // "main:name:Ann".
        body.mutable_rspchangename()->set_name("Ann");
        Dispatch(c.id, body);
        // Order counts in this comparison: the rename window must close last, and the pack's
        // effect must precede its result.
        EXPECT_EQ(l.receivers->log, c.calls);
        if (c.info) EXPECT_TRUE(log.Has(LogLevel::Info, c.info));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(HomeMsgProxyTest, RewardAnswersOpenThePopupWithTheirItems) {
    // Generic because it fills the item lists of five different messages. The two items differ in
    // both id and count, so that a swapped order can be noticed.
    auto items = [](auto* list) {
        msg::Item* a = list->Add();
        a->set_id(1);
        a->set_count(100);
        msg::Item* b = list->Add();
        b->set_id(2);
        b->set_count(20);
    };
    // One body per answer, each with just its own list filled. A handler that read another
    // answer's field would find it empty and fail the size check.
    msg::CSRspBody shop, pay, pass, season, vip;
    items(shop.mutable_rspbuygoods()->mutable_items());
    items(pay.mutable_payresult()->mutable_items());
    items(pass.mutable_rspbltpassaward()->mutable_awards());
    items(season.mutable_takeseasonaward()->mutable_awards());
    items(vip.mutable_rspbuyvipcard()->mutable_awards());
    const std::pair<msg::CSMsgID, msg::CSRspBody> cases[] = {
        {msg::RSP_SHOP_BUY, shop},         {msg::RSP_PAR_RESULT, pay},
        {msg::RSP_BLT_PASS_REWARD, pass},  {msg::RSP_TAKE_SEASON_AWARD, season},
        {msg::RSP_TEMP_BUY_VIP_CARD, vip},
    };
    for (const auto& [id, body] : cases) {
        SCOPED_TRACE(std::to_string(id));
        l.rewards.opened.clear();
        Dispatch(id, body);
        // Both sizes are fatal checks, as the lines after them index into the lists.
        ASSERT_EQ(l.rewards.opened.size(), 1u);
        ASSERT_EQ(l.rewards.opened[0].size(), 2u);
        // The count of the first item and the id of the second together confirm that the items
        // kept their order.
        EXPECT_EQ(l.rewards.opened[0][0].count(), 100);
        EXPECT_EQ(l.rewards.opened[0][1].id(), 2);
    }
}

TEST_F(HomeMsgProxyTest, RenameAndOrnamentWriteThePlayerRecord) {
    // The handlers write to this manager's main player; it has to exist before the answers are
    // dispatched.
    auto* data = LogicData::LogicDataManager::Create();
    msg::CSRspBody rename;
    rename.mutable_rspchangename()->set_name("Ann");
    // Must reach the record unchanged, as the handler stores the server's time and not the local
    // clock.
    rename.mutable_rspchangename()->set_changetime(1700000000);
    Dispatch(msg::RSP_CHANGE_NAME, rename);
    EXPECT_EQ(data->mainPlayer().lastChangeNameTime, 1700000000);

    msg::CSRspBody ornament;
    msg::OrnamentInfo* info = ornament.mutable_changeornament()->mutable_info();
    // A different value for each field, so that a mix-up between head, frame and sign board is
    // seen.
    info->set_head(1001);
    info->set_headframe(2001);
    info->set_kanban(3);
    Dispatch(msg::RSP_CHANGE_ORNAMENT, ornament);
    EXPECT_EQ(data->mainPlayer().ornamentInfo.headId, 1001);
    EXPECT_EQ(data->mainPlayer().ornamentInfo.headFrameId, 2001);
    EXPECT_EQ(data->mainPlayer().ornamentInfo.signBoardId, 3);
}

TEST_F(HomeMsgProxyTest, MatchSuccessEntersTheBattleWithTheMatchAndCancellationRestartsAtLogin) {
    msg::CSRspBody match;
    match.mutable_rspmatchsuccess()->set_mapid(42);
    match.set_errcode(msg::FAIL);  // not examined
    Dispatch(msg::RSP_MATCH_SUCCESS, match);
    // The dispatch only requests the change; ticking lets the root carry it out.
    ASSERT_TRUE(l.h.TickUntil([&] { return l.h.Contains("entered:BATTLE"); }));
    // The pointer form of any_cast gives null when the parameter has another type, which the
    // ASSERT below turns into a failure instead of an exception.
    const auto* userData =
        std::any_cast<Game::BattleStateUserData>(&l.h.state(Game::StateType::BATTLE).lastParameter);
    ASSERT_NE(userData, nullptr);
    EXPECT_EQ(userData->msg.mapid(), 42);

    Dispatch(msg::RSP_CANCEL_ACCOUNT);
    // Looks at the newest entry and not for one anywhere in the log, because a login entered
    // earlier would satisfy Contains at once.
    ASSERT_TRUE(l.h.TickUntil([&] { return l.h.log.back() == "entered:LOGIN"; }));
    const auto* login =
        std::any_cast<Game::LoginStateParameter>(&l.h.state(Game::StateType::LOGIN).lastParameter);
    ASSERT_NE(login, nullptr);
    // The type tells the login state that this is a restart; entering LOGIN with another type
    // would not be enough.
    EXPECT_EQ(login->type, Game::LoginStateParameter::Type::RESTART_GAME);
}

TEST_F(HomeMsgProxyTest, OrderAnswerReachesThePaymentContinuation) {
    std::string order;
    // Registered before the answer is dispatched, so there is a continuation to call. It captures
    // order by reference, which is valid because the answer arrives within this test.
    Game::PayManager::Instance().GetOrderId([&](const msg::OrderId& o) { order = o.orderid(); });
    msg::CSRspBody body;
    body.mutable_rsporderid()->set_orderid("A-17");
    Dispatch(msg::RSP_ORDER_ID, body);
    // Checked with no tick in between: the handler and the continuation both run inside Dispatch.
    EXPECT_EQ(order, "A-17");
}

}  // namespace
}  // namespace Lobby
