/*
 * Runs one client connection and routes its packets, driven by OnUpdate. A tick first counts down
 * a reconnection wait, then lets Run deliver network events to OnProcessNetEvent, and last
 * advances the heartbeat timers. Received data goes through DispatchMsg, which consumes heartbeat
 * replies, queues packets while dispatch is paused, and otherwise hands them to the single
 * receiver or to the bindings of their identifier. A failed, lost or timed-out link ends in
 * DisConnect, where the attempt index chooses between another wait and a final hook.
 */
#include "shell/net/ProtoBufConnector.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <span>
#include <stdexcept>

#include "containers/GLog.h"
#include "protocol/DiagnosticText.h"

namespace Net {

ProtoBufConnector::ProtoBufConnector(int reconnectNum, float reconnectTime, bool isUsedHeartBeat)
    : NetClient(kSendSize, kReceiveSize, 1),
      isUsedHeartBeat_(isUsedHeartBeat),
      reConnectNum_(reconnectNum),
      reconnectTime_(reconnectTime) {}

ProtoBufConnector::~ProtoBufConnector() = default;

std::string_view ProtoBufConnector::StateName(State state) {
    switch (state) {
        case State::INVALID:
            return "INVALID";
        case State::CONNECTING:
            return "CONNECTING";
        case State::CONNECTED:
            return "CONNECTED";
    }
    return "INVALID";
}

int64_t ProtoBufConnector::LocalClockTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The clock gives UTC, so the zone offset in seconds is added below as ticks. One second after
    // the Unix epoch at UTC+1 this is 10000000, and the result is 621355968000000000 + 10000000 +
    // 36000000000 = 621356004010000000.
    const int64_t unix100ns = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    constexpr int64_t kTicksToUnixEpoch = 621355968000000000LL;  // 0001-01-01 to 1970-01-01
    return kTicksToUnixEpoch + unix100ns + static_cast<int64_t>(local.tm_gmtoff) * 10000000LL;
}

bool ProtoBufConnector::StartConnectInternal(const std::string& ip, int port) {
    if (!Connect(ip, port)) return false;
    lastSendHeartbeatTime_ = 0;
    lastRecvHeartBeatTime_ = 0;
    currentState_ = State::CONNECTING;
    return true;
}

void ProtoBufConnector::StartConnect(const std::string& ip, int port) {
    if (!StartConnectInternal(ip, port)) return;
    // The address is stored only once Connect has accepted it, so a refused call leaves the
    // previous address and a running reconnection wait as they were.
    connectedIP_ = ip;
    connectedPort_ = port;
    isStartReconnecting_ = false;
}

void ProtoBufConnector::CloseConnector() {
    currentState_ = State::INVALID;
    Close();
    isStartReconnecting_ = false;
}

bool ProtoBufConnector::Send(const MsgNode& data) {
    if (currentState_ != State::CONNECTED) {
        // The exception object is only logged, not thrown; the caller sees nothing but the false
        // result.
        Qk::GLog::LogException(
            std::runtime_error("Network Disconnect! " + std::string(StateName(currentState_))));
        return false;
    }
    if (debugReqMsg && data.hasReqBody()) {
        MsgNode copy = data;
        Qk::GLog::Log("req msg:" + Protocol::DiagnosticText(copy.WriteMessageBody()));
    }
    return NetClient::Send(data);
}

void ProtoBufConnector::OnUpdate(float deltaElapse) {
    if (isStartReconnecting_) {
        currentReconnectTime_ += deltaElapse;
        if (currentReconnectTime_ >= reconnectTime_) {
            // Cleared before the connect attempt, because a failure calls DisConnect, which may
            // set the flag again for the next wait; clearing it afterwards would cancel that wait.
            isStartReconnecting_ = false;
            OnReconnected(currentReconnectIndex_);
            if (!StartConnectInternal(connectedIP_, connectedPort_)) DisConnect();
        }
    }
    if (currentState_ == State::INVALID) return;
    Run();
    // The state is read again here because the events handled during Run can have connected or
    // closed the link.
    if (!isUsedHeartBeat_ || currentState_ != State::CONNECTED) return;
    if (heartbeatSendEnable_) {
        lastSendHeartbeatTime_ += deltaElapse;
        if (lastSendHeartbeatTime_ >= HEARTBEAT_TIME_REQ) {
            if (heartbeatMsg_.empty()) {
                heartbeatMsg_ = MsgNode::CreateFromReq(msg::REQ_HEART);
                heartbeatMsg_.WriteMessageBody().mutable_heart();
            }
            // The message is built once and reused; only its time changes from one request to the
            // next.
            heartbeatMsg_.WriteMessageBody().mutable_heart()->set_time(LocalClockTicks());
            lastSendHeartbeatTime_ = 0;
            // From here the other branch counts, starting at 0, so a reply has 10 seconds. The 5
            // second send timer stands still until the reply arrives, which keeps at most one
            // request outstanding.
            heartbeatSendEnable_ = false;
            Send(heartbeatMsg_);
        }
    } else {
        lastRecvHeartBeatTime_ += deltaElapse;
        if (lastRecvHeartBeatTime_ >= HEARTBEAT_TIME_RSP) {
            Qk::GLog::Log("心跳超时");
            DisConnect();
        }
    }
}

void ProtoBufConnector::OnProcessNetEvent(const MsgDataNode& event) {
    // Checked before the event type, so a CONNECT event that carries an error cannot reach
    // ConnectOK.
    if (event.error == ErrorType::ERROR) {
        DisConnect();
        return;
    }
    switch (event.eventType) {
        case NetEventType::CONNECT:
            ConnectOK();
            break;
        case NetEventType::DATA_RECEIVE:
            DispatchMsg(event);
            break;
        case NetEventType::DIS_CONNECT:
            DisConnect();
            break;
    }
}

void ProtoBufConnector::ConnectOK() {
    currentState_ = State::CONNECTED;
    lastRecvHeartBeatTime_ = 0;
    heartbeatSendEnable_ = true;
    // The index starts at -1, which makes a first success a plain connect. It must be read before
    // the reset to 0 below, and the hook still sees the old index.
    const bool isRetry =
        reConnectNum_ > 0 && currentReconnectIndex_ >= 0 && currentReconnectIndex_ < reConnectNum_;
    OnConnectOK(isRetry);
    currentReconnectIndex_ = 0;
}

void ProtoBufConnector::DisConnect() {
    Qk::GLog::LogError("DisConnect");
    currentState_ = State::INVALID;
    Close();
    if (reConnectNum_ >= 1) {
        // With reConnectNum_ 3 and the index at 0 after a success, failures in a row give 1 and 2,
        // each starting a wait, then 3, which reports the final error. If the very first connect
        // fails, counting starts from -1 and three waits fit.
        ++currentReconnectIndex_;
        if (currentReconnectIndex_ < reConnectNum_) {
            isStartReconnecting_ = true;
            currentReconnectTime_ = 0;
        } else {
            OnReconnectedCompleteError();
        }
    } else {
        OnDisConnect();
    }
}

void ProtoBufConnector::DispatchMsg(const MsgDataNode& event) {
    const MsgNode& packet = event.msg;
    if (debugRspMsg) Qk::GLog::Log("rsp msg:" + Protocol::DiagnosticText(packet.ReadMessageBody()));
    // Heartbeat replies are taken before the pause check; if they were queued, a long pause would
    // look like a dead link and time out.
    if (packet.msgId() == msg::RSP_HEART) {
        lastRecvHeartBeatTime_ = 0;
        heartbeatSendEnable_ = true;
        return;
    }
    if (!isProcessMsgEnable_) {
        msgNodesQueue_.push_back(event);
        return;
    }
    if (msgCallback_) {
        msgCallback_->OnProcessMsg(packet);
    } else {
        ManulayDispatch(packet);
    }
}

void ProtoBufConnector::SetDispatchMsgEnable(bool enable) {
    isProcessMsgEnable_ = enable;
    if (!enable) return;
    // Only the events held at this moment are replayed; one that a new pause sends back to the
    // queue waits there for the next resume, after the ones still unplayed.
    size_t count = msgNodesQueue_.size();
    while (count-- > 0 && !msgNodesQueue_.empty()) {
        // The event is moved out and popped before dispatch, since a handler may pause, resume or
        // otherwise change the queue. With A, B, C held and A pausing again, B and C go to the
        // back in turn and the queue ends as B, C; the fixed count stops the loop there.
        MsgDataNode event = std::move(msgNodesQueue_.front());
        msgNodesQueue_.pop_front();
        DispatchMsg(event);
    }
}

const MsgHandlerTable& ProtoBufConnector::TableOf(const IMsgHandler& handler) {
    // The cache is shared by all connectors and keyed by handler type, so the first table seen
    // serves every later handler of that type and must outlive its use.
    auto [it, inserted] =
        s_instanceCallbackMethods.try_emplace(std::type_index(typeid(handler)), nullptr);
    if (inserted) it->second = &handler.msgHandlerTable();
    return *it->second;
}

void ProtoBufConnector::RegisterMsgDispatcher(IMsgHandler* handler) {
    if (!handler) return;
    const MsgHandlerTable& table = TableOf(*handler);
    for (const MsgHandlerEntry& entry : table.entries()) {
        // The binding holds raw pointers and owns nothing: the handler has to be unregistered
        // before it dies, and the table entry must keep its address, which unregistering compares.
        msgDispatchMap_[static_cast<int>(entry.id)].push_back({handler, &entry});
    }
}

void ProtoBufConnector::UnRegisterMsgDispathcer(IMsgHandler* handler) {
    if (!handler) return;
    auto cached = s_instanceCallbackMethods.find(std::type_index(typeid(*handler)));
    if (cached == s_instanceCallbackMethods.end()) return;
    for (const MsgHandlerEntry& entry : cached->second->entries()) {
        auto list = msgDispatchMap_.find(static_cast<int>(entry.id));
        if (list == msgDispatchMap_.end()) continue;
        auto& bindings = list->second;
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
            if (it->handler == handler && it->entry == &entry) {
                // A reverse iterator's base lies one element past what it refers to, hence the
                // step before base(). The erase invalidates the iterators, so the loop must end at
                // once.
                bindings.erase(std::next(it).base());
                break;
            }
        }
    }
}

void ProtoBufConnector::ManulayDispatch(const MsgNode& node) {
    auto list = msgDispatchMap_.find(static_cast<int>(node.msgId()));
    if (list == msgDispatchMap_.end() || list->second.empty()) return;
    // The bindings of this moment run in order; one unregistered meanwhile is skipped, one
    // registered meanwhile waits for the next packet.
    // The snapshot lives on the stack for the usual few bindings (no allocation per packet).
    constexpr size_t kInline = 8;
    std::array<Binding, kInline> inlineSnapshot;
    std::vector<Binding> heapSnapshot;
    std::span<const Binding> snapshot;
    if (list->second.size() <= kInline) {
        std::copy(list->second.begin(), list->second.end(), inlineSnapshot.begin());
        snapshot = std::span<const Binding>(inlineSnapshot.data(), list->second.size());
    } else {
        heapSnapshot = list->second;
        snapshot = heapSnapshot;
    }
    for (const Binding& b : snapshot) {
        // Looked up anew for each binding, because the previous method may have registered or
        // unregistered handlers and so moved the vector's storage.
        const auto& live = msgDispatchMap_[static_cast<int>(node.msgId())];
        bool stillBound = false;
        for (const Binding& l : live) {
            if (l.handler == b.handler && l.entry == b.entry) {
                stillBound = true;
                break;
            }
        }
        if (stillBound) b.entry->method(*b.handler, node);
    }
}

void ProtoBufConnector::Dispose() {
    // With both values at -1, DisConnect fails its test for reConnectNum_ >= 1 and calls
    // OnDisConnect instead of starting a wait.
    currentReconnectIndex_ = -1;
    reConnectNum_ = -1;
    DisConnect();
}

}  // namespace Net
