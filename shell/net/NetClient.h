#pragma once
// The framing and event side of the transport. The socket's I/O threads cut packets out of the
// received bytes, decode them and append events (connect result, packet, disconnection) to a
// locked list; the main thread drains that list once per frame through `Run`.
//
// The drain takes the list out under its lock and handles the events outside it, so the I/O
// threads never wait on a handler. A handler may close or reconnect from inside the drain: that
// starts a new generation, and the rest of the batch, which belongs to the old connection, is
// dropped. Events of a connection that was closed or replaced never reach the list.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/net/AsyncSocket.h"
#include "shell/net/MsgNode.h"

namespace Net {

enum class NetEventType { CONNECT = 0, DATA_RECEIVE = 1, DIS_CONNECT = 2 };
enum class ErrorType { NONE = 0, ERROR = 1 };

class NetClient {
  public:
    // One event of the list.
    struct MsgDataNode {
        NetEventType eventType = NetEventType::CONNECT;
        MsgNode msg;
        ErrorType error = ErrorType::NONE;
    };

    static constexpr size_t kSendBufferCount = 100;
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};

    NetClient(size_t maxSendSize, size_t maxReceiveSize, size_t packetHeaderSize);
    virtual ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Starts a connection to a numeric IPv4 address, replacing the current one and dropping its
    // undrained events. False (and nothing changed) when the address is not numeric IPv4.
    bool Connect(const std::string& ip, int port);
    // Encodes the packet into a send buffer and queues its bytes. False when there is no socket
    // or the packet does not fit; the failure is logged.
    virtual bool Send(const MsgNode& data);
    // Drains the event list, handing each event to OnProcessNetEvent in arrival order. Events
    // appended meanwhile (by the I/O threads or a handler) wait for the next drain.
    void Run();
    // Stops the socket and drops the undrained events.
    void Close();
    void PushMsgNode(MsgDataNode msgNode);

    bool IsConnected() const;
    bool IsMsgQueueEmpty() const;

    void SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    size_t idleSendBuffers() const;

  protected:
    virtual void OnProcessNetEvent(const MsgDataNode& event) = 0;

  private:
    struct EventList;
    class Receiver;

    uint64_t CurrentGeneration() const;
    std::unique_ptr<uint8_t[]> AllocateSendBuffer();
    void FreeSendBuffer(std::unique_ptr<uint8_t[]> bytes);

    std::shared_ptr<EventList> msgNodes_;
    AsyncSocket netPeer_;
    mutable std::mutex sendBufferMutex_;
    std::vector<std::unique_ptr<uint8_t[]>> sendBufferPool_;
    [[maybe_unused]] size_t packetHeaderSize_;  // framing reads the one-byte head length itself
    size_t maxSendSize_;
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
};

}  // namespace Net
