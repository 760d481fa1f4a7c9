#pragma once
// The message connection as the rest of the client sees it: connection state, sending only
// while connected, dispatch of received packets to handler objects by message identifier (or to
// one single receiver), pausing dispatch with a queue, the heartbeat and reconnection. All of it
// runs on the main thread, ticked once per frame with the unscaled frame time.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "shell/net/MsgHandler.h"
#include "shell/net/NetClient.h"

namespace Net {

class ProtoBufConnector : public NetClient {
  public:
    enum class State { INVALID = 0, CONNECTING = 1, CONNECTED = 2 };

    static constexpr float HEARTBEAT_TIME_REQ = 5.0f;
    static constexpr float HEARTBEAT_TIME_RSP = 10.0f;
    static constexpr size_t kSendSize = 16384;
    static constexpr size_t kReceiveSize = 16384;

    // When true, each received or sent body is logged as text ("rsp msg:", "req msg:").
    static inline bool debugRspMsg = false;
    static inline bool debugReqMsg = false;

    ProtoBufConnector(int reconnectNum, float reconnectTime, bool isUsedHeartBeat);
    ~ProtoBufConnector() override;
    // Expires when the connector is destroyed: an object that registered on it and may outlive it
    // checks this before unregistering.
    [[nodiscard]] std::weak_ptr<const void> lifeToken() const { return life_; }

    State currentState() const { return currentState_; }
    static std::string_view StateName(State state);

    // Connects (replacing any connection), remembers the address for reconnection and cancels a
    // running reconnection wait. A non-numeric address is logged and changes nothing.
    void StartConnect(const std::string& ip, int port);
    // Closes without hook or reconnection.
    void CloseConnector();
    // Sends while connected; otherwise drops the packet and logs "Network Disconnect! <state>".
    // Request senders need not look at the result: every failure is logged here.
    bool Send(const MsgNode& data) override;

    // The per-frame step: reconnection wait, event drain, heartbeat.
    virtual void OnUpdate(float deltaElapse);

    // Pausing holds received packets back; enabling delivers the held ones in arrival order.
    void SetDispatchMsgEnable(bool enable);
    bool isDispatchEnabled() const { return isProcessMsgEnable_; }

    // Binds every entry of the handler's table; registering twice runs each method twice.
    void RegisterMsgDispatcher(IMsgHandler* handler);
    // Removes the latest binding of each entry of the handler's table. (The misspelt name is
    // kept: every state proxy and the connection logic call it so.)
    void UnRegisterMsgDispathcer(IMsgHandler* handler);
    // Hands the packet to every handler of its identifier, whatever the pause and the receiver.
    // (The misspelt name is kept: the battle's message proxy calls it so.)
    void ManulayDispatch(const MsgNode& node);

    ISingleMsgCallback* msgCallback() const { return msgCallback_; }
    void SetMsgCallback(ISingleMsgCallback* callback) { msgCallback_ = callback; }

    // Ends the connector for good: a final disconnection hook, never a reconnection.
    virtual void Dispose();

    // Inspection.
    int currentReconnectIndex() const { return currentReconnectIndex_; }
    int reconnectNum() const { return reConnectNum_; }
    bool isReconnecting() const { return isStartReconnecting_; }
    // A heartbeat request is out and its answer awaited.
    bool isAwaitingHeartbeat() const { return !heartbeatSendEnable_; }
    size_t queuedCount() const { return msgNodesQueue_.size(); }
    const std::string& connectedIP() const { return connectedIP_; }
    int connectedPort() const { return connectedPort_; }

    // Local time as 100-nanosecond ticks since 0001-01-01 00:00, the heartbeat's clock.
    static int64_t LocalClockTicks();

  protected:
    void OnProcessNetEvent(const MsgDataNode& event) override;
    void DispatchMsg(const MsgDataNode& event);

  private:
    // Hooks of a concrete connector.
    virtual void OnConnectOK(bool isRetry) = 0;
    virtual void OnDisConnect() = 0;
    virtual void OnReconnectedCompleteError() = 0;
    virtual void OnReconnected(int tryIndex) = 0;

    bool StartConnectInternal(const std::string& ip, int port);
    void ConnectOK();
    void DisConnect();

    struct Binding {
        IMsgHandler* handler;
        const MsgHandlerEntry* entry;
    };
    const MsgHandlerTable& TableOf(const IMsgHandler& handler);

    State currentState_ = State::INVALID;
    std::shared_ptr<const void> life_ = std::make_shared<char>();
    float lastSendHeartbeatTime_ = 0;
    float lastRecvHeartBeatTime_ = 0;
    bool heartbeatSendEnable_ = true;
    std::unordered_map<int, std::vector<Binding>> msgDispatchMap_;
    static inline std::unordered_map<std::type_index, const MsgHandlerTable*>
        s_instanceCallbackMethods;
    MsgNode heartbeatMsg_;
    ISingleMsgCallback* msgCallback_ = nullptr;
    bool isUsedHeartBeat_;
    std::string connectedIP_;
    int connectedPort_ = 0;
    int currentReconnectIndex_ = -1;
    int reConnectNum_;
    bool isStartReconnecting_ = false;
    float reconnectTime_;
    float currentReconnectTime_ = 0;
    bool isProcessMsgEnable_ = true;
    std::deque<MsgDataNode> msgNodesQueue_;
};

}  // namespace Net
