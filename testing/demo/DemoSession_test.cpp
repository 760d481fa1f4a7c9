// The demo session through the client's real game connector over loopback: the login request as
// the client builds it, the answers in the order the login road relies on, the task list, the
// catch-all answers, a running match the login goes back into, the match's answers to escape,
// snap, card information and the zone move; the ids the session hands out against the sample
// tables; the notice through the client's download utility.
//
// Sections (in order): the session - the running match - the match from the Battle button - the
// sample tables - the notice server
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/ConfigLoader.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "platform/content/BundleContentProvider.h"
#include "platform/content/ContentBuilder.h"
#include "platform/core/Engine.h"
#include "platform/web/WebTexture.h"
#include "protocol/BodyBinding.h"
#include "shell/login/LoginData.h"
#include "shell/net/GameConnector.h"
#include "shell/net/NetUtility.h"
#include "shell/utility/GameUtility.h"
#include "testing/ScriptedGameServer.h"
#include "testing/TempFolder.h"
#include "testing/demo/DemoActivityData.h"
#include "testing/demo/DemoDeckData.h"
#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoLobbyData.h"
#include "testing/demo/DemoLobbyData2.h"
#include "testing/demo/DemoMatch.h"
#include "testing/demo/DemoSession.h"
#include "testing/demo/DemoTables_testutil.h"
#include "testing/demo/DemoTaskData.h"
#include "testing/demo/DemoTutorial.h"
#include "testing/demo/NoticeServer.h"
#include "testing/match/FirstBattleScript.h"
#include "testing/match/MatchScript.h"

namespace Testing::Demo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Records every server message the connector dispatches, in order, with its body.
class Arrivals : public Net::MsgHandler<Arrivals> {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers() {
        Net::MsgHandlerTable table;
        const google::protobuf::EnumDescriptor* ids = msg::CSMsgID_descriptor();
        for (int i = 0; i < ids->value_count(); ++i) {
            const int id = ids->value(i)->number();
            if (!Protocol::IsRequestId(id) && !Protocol::IsRangeMarker(id))
                table.On(static_cast<msg::CSMsgID>(id), &Arrivals::OnPacket);
        }
        return table;
    }
    void OnPacket(const Net::MsgNode& node) {
        ids.push_back(node.msgId());
        bodies.push_back(node.ReadMessageBody());
    }
    bool Has(int id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    const msg::CSRspBody& LastBody(int id) const {
        return bodies[ids.rend() - std::find(ids.rbegin(), ids.rend(), id) - 1];
    }
    // The ids that arrived from `from` on.
    std::vector<int> Since(size_t from) const { return {ids.begin() + long(from), ids.end()}; }
    const msg::CSRspBody& Body(int id) const {
        return bodies[std::find(ids.begin(), ids.end(), id) - ids.begin()];
    }
    std::vector<int> ids;
    std::vector<msg::CSRspBody> bodies;
};

class DemoSessionLoopback : public ::testing::Test {
  protected:
    ScriptedGameServer server;
    Net::GameConnector connector{Net::GameConnector::LogicFactory{}};
    Arrivals arrivals;
    std::mutex logMutex;
    std::vector<std::string> log;

    void SetUp() override {
        InstallDemoSession(server, {}, Logger());
        connector.RegisterMsgDispatcher(&arrivals);
        connector.StartConnect(server.ip(), server.port());
        ASSERT_TRUE(Pump(
            [&] { return connector.currentState() == Net::ProtoBufConnector::State::CONNECTED; }));
        ASSERT_TRUE(server.WaitForConnections(1));
    }
    void TearDown() override {
        connector.UnRegisterMsgDispathcer(&arrivals);
        connector.CloseConnector();
        Login::Data::LoginData::LoginSession.clear();
    }
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil([&] { connector.OnUpdate(0.0f); }, done);
    }
    std::vector<std::string> Log() {
        std::lock_guard lock(logMutex);
        return log;
    }
    SessionLog Logger() {
        return [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        };
    }
};

TEST_F(DemoSessionLoopback, ASignedInLoginIsAnsweredInOrderAndTheTaskListFollows) {
    Login::Data::LoginData::LoginSession = "token-from-the-channel";
    ASSERT_TRUE(
        connector.Send(UtilitySet::GameUtility::BuildLoginRequest("player-7", true, false, "")));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_RE_CONNECT_STATE); }));

    EXPECT_THAT(arrivals.ids,
                ElementsAre(msg::RSP_LOGIN, msg::RSP_SYNC_ITEMS, msg::RSP_SYNC_CARDS,
                            msg::RSP_SYNC_KING, msg::RSP_SYNC_GUIDE, msg::RSP_RE_CONNECT_STATE));
    const msg::CSRspBody& login = arrivals.Body(msg::RSP_LOGIN);
    EXPECT_EQ(login.errcode(), msg::SUCCESS);
    const DemoPlayer player;
    EXPECT_EQ(login.loginresp().playerid(), player.playerId);
    EXPECT_EQ(login.loginresp().userid(), player.userId);
    EXPECT_EQ(login.loginresp().nickname(), player.nickName);
    EXPECT_EQ(login.loginresp().lv(), 1);
    EXPECT_EQ(login.loginresp().ornamentinfo().kanban(), player.signBoard);
    EXPECT_EQ(login.loginresp().statinfo().rankseason(), player.rankSeason);
    EXPECT_GT(login.loginresp().statinfo().registertime(), 0);
    EXPECT_GT(arrivals.Body(msg::RSP_SYNC_ITEMS).rspitems().items_size(), 0);
    EXPECT_GT(arrivals.Body(msg::RSP_SYNC_CARDS).rspcards().cards_size(), 0);
    EXPECT_GT(arrivals.Body(msg::RSP_SYNC_KING).rspsyncking().kings_size(), 0);
    EXPECT_FALSE(arrivals.Has(msg::RSP_MATCH_SUCCESS));

    // The server decoded the client's own request, and never logs its session.
    ASSERT_EQ(server.requestCount(msg::REQ_LOGIN), 1u);
    EXPECT_EQ(server.requests().front().body.login().uid(), "player-7");
    for (const std::string& line : Log()) EXPECT_THAT(line, Not(HasSubstr("token-from")));

    connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_TASK_LIST));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_TASK_LIST); }));
    const msg::CSRspBody& tasks = arrivals.Body(msg::RSP_TASK_LIST);
    EXPECT_EQ(tasks.errcode(), msg::SUCCESS);
    ASSERT_GT(tasks.rsptaskinfo().tasks_size(), 0);
    for (const msg::TaskInfo& task : tasks.rsptaskinfo().tasks())
        EXPECT_LE(task.curval(), task.maxval()) << task.taskid();
}

TEST_F(DemoSessionLoopback, ALoginWithoutASessionIsRefusedAndTheConnectionStays) {
    ASSERT_TRUE(connector.Send(UtilitySet::GameUtility::BuildLoginRequest("", true, false, "")));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_LOGIN); }));
    EXPECT_EQ(arrivals.Body(msg::RSP_LOGIN).errcode(), msg::ERR_SDK_VERIFY);

    // Nothing else followed the refusal; the player can sign in and try again.
    Login::Data::LoginData::LoginSession = "second-try";
    ASSERT_TRUE(connector.Send(UtilitySet::GameUtility::BuildLoginRequest("", true, false, "")));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_RE_CONNECT_STATE); }));
    EXPECT_EQ(arrivals.ids.front(), msg::RSP_LOGIN);
    EXPECT_EQ(arrivals.ids[1], msg::RSP_LOGIN);
    EXPECT_EQ(arrivals.bodies[1].errcode(), msg::SUCCESS);
}

TEST_F(DemoSessionLoopback, OtherRequestsGetAnEmptySuccessOrNothingAndAreLogged) {
    // Answers come back in request order, so the heartbeat's is in before the shop list's.
    connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_DEL_DECK));  // has no reply
    connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_HEART));
    connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_SHOP_LIST));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_SHOP_LIST); }));
    EXPECT_EQ(server.requestCount(msg::REQ_HEART), 1u);
    EXPECT_THAT(arrivals.ids, ElementsAre(msg::RSP_SHOP_LIST));  // heartbeats stop in the connector
    const msg::CSRspBody& shop = arrivals.Body(msg::RSP_SHOP_LIST);
    EXPECT_EQ(shop.errcode(), msg::SUCCESS);
    EXPECT_EQ(shop.ByteSizeLong(), 0u);
    EXPECT_THAT(Log(), ElementsAre(HasSubstr("REQ_DEL_DECK (118) has no reply"),
                                   HasSubstr("REQ_SHOP_LIST (126) -> RSP_SHOP_LIST (6026)")));
}

// The sample lobby over the session, as the demo server has it.
class DemoLobbyLoopback : public DemoSessionLoopback {
  protected:
    void SetUp() override {
        DemoSessionLoopback::SetUp();
        InstallDemoLobby(server, Logger());
    }
    std::vector<std::pair<int, int>> ItemsOf(const msg::CSRspBody& body) {
        std::vector<std::pair<int, int>> items;
        for (const msg::Item& item : body.rspmailreceive().items().items())
            items.emplace_back(item.id(), item.count());
        return items;
    }
};

// The attachments of a claimed mail are the sample's own (they were once read from storage that
// was gone, so the client got item ids no table holds and its reward popup said "undefined"),
// and a claimed mail stays claimed.
TEST_F(DemoLobbyLoopback, AClaimedMailAnswersWithItsAttachments) {
    Net::MsgNode one = Net::MsgNode::CreateFromReq(msg::REQ_MAIL_RECEIVE);
    one.WriteMessageBody().mutable_reqmailop()->set_mailid("demo-mail-1");
    ASSERT_TRUE(connector.Send(std::move(one)));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_MAIL_RECEIVE); }));
    const msg::CSRspBody& got = arrivals.Body(msg::RSP_MAIL_RECEIVE);
    EXPECT_THAT(got.rspmailreceive().mailids(), ElementsAre("demo-mail-1"));
    EXPECT_THAT(ItemsOf(got),
                ElementsAre(std::pair{9901, 200}, std::pair{30101, 3}, std::pair{9902, 1000}));

    // Claimed once: the detail says so, and receive-all gives only the other mail's attachments.
    Net::MsgNode detail = Net::MsgNode::CreateFromReq(msg::REQ_MAIL_LIST);
    detail.WriteMessageBody().mutable_reqmailset()->add_mailids("demo-mail-1");
    ASSERT_TRUE(connector.Send(std::move(detail)));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_MAIL_LIST); }));
    const msg::MailList& mails = arrivals.Body(msg::RSP_MAIL_LIST).rspmaillist();
    ASSERT_EQ(mails.maillist_size(), 1);
    EXPECT_TRUE(mails.maillist(0).status().isget());

    ASSERT_TRUE(connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_MAIL_RECEIVE_ALL)));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_MAIL_RECEIVE_ALL); }));
    const msg::CSRspBody& all = arrivals.Body(msg::RSP_MAIL_RECEIVE_ALL);
    EXPECT_THAT(all.rspmailreceive().mailids(), ElementsAre("demo-mail-2"));
    EXPECT_THAT(ItemsOf(all), ElementsAre(std::pair{9901, 100}));
}

// The lobby's first answer carries the pushes given for it (the demo server gives its notices).
TEST_F(DemoSessionLoopback, TheLobbysFirstAnswerCarriesTheNotices) {
    InstallDemoLobby(server, Logger(), {}, [] { return LobbyNoticePushes(8); });
    ASSERT_TRUE(connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_EXTRA_DATAS)));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_NOTICE_INFO); }));
    EXPECT_TRUE(arrivals.Has(msg::RSP_MAIL_READY));
    EXPECT_EQ(arrivals.Body(msg::RSP_NOTICE_INFO).noticeinfo().update_size(), 3);
}

// A rename and new ornaments are kept: the next login answers with them (the second sign-in of a
// run showed the old name again), and a player installed without edits keeps its own.
TEST_F(DemoLobbyLoopback, TheNextLoginAnswersWithTheNewNameAndOrnaments) {
    DemoPlayer player = LobbyPlayer(false);
    InstallDemoSession(server, player, Logger());
    InstallDemoLobby(server, Logger(), player.edits);
    Net::MsgNode rename = Net::MsgNode::CreateFromReq(msg::REQ_CHANGE_NAME);
    rename.WriteMessageBody().mutable_reqchangename()->set_name("Toured");
    ASSERT_TRUE(connector.Send(std::move(rename)));
    Net::MsgNode ornaments = Net::MsgNode::CreateFromReq(msg::REQ_CHANGE_ORNAMENT);
    auto& info = *ornaments.WriteMessageBody().mutable_changeornament()->mutable_info();
    info.set_head(60102);
    info.set_headframe(60202);
    ASSERT_TRUE(connector.Send(std::move(ornaments)));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_CHANGE_ORNAMENT); }));

    Login::Data::LoginData::LoginSession = "token-from-the-channel";
    ASSERT_TRUE(
        connector.Send(UtilitySet::GameUtility::BuildLoginRequest("player-7", true, false, "")));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_LOGIN); }));
    const msg::LoginResp& login = arrivals.Body(msg::RSP_LOGIN).loginresp();
    EXPECT_EQ(login.nickname(), "Toured");
    EXPECT_EQ(login.ornamentinfo().head(), 60102);
    EXPECT_EQ(login.ornamentinfo().headframe(), 60202);
    EXPECT_EQ(login.ornamentinfo().kanban(), player.signBoard);  // not asked: unchanged
}

// The decks as the demo server keeps them: a saved deck comes back in the next deck list under
// the id it was saved with (the list was once fixed, so a deck built in the card bag was gone
// when the bag opened again), an empty name is refused, a deleted deck leaves the list.
class DemoDeckLoopback : public DemoLobbyLoopback {
  protected:
    void SetUp() override {
        DemoLobbyLoopback::SetUp();
        InstallDemoDecks(server, Logger());
    }
    // Sends one deck request and waits for `reply` (or, without one, for the server to see it).
    void Send(Net::MsgNode node, msg::CSMsgID reply = msg::CS_REQ_BEGIN) {
        const msg::CSMsgID sent = node.msgId();
        const size_t before = server.requestCount(sent), arrived = arrivals.ids.size();
        ASSERT_TRUE(connector.Send(std::move(node)));
        ASSERT_TRUE(Pump([&] {
            if (reply == msg::CS_REQ_BEGIN) return server.requestCount(sent) > before;
            const std::vector<int> since = arrivals.Since(arrived);
            return std::find(since.begin(), since.end(), reply) != since.end();
        }));
    }
    void Save(int64_t id, const std::string& name, std::vector<int> series) {
        Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_SET_DECK);
        msg::SetDeck& set = *node.WriteMessageBody().mutable_reqsetdeck();
        set.set_deckid(id);
        set.mutable_deckinfo()->set_name(name);
        for (int s : series) set.mutable_deckinfo()->add_cardtypes(s);
        Send(std::move(node), msg::RSP_SET_DECK);
    }
    // The deck list as (id, name, series count).
    std::vector<std::tuple<int64_t, std::string, int>> Decks() {
        Send(Net::MsgNode::CreateFromReq(msg::REQ_GET_DECKS), msg::RSP_DECKS);
        std::vector<std::tuple<int64_t, std::string, int>> out;
        for (const msg::Deck& d : arrivals.LastBody(msg::RSP_DECKS).rspdecks().decks())
            out.emplace_back(d.deckid(), d.name(), d.cardtypes_size());
        return out;
    }
};

TEST_F(DemoDeckLoopback, ASavedDeckIsListedUnderItsIdAndADeletedOneLeaves) {
    using D = std::tuple<int64_t, std::string, int>;
    EXPECT_THAT(Decks(), ElementsAre(D{1, "新手卡组", 10}));

    Save(2, "卡组2", {});  // a new deck is saved empty at once
    EXPECT_EQ(arrivals.LastBody(msg::RSP_SET_DECK).errcode(), msg::SUCCESS);
    Save(2, "卡组2", {101, 102, 103});  // then with its cards
    EXPECT_EQ(arrivals.LastBody(msg::RSP_SET_DECK).errcode(), msg::SUCCESS);
    EXPECT_THAT(Decks(), ElementsAre(D{1, "新手卡组", 10}, D{2, "卡组2", 3}));
    EXPECT_EQ(arrivals.LastBody(msg::RSP_DECKS).rspdecks().decks(1).cardtypes(2), 103);

    Save(1, "", {101});  // the name refused: nothing stored
    EXPECT_EQ(arrivals.LastBody(msg::RSP_SET_DECK).errcode(), msg::DECK_NAME);
    EXPECT_THAT(Decks(), ElementsAre(D{1, "新手卡组", 10}, D{2, "卡组2", 3}));

    Net::MsgNode del = Net::MsgNode::CreateFromReq(msg::REQ_DEL_DECK);
    del.WriteMessageBody().mutable_reqdeldeck()->set_deckid(1);
    Send(std::move(del));
    EXPECT_THAT(Decks(), ElementsAre(D{2, "卡组2", 3}));
}

// The whole sample lobby over one wallet, as demo_server installs it: every award and every cost
// sends the totals after it (the wallet stood still after claims, a rename kept its card, and a
// purchase said diamonds 0), prizes are the tables' (every season award was 500 gold, every
// check-in 50 diamonds), and what was taken stays taken.
class DemoWalletLoopback : public DemoSessionLoopback {
  protected:
    DemoPlayer player = LobbyPlayer(false);
    void SetUp() override {
        DemoSessionLoopback::SetUp();
        InstallDemoSession(server, player, Logger());
        InstallDemoLobby(server, Logger(), player.edits, {}, player.inventory);
        InstallDemoCardsAndShop(server, Logger(), player.inventory);
        InstallDemoPassAndTasks(server, Logger(), player.inventory);
        InstallDemoActivities(server, Logger(), player.inventory);
    }
    // Sends `request`, waits for `reply`; the item totals the updates before it carried.
    std::map<int, int> Send(Net::MsgNode request, msg::CSMsgID reply) {
        const size_t from = arrivals.ids.size();
        EXPECT_TRUE(connector.Send(std::move(request)));
        EXPECT_TRUE(Pump([&] {
            const std::vector<int> since = arrivals.Since(from);
            return std::find(since.begin(), since.end(), reply) != since.end();
        }));
        std::map<int, int> totals;
        for (size_t i = from; i < arrivals.ids.size(); ++i) {
            if (arrivals.ids[i] == msg::RSP_UPDATE_ITEMS)
                for (const msg::Item& item : arrivals.bodies[i].rspitems().items())
                    totals[item.id()] = item.count();
            if (arrivals.ids[i] == msg::RSP_UPDATE_CARDS)
                for (const msg::PlrCard& card : arrivals.bodies[i].rspcards().cards())
                    totals[100000 + card.id()] = card.count();
        }
        return totals;
    }
    static Net::MsgNode Request(msg::CSMsgID id, const std::function<void(msg::CSReqBody&)>& fill) {
        Net::MsgNode node = Net::MsgNode::CreateFromReq(id);
        fill(node.WriteMessageBody());
        return node;
    }
};

TEST_F(DemoWalletLoopback, EveryAwardAndCostSendsTheTotalsAfterItFromTheTables) {
    std::map<int, int> held;  // what the player holds, as the wallet should say
    for (int id : {9901, 9902, 3001, 30101, 20110, 9905}) held[id] = player.inventory->Item(id);
    held[101031] = player.inventory->Card(1031);
    struct Step {
        const char* what;
        msg::CSMsgID request, reply;
        std::function<void(msg::CSReqBody&)> fill;
        std::vector<std::pair<int, int>> changes;  // (item, change) the totals must show
    };
    const std::vector<Step> steps = {
        {"mail 1's attachments",
         msg::REQ_MAIL_RECEIVE,
         msg::RSP_MAIL_RECEIVE,
         [](msg::CSReqBody& b) { b.mutable_reqmailop()->set_mailid("demo-mail-1"); },
         {{9901, 200}, {30101, 3}, {9902, 1000}}},
        {"today's check-in (day 2)",
         msg::REQ_DO_CHECK_IN,
         msg::RSP_DO_CHECK_IN,
         [](msg::CSReqBody& b) {
             b.mutable_docheckin()->set_planid(201);
             b.mutable_docheckin()->set_targetcount(2);
         },
         {{3001, 5}}},
        {"season step 3",
         msg::REQ_TAKE_SEASON_AWARD,
         msg::RSP_TAKE_SEASON_AWARD,
         [](msg::CSReqBody& b) { b.mutable_takeseasonaward()->set_rankid(3); },
         {{3001, 10}}},
        {"guide task 100101",
         msg::REQ_TASK_REWARD,
         msg::RSP_TASK_REWARD,
         [](msg::CSReqBody& b) { b.mutable_reqtaskreward()->set_taskid(100101); },
         {{9902, 200}}},
        {"daily task 200101",
         msg::REQ_TASK_REWARD,
         msg::RSP_TASK_REWARD,
         [](msg::CSReqBody& b) { b.mutable_reqtaskreward()->set_taskid(200101); },
         {{9905, 20}}},
        {"pass award 43 (the free track's level 2)",
         msg::REQ_BATTLE_PASS_REWARD,
         msg::RSP_BLT_PASS_REWARD,
         [](msg::CSReqBody& b) { b.mutable_reqbltpassreward()->add_receiveid(43); },
         {{9902, 200}}},
        {"VIP card 1",
         msg::REQ_TEMP_BUY_VIP_CARD,
         msg::RSP_TEMP_BUY_VIP_CARD,
         [](msg::CSReqBody& b) { b.mutable_reqbuyvipcard()->set_id(1); },
         {{9901, 300}}},
        {"a rename",
         msg::REQ_CHANGE_NAME,
         msg::RSP_CHANGE_NAME,
         [](msg::CSReqBody& b) { b.mutable_reqchangename()->set_name("Renamed"); },
         {{20110, -1}}},
        {"two basic packs",
         msg::REQ_SHOP_BUY,
         msg::RSP_SHOP_BUY,
         [](msg::CSReqBody& b) {
             b.mutable_reqbuygoods()->set_goodsid(100101);
             b.mutable_reqbuygoods()->set_num(2);
         },
         {{9901, -200}, {30101, 2}}},
        {"a card for gold",
         msg::REQ_SHOP_BUY,
         msg::RSP_SHOP_BUY,
         [](msg::CSReqBody& b) {
             b.mutable_reqbuygoods()->set_goodsid(100302);
             b.mutable_reqbuygoods()->set_num(1);
         },
         {{9901, -150}, {101031, 1}}},
        {"the gift box 200101",
         msg::REQ_SHOP_BUY,
         msg::RSP_SHOP_BUY,
         [](msg::CSReqBody& b) {
             b.mutable_reqbuygoods()->set_goodsid(200101);
             b.mutable_reqbuygoods()->set_num(1);
         },
         {{9902, 500}, {30101, 2}, {3001, 10}}},
    };
    for (const Step& step : steps) {
        const std::map<int, int> totals = Send(Request(step.request, step.fill), step.reply);
        EXPECT_EQ(arrivals.LastBody(step.reply).errcode(), msg::SUCCESS) << step.what;
        for (auto [id, change] : step.changes) {
            held[id] += change;
            ASSERT_TRUE(totals.count(id)) << step.what << ": no total of " << id;
            EXPECT_EQ(totals.at(id), held[id]) << step.what << ": item " << id;
        }
    }
    // The gift's answer lists what the box holds, not the box.
    std::vector<std::pair<int, int>> gift;
    for (const msg::Item& item : arrivals.LastBody(msg::RSP_SHOP_BUY).rspbuygoods().items())
        gift.emplace_back(item.id(), item.count());
    EXPECT_THAT(gift, ElementsAre(std::pair{9902, 500}, std::pair{30101, 2}, std::pair{3001, 10}));
}

TEST_F(DemoWalletLoopback, WhatWasTakenStaysTakenAndIsRefusedASecondTime) {
    using F = std::function<void(msg::CSReqBody&)>;
    const F checkIn = [](msg::CSReqBody& b) {
        b.mutable_docheckin()->set_planid(201);
        b.mutable_docheckin()->set_targetcount(2);
    };
    const F season = [](msg::CSReqBody& b) { b.mutable_takeseasonaward()->set_rankid(2); };
    const F task = [](msg::CSReqBody& b) { b.mutable_reqtaskreward()->set_taskid(100101); };
    const struct {
        msg::CSMsgID request, reply;
        F fill;
    } once[] = {{msg::REQ_DO_CHECK_IN, msg::RSP_DO_CHECK_IN, checkIn},
                {msg::REQ_TAKE_SEASON_AWARD, msg::RSP_TAKE_SEASON_AWARD, season},
                {msg::REQ_TASK_REWARD, msg::RSP_TASK_REWARD, task}};
    for (const auto& o : once) {
        EXPECT_FALSE(Send(Request(o.request, o.fill), o.reply).empty()) << o.request;
        EXPECT_TRUE(Send(Request(o.request, o.fill), o.reply).empty()) << o.request;
        EXPECT_NE(arrivals.LastBody(o.reply).errcode(), msg::SUCCESS) << o.request;
    }
    // The lists say so: today signed, step 2 taken, the task claimed (also at the next login).
    Send(Net::MsgNode::CreateFromReq(msg::REQ_CHECK_IN_DATA), msg::RSP_CHECK_IN_DATA);
    const msg::RspCheckInData& data = arrivals.LastBody(msg::RSP_CHECK_IN_DATA).checkindata();
    EXPECT_EQ(data.curcount(), 2);
    EXPECT_TRUE(data.complete());
    Send(Net::MsgNode::CreateFromReq(msg::REQ_SEASON_AWARD_INFO), msg::RSP_SEASON_AWARD_INFO);
    const auto& steps = arrivals.LastBody(msg::RSP_SEASON_AWARD_INFO).seasonawardinfo().status();
    EXPECT_TRUE(steps.at(2));
    EXPECT_FALSE(steps.at(3));
    Send(Net::MsgNode::CreateFromReq(msg::REQ_TASK_LIST), msg::RSP_TASK_LIST);
    bool claimed = false;
    for (const msg::TaskInfo& t : arrivals.LastBody(msg::RSP_TASK_LIST).rsptaskinfo().tasks())
        if (t.taskid() == 100101) claimed = t.isprize();
    EXPECT_TRUE(claimed);
    // A step the score has not reached is refused.
    Send(Request(msg::REQ_TAKE_SEASON_AWARD,
                 [](msg::CSReqBody& b) { b.mutable_takeseasonaward()->set_rankid(6); }),
         msg::RSP_TAKE_SEASON_AWARD);
    EXPECT_NE(arrivals.LastBody(msg::RSP_TAKE_SEASON_AWARD).errcode(), msg::SUCCESS);
}

// The paid track needs a bought pass, which the demo player lacks: a claim of a paid award (alone
// or beside a free one) is refused, gives nothing, and the pass information that follows still
// lists it untaken; the free award of the same level is given.
TEST_F(DemoWalletLoopback, APaidPassAwardIsRefusedWithoutABoughtPassAndGivesNothing) {
    const int diamonds = player.inventory->Item(9901);
    const auto claim = [](std::vector<int> ids) {
        return Request(msg::REQ_BATTLE_PASS_REWARD, [ids](msg::CSReqBody& b) {
            for (int id : ids) b.mutable_reqbltpassreward()->add_receiveid(id);
        });
    };
    const auto received = [&] {
        const auto& ids = arrivals.LastBody(msg::RSP_SYNC_BLT_PASS_INFO).rspbltpassinfo().receive();
        return std::set<int>(ids.begin(), ids.end());
    };
    for (const std::vector<int>& ids : {std::vector<int>{42}, std::vector<int>{43, 44}}) {
        const size_t from = arrivals.ids.size();
        EXPECT_TRUE(Send(claim(ids), msg::RSP_BLT_PASS_REWARD).empty()) << ids.size();
        const msg::CSRspBody& refused = arrivals.LastBody(msg::RSP_BLT_PASS_REWARD);
        EXPECT_EQ(refused.errcode(), msg::BATTLE_PASS_NOT_PAY) << ids.size();
        EXPECT_EQ(refused.rspbltpassaward().awards_size(), 0);
        ASSERT_TRUE(Pump([&] {
            const std::vector<int> since = arrivals.Since(from);
            return std::count(since.begin(), since.end(), msg::RSP_SYNC_BLT_PASS_INFO) > 0;
        }));
        EXPECT_EQ(received(), std::set<int>{41}) << ids.size();
    }
    EXPECT_EQ(player.inventory->Item(9901), diamonds);

    const int gold = player.inventory->Item(9902);
    EXPECT_EQ(Send(claim({43}), msg::RSP_BLT_PASS_REWARD),
              (std::map<int, int>{{9902, gold + 200}}));
    EXPECT_EQ(arrivals.LastBody(msg::RSP_BLT_PASS_REWARD).errcode(), msg::SUCCESS);
    Send(Net::MsgNode::CreateFromReq(msg::REQ_BATTLE_PASS_INFO), msg::RSP_SYNC_BLT_PASS_INFO);
    EXPECT_EQ(received(), (std::set<int>{41, 43}));
}

TEST_F(DemoWalletLoopback, ADailyClaimCarriesTheWeekOnAndARefreshBringsASpareTask) {
    Send(Request(msg::REQ_TASK_REWARD,
                 [](msg::CSReqBody& b) { b.mutable_reqtaskreward()->set_taskid(200101); }),
         msg::RSP_TASK_REWARD);
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_UPDATE_TASK); }));
    std::map<int, int> week;
    for (const msg::TaskInfo& t : arrivals.LastBody(msg::RSP_UPDATE_TASK).rsptasklist().tasks())
        week[t.taskid()] = t.curval();
    EXPECT_EQ(week, (std::map<int, int>{{400102, 20}}));  // 10 + the claim's 20 points

    Send(Request(msg::REQ_TASK_REFRESH,
                 [](msg::CSReqBody& b) { b.mutable_reqtaskrefresh()->set_taskid(200103); }),
         msg::RSP_TASK_REFRESH);
    const msg::CSRspBody& refreshed = arrivals.LastBody(msg::RSP_TASK_REFRESH);
    EXPECT_EQ(refreshed.errcode(), msg::SUCCESS);
    ASSERT_EQ(refreshed.rsptasklist().tasks_size(), 1);
    EXPECT_EQ(refreshed.rsptasklist().tasks(0).taskid(), 200105);
    EXPECT_EQ(refreshed.rsptasklist().tasks(0).curval(), 0);
}

TEST_F(DemoWalletLoopback, TheLoginCarriesTheScoreAndTheCountsHeld) {
    Send(Request(msg::REQ_CHANGE_NAME,
                 [](msg::CSReqBody& b) { b.mutable_reqchangename()->set_name("Renamed"); }),
         msg::RSP_CHANGE_NAME);
    Login::Data::LoginData::LoginSession = "token-from-the-channel";
    ASSERT_TRUE(
        connector.Send(UtilitySet::GameUtility::BuildLoginRequest("player-7", true, false, "")));
    ASSERT_TRUE(Pump([&] { return arrivals.Has(msg::RSP_RE_CONNECT_STATE); }));
    EXPECT_EQ(arrivals.LastBody(msg::RSP_LOGIN).loginresp().statinfo().mmr(), kSampleRankScore);
    std::map<int, int> synced;
    for (const msg::Item& item : arrivals.LastBody(msg::RSP_SYNC_ITEMS).rspitems().items())
        synced[item.id()] = item.count();
    EXPECT_EQ(synced[20110], 0);  // the rename card was spent
    EXPECT_EQ(synced[9901], 100);
}

TEST_F(DemoWalletLoopback, MailsKeepOneSendTimeAndDeleteAllSparesUnreadAndUnclaimedOnes) {
    const auto mailOp = [](const char* id) {
        return [id](msg::CSReqBody& b) { b.mutable_reqmailop()->set_mailid(id); };
    };
    Send(Net::MsgNode::CreateFromReq(msg::REQ_MAIL_PROFILE), msg::RSP_MAIL_PROFILE);
    const auto profile = arrivals.LastBody(msg::RSP_MAIL_PROFILE).rspmailprofile();
    Net::MsgNode list = Net::MsgNode::CreateFromReq(msg::REQ_MAIL_LIST);
    for (const auto& m : profile.mailids())
        list.WriteMessageBody().mutable_reqmailset()->add_mailids(m.mailid());
    Send(std::move(list), msg::RSP_MAIL_LIST);
    const auto& details = arrivals.LastBody(msg::RSP_MAIL_LIST).rspmaillist().maillist();
    ASSERT_EQ(details.size(), profile.mailids_size());
    for (int i = 0; i < details.size(); ++i)  // the list's "2 days" is the detail's too
        EXPECT_EQ(details[i].base().sendsec(), profile.mailids(i).sendsec()) << i;

    Send(Request(msg::REQ_MAIL_RECEIVE, mailOp("demo-mail-1")), msg::RSP_MAIL_RECEIVE);
    Send(Request(msg::REQ_MAIL_READ, mailOp("demo-mail-3")), msg::RSP_MAIL_READ);
    Send(Net::MsgNode::CreateFromReq(msg::REQ_MAIL_DELETE_ALL), msg::RSP_MAIL_DELETE_ALL);
    EXPECT_THAT(arrivals.LastBody(msg::RSP_MAIL_DELETE_ALL).rspmaildeleteall().mailids(),
                ElementsAre("demo-mail-1", "demo-mail-3"));
    Send(Net::MsgNode::CreateFromReq(msg::REQ_MAIL_PROFILE), msg::RSP_MAIL_PROFILE);
    const auto& left = arrivals.LastBody(msg::RSP_MAIL_PROFILE).rspmailprofile().mailids();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].mailid(), "demo-mail-2");  // unread, its attachment unclaimed
}

// A demo server holding the player's match under way at round 3 (demo_server --running-match).
class DemoRunningMatchLoopback : public DemoSessionLoopback {
  protected:
    void SetUp() override {
        DemoSessionLoopback::SetUp();
        InstallDemoMatch(server, {}, Logger(), DemoMatchStart::RUNNING);
        Login::Data::LoginData::LoginSession = "token-from-the-channel";
    }
    // Sends `request` and waits until `last` has arrived after it; the ids that came meanwhile.
    std::vector<int> Exchange(const Net::MsgNode& request, msg::CSMsgID last) {
        const size_t from = arrivals.ids.size();
        EXPECT_TRUE(connector.Send(request));
        EXPECT_TRUE(Pump([&] {
            const std::vector<int> since = arrivals.Since(from);
            return std::find(since.begin(), since.end(), last) != since.end();
        })) << "no "
            << msg::CSMsgID_Name(last);
        return arrivals.Since(from);
    }
    Net::MsgNode Login() {
        return UtilitySet::GameUtility::BuildLoginRequest("player-7", true, false, "");
    }
    static Net::MsgNode Ready(const std::string& room) {
        Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_READY);
        node.WriteMessageBody().mutable_reqroomready()->set_roomid(room);
        return node;
    }
    static Net::MsgNode RoundEnd(int32_t round, std::vector<std::pair<int32_t, int32_t>> moves) {
        Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_PLAYER_ROUND_END);
        msg::CSReqRoundEnd& end = *node.WriteMessageBody().mutable_reqroundend();
        end.set_round(round);
        for (auto [guid, zone] : moves) {
            msg::BltCommand& cmd = *end.add_cmds();
            cmd.set_cardguid(guid);
            cmd.set_warzoneidx(zone);
        }
        return node;
    }
    // The own cards of the last placement message, as (guid, zone).
    std::vector<std::pair<int32_t, int32_t>> OwnPlacements() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (size_t i = arrivals.ids.size(); i-- > 0;) {
            if (arrivals.ids[i] != msg::RSP_SYNC_GRIDS_PLACE) continue;
            for (const msg::CardPlace& c : arrivals.bodies[i].rspsynccardsplace().cards())
                if (c.plrid() == DemoPlayer{}.playerId)
                    out.emplace_back(c.cardguid(), c.warzoneidx());
            break;
        }
        return out;
    }
};

TEST_F(DemoRunningMatchLoopback, TheLoginGoesBackIntoTheMatchWhichPlaysOnToTheAwardThenHomeAgain) {
    using ::testing::Contains;
    using ::testing::IsSupersetOf;
    // The login: the running match's push in place of "no match to resume".
    EXPECT_THAT(Exchange(Login(), msg::RSP_MATCH_SUCCESS),
                ElementsAre(msg::RSP_LOGIN, msg::RSP_SYNC_ITEMS, msg::RSP_SYNC_CARDS,
                            msg::RSP_SYNC_KING, msg::RSP_SYNC_GUIDE, msg::RSP_MATCH_SUCCESS));
    const msg::SCRspMatchSuccess match = arrivals.Body(msg::RSP_MATCH_SUCCESS).rspmatchsuccess();
    EXPECT_TRUE(match.isreconnect());
    EXPECT_FALSE(match.roomid().empty());

    // The ready request: the snapshot, the held round end, the finish, then round 3's resolution
    // (the held move of card 104 into zone 1 placed) and round 4's opening.
    const std::vector<int> atReady = Exchange(Ready(match.roomid()), msg::RSP_ROUND_START);
    ASSERT_GE(atReady.size(), 4u);
    EXPECT_THAT(std::vector<int>(atReady.begin(), atReady.begin() + 4),
                ElementsAre(msg::RSP_SYNC_GAME_CARD_ALL, msg::RSP_SYNC_RECONNECT,
                            msg::RSP_SYNC_ROUND_END, msg::RSP_RECONNECT_FINISH));
    EXPECT_THAT(atReady, Not(Contains(msg::RSP_GAME_START)));
    EXPECT_EQ(arrivals.Body(msg::RSP_SYNC_RECONNECT).rspreconnect().round(), 3);
    const msg::CSRspBody& held = arrivals.Body(msg::RSP_SYNC_ROUND_END);
    EXPECT_EQ(held.rsproundend().round(), 3);
    EXPECT_THAT(OwnPlacements(), ElementsAre(std::pair{104, 1}));
    EXPECT_EQ(arrivals.LastBody(msg::RSP_ROUND_START).rsproundstart().energy(), 4);  // round 4's

    // Rounds 4 to 6 with the client's own moves, not the script's; a card the round end caught
    // in a drag from the hand (zone -1) stays in the hand.
    Exchange(RoundEnd(4, {{105, 0}, {107, -1}}), msg::RSP_ROUND_START);
    EXPECT_THAT(OwnPlacements(), ElementsAre(std::pair{105, 0}));
    Exchange(RoundEnd(5, {}), msg::RSP_ROUND_START);
    EXPECT_THAT(Exchange(RoundEnd(6, {{106, 2}}), msg::RSP_GAME_OVER_AWARD),
                IsSupersetOf({msg::RSP_SYNC_GRIDS_PLACE, msg::RSP_GAME_OVER}));
    EXPECT_THAT(OwnPlacements(), ElementsAre(std::pair{106, 2}));
    EXPECT_EQ(arrivals.Body(msg::RSP_GAME_OVER).rspgameover().result(), msg::WIN);

    // The match is over: a later login goes home, and the Battle button starts a fresh match.
    EXPECT_EQ(Exchange(Login(), msg::RSP_RE_CONNECT_STATE).back(), msg::RSP_RE_CONNECT_STATE);
    Exchange(Net::MsgNode::CreateFromReq(msg::REQ_MATCH), msg::RSP_MATCH_SUCCESS);
    EXPECT_FALSE(arrivals.LastBody(msg::RSP_MATCH_SUCCESS).rspmatchsuccess().isreconnect());
    const std::vector<int> fresh = Exchange(Ready(match.roomid()), msg::RSP_ROUND_START);
    EXPECT_EQ(fresh.front(), msg::RSP_GAME_START);
    EXPECT_EQ(arrivals.LastBody(msg::RSP_ROUND_START).rsproundstart().energy(), 1);  // round 1's
    EXPECT_THAT(Log(), Contains(HasSubstr("the running match is over")));
}

// The match from the Battle button, with the requests a player makes besides the round ends.
class DemoMatchLoopback : public DemoRunningMatchLoopback {
  protected:
    void SetUp() override {
        DemoSessionLoopback::SetUp();
        InstallDemoMatch(server, LobbyPlayer(false), Logger(), DemoMatchStart::FROM_HOME);
    }
    // REQ_MATCH and the ready request: round 1 is open.
    void StartMatch() {
        Exchange(Net::MsgNode::CreateFromReq(msg::REQ_MATCH), msg::RSP_MATCH_SUCCESS);
        Exchange(Ready(arrivals.LastBody(msg::RSP_MATCH_SUCCESS).rspmatchsuccess().roomid()),
                 msg::RSP_ROUND_START);
    }
};

TEST_F(DemoMatchLoopback, ACardPlacedEarlierMayChangeZonesInRoundFour) {
    StartMatch();
    EXPECT_THAT(Exchange(RoundEnd(1, {{101, 0}}), msg::RSP_ROUND_START),
                Not(::testing::Contains(msg::RSP_SYNC_CARD_MOVE)));
    Exchange(RoundEnd(2, {{103, 1}, {70, 1}}), msg::RSP_ROUND_START);
    // The permission comes after round 4's opening, for the first card the player placed.
    const std::vector<int> toRound4 = Exchange(RoundEnd(3, {}), msg::RSP_SYNC_CARD_MOVE);
    ASSERT_NE(std::find(toRound4.begin(), toRound4.end(), msg::RSP_ROUND_START), toRound4.end());
    EXPECT_EQ(toRound4.back(), msg::RSP_SYNC_CARD_MOVE);
    const msg::CardMoveState& move = arrivals.LastBody(msg::RSP_SYNC_CARD_MOVE).rspcardmovestate();
    EXPECT_EQ(move.cardguid(), 101);
    EXPECT_TRUE(move.state());
    // The move itself is placed as the client reports it; no other round grants one.
    Exchange(RoundEnd(4, {{101, 2}}), msg::RSP_ROUND_START);
    EXPECT_THAT(OwnPlacements(), ElementsAre(std::pair{101, 2}));
    EXPECT_EQ(std::count(arrivals.ids.begin(), arrivals.ids.end(), msg::RSP_SYNC_CARD_MOVE), 1);
}

// Round 1 opens with seven own draws, so that the hand is seen full (and its pictures show it).
TEST_F(DemoMatchLoopback, RoundOneDealsAFullHandOfSeven) {
    StartMatch();
    // The draws follow the round's opening in the stream: wait for them, not only the opening.
    const auto draws = [&] {
        return std::count(arrivals.ids.begin(), arrivals.ids.end(), msg::RSP_DRAW_CARDS);
    };
    EXPECT_TRUE(Pump([&] { return draws() >= 7; })) << draws() << " draws";
    EXPECT_EQ(draws(), 7);
    // The extra cards are the match's: placed where the round end puts them.
    Exchange(RoundEnd(1, {{113, 1}}), msg::RSP_ROUND_START);
    EXPECT_THAT(OwnPlacements(), ElementsAre(std::pair{113, 1}));
}

TEST_F(DemoMatchLoopback, SnapCardInformationAndEscapeAreAnswered) {
    StartMatch();
    // The snap: the player's snap at once, then the value doubled for the next round.
    const std::vector<int> snap =
        Exchange(Net::MsgNode::CreateFromReq(msg::REQ_DOUBLE_SNAP), msg::RSP_SYNC_NEXT_SNAP_SCORE);
    EXPECT_THAT(
        snap, ::testing::IsSupersetOf({msg::RSP_SYNC_PLAYER_SNAP, msg::RSP_SYNC_NEXT_SNAP_SCORE}));
    EXPECT_EQ(arrivals.LastBody(msg::RSP_SYNC_NEXT_SNAP_SCORE).rspdoublesnap().snap(), 2);

    // A card's information: only what effects added (the client shows the table value first).
    // A card no effect changed has no entries.
    auto info = [&](int32_t guid) {
        Net::MsgNode request = Net::MsgNode::CreateFromReq(msg::REQ_ATTR_DATAS);
        request.WriteMessageBody().mutable_reqattrdatas()->set_guid(guid);
        Exchange(request, msg::RSP_SYNC_ATTR_DATAS);
        return arrivals.LastBody(msg::RSP_SYNC_ATTR_DATAS).rspattrdatas();
    };
    const msg::AttrDatas plain = info(104);
    EXPECT_EQ(plain.guid(), 104);
    EXPECT_EQ(plain.selfdatas_size(), 0);
    EXPECT_EQ(plain.costarray_size(), 0);
    // After round 1 the skill of card 101 (1011, power 2) has raised it to 4: one entry of 2.
    Exchange(RoundEnd(1, {{101, 0}}), msg::RSP_ROUND_START);
    const msg::AttrDatas raised = info(101);
    ASSERT_EQ(raised.selfdatas_size(), 1);
    EXPECT_EQ(raised.selfdatas(0).srcid(), 1011);
    EXPECT_EQ(raised.selfdatas(0).value(), 2);
    EXPECT_FALSE(raised.selfdatas(0).iswarzone());
    EXPECT_EQ(raised.costarray_size(), 0);

    // Escape: a lost game, then the award with its items and the player's new experience.
    const std::vector<int> escape =
        Exchange(Net::MsgNode::CreateFromReq(msg::REQ_CAPITULATE), msg::RSP_SYNC_MMR);
    ASSERT_THAT(escape, ::testing::IsSupersetOf({msg::RSP_GAME_OVER, msg::RSP_GAME_OVER_AWARD,
                                                 msg::RSP_SYNC_LV_AND_EXP}));
    EXPECT_EQ(arrivals.LastBody(msg::RSP_GAME_OVER).rspgameover().result(), msg::LOSE);
    const msg::GameAward& award = arrivals.LastBody(msg::RSP_GAME_OVER_AWARD).rspgameaward();
    EXPECT_GT(award.items().items_size(), 0);
    EXPECT_GT(award.exp(), 0);
    EXPECT_EQ(arrivals.LastBody(msg::RSP_SYNC_LV_AND_EXP).rsplvandexp().exp(), award.exp());
    // The rank score counts on from the one the lobby showed (it started at 0 and the battle-over
    // bar fell from 650 to a few points).
    EXPECT_EQ(arrivals.LastBody(msg::RSP_SYNC_MMR).rspmmr().mmr(),
              std::max(0, kSampleRankScore + award.score()));
    EXPECT_THAT(Log(), ::testing::Contains(HasSubstr("REQ_CAPITULATE")));
}

// A new player (demo_server --new-player), with the match helpers of the running-match fixture.
class DemoNewPlayerLoopback : public DemoRunningMatchLoopback {
  protected:
    void SetUp() override {
        DemoSessionLoopback::SetUp();
        InstallDemoLobby(server, Logger());  // the sample lobby under it, as the demo server has
        InstallDemoNewPlayer(server, {}, Logger());
        Login::Data::LoginData::LoginSession = "token-from-the-channel";
    }
    std::vector<int> OpenList() const {
        const auto& list = arrivals.LastBody(msg::RSP_SYNC_GUIDE).rspguidelist().openlist();
        return {list.begin(), list.end()};
    }
    static Net::MsgNode GuideAction(int32_t id) {
        Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_GUIDE_ACTION);
        node.WriteMessageBody().mutable_reqguideaction()->set_actionid(id);
        return node;
    }
};

TEST_F(DemoNewPlayerLoopback, TheGuideOpensTheFirstBattleWhichClosesTheSeriesOnceLeft) {
    using ::testing::Contains;
    // The first login: the guide list opens the three series before "no match to resume".
    EXPECT_THAT(Exchange(Login(), msg::RSP_RE_CONNECT_STATE),
                ElementsAre(msg::RSP_LOGIN, msg::RSP_SYNC_ITEMS, msg::RSP_SYNC_CARDS,
                            msg::RSP_SYNC_KING, msg::RSP_SYNC_GUIDE, msg::RSP_RE_CONNECT_STATE));
    EXPECT_THAT(OpenList(), ElementsAre(101, 102, 103));

    // No check-in plan is open: its popup would cover the match button the guide points at.
    Exchange(Net::MsgNode::CreateFromReq(msg::REQ_CHECK_IN_DATA), msg::RSP_CHECK_IN_DATA);
    EXPECT_EQ(arrivals.LastBody(msg::RSP_CHECK_IN_DATA).checkindata().planid(), 0);

    // The guide's request has no answer; the log names its action.
    ASSERT_TRUE(connector.Send(GuideAction(9000)));
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_GUIDE_ACTION, 1));
    EXPECT_THAT(Log(), Contains(HasSubstr("REQ_GUIDE_ACTION (128) action 9000, no answer")));

    // The Battle button: the first battle on the tutorial map, the own side the demo player.
    Exchange(Net::MsgNode::CreateFromReq(msg::REQ_MATCH), msg::RSP_MATCH_SUCCESS);
    const msg::SCRspMatchSuccess match = arrivals.Body(msg::RSP_MATCH_SUCCESS).rspmatchsuccess();
    EXPECT_EQ(match.mapid(), 1);
    EXPECT_FALSE(match.isreconnect());
    EXPECT_EQ(Exchange(Ready(match.roomid()), msg::RSP_ROUND_START).front(), msg::RSP_GAME_START);
    // A show-end before the award closes nothing.
    const size_t before = arrivals.ids.size();
    ASSERT_TRUE(connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_SHOW_END)));
    Exchange(RoundEnd(1, {{101, 0}}), msg::RSP_ROUND_START);
    EXPECT_THAT(OwnPlacements(), ElementsAre(std::pair{101, 0}));
    EXPECT_THAT(Exchange(RoundEnd(2, {{102, 2}}), msg::RSP_GAME_OVER_AWARD),
                Contains(msg::RSP_GAME_OVER));
    EXPECT_EQ(arrivals.Body(msg::RSP_GAME_OVER).rspgameover().result(), msg::WIN);
    EXPECT_THAT(arrivals.Since(before), Not(Contains(msg::RSP_SYNC_ADD_GUIDE)));

    // Leaving the finished match: the series are closed.
    Exchange(Net::MsgNode::CreateFromReq(msg::REQ_SHOW_END), msg::RSP_SYNC_ADD_GUIDE);
    const msg::SyncGuide& sync = arrivals.LastBody(msg::RSP_SYNC_ADD_GUIDE).rspsyncguide();
    EXPECT_EQ(sync.type(), 0);
    EXPECT_THAT(sync.list(), ElementsAre(101, 102, 103));

    // A second login in the same run: an empty guide list, then home; no second close.
    Exchange(Login(), msg::RSP_RE_CONNECT_STATE);
    EXPECT_TRUE(OpenList().empty());
    const size_t after = arrivals.ids.size();
    Exchange(Net::MsgNode::CreateFromReq(msg::REQ_MATCH), msg::RSP_MATCH_SUCCESS);
    Exchange(Ready(match.roomid()), msg::RSP_ROUND_START);
    Exchange(RoundEnd(1, {}), msg::RSP_ROUND_START);
    Exchange(RoundEnd(2, {}), msg::RSP_GAME_OVER_AWARD);
    ASSERT_TRUE(connector.Send(Net::MsgNode::CreateFromReq(msg::REQ_SHOW_END)));
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_SHOW_END, 3));
    Exchange(Login(), msg::RSP_RE_CONNECT_STATE);
    EXPECT_THAT(arrivals.Since(after), Not(Contains(msg::RSP_SYNC_ADD_GUIDE)));
    EXPECT_THAT(Log(), Contains(HasSubstr("the guide list opens series none")));
}

// The ids the session hands out are rows of the sample tables, so the player records keep them.
TEST(DemoSessionContent, EveryIdIsARowOfTheSampleTables) {
    const SampleTables tables;
    const auto* items = Config::ItemTemplateManager::instance();
    const auto* cards = Config::CardTemplateManager::instance();
    const auto* kings = Config::KingTemplateManager::instance();
    const auto* tasks = Config::TaskItemTemplateManager::instance();
    ASSERT_TRUE(items && cards && kings && tasks);

    msg::Login signedIn;
    (*signedIn.mutable_authsdkcode())["session"] = "s";
    const std::vector<ServerReply> login = LoginReplies(signedIn, DemoPlayer{});
    const msg::OrnamentInfo& ornament = login.front().body.loginresp().ornamentinfo();
    for (int id : {ornament.head(), ornament.headframe(), ornament.kanban()})
        EXPECT_NE(items->dataIdMap().Find(id), nullptr) << "ornament item " << id;
    for (const ServerReply& sync : NewAccountSyncs()) {
        for (const msg::Item& item : sync.body.rspitems().items())
            EXPECT_NE(items->dataIdMap().Find(item.id()), nullptr) << "item " << item.id();
        for (const msg::PlrCard& card : sync.body.rspcards().cards())
            EXPECT_NE(cards->dataIdMap().Find(card.id()), nullptr) << "card " << card.id();
        for (const msg::PlrKing& king : sync.body.rspsyncking().kings())
            EXPECT_NE(kings->dataIdMap().Find(king.kingid()), nullptr) << "king " << king.kingid();
    }
    const ServerReply taskList = TaskListReply();
    for (const msg::TaskInfo& task : taskList.body.rsptaskinfo().tasks())
        EXPECT_NE(tasks->dataIdMap().Find(task.taskid()), nullptr) << "task " << task.taskid();
}

// The opponents the demo's matches name are written in Chinese, as every other sample text.
TEST(DemoSessionContent, TheOpponentsOfTheDemoMatchesHaveChineseNames) {
    for (const Testing::Match::MatchScript& script :
         {Testing::Match::SixRoundMatch(false, "p"), Testing::Match::FirstBattleMatch("p")}) {
        SCOPED_TRACE(script.roomId);
        for (const ServerReply& reply : script.start) {
            if (reply.id != msg::RSP_GAME_START) continue;
            for (const auto& player : reply.body.rspgamestart().players()) {
                if (player.key() == "p") continue;
                const std::string& name = player.value().nickname();
                EXPECT_FALSE(name.empty());
                EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) {
                    return std::isalpha(uint8_t(c));
                })) << name;
            }
        }
    }
}

// The notice as the client's download utility fetches it under its content-server base path.
TEST(DemoNoticeServer, ServesTheNoticeUnderAnyBasePathAndNothingElse) {
    const Notice notice{"停服公告", "Back at 10:00."};
    NoticeServer http(notice);
    Net::NetUtility& util = Net::NetUtility::Instance();
    util.SetBaseUrl("http://127.0.0.1:" + std::to_string(http.port()) + "/zemb/");
    const auto fetch = [&](const std::string& address) {
        auto request = std::make_shared<Net::NetUtility::LoaderRequest>();
        auto download = util.LoaderFromCdn(request, address);
        EXPECT_TRUE(PumpUntil([] {}, [&] { return download->Poll(); }));
        return std::pair{download->error(), request->Text};
    };
    const auto [error, text] = fetch("notice/gameout.json");
    EXPECT_EQ(error, "");
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json.at("title"), notice.title);
    EXPECT_EQ(json.at("content"), notice.content);
    EXPECT_NE(fetch("notice/other.json").first, "");
    EXPECT_NE(fetch("gameout.json").first, "");
    util.SetBaseUrl("");
}

// The lobby's notices have a tag each, a start time already past, and title and content pictures
// that the client's web image loader fetches from the notice server and decodes; another name is
// refused.
TEST(DemoNoticeServer, ServesThePicturesItsLobbyNoticesName) {
    NoticeServer http(Notice{});
    const std::vector<ServerReply> pushes = LobbyNoticePushes(http.port());
    ASSERT_EQ(pushes.size(), 1u);
    ASSERT_EQ(pushes[0].id, msg::RSP_NOTICE_INFO);
    const msg::RspNoticeInfo& info = pushes[0].body.noticeinfo();
    ASSERT_EQ(info.update_size(), 3);
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    Platform::Web::WebTextureLoader loader;
    const auto load = [&](const std::string& url) {
        auto request = loader.Load(url);
        for (int i = 0; i < 200 && !request->isDone(); ++i) {
            loader.WaitForTransfer(std::chrono::milliseconds(50));
            loader.Pump();
        }
        return request;
    };
    std::set<std::string> labels;
    for (const msg::Notice& n : info.update()) {
        SCOPED_TRACE(n.id());
        labels.insert(n.label());
        EXPECT_FALSE(n.title().empty());
        EXPECT_GT(n.starttime(), 0);
        EXPECT_LE(n.starttime(), now);
        EXPECT_TRUE(n.endtime() == 0 || n.endtime() > now);
        for (const std::string& url : {n.titlepic(), n.contentpic()}) {
            auto picture = load(url);
            ASSERT_TRUE(picture->succeeded()) << url << ": " << picture->error();
            EXPECT_GT(picture->texture()->width(), 100) << url;
        }
    }
    EXPECT_EQ(labels, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(load("http://127.0.0.1:" + std::to_string(http.port()) + "/notice/pic/other.png")
                     ->succeeded());
}

// The content system takes the demo's catalogue under both content paths and finds nothing to
// download.
TEST(DemoNoticeServer, ServesACatalogueWithNothingToDownload) {
    NoticeServer http(Notice{});
    Platform::TempFolder cache("demo-cache");
    Platform::Engine engine;
    for (const char* path : {"Assets", "TestAssets"}) {
        Platform::Content::BundleContentOptions o;
        o.serverUrl = "http://127.0.0.1:" + std::to_string(http.port()) + "/zemb/" + path + "/";
        o.cacheFolder = cache / path;
        Platform::Content::BundleContentProvider content(o);
        const auto hook = engine.AddFrameHook([&] { content.Pump(); });
        const auto run = [&](const auto& op) {
            EXPECT_TRUE(PumpUntil([&] { engine.Tick(0.05); }, [&] { return op->isDone(); }));
            EXPECT_TRUE(op->succeeded()) << path << ": " << op->exception();
        };
        auto init = content.InitializeAsync();
        run(init);
        ASSERT_NE(content.catalogue(), nullptr);
        EXPECT_EQ(content.catalogue()->version(), NoticeServer::kCatalogueVersion);
        auto check = content.CheckForCatalogUpdates();
        run(check);
        EXPECT_TRUE(check->result.empty());
        for (const auto& locator : content.resourceLocators()) {
            auto size = content.GetDownloadSizeAsync(locator.keys);
            run(size);
            EXPECT_EQ(size->result, 0);
        }
        engine.RemoveFrameHook(hook);
    }
}

// Given a content folder, its catalogue and bundles are published instead, by plain file name.
TEST(DemoNoticeServer, PublishesAGivenContentFolder) {
    Platform::TempFolder tmp("demo-content");
    std::filesystem::create_directories(tmp / "source/Extra");
    std::ofstream(tmp / "source/Extra/hello.txt") << "hello";
    const auto built = Platform::Content::BuildContentBundles(tmp / "source", tmp / "site");
    ASSERT_TRUE(built.ok) << built.error;
    std::mutex logMutex;
    std::vector<std::string> served;  // the server's log, one line per request
    NoticeServer http(
        Notice{}, 0,
        [&](const std::string& line) {
            std::lock_guard lock(logMutex);
            served.push_back(line);
        },
        tmp / "site");
    Platform::Engine engine;
    Platform::Content::BundleContentOptions o;
    o.serverUrl = "http://127.0.0.1:" + std::to_string(http.port()) + "/zemb/Assets/";
    o.cacheFolder = tmp / "cache";
    Platform::Content::BundleContentProvider content(o);
    const auto hook = engine.AddFrameHook([&] { content.Pump(); });
    auto init = content.InitializeAsync();
    ASSERT_TRUE(PumpUntil([&] { engine.Tick(0.05); }, [&] { return init->isDone(); }));
    ASSERT_TRUE(init->succeeded()) << init->exception();
    auto text = content.LoadTextAsync("Extra/hello.txt");
    ASSERT_TRUE(PumpUntil([&] { engine.Tick(0.05); }, [&] { return text->isDone(); }));
    EXPECT_EQ(text->text(), "hello");
    content.Release(text);
    engine.RemoveFrameHook(hook);
    {  // each file served is logged with its size, so a run's log shows what was downloaded
        const auto& bundle = *built.catalogue.FindBundle("extra");
        const std::string line = "demo notice server: GET /zemb/Assets/" + bundle.file + " 200 (" +
                                 std::to_string(bundle.size) + " bytes)";
        // The server logs once the answer is out, on its own thread.
        EXPECT_TRUE(PumpUntil([] {},
                              [&] {
                                  std::lock_guard lock(logMutex);
                                  return std::find(served.begin(), served.end(), line) !=
                                         served.end();
                              }))
            << line;
    }

    Net::NetUtility& util = Net::NetUtility::Instance();
    util.SetBaseUrl("http://127.0.0.1:" + std::to_string(http.port()) + "/zemb/Assets/");
    for (const char* name : {"..%2Fsource%2FExtra%2Fhello.txt", "missing.bundle"}) {
        auto request = std::make_shared<Net::NetUtility::LoaderRequest>();
        auto download = util.LoaderFromCdn(request, name);
        EXPECT_TRUE(PumpUntil([] {}, [&] { return download->Poll(); }));
        EXPECT_NE(download->error(), "") << name;
    }
    util.SetBaseUrl("");
}

}  // namespace
}  // namespace Testing::Demo
