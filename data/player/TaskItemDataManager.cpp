/*
 * Mirrors the server's task list in a pooled list of records and turns server messages into queued
 * game events. The connector hands a message to the proxy, the proxy passes its body to the
 * manager, and the manager changes the list, the id map and the event queue. The map holds only
 * live records, while the list also keeps deleted ones until Update has counted them out. Init
 * must run before requests can be sent, and Update must keep running for deleted records to leave.
 */
#include "data/player/TaskItemDataManager.h"

#include <stdexcept>
#include <string>

#include "containers/GLog.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/LobbySeams.h"
#include "platform/time/Time.h"
#include "shell/net/MsgNode.h"
#include "shell/net/ProtoBufConnector.h"

namespace LogicData {
namespace {

using GameEvents::TaskItemEvent;
using EventType = GameEvents::TaskItemEvent::EventType;

// Null when the table manager does not exist or has no such row; callers skip the task in that
// case.
const Config::TaskItemConfig* TaskRow(int32_t id) {
    const Config::TaskItemTemplateManager* m = Config::TaskItemTemplateManager::instance();
    return m ? m->dataIdMap().Find(id) : nullptr;
}

// The result counts as live (-1) and carries no handle. Callers pass only a row they have found,
// so code that reads currentConfig from a stored record does not test it for null.
TaskItemData RecordOf(const Config::TaskItemConfig* row, const msg::TaskInfo& info) {
    return TaskItemData{row, info.maxval(), info.curval(), info.isprize(), -1, 0};
}

void QueueTaskChanged(int32_t id) {
    QueueGameEvent(GameEvents::SingleParaEvent<int>{GameEvents::EEventType::TASK_ITEM_CHANGED, id});
}

void QueueSingle(EventType type, uint64_t handle) {
    TaskItemEvent e{type};
    (void)e.Push(handle);
    QueueGameEvent(e);
}

// One open batch of one kind: a full batch is queued at once and a new one started.
class Batch {
  public:
    // The kind is fixed here and survives every restart of the batch, so one Batch never mixes
    // kinds.
    explicit Batch(EventType type) { event_.type = type; }
    void Push(uint64_t handle) {
        // Push refuses a handle once the event is full. With 33 handles the 33rd is refused, the
        // event with 32 goes out, and a new one starts with the 33rd.
        if (event_.Push(handle)) return;
        QueueGameEvent(event_);
        event_ = TaskItemEvent{event_.type};
        (void)event_.Push(handle);
    }
    // Must be called after the last Push, since nothing else sends a partly filled batch. An empty
    // batch queues nothing.
    void Flush() {
        if (event_.currentLength > 0) QueueGameEvent(event_);
    }

  private:
    TaskItemEvent event_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The manager

TaskItemDataManager::TaskItemDataManager() = default;
TaskItemDataManager::~TaskItemDataManager() {
    // Unregisters while the list and the map still exist; as members declared after proxy_, they
    // would be destroyed before it.
    if (proxy_) proxy_->Dispose();
}

void TaskItemDataManager::Init(Net::ProtoBufConnector& connector) {
    // The old proxy has to go before the new one registers, or one server message would be handled
    // twice.
    Clear();
    proxy_ = std::make_unique<MsgProxy>(*this, connector);
    currentReqAwardHandle_ = 0;
    currentReqRefreshHandle_ = 0;
    RemoveAllRecords();
    // Sent only after the proxy has registered, so that a handler is in place for the answer.
    proxy_->ReqInitTaskList();
    time_ = 0.0f;
}

void TaskItemDataManager::Clear() {
    if (proxy_) {
        proxy_->Dispose();
        proxy_.reset();
    }
    RemoveAllRecords();
    removedList_.clear();
}

void TaskItemDataManager::RemoveAllRecords() {
    // From the back, so that no record moves; each removal retires its handle for good.
    for (int32_t p = currentTaskList_.Count() - 1; p >= 0; --p)
        (void)currentTaskList_.RemoveItem(currentTaskList_.HandleAt(p));
    taskServerMap_.clear();
}

TaskItemData* TaskItemDataManager::TryGet(uint64_t handle) {
    // Zero stands for no handle throughout, so a cleared pending request or a failed id lookup can
    // be passed in directly.
    if (handle == 0 || !currentTaskList_.IsExist(handle)) return nullptr;
    return &currentTaskList_.Get(handle);
}

TaskItemData& TaskItemDataManager::operator[](uint64_t handle) {
    TaskItemData* record = TryGet(handle);
    if (!record) throw std::out_of_range("task handle " + std::to_string(handle) + " is gone");
    return *record;
}

uint64_t TaskItemDataManager::HandleOf(int32_t id) const {
    auto it = taskServerMap_.find(id);
    return it == taskServerMap_.end() ? 0 : it->second;
}

TaskItemData TaskItemDataManager::GetTaskItemById(int32_t id) const {
    const uint64_t handle = HandleOf(id);
    if (handle == 0) throw std::out_of_range("no live task with id " + std::to_string(id));
    // No check is needed: a map entry is erased when its record is marked as deleted, and the
    // whole map is cleared along with the list.
    TaskItemData copy = currentTaskList_.Get(handle);
    copy.handle = handle;
    return copy;
}

// Scans the whole list and skips records waiting for removal, which are still stored but no longer
// count as tasks.
std::vector<uint64_t> TaskItemDataManager::GetTaskItemsByType(int32_t type) const {
    std::vector<uint64_t> out;
    const TaskItemData* records = currentTaskList_.begin();
    for (int32_t p = 0; p < currentTaskList_.Count(); ++p)
        if (records[p].destroyFrame == -1 && records[p].currentConfig->Class1 == type)
            out.push_back(currentTaskList_.HandleAt(p));
    return out;
}

void TaskItemDataManager::AddEventListener(Qk::IEventHandler<TaskItemEvent>* listener) {
    if (GameEventCenterSystem::s_instance)
        GameEventCenterSystem::s_instance->dispatcher().AddEventHandler<TaskItemEvent>(listener);
}

void TaskItemDataManager::RemoveEventListener(Qk::IEventHandler<TaskItemEvent>* listener) {
    // Does nothing when the event centre does not exist, so a listener may detach after it has
    // gone.
    if (GameEventCenterSystem::s_instance)
        GameEventCenterSystem::s_instance->dispatcher().Remove<TaskItemEvent>(listener);
}

void TaskItemDataManager::ReqTaskAward(uint64_t handle) {
    SendRequest(handle, currentReqAwardHandle_, "重复领奖 ", &MsgProxy::ReqTaskAward);
}

void TaskItemDataManager::ReqUpdateTask(uint64_t handle) {
    SendRequest(handle, currentReqRefreshHandle_, "重复刷新 ", &MsgProxy::ReqRefreshTask);
}

// Shared path of claims and refreshes: `pending` is the caller's slot and `send` the matching
// proxy method. Each refusal returns before the slot is written, so a rejected request neither
// blocks later ones nor replaces the one under way.
void TaskItemDataManager::SendRequest(uint64_t handle, uint64_t& pending, const char* duplicate,
                                      void (MsgProxy::*send)(const Config::TaskItemConfig&)) {
    const TaskItemData* record = TryGet(handle);
    if (!record) {
        Qk::GLog::LogError("任务请求的句柄不存在 " + std::to_string(handle));
        return;
    }
    // Names the task just asked for, not the one pending: with a claim out for task 1, asking for
    // task 2 logs id 2.
    const std::string id = std::to_string(record->currentConfig->ID);
    if (pending != 0) {
        Qk::GLog::LogError(duplicate + id);
        return;
    }
    if (!proxy_) {
        Qk::GLog::LogError("任务列表未初始化,请求未发送 " + id);
        return;
    }
    pending = handle;
    ((*proxy_).*send)(*record->currentConfig);
}

void TaskItemDataManager::OnTaskItemsReceive(const msg::RspTaskInfo& info) {
    // Replaced records get no REMOVE event; listeners learn of the change from INIT_COMPLETE.
    // Pending requests keep their old handles, which no longer resolve when the answer comes.
    RemoveAllRecords();
    dayTaskRefreshTime_ = info.refreshtime();
    dayTaskRefreshNum_ = info.refreshnum();
    for (const msg::TaskInfo& task : info.tasks()) {
        const Config::TaskItemConfig* row = TaskRow(task.taskid());
        if (!row) {
            Qk::GLog::LogError("任务id" + std::to_string(task.taskid()) + "服务器和客户不匹配");
            continue;
        }
        // A task id listed twice keeps one live record, with the later values.
        if (const uint64_t known = HandleOf(task.taskid()))
            currentTaskList_.SetData(known, RecordOf(row, task));
        else
            taskServerMap_[task.taskid()] = currentTaskList_.AddItem(RecordOf(row, task));
        QueueTaskChanged(task.taskid());
    }
    QueueGameEvent(TaskItemEvent{EventType::INIT_COMPLETE});
}

void TaskItemDataManager::OnTaskItemRefresh(const msg::TaskList& tasks) {
    Batch added(EventType::ADD);
    Batch refreshed(EventType::REFRESH_STATE);
    for (const msg::TaskInfo& task : tasks.tasks()) {
        const Config::TaskItemConfig* row = TaskRow(task.taskid());
        if (!row) {
            Qk::GLog::LogError("服务器任务数据和客户端表不匹配");
            continue;
        }
        // A known task is overwritten in place and keeps its handle. A deleted id has already left
        // the map, so a task that returns during the removal ticks gets a second record and a new
        // handle.
        if (const uint64_t known = HandleOf(task.taskid())) {
            currentTaskList_.SetData(known, RecordOf(row, task));
            refreshed.Push(known);
        } else {
            const uint64_t handle = currentTaskList_.AddItem(RecordOf(row, task));
            taskServerMap_[task.taskid()] = handle;
            added.Push(handle);
        }
        QueueTaskChanged(task.taskid());
    }
    // Leftover additions go before leftover refreshes, whatever their order in the message: new
    // 40, known 2, new 41 gives one ADD with two handles, then one REFRESH_STATE with one. Batches
    // that filled up earlier are already queued.
    added.Flush();
    refreshed.Flush();
}

void TaskItemDataManager::OnDestroyTaskItem(const msg::DelTaskList& deleted) {
    Batch removed(EventType::REMOVE);
    for (int32_t id : deleted.taskids()) {
        auto it = taskServerMap_.find(id);
        if (it == taskServerMap_.end()) {
            Qk::GLog::LogError("删除任务数据报错");
            continue;
        }
        const uint64_t handle = it->second;
        // Erasing at once hides the task from id lookups and makes a repeated id fail the search
        // above: deleting 1, 1, 77 gives one removal and two logged errors.
        taskServerMap_.erase(it);
        // Starts the countdown in Update. Until it ends, listeners can still read the record
        // through the handle in the REMOVE event.
        currentTaskList_.Get(handle).destroyFrame = 0;
        removed.Push(handle);
    }
    removed.Flush();
}

void TaskItemDataManager::OnTaskItemReceiveReward(const msg::CSRspBody& body) {
    if (body.errcode() != msg::SUCCESS) return;  // the claim stays pending
    const uint64_t handle = currentReqAwardHandle_;
    // Freed before the lookup, so a new claim is possible even if the record has gone.
    currentReqAwardHandle_ = 0;
    if (TaskItemData* record = TryGet(handle)) {
        // The event is only queued here, so listeners that run later already see isPrize set by
        // the next line.
        QueueSingle(EventType::REFRESH_STATE, handle);
        record->isPrize = true;
    } else {
        // No claim pending, or its task went with a list response in between: the items were
        // still awarded, so the dialog shows them.
        Qk::GLog::LogError("领奖回包找不到对应的任务");
    }
    const auto& awards = body.rspblttaskaward().awards();
    LobbySeams::rewardDialog().Open(std::vector<msg::Item>(awards.begin(), awards.end()));
}

void TaskItemDataManager::OnUserRefreshTask(const msg::CSRspBody& body) {
    if (body.errcode() != msg::SUCCESS) return;  // the refresh stays pending
    // Counts every successful answer, even one without tasks; the next full list overwrites the
    // count with the server's number.
    ++dayTaskRefreshNum_;
    const uint64_t handle = currentReqRefreshHandle_;
    // Cleared ahead of the early returns below, so an answer that cannot be applied still allows
    // another refresh.
    currentReqRefreshHandle_ = 0;
    const auto& tasks = body.rsptasklist().tasks();
    if (tasks.empty()) return;
    // Only the first task is read, as one refresh replaces one task.
    const msg::TaskInfo& task = tasks[0];
    TaskItemData* record = TryGet(handle);
    if (!record) {
        Qk::GLog::LogError("刷新回包找不到对应的任务");
        return;
    }
    const Config::TaskItemConfig* row = TaskRow(task.taskid());
    if (!row) {
        Qk::GLog::LogError("服务器任务数据和客户端表不匹配");
        return;
    }
    // Both values are read before the record is overwritten, because RecordOf brings the new row
    // and resets destroyFrame to -1.
    const int32_t oldId = record->currentConfig->ID;
    const int32_t destroyFrame = record->destroyFrame;
    *record = RecordOf(row, task);
    if (destroyFrame != -1) {
        // Deleted while the refresh was out: it still leaves on schedule, under no id.
        record->destroyFrame = destroyFrame;
    } else {
        // The id entry follows the record: later updates and deletions of the new task land here.
        auto it = taskServerMap_.find(oldId);
        // The old entry goes only if it still leads to this record, so an id now held by another
        // record keeps its entry. When the new id equals the old one, the entry is simply written
        // again.
        if (it != taskServerMap_.end() && it->second == handle) taskServerMap_.erase(it);
        taskServerMap_[task.taskid()] = handle;
    }
    QueueSingle(EventType::REFRESH_STATE, handle);
}

void TaskItemDataManager::Update() {
    Update(Platform::Time::deltaTime());
}

void TaskItemDataManager::Update(float deltaTime) {
    time_ += deltaTime;
    // At most one removal tick per call, however long the frame. Frames of 0.25 s reach 0.3 only
    // on every second call, so three ticks take six frames.
    if (time_ < DEALY_TIME) return;
    time_ = 0.0f;  // the excess is dropped
    TaskItemData* records = currentTaskList_.begin();
    for (int32_t p = 0; p < currentTaskList_.Count(); ++p) {
        if (records[p].destroyFrame == -1) continue;
        // A deleted record goes from 0 to 1 to 2 and is collected on reaching 3. The first tick
        // may come early, since time_ was already running when the deletion arrived.
        if (++records[p].destroyFrame >= DEALY_REMOVE_FRAME)
            removedList_.push_back(currentTaskList_.HandleAt(p));
    }
    // Removal waits until the scan is over because it can move records, which would upset the
    // positions being walked.
    for (uint64_t handle : removedList_) (void)currentTaskList_.RemoveItem(handle);
    removedList_.clear();
}

// ---------------------------------------------------------------------------------------------
// Its message proxy

TaskItemDataManager::MsgProxy::MsgProxy(TaskItemDataManager& owner,
                                        Net::ProtoBufConnector& connector)
    : owner_(owner), connector_(&connector), connectorLife_(connector.lifeToken()) {
    // The connector now refers to this object, so Dispose has to run before it is destroyed; the
    // destructor sees to that.
    connector_->RegisterMsgDispatcher(this);
}

TaskItemDataManager::MsgProxy::~MsgProxy() {
    Dispose();
}

void TaskItemDataManager::MsgProxy::Dispose() {
    if (!connector_) return;
    // An expired token means the connector has been destroyed and the raw pointer must not be
    // used.
    if (!connectorLife_.expired()) connector_->UnRegisterMsgDispathcer(this);
    connector_ = nullptr;
}

// RSP_UPDATE_TASK carries pushed additions and progress, while RSP_TASK_REFRESH answers the
// player's own refresh request; the similar handler names are easy to swap.
Net::MsgHandlerTable TaskItemDataManager::MsgProxy::BuildMsgHandlers() {
    return Net::MsgHandlerTable()
        .On(msg::RSP_TASK_LIST, &MsgProxy::OnTaskItemsReceive)
        .On(msg::RSP_DEL_TASK_LIST, &MsgProxy::OnDestroyTaskItem)
        .On(msg::RSP_TASK_REWARD, &MsgProxy::OnTaskItemReceiveReward)
        .On(msg::RSP_UPDATE_TASK, &MsgProxy::OnTaskItemRefresh)
        .On(msg::RSP_TASK_REFRESH, &MsgProxy::OnUserRefreshTask);
}

void TaskItemDataManager::MsgProxy::ReqInitTaskList() {
    if (connector_ && !connectorLife_.expired())
        (void)connector_->Send(Net::MsgNode::CreateFromReq(msg::REQ_TASK_LIST));
}

void TaskItemDataManager::MsgProxy::ReqTaskAward(const Config::TaskItemConfig& config) {
    // Sends nothing after Dispose or once the connector has gone.
    if (!connector_ || connectorLife_.expired()) return;
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_TASK_REWARD);
    node.WriteMessageBody().mutable_reqtaskreward()->set_taskid(config.ID);
    (void)connector_->Send(node);
}

void TaskItemDataManager::MsgProxy::ReqRefreshTask(const Config::TaskItemConfig& config) {
    if (!connector_ || connectorLife_.expired()) return;
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_TASK_REFRESH);
    node.WriteMessageBody().mutable_reqtaskrefresh()->set_taskid(config.ID);
    (void)connector_->Send(node);
}

void TaskItemDataManager::MsgProxy::OnTaskItemsReceive(const Net::MsgNode& node) {
    owner_.OnTaskItemsReceive(node.ReadMessageBody().rsptaskinfo());
}
void TaskItemDataManager::MsgProxy::OnDestroyTaskItem(const Net::MsgNode& node) {
    owner_.OnDestroyTaskItem(node.ReadMessageBody().rspdeltasklist());
}
void TaskItemDataManager::MsgProxy::OnTaskItemReceiveReward(const Net::MsgNode& node) {
    // Passes the whole body, unlike the list handlers, because the manager needs the error code as
    // well as the awards.
    owner_.OnTaskItemReceiveReward(node.ReadMessageBody());
}
void TaskItemDataManager::MsgProxy::OnTaskItemRefresh(const Net::MsgNode& node) {
    owner_.OnTaskItemRefresh(node.ReadMessageBody().rsptasklist());
}
void TaskItemDataManager::MsgProxy::OnUserRefreshTask(const Net::MsgNode& node) {
    owner_.OnUserRefreshTask(node.ReadMessageBody());
}

}  // namespace LogicData
