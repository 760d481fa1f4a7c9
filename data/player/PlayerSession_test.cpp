// A whole session through the real game connector and the scripted game server: the login answer
// fills the record and starts the task list, the syncs and updates fill the owned lists, the new
// items are announced at the event centre's next update, and the return to login empties
// everything while keeping the same instances.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/player/LogicDataManager.h"
#include "data/player/fixtures/ConnectedPlayerWorld.h"

namespace LogicData {
namespace {

using ::testing::ElementsAre;
using Testing::ServerReply;
using ItemEvent = GameEvents::SingleParaEvent<int>;

// Stands in for the login and always-on proxies: calls the same operations they will call.
class SessionProxy : public Net::MsgHandler<SessionProxy> {
  public:
    SessionProxy(Net::ProtoBufConnector& connector, Fixtures::EventRecorder<ItemEvent>& events)
        : connector_(connector), events_(events) {}

    // A full sync and an update share one body type and differ only in message id, so the lambdas
    // turn the id into the isUpdate flag. Login and rating have a single form and bind their
    // methods directly.
    static Net::MsgHandlerTable BuildMsgHandlers() {
        return Net::MsgHandlerTable()
            .On(msg::RSP_LOGIN, &SessionProxy::OnLogin)
            .OnCall<SessionProxy>(msg::RSP_SYNC_ITEMS,
                                  [](SessionProxy& p, const Net::MsgNode& n) { p.Items(n, false); })
            .OnCall<SessionProxy>(msg::RSP_UPDATE_ITEMS,
                                  [](SessionProxy& p, const Net::MsgNode& n) { p.Items(n, true); })
            .OnCall<SessionProxy>(msg::RSP_SYNC_CARDS,
                                  [](SessionProxy& p, const Net::MsgNode& n) { p.Cards(n, false); })
            .OnCall<SessionProxy>(msg::RSP_UPDATE_CARDS,
                                  [](SessionProxy& p, const Net::MsgNode& n) { p.Cards(n, true); })
            .OnCall<SessionProxy>(msg::RSP_SYNC_KING,
                                  [](SessionProxy& p, const Net::MsgNode& n) { p.Kings(n, false); })
            .OnCall<SessionProxy>(msg::RSP_UPDATE_KING,
                                  [](SessionProxy& p, const Net::MsgNode& n) { p.Kings(n, true); })
            .On(msg::RSP_SYNC_MMR, &SessionProxy::OnMmr);
    }

    // The task list is started only after an accepted login. Init is given the connector because
    // the list has to be requested from the server, whose answer then arrives as a separate
    // message.
    void OnLogin(const Net::MsgNode& node) {
        LogicDataManager& root = *LogicDataManager::s_instance;
        if (ApplyLoginResponse(root.mainPlayer(), node.ReadMessageBody()))
            root.taskItemManager().Init(connector_);
    }
    // The result code is checked here because ParseItems receives only the payload and could not
    // tell a refused message from a good one.
    void Items(const Net::MsgNode& node, bool isUpdate) {
        if (node.ReadMessageBody().errcode() != msg::SUCCESS) return;
        // The recorder's size before and after the parse shows whether an event was delivered
        // inside the call. The differences are summed over all item messages, so a single total of
        // 0 covers the whole session.
        const size_t before = events_.deliveries.size();
        LogicDataManager::s_instance->itemDataManager().ParseItems(
            node.ReadMessageBody().rspitems(), isUpdate);
        deliveredDuringParse += events_.deliveries.size() - before;
    }
    void Cards(const Net::MsgNode& node, bool isUpdate) {
        if (node.ReadMessageBody().errcode() != msg::SUCCESS) return;
        LogicDataManager& root = *LogicDataManager::s_instance;
        root.itemDataManager().ParseCards(node.ReadMessageBody().rspcards(), isUpdate);
        // Runs after the parse, for syncs and updates alike; counting first would leave the number
        // one message behind the cards.
        UpdateUnlockCardNum(root.mainPlayer(), root.itemDataManager());
    }
    void Kings(const Net::MsgNode& node, bool isUpdate) {
        if (node.ReadMessageBody().errcode() != msg::SUCCESS) return;
        LogicDataManager::s_instance->itemDataManager().ParseKings(
            node.ReadMessageBody().rspsyncking(), isUpdate);
    }
    void OnMmr(const Net::MsgNode& node) {
        ApplyMmr(LogicDataManager::s_instance->mainPlayer(), node.ReadMessageBody().rspmmr());
    }

    size_t deliveredDuringParse = 0;

  private:
    Net::ProtoBufConnector& connector_;
    Fixtures::EventRecorder<ItemEvent>& events_;
};

// The user id is a parameter so that a test can tell which login filled the record. The rating of
// 1100 under a best of 1300 leaves room for a later push that raises the one without touching the
// other.
msg::CSRspBody LoginBody(const std::string& user) {
    msg::CSRspBody body;
    body.mutable_loginresp()->set_userid(user);
    body.mutable_loginresp()->set_nickname("Wanderer");
    body.mutable_loginresp()->set_lv(8);
    body.mutable_loginresp()->mutable_statinfo()->set_mmr(1100);
    body.mutable_loginresp()->mutable_statinfo()->set_maxmmr(1300);
    body.mutable_loginresp()->mutable_ornamentinfo()->set_kanban(603001);
    return body;
}
// Lets a filled body be written as one expression inside the reply lists below.
template <typename Fill>
msg::CSRspBody Body(Fill fill) {
    msg::CSRspBody body;
    fill(body);
    return body;
}
void AddItem(msg::Items* m, int32_t id, int32_t n) {
    auto* i = m->add_items();
    i->set_id(id);
    i->set_count(n);
}
void AddCard(msg::PlrCards* m, int32_t id, int32_t n) {
    auto* c = m->add_cards();
    c->set_id(id);
    c->set_count(n);
}
void AddKing(msg::SyncKing* m, int32_t id, int32_t n) {
    auto* k = m->add_kings();
    k->set_kingid(id);
    k->set_count(n);
}

class Session : public Fixtures::ConnectedPlayerWorld {
  protected:
    Session() {
        // The second column of an item row is the type that the change events carry: 99 for 9901,
        // 4 for 501 and 2 for 601. In the card rows it is the series, so 101 and 102 count once
        // together and 201 stands for a second series.
        texts.items += "9901\t99\t9901\n501\t4\t0\n601\t2\t301\n";
        texts.cards += "101\t10\t1\tc\ta_b\n102\t10\t2\tc\ta_b\n201\t20\t1\tc\ta_b\n";
        texts.kings += "7\t1\n8\t1\n";
        texts.tasks += "1\t1\n2\t2\n";
    }
    // The recorder and the proxy are attached before any request is sent, so the first login's
    // messages and events are all seen.
    void SetUp() override {
        ConnectedPlayerWorld::SetUp();
        itemEvents.Attach();
        connector.RegisterMsgDispatcher(&proxy);
        CountPackets();
        // A callback instead of a fixed list, because the answer repeats the uid of the request.
        // One request brings four replies, with the login answer first and the king sync last, an
        // order LogIn relies on when it waits.
        server.OnRequest(msg::REQ_LOGIN, [](const Testing::ReceivedRequest& r) {
            return std::vector<ServerReply>{
                ServerReply::Of(msg::RSP_LOGIN, LoginBody(r.body.login().uid())),
                ServerReply::Of(msg::RSP_SYNC_ITEMS, Body([](msg::CSRspBody& b) {
                                    AddItem(b.mutable_rspitems(), 9901, 100);
                                    AddItem(b.mutable_rspitems(), 501, 3);
                                })),
                ServerReply::Of(msg::RSP_SYNC_CARDS, Body([](msg::CSRspBody& b) {
                                    AddCard(b.mutable_rspcards(), 101, 2);
                                    AddCard(b.mutable_rspcards(), 102, 1);
                                    // Listed with count 0, so the card is present in the sync
                                    // without making its series owned.
                                    AddCard(b.mutable_rspcards(), 201, 0);
                                })),
                ServerReply::Of(msg::RSP_SYNC_KING, Body([](msg::CSRspBody& b) {
                                    AddKing(b.mutable_rspsyncking(), 7, 1);
                                }))};
        });
        server.OnRequest(msg::REQ_TASK_LIST,
                         {ServerReply::Of(msg::RSP_TASK_LIST, Body([](msg::CSRspBody& b) {
                                              b.mutable_rsptaskinfo()->add_tasks()->set_taskid(1);
                                              b.mutable_rsptaskinfo()->add_tasks()->set_taskid(2);
                                          }))});
    }
    // The recorder and the proxy are taken off while the fixture's objects still exist; the base
    // teardown comes last.
    void TearDown() override {
        itemEvents.Detach();
        connector.UnRegisterMsgDispathcer(&proxy);
        ConnectedPlayerWorld::TearDown();
    }
    // Returns once both the king sync, the last of the login's own replies, and the separately
    // requested task list have arrived.
    void LogIn(const std::string& user) {
        Net::MsgNode login = Net::MsgNode::CreateFromReq(msg::REQ_LOGIN);
        login.WriteMessageBody().mutable_login()->set_uid(user);
        (void)connector.Send(login);
        // This one number serves both comparisons because each login brings exactly one task list
        // and one king sync. For the first login both counts must pass 0, for the second both must
        // pass 1.
        const int lists = counter.counts[msg::RSP_TASK_LIST];
        ASSERT_TRUE(Pump([&] {
            return counter.counts[msg::RSP_TASK_LIST] > lists &&
                   counter.counts[msg::RSP_SYNC_KING] > lists;
        }));
    }
    // The recorder takes other integer events as well, so the type is filtered. Deliveries are not
    // cleared between steps, which is why later expectations repeat the earlier entries.
    std::vector<int> ItemEventTypes() const {
        std::vector<int> out;
        for (const auto& d : itemEvents.deliveries)
            if (d.value.eEventType == GameEvents::EEventType::ITEMS_CHANGED)
                out.push_back(d.value.eventPara);
        return out;
    }

    // Declared before the proxy, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    Fixtures::EventRecorder<ItemEvent> itemEvents;
    SessionProxy proxy{connector, itemEvents};
};

TEST_F(Session, LoginSyncsAndUpdatesThroughTheConnector) {
    LogIn("user-3");
    PlayerData& player = root->mainPlayer();
    EXPECT_EQ(player.userId, "user-3");
    EXPECT_EQ(player.nickName, "Wanderer");
    EXPECT_TRUE(player.isInitData);
    EXPECT_EQ(player.currLv, 8);
    EXPECT_EQ(player.statInfo.maxMmr, 1300);
    EXPECT_EQ(player.ornamentInfo.signBoardId, 603001);
    EXPECT_EQ(player.statInfo.unlockCardNum, 1);  // series 10 only: 201 is held with count 0
    EXPECT_EQ(items().GetItemCount(9901), 100);
    EXPECT_EQ(items().CurrCardCount(101), 2);
    EXPECT_TRUE(items().KingIsHas(7));
    EXPECT_EQ(tasks().liveTaskCount(), 2u);
    EXPECT_TRUE(redPoints.Markers().empty());  // full syncs report nothing
    // To an empty list both synced items are new, so each is announced with its type, in the order
    // sent.
    EXPECT_THAT(ItemEventTypes(), ElementsAre(99, 4));

    // Item 9901 drops from 100 to 80 and is already owned, while 601 is new. Both get a red-point
    // marker, but only 601 causes an event. Were the refused sync applied, 9901 would end at 1.
    server.PushMerged(
        {ServerReply::Of(msg::RSP_UPDATE_ITEMS, Body([](msg::CSRspBody& b) {
                             AddItem(b.mutable_rspitems(), 9901, 80);
                             AddItem(b.mutable_rspitems(), 601, 1);
                         })),
         ServerReply::Of(msg::RSP_UPDATE_CARDS,
                         Body([](msg::CSRspBody& b) { AddCard(b.mutable_rspcards(), 201, 1); })),
         ServerReply::Of(msg::RSP_UPDATE_KING,
                         Body([](msg::CSRspBody& b) { AddKing(b.mutable_rspsyncking(), 8, 1); })),
         ServerReply::Of(msg::RSP_SYNC_ITEMS, Body([](msg::CSRspBody& b) {
                             b.set_errcode(msg::FAIL);  // refused: changes nothing
                             AddItem(b.mutable_rspitems(), 9901, 1);
                         })),
         ServerReply::Of(msg::RSP_SYNC_MMR,
                         Body([](msg::CSRspBody& b) { b.mutable_rspmmr()->set_mmr(1250); }))});
    // The rating push is the last of the merged replies, so once it is counted the others have
    // been received before it.
    ASSERT_TRUE(Pump([&] { return counter.counts[msg::RSP_SYNC_MMR] == 1; }));
    // One more frame lets the event centre send what the updates queued, without any time passing.
    engine.Tick(0.0);
    EXPECT_EQ(items().GetItemCount(9901), 80);  // the new total
    EXPECT_EQ(items().GetItemCount(601), 1);
    // Card 201 went from 0 to 1, which adds series 20 to series 10.
    EXPECT_EQ(player.statInfo.unlockCardNum, 2);
    EXPECT_TRUE(items().KingIsHas(8));
    EXPECT_EQ(player.statInfo.mmr, 1250);
    // 1250 is above the old rating of 1100 but below the best of 1300, so the best stays.
    EXPECT_EQ(player.statInfo.maxMmr, 1300);
    // Each marker reads kind, id and new count, in the order the messages arrived.
    EXPECT_THAT(redPoints.Markers(),
                ElementsAre("item:9901:80", "item:601:1", "card:201:1", "king:8:1"));
    EXPECT_THAT(ItemEventTypes(), ElementsAre(99, 4, 2));  // only the new item, none for cards
    EXPECT_EQ(proxy.deliveredDuringParse, 0u);             // never at once
}

TEST_F(Session, TheReturnToLoginKeepsTheInstancesAndTheNextLoginRefillsThem) {
    LogIn("user-3");
    ItemDataManager* itemsBefore = &items();
    TaskItemDataManager* tasksBefore = &tasks();
    GameEventCenterSystem* centre = GameEventCenterSystem::s_instance;

    // The login state's restart: close the connection, reset the record, clear tasks and items.
    connector.CloseConnector();
    root->ResetForRestart();
    EXPECT_EQ(LogicDataManager::s_instance, root);
    EXPECT_EQ(&items(), itemsBefore);
    EXPECT_EQ(&tasks(), tasksBefore);
    EXPECT_EQ(GameEventCenterSystem::s_instance, centre);
    EXPECT_EQ(root->mainPlayer().userId, "");
    EXPECT_EQ(root->mainPlayer().statInfo.unlockCardNum, 0);
    EXPECT_EQ(items().itemDataArray().Count(), 0);
    EXPECT_EQ(items().kingDataArray().Count(), 0);
    EXPECT_EQ(tasks().currentTaskList().Count(), 0);
    // The reset also drops the task list's link to the connection, so the next accepted login has
    // to call Init again.
    EXPECT_FALSE(tasks().hasProxy());

    connector.StartConnect(server.ip(), server.port());
    ASSERT_TRUE(
        Pump([&] { return connector.currentState() == Net::ProtoBufConnector::State::CONNECTED; }));
    // The server's count runs over the whole test: the first connection plus this one make 2.
    ASSERT_TRUE(server.WaitForConnections(2));
    LogIn("user-4");
    EXPECT_EQ(root->mainPlayer().userId, "user-4");
    EXPECT_EQ(items().GetItemCount(501), 3);
    EXPECT_EQ(tasks().liveTaskCount(), 2u);
    // One request for each login. A third would mean that something from the first session was
    // still asking.
    EXPECT_EQ(server.requestCount(msg::REQ_TASK_LIST), 2u);
}

}  // namespace
}  // namespace LogicData
