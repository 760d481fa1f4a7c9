#include "testing/demo/DemoTaskData.h"

#include <ctime>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/demo/DemoLobbyData.h"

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

// The awards of the sample task rows that have some (Reward_N_ItemID/Count).
const std::map<int, std::vector<std::pair<int, int>>>& TaskAwards() {
    static const std::map<int, std::vector<std::pair<int, int>>> awards = {
        {100101, {{9902, 200}}}, {100102, {{9901, 20}, {3001, 2}}},
        {200101, {{9905, 20}}},  {200102, {{9905, 20}, {9902, 300}}},
        {200103, {{9905, 20}}},  {200104, {{9905, 20}}},
        {400101, {{9901, 100}}}, {400102, {{30101, 2}}},
        {500101, {{9902, 500}}}, {500102, {{3001, 10}}},
        {500103, {{30102, 1}}},
    };
    return awards;
}

// The level awards of pass 3's plan (row id: item, count) that the sample ladder can claim.
const std::map<int, std::pair<int, int>>& PassAwards() {
    static const std::map<int, std::pair<int, int>> awards = {
        {41, {9902, 100}}, {42, {9901, 10}},  {43, {9902, 200}},
        {44, {9901, 20}},  {45, {9902, 300}}, {46, {9901, 30}},
    };
    return awards;
}

void AddItem(google::protobuf::RepeatedPtrField<msg::Item>& out, int id, int count) {
    msg::Item* item = out.Add();
    item->set_id(id);
    item->set_count(count);
}

}  // namespace

ServerReply DemoTaskListReply(int64_t nowSeconds) {
    msg::CSRspBody body;
    msg::RspTaskInfo& info = *body.mutable_rsptaskinfo();
    for (const SampleTask& t : kTasks) {
        msg::TaskInfo* task = info.add_tasks();
        task->set_taskid(t.id);
        task->set_curval(t.cur);
        task->set_maxval(t.max);
        task->set_isprize(t.taken);
    }
    info.set_refreshnum(1);  // one daily refresh used today
    constexpr int64_t kDay = 86400;
    info.set_refreshtime((nowSeconds / kDay + 1) * kDay);  // the next reset: midnight (UTC)
    return ServerReply::Of(msg::RSP_TASK_LIST, body);
}

void InstallDemoPassAndTasks(ScriptedGameServer& server, SessionLog log) {
    const auto on = [&server, log](msg::CSMsgID id, const char* what, LobbyAnswer answer) {
        AnswerLogged(server, log, id, what, std::move(answer));
    };
    // Pass 3 runs from October to March: its close time lies ahead, so the time left shows.
    on(msg::REQ_BATTLE_PASS_INFO, "RSP_SYNC_BLT_PASS_INFO pass 3 at level 3, award 41 taken",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           msg::BltPassInfo& pass = *body.mutable_rspbltpassinfo();
           pass.set_season(3);
           pass.set_lv(3);
           pass.set_exp(40);
           pass.add_receive(41);
           return Replies{ServerReply::Of(msg::RSP_SYNC_BLT_PASS_INFO, body)};
       });
    on(msg::REQ_BATTLE_PASS_REWARD, "RSP_BLT_PASS_REWARD with the claimed awards",
       [](const ReceivedRequest& req) {
           msg::CSRspBody body;
           for (int id : req.body.reqbltpassreward().receiveid()) {
               const auto it = PassAwards().find(id);
               if (it != PassAwards().end())
                   AddItem(*body.mutable_rspbltpassaward()->mutable_awards(), it->second.first,
                           it->second.second);
           }
           return Replies{ServerReply::Of(msg::RSP_BLT_PASS_REWARD, body)};
       });
    on(msg::REQ_TASK_LIST, "RSP_TASK_LIST with guide, daily, weekly, pass and collection tasks",
       [](const ReceivedRequest&) { return Replies{DemoTaskListReply(std::time(nullptr))}; });
    on(msg::REQ_TASK_REWARD, "RSP_TASK_REWARD with the task's awards",
       [](const ReceivedRequest& req) {
           msg::CSRspBody body;
           const auto it = TaskAwards().find(req.body.reqtaskreward().taskid());
           if (it != TaskAwards().end())
               for (auto [id, count] : it->second)
                   AddItem(*body.mutable_rspblttaskaward()->mutable_awards(), id, count);
           return Replies{ServerReply::Of(msg::RSP_TASK_REWARD, body)};
       });
}

}  // namespace Testing::Demo
