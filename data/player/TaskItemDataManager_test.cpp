// The task list through the real connector and the scripted server: list and update batching,
// deletions and the removal ticks, reward claims and refreshes with their pending requests, and
// handles that never reach another task.
#include "data/player/TaskItemDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/player/fixtures/ConnectedPlayerWorld.h"
#include "platform/log/Log.h"

namespace LogicData {
namespace {

using GameEvents::TaskItemEvent;
using Platform::LogCapture;
using Platform::LogLevel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Type = TaskItemEvent::EventType;
using ChangedEvent = GameEvents::SingleParaEvent<int>;

void AddTask(google::protobuf::RepeatedPtrField<msg::TaskInfo>* tasks, int32_t id, int32_t cur = 0,
             int32_t max = 10, bool prize = false) {
    msg::TaskInfo* t = tasks->Add();
    t->set_taskid(id);
    t->set_curval(cur);
    t->set_maxval(max);
    t->set_isprize(prize);
}

// Tasks 1..80 (Class1 1 for odd ids, 2 for even ones).
class TaskList : public Fixtures::ConnectedPlayerWorld {
  protected:
    TaskList() {
        for (int id = 1; id <= 80; ++id)
            texts.tasks += std::to_string(id) + "\t" + std::to_string(id % 2 ? 1 : 2) + "\n";
    }
    void SetUp() override {
        ConnectedPlayerWorld::SetUp();
        taskEvents.Attach();
        changed.Attach();
        tasks().Init(connector);
        CountPackets();
        ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_LIST, 1));
    }
    void TearDown() override {
        taskEvents.Detach();
        changed.Detach();
        ConnectedPlayerWorld::TearDown();
    }

    // Delivers a whole list of the given ids.
    void List(std::vector<int32_t> ids, int32_t refreshNum = 0, int64_t refreshTime = 0) {
        msg::CSRspBody body;
        for (int32_t id : ids) AddTask(body.mutable_rsptaskinfo()->mutable_tasks(), id);
        body.mutable_rsptaskinfo()->set_refreshnum(refreshNum);
        body.mutable_rsptaskinfo()->set_refreshtime(refreshTime);
        ASSERT_TRUE(Deliver(msg::RSP_TASK_LIST, body));
    }
    void Update(std::vector<int32_t> ids, int32_t cur = 1) {
        msg::CSRspBody body;
        for (int32_t id : ids) AddTask(body.mutable_rsptasklist()->mutable_tasks(), id, cur);
        ASSERT_TRUE(Deliver(msg::RSP_UPDATE_TASK, body));
    }
    void Delete(std::vector<int32_t> ids) {
        msg::CSRspBody body;
        for (int32_t id : ids) body.mutable_rspdeltasklist()->add_taskids(id);
        ASSERT_TRUE(Deliver(msg::RSP_DEL_TASK_LIST, body));
    }
    uint64_t HandleOf(int32_t id) { return tasks().GetTaskItemById(id).handle; }

    // "<type>:<handle count>" of every task event delivered so far.
    std::vector<std::string> Batches() const {
        std::vector<std::string> out;
        for (const auto& d : taskEvents.deliveries)
            out.push_back(std::to_string(int(d.value.type)) + ":" +
                          std::to_string(d.value.currentLength));
        return out;
    }
    std::vector<int> ChangedIds() const {
        std::vector<int> out;
        for (const auto& d : changed.deliveries) {
            EXPECT_EQ(d.value.eEventType, GameEvents::EEventType::TASK_ITEM_CHANGED);
            out.push_back(d.value.eventPara);
        }
        return out;
    }
    std::vector<int32_t> SentIds(msg::CSMsgID id) const {
        std::vector<int32_t> out;
        for (const auto& r : server.requests()) {
            if (r.id() != id) continue;
            out.push_back(id == msg::REQ_TASK_REWARD ? r.body.reqtaskreward().taskid()
                                                     : r.body.reqtaskrefresh().taskid());
        }
        return out;
    }
    void Reset() {
        taskEvents.deliveries.clear();
        changed.deliveries.clear();
    }

    Fixtures::EventRecorder<TaskItemEvent> taskEvents;
    Fixtures::EventRecorder<ChangedEvent> changed;
};

TEST_F(TaskList, AListQueuesOneChangePerTaskAndOneInitCompleteWithoutHandles) {
    LogCapture log;
    List({3, 999, 4}, 2, 1700000000);
    EXPECT_TRUE(log.Has(LogLevel::Error, "任务id999服务器和客户不匹配"));
    EXPECT_THAT(ChangedIds(), ElementsAre(3, 4));
    EXPECT_THAT(Batches(), ElementsAre("0:0"));
    EXPECT_EQ(tasks().dayTaskRefreshNum(), 2);
    EXPECT_EQ(tasks().dayTaskRefreshTime(), 1700000000);
    EXPECT_EQ(tasks().GetTaskItemById(4).currentConfig->ID, 4);
    EXPECT_EQ(tasks()[HandleOf(4)].handle, 0u);  // only copies carry the handle

    // An empty list empties the list and still completes.
    Reset();
    List({});
    EXPECT_EQ(tasks().currentTaskList().Count(), 0);
    EXPECT_THAT(Batches(), ElementsAre("0:0"));
    EXPECT_TRUE(ChangedIds().empty());
}

TEST_F(TaskList, UpdatesBatchThirtyTwoHandlesAndAddsGoBeforeRefreshes) {
    std::vector<int32_t> first(33);
    for (int i = 0; i < 33; ++i) first[size_t(i)] = i + 1;
    Update(first);
    EXPECT_THAT(Batches(), ElementsAre("1:32", "1:1"));
    EXPECT_EQ(taskEvents.deliveries[1].value.GetHandle(0), HandleOf(33));
    EXPECT_THAT(ChangedIds(), ElementsAreArray(first));

    Reset();
    Update(first, 5);  // 33 known tasks: the same as refreshes, in place
    EXPECT_THAT(Batches(), ElementsAre("3:32", "3:1"));
    EXPECT_EQ(tasks().currentTaskList().Count(), 33);
    EXPECT_EQ(tasks().GetTaskItemById(7).progress, 5);

    Reset();
    LogCapture log;
    Update({40, 2, 999, 41});  // mixed: the remaining ADD batch is queued first
    EXPECT_TRUE(log.Has(LogLevel::Error, "服务器任务数据和客户端表不匹配"));
    EXPECT_THAT(Batches(), ElementsAre("1:2", "3:1"));
    EXPECT_THAT(ChangedIds(), ElementsAre(40, 2, 41));
}

TEST_F(TaskList, DeletedTasksLeaveAtTheThirdTick) {
    struct Case {
        double dt;
        int framesUntilGone;
    };
    for (const Case c : {Case{0.3, 3}, Case{0.25, 6}}) {
        SCOPED_TRACE(c.dt);
        List({1, 2, 3});
        const uint64_t h1 = HandleOf(1);
        Reset();
        LogCapture log;
        Delete({1, 1, 77});
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
        EXPECT_TRUE(log.Has(LogLevel::Error, "删除任务数据报错"));
        EXPECT_THAT(Batches(), ElementsAre("2:1"));
        EXPECT_EQ(taskEvents.deliveries[0].value.GetHandle(0), h1);
        // Out of the id map and the queries at once, still reachable by handle.
        EXPECT_THROW((void)tasks().GetTaskItemById(1), std::out_of_range);
        EXPECT_THAT(tasks().GetTaskItemsByType(1), ElementsAre(HandleOf(3)));
        for (int frame = 1; frame < c.framesUntilGone; ++frame) {
            engine.Tick(c.dt);
            EXPECT_EQ(tasks()[h1].destroyFrame, frame * 3 / c.framesUntilGone) << frame;
        }
        engine.Tick(c.dt);
        EXPECT_EQ(tasks().TryGet(h1), nullptr);
        EXPECT_THROW((void)tasks()[h1], std::out_of_range);
        EXPECT_EQ(tasks().currentTaskList().Count(), 2);
        EXPECT_EQ(tasks().GetTaskItemById(2).progress, 0);
        Update({1});  // a deleted task can come back, under a new handle
        EXPECT_NE(HandleOf(1), h1);
    }
}

TEST_F(TaskList, OneClaimAtATimeAndAnErrorAnswerLeavesItPending) {
    List({1, 2});
    tasks().ReqTaskAward(HandleOf(1));
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_REWARD, 1));
    LogCapture log;
    tasks().ReqTaskAward(HandleOf(2));
    EXPECT_TRUE(log.Has(LogLevel::Error, "重复领奖 2"));  // the id of the handle just asked for

    msg::CSRspBody refused;
    refused.set_errcode(msg::FAIL);
    refused.mutable_rspblttaskaward()->add_awards()->set_id(9901);
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REWARD, refused));
    EXPECT_EQ(tasks().currentReqAwardHandle(), HandleOf(1));
    EXPECT_FALSE(tasks().GetTaskItemById(1).isPrize);
    EXPECT_TRUE(rewardDialog.opened.empty());
    log.Clear();
    tasks().ReqTaskAward(HandleOf(2));
    EXPECT_TRUE(log.Has(LogLevel::Error, "重复领奖 2"));

    // Refreshes follow the same rule.
    tasks().ReqUpdateTask(HandleOf(1));
    tasks().ReqUpdateTask(HandleOf(2));
    EXPECT_TRUE(log.Has(LogLevel::Error, "重复刷新 2"));
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_REFRESH, 1));
    refused.clear_rspblttaskaward();
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REFRESH, refused));
    EXPECT_EQ(tasks().currentReqRefreshHandle(), HandleOf(1));

    // Only the next login clears them: a new proxy, a new list request, the old one silent.
    tasks().Init(connector);
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_LIST, 2));
    EXPECT_EQ(tasks().currentReqAwardHandle(), 0u);
    Reset();
    List({5});
    EXPECT_THAT(Batches(), ElementsAre("0:0"));  // handled once
    EXPECT_THAT(SentIds(msg::REQ_TASK_REWARD), ElementsAre(1));
    EXPECT_THAT(SentIds(msg::REQ_TASK_REFRESH), ElementsAre(1));
}

// Sees whether the claimed record reads as claimed when its event arrives.
class PrizeProbe : public Qk::IEventHandler<TaskItemEvent> {
  public:
    explicit PrizeProbe(TaskItemDataManager& m) : m_(m) {}
    void OnRun(TaskItemEvent e) override {
        if (e.type == Type::REFRESH_STATE) seen.push_back(m_[e.GetHandle(0)].isPrize);
    }
    std::vector<bool> seen;
    TaskItemDataManager& m_;
};

TEST_F(TaskList, ASuccessfulClaimMarksTheTaskAndOpensTheRewardDialog) {
    List({1, 2});
    PrizeProbe probe(tasks());
    tasks().AddEventListener(&probe);
    tasks().ReqTaskAward(HandleOf(2));
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_REWARD, 1));
    msg::CSRspBody ok;
    for (auto [id, n] : {std::pair{9901, 50}, std::pair{501, 2}}) {
        msg::Item* item = ok.mutable_rspblttaskaward()->add_awards();
        item->set_id(id);
        item->set_count(n);
    }
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REWARD, ok));
    EXPECT_THAT(probe.seen, ElementsAre(true));
    EXPECT_THAT(rewardDialog.opened,
                ElementsAre(ElementsAre(std::pair{9901, 50}, std::pair{501, 2})));
    tasks().ReqTaskAward(HandleOf(1));  // a new claim is sent
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_REWARD, 2));
    EXPECT_THAT(SentIds(msg::REQ_TASK_REWARD), ElementsAre(2, 1));
    tasks().RemoveEventListener(&probe);
}

TEST_F(TaskList, ARefreshedTaskIsFoundUnderItsNewId) {
    List({1, 2});
    const uint64_t h1 = HandleOf(1);
    tasks().ReqUpdateTask(h1);
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_REFRESH, 1));
    msg::CSRspBody ok;
    AddTask(ok.mutable_rsptasklist()->mutable_tasks(), 9, 4, 8);
    AddTask(ok.mutable_rsptasklist()->mutable_tasks(), 11);  // not read
    Reset();
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REFRESH, ok));
    EXPECT_EQ(tasks().dayTaskRefreshNum(), 1);
    EXPECT_EQ(tasks().currentReqRefreshHandle(), 0u);
    EXPECT_THAT(Batches(), ElementsAre("3:1"));
    EXPECT_EQ(tasks()[h1].currentConfig->ID, 9);
    EXPECT_EQ(HandleOf(9), h1);
    EXPECT_THROW((void)tasks().GetTaskItemById(1), std::out_of_range);
    EXPECT_THROW((void)tasks().GetTaskItemById(11), std::out_of_range);

    // Later messages about the new task land on the same record.
    Reset();
    Update({9}, 6);
    EXPECT_THAT(Batches(), ElementsAre("3:1"));
    EXPECT_EQ(tasks().currentTaskList().Count(), 2);
    Delete({9});
    EXPECT_EQ(tasks()[h1].destroyFrame, 0);

    // A refresh answer without tasks still counts and clears the request, changing nothing.
    tasks().ReqUpdateTask(HandleOf(2));
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_REFRESH, 2));
    Reset();
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REFRESH, {}));
    EXPECT_EQ(tasks().dayTaskRefreshNum(), 2);
    EXPECT_EQ(tasks().currentReqRefreshHandle(), 0u);
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(tasks().GetTaskItemById(2).currentConfig->ID, 2);
}

TEST_F(TaskList, AHandleFromBeforeANewListNeverReachesAnotherTask) {
    List({1});
    const uint64_t old = HandleOf(1);
    tasks().ReqTaskAward(old);
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_REWARD, 1));
    List({2});  // the list is replaced while the claim is out
    EXPECT_EQ(tasks().TryGet(old), nullptr);
    EXPECT_THROW((void)tasks()[old], std::out_of_range);

    Reset();
    LogCapture log;
    msg::CSRspBody ok;
    ok.mutable_rspblttaskaward()->add_awards()->set_id(9901);
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REWARD, ok));
    EXPECT_FALSE(tasks().GetTaskItemById(2).isPrize);  // not the task now in that slot
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(rewardDialog.opened.size(), 1u);  // the items were still awarded
    EXPECT_EQ(tasks().currentReqAwardHandle(), 0u);

    tasks().ReqUpdateTask(old);  // refused: nothing is sent for a task that is gone
    EXPECT_EQ(tasks().currentReqRefreshHandle(), 0u);
    EXPECT_EQ(server.requestCount(msg::REQ_TASK_REFRESH), 0u);
}

TEST(TaskListShutdown, AConnectorDestroyedFirstIsNeverTouchedAgain) {
    Platform::Engine engine;
    TaskItemDataManager tasks;
    auto connector = std::make_unique<Net::GameConnector>(Net::GameConnector::LogicFactory{});
    tasks.Init(*connector);  // registers on the connector (nothing is connected: no send)
    connector.reset();       // the connector goes first, as at the end of the process
    tasks.Clear();           // unregistering must not reach the freed connector
}

}  // namespace
}  // namespace LogicData
