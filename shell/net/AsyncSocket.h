#pragma once
// The socket side of the transport: one IPv4 TCP connection on standalone Asio. Connect, send and
// close are started on the main thread; their completions and every receive run on the
// transport's I/O threads, serialised per connection, and reach the connection's handler there.
// Closing never blocks the caller: the close (with its linger time) runs on an I/O thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/net/SocketError.h"

namespace Net {

// Receives the completions of one connection, always on an I/O thread and never two at once.
class INetSocketHandler {
  public:
    virtual ~INetSocketHandler() = default;
    // Received bytes; `length` 0 means the peer closed the connection or the receive failed.
    // Returning false stops receiving and closes the connection.
    virtual bool OnDataReceived(const uint8_t* bytes, size_t offset, size_t length,
                                SocketError error) = 0;
    virtual void OnDataSend(SocketError error) = 0;
    virtual void OnConnect(SocketError error) = 0;
};

// One send's bytes, pooled.
struct NetSocketArgument {
    std::vector<uint8_t> buffer;
    size_t count = 0;
    std::function<void(NetSocketArgument&)> complete_handler;
};

// Idle send arguments, last in first out, each with a buffer of the pool's size.
class ArgumentPool {
  public:
    explicit ArgumentPool(size_t maxBufferSize) : maxBufferSize_(maxBufferSize) {}
    std::unique_ptr<NetSocketArgument> AllocateArgument();
    void FreeArgument(std::unique_ptr<NetSocketArgument> item);
    void Clear();
    size_t maxBufferSize() const { return maxBufferSize_; }
    size_t idleCount() const;

  private:
    size_t maxBufferSize_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<NetSocketArgument>> argumentsPool_;
};

class AsyncSocket {
  public:
    static constexpr int kStopLingerSeconds = 10;
    static constexpr int kReplaceLingerSeconds = 30;

    AsyncSocket(size_t maxSendSize, size_t maxReceiveSize);
    ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Parses `ip` as a numeric IPv4 address; false (nothing changed) when it is not one.
    static bool ParseIPv4(const std::string& ip, uint32_t* address = nullptr);

    // Closes the current connection (if any) and starts a new one whose completions go to
    // `handler`. A connect that has not completed after `timeout` fails with TimedOut. False when
    // `ip` is not a numeric IPv4 address or `port` is out of range; then nothing changes.
    bool Connect(const std::string& ip, int port, std::shared_ptr<INetSocketHandler> handler,
                 std::chrono::milliseconds timeout);
    // Copies the bytes and queues them for sending. False when there is no connection or the
    // bytes do not fit a send argument.
    bool Send(const uint8_t* bytes, size_t offset, size_t length);
    // Closes the connection with a linger time for unsent data, on an I/O thread.
    void Stop();
    bool IsConnected() const;
    bool HasSocket() const;

    size_t maxSendSize() const { return maxSendSize_; }
    size_t maxReceiveSize() const { return maxReceiveSize_; }

    struct Connection;

  private:
    size_t maxSendSize_;
    size_t maxReceiveSize_;
    std::shared_ptr<ArgumentPool> sendPool_;
    std::shared_ptr<Connection> socket_;
};

}  // namespace Net
