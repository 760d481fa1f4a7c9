#pragma once
// The task list: the client's copy of the player's tasks, kept in a pooled list addressed by stable
// handles. The server sends the whole list after login and then pushes additions, progress and
// deletions; the client sends the list request, one reward claim at a time and one refresh at a
// time. Changes are announced as queued events on the global event centre (batches of up to 32
// handles, and one TASK_ITEM_CHANGED per task added or changed).
//
// A handle never reaches another task: list responses remove records one by one, so every slot's
// version moves on, and the indexer refuses a handle whose record is gone.
//
// Sections: records and events · the manager · its message proxy
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "containers/ArrayPoolList.h"
#include "containers/EventDispatcher.h"
#include "data/player/GameEvents.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "protocol/Messages.h"
#include "shell/net/MsgHandler.h"

namespace Net {
class MsgNode;
class ProtoBufConnector;
}  // namespace Net

namespace LogicData {

// ---------------------------------------------------------------------------------------------
// Records and events

struct TaskItemData {
    const Config::TaskItemConfig* currentConfig = nullptr;  // the row's ID is the server's task id
    int32_t maxProgress = 0;
    int32_t progress = 0;
    bool isPrize = false;
    int32_t destroyFrame = -1;  // -1 while live; removal ticks since the delete message
    uint64_t handle = 0;        // 0 in the list; set in the copies GetTaskItemById hands out
};

// ---------------------------------------------------------------------------------------------
// The manager

class TaskItemDataManager {
  public:
    static constexpr int32_t DEALY_REMOVE_FRAME = 3;
    static constexpr float DEALY_TIME = 0.3f;

    class MsgProxy;

    TaskItemDataManager();
    ~TaskItemDataManager();
    TaskItemDataManager(const TaskItemDataManager&) = delete;
    TaskItemDataManager& operator=(const TaskItemDataManager&) = delete;

    // After each successful login: clears, registers a new proxy on the connector, forgets the
    // pending requests and sends REQ_TASK_LIST. The connector must outlive the proxy (until Clear).
    void Init(Net::ProtoBufConnector& connector);
    // Disposes the proxy (its handlers stop) and empties the list; the refresh count and time and
    // the pending requests stay.
    void Clear();

    // Claims the reward of the task at `handle`; refused with "重复领奖 <id>" while a claim is
    // pending. A claim answered with an error stays pending until the next Init.
    void ReqTaskAward(uint64_t handle);
    // Asks for the task at `handle` to be replaced; refused with "重复刷新 <id>" while pending.
    void ReqUpdateTask(uint64_t handle);

    // The stored record, live or waiting for removal. Throws std::out_of_range for a handle whose
    // record is gone.
    TaskItemData& operator[](uint64_t handle);
    // The same without throwing: null for a handle whose record is gone.
    [[nodiscard]] TaskItemData* TryGet(uint64_t handle);
    // A copy of the live record of task `id` with its handle filled in; throws std::out_of_range
    // when no live record has that id.
    [[nodiscard]] TaskItemData GetTaskItemById(int32_t id) const;
    // Handles of the live records whose row's Class1 is `type`, in storage order.
    [[nodiscard]] std::vector<uint64_t> GetTaskItemsByType(int32_t type) const;

    void AddEventListener(Qk::IEventHandler<GameEvents::TaskItemEvent>* listener);
    void RemoveEventListener(Qk::IEventHandler<GameEvents::TaskItemEvent>* listener);

    // The per-frame removal tick, with the engine's scaled frame time.
    void Update();
    void Update(float deltaTime);

    // --- What the message proxy calls (public for the proxies and their tests) ---
    // RSP_TASK_LIST: the whole list; ErrCode is not looked at.
    void OnTaskItemsReceive(const msg::RspTaskInfo& info);
    // RSP_DEL_TASK_LIST: deletions; the records leave at the third removal tick.
    void OnDestroyTaskItem(const msg::DelTaskList& deleted);
    // RSP_TASK_REWARD: the claim's result.
    void OnTaskItemReceiveReward(const msg::CSRspBody& body);
    // RSP_UPDATE_TASK: additions and progress.
    void OnTaskItemRefresh(const msg::TaskList& tasks);
    // RSP_TASK_REFRESH: the refresh's result.
    void OnUserRefreshTask(const msg::CSRspBody& body);

    int32_t dayTaskRefreshNum() const { return dayTaskRefreshNum_; }
    int64_t dayTaskRefreshTime() const { return dayTaskRefreshTime_; }
    const Qk::ArrayPoolList<TaskItemData>& currentTaskList() const { return currentTaskList_; }
    uint64_t currentReqAwardHandle() const { return currentReqAwardHandle_; }
    uint64_t currentReqRefreshHandle() const { return currentReqRefreshHandle_; }
    bool hasProxy() const { return proxy_ != nullptr; }
    size_t liveTaskCount() const { return taskServerMap_.size(); }

  private:
    // The handle of the live record of task `id`; 0 when none.
    uint64_t HandleOf(int32_t id) const;
    // Removes every record, so that no earlier handle designates a later record.
    void RemoveAllRecords();
    // One request at a time of a kind: `pending` holds its handle until its successful answer.
    void SendRequest(uint64_t handle, uint64_t& pending, const char* duplicate,
                     void (MsgProxy::*send)(const Config::TaskItemConfig&));

    float time_ = 0.0f;
    std::unique_ptr<MsgProxy> proxy_;
    int32_t dayTaskRefreshNum_ = 0;
    int64_t dayTaskRefreshTime_ = 0;
    uint64_t currentReqAwardHandle_ = 0;
    uint64_t currentReqRefreshHandle_ = 0;
    std::unordered_map<int32_t, uint64_t> taskServerMap_;
    Qk::ArrayPoolList<TaskItemData> currentTaskList_;
    std::vector<uint64_t> removedList_;
};

// ---------------------------------------------------------------------------------------------
// Its message proxy: registered on the game connector for one login

class TaskItemDataManager::MsgProxy final : public Net::MsgHandler<MsgProxy> {
  public:
    // Keeps both and registers its handlers with the connector.
    MsgProxy(TaskItemDataManager& owner, Net::ProtoBufConnector& connector);
    ~MsgProxy() override;
    MsgProxy(const MsgProxy&) = delete;
    MsgProxy& operator=(const MsgProxy&) = delete;

    // Unregisters the handlers; later calls do nothing.
    void Dispose();

    void ReqInitTaskList();
    void ReqTaskAward(const Config::TaskItemConfig& config);
    void ReqRefreshTask(const Config::TaskItemConfig& config);

    static Net::MsgHandlerTable BuildMsgHandlers();
    void OnTaskItemsReceive(const Net::MsgNode& node);
    void OnDestroyTaskItem(const Net::MsgNode& node);
    void OnTaskItemReceiveReward(const Net::MsgNode& node);
    void OnTaskItemRefresh(const Net::MsgNode& node);
    void OnUserRefreshTask(const Net::MsgNode& node);

  private:
    TaskItemDataManager& owner_;
    Net::ProtoBufConnector* connector_;
    std::weak_ptr<const void> connectorLife_;  // the connector may go first at shutdown
};

}  // namespace LogicData
