#include "testing/demo/DemoTaskData.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/demo/DemoLobbyData.h"
#include "testing/demo/DemoTables.h"

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;

struct SampleTask {
    int id, cur, max;
    bool taken;
};

// Rows of the sample task table (content/Config), their goal (GoalPara) as the target.
constexpr SampleTask kTasks[] = {
    // Guide: every tab but the first is done; its first task waits to be claimed.
    {100101, 1, 1, false},
    {100102, 1, 1, true},
    {100201, 3, 3, true},
    {100301, 5, 5, true},
    {100401, 20, 20, true},
    // Daily.
    {200101, 3, 3, false},
    {200102, 1, 2, false},
    {200103, 4, 10, false},
    {200104, 1, 1, true},
    // Weekly boxes: the first is full.
    {400101, 10, 10, false},
    {400102, 10, 20, false},
    // Pass weeks 1-3.
    {300101, 5, 5, false},
    {300102, 1, 3, false},
    {300201, 6, 15, false},
    {300301, 0, 1, false},
    // The collection activity's tasks.
    {500101, 3, 3, true},
    {500102, 8, 8, true},
    {500103, 5, 5, false},
};

// The daily rows the refresh hands out in place of a refreshed task (the sample table's spare
// daily tasks), in order.
constexpr int kSpareDailyTasks[] = {200105, 200106};
constexpr int kDailyRefreshes = 3;  // the table's daily refresh limit (全局参数表)

// A daily task's target: the goal of its table row (the spare rows').
int TargetOf(int taskId) {
    return taskId == 200105 ? 20 : taskId == 200106 ? 3 : 1;
}

bool IsWeekly(int taskId) {
    return taskId / 100000 == 4;
}
bool IsDaily(int taskId) {
    return taskId / 100000 == 2;
}

constexpr int kActivityPoints = 9905;

// The tasks as this server's run leaves them: progress, claims, the pass awards taken and the
// daily refreshes used, so that a claim stays claimed at the next login.
struct DemoTasks {
    std::mutex mutex;
    std::vector<SampleTask> tasks{std::begin(kTasks), std::end(kTasks)};
    std::set<int> passTaken{41};
    // The demo player has not bought the pass (the sample sells none): the paid track stays shut.
    bool passBought = false;
    int refreshesUsed = 1;
    size_t nextSpare = 0;

    SampleTask* Find(int id) {
        for (SampleTask& t : tasks)
            if (t.id == id) return &t;
        return nullptr;
    }
};

void AddTask(google::protobuf::RepeatedPtrField<msg::TaskInfo>& out, const SampleTask& t) {
    msg::TaskInfo* task = out.Add();
    task->set_taskid(t.id);
    task->set_curval(t.cur);
    task->set_maxval(t.max);
    task->set_isprize(t.taken);
}

ServerReply TaskListOf(DemoTasks& state, int64_t nowSeconds) {
    msg::CSRspBody body;
    msg::RspTaskInfo& info = *body.mutable_rsptaskinfo();
    std::lock_guard lock(state.mutex);
    for (const SampleTask& t : state.tasks) AddTask(*info.mutable_tasks(), t);
    info.set_refreshnum(state.refreshesUsed);
    constexpr int64_t kDay = 86400;
    info.set_refreshtime((nowSeconds / kDay + 1) * kDay);  // the next reset: midnight (UTC)
    return ServerReply::Of(msg::RSP_TASK_LIST, body);
}

std::vector<ServerReply> ClaimTask(DemoTasks& state, DemoInventory& inventory, int taskId) {
    msg::CSRspBody body;
    std::lock_guard lock(state.mutex);
    SampleTask* task = state.Find(taskId);
    if (!task || task->taken || task->cur < task->max) {
        body.set_errcode(msg::TASK_REWARD_ERR);
        return {ServerReply::Of(msg::RSP_TASK_REWARD, body)};
    }
    task->taken = true;
    const ItemCounts awards = Tables::TaskAwards(taskId);
    AddItems(*body.mutable_rspblttaskaward()->mutable_awards(), awards);
    int points = 0;
    for (auto [id, count] : awards)
        if (id == kActivityPoints) points += count;
    std::vector<ServerReply> replies =
        WithCounts(inventory, awards, ServerReply::Of(msg::RSP_TASK_REWARD, body));
    // Activity points carry the week's boxes on.
    msg::CSRspBody progress;
    for (SampleTask& t : state.tasks) {
        if (!IsWeekly(t.id) || t.taken || points == 0 || t.cur >= t.max) continue;
        t.cur = std::min(t.max, t.cur + points);
        AddTask(*progress.mutable_rsptasklist()->mutable_tasks(), t);
    }
    if (progress.rsptasklist().tasks_size() > 0)
        replies.push_back(ServerReply::Of(msg::RSP_UPDATE_TASK, progress));
    return replies;
}

std::vector<ServerReply> RefreshTask(DemoTasks& state, int taskId) {
    msg::CSRspBody body;
    std::lock_guard lock(state.mutex);
    SampleTask* task = state.Find(taskId);
    if (!task || !IsDaily(taskId) || task->taken) {
        body.set_errcode(msg::TASK_REFRESH_ID);
        return {ServerReply::Of(msg::RSP_TASK_REFRESH, body)};
    }
    if (state.refreshesUsed >= kDailyRefreshes || state.nextSpare >= std::size(kSpareDailyTasks)) {
        body.set_errcode(msg::TASK_REFRESH_NUM);
        return {ServerReply::Of(msg::RSP_TASK_REFRESH, body)};
    }
    const int spare = kSpareDailyTasks[state.nextSpare++];
    ++state.refreshesUsed;
    *task = SampleTask{spare, 0, TargetOf(spare), false};
    AddTask(*body.mutable_rsptasklist()->mutable_tasks(), *task);
    return {ServerReply::Of(msg::RSP_TASK_REFRESH, body)};
}

// The pass information: pass 3 at level 3 with the awards taken so far (the caller holds the
// state's lock).
ServerReply PassInfoOf(const DemoTasks& state) {
    msg::CSRspBody body;
    msg::BltPassInfo& pass = *body.mutable_rspbltpassinfo();
    pass.set_season(3);
    pass.set_lv(3);
    pass.set_exp(40);
    for (int id : state.passTaken) pass.add_receive(id);
    return ServerReply::Of(msg::RSP_SYNC_BLT_PASS_INFO, body);
}

}  // namespace

ServerReply DemoTaskListReply(int64_t nowSeconds) {
    DemoTasks fresh;
    return TaskListOf(fresh, nowSeconds);
}

void InstallDemoPassAndTasks(ScriptedGameServer& server, SessionLog log,
                             std::shared_ptr<DemoInventory> inventory) {
    const auto on = [&server, log](msg::CSMsgID id, const char* what, LobbyAnswer answer) {
        AnswerLogged(server, log, id, what, std::move(answer));
    };
    if (!inventory) inventory = DemoInventory::NewAccount();
    const auto state = std::make_shared<DemoTasks>();
    // Pass 3 runs from October to March: its close time lies ahead, so the time left shows.
    on(msg::REQ_BATTLE_PASS_INFO, "RSP_SYNC_BLT_PASS_INFO pass 3 at level 3 and the awards taken",
       [state](const ReceivedRequest&) {
           std::lock_guard lock(state->mutex);
           return Replies{PassInfoOf(*state)};
       });
    // Each level award of the pass table once; one already taken is left out of the answer. An
    // award of the paid track without the pass bought is refused (BATTLE_PASS_NOT_PAY) and nothing
    // is given; the pass information follows, so the client's ladder shows it untaken again.
    on(msg::REQ_BATTLE_PASS_REWARD,
       "RSP_UPDATE_ITEMS, RSP_BLT_PASS_REWARD with the claimed awards (paid ones refused)",
       [state, inventory](const ReceivedRequest& req) {
           msg::CSRspBody body;
           std::lock_guard lock(state->mutex);
           const auto& ids = req.body.reqbltpassreward().receiveid();
           const bool unpaid = std::any_of(ids.begin(), ids.end(), [&](int id) {
               const auto row = Tables::PassAward(id);
               return row && row->paid && !state->passBought;
           });
           if (unpaid) {
               body.set_errcode(msg::BATTLE_PASS_NOT_PAY);
               return Replies{ServerReply::Of(msg::RSP_BLT_PASS_REWARD, body), PassInfoOf(*state)};
           }
           ItemCounts awards;
           for (int id : ids) {
               const auto row = Tables::PassAward(id);
               if (!row || !state->passTaken.insert(id).second) continue;
               awards.emplace_back(row->award.itemId, row->award.count);
           }
           AddItems(*body.mutable_rspbltpassaward()->mutable_awards(), awards);
           return WithCounts(*inventory, awards, ServerReply::Of(msg::RSP_BLT_PASS_REWARD, body));
       });
    on(msg::REQ_TASK_LIST, "RSP_TASK_LIST with guide, daily, weekly, pass and collection tasks",
       [state](const ReceivedRequest&) { return Replies{TaskListOf(*state, std::time(nullptr))}; });
    on(msg::REQ_TASK_REWARD, "RSP_UPDATE_ITEMS, RSP_TASK_REWARD with the task's awards",
       [state, inventory](const ReceivedRequest& req) {
           return ClaimTask(*state, *inventory, req.body.reqtaskreward().taskid());
       });
    on(msg::REQ_TASK_REFRESH, "RSP_TASK_REFRESH with the daily task in its place",
       [state](const ReceivedRequest& req) {
           return RefreshTask(*state, req.body.reqtaskrefresh().taskid());
       });
}

}  // namespace Testing::Demo
