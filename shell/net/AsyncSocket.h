#pragma once
// The socket side of the transport: one IPv4 TCP connection on standalone Asio, connecting or
// listening. Connect, listen, send and close are started on the main thread; their completions
// and every receive run on the transport's I/O threads, serialised per connection, and reach the
// connection's handler there. Closing never blocks the caller: a close with a linger time hands
// the socket to a thread of its own, so that neither the caller nor an I/O thread waits for it.
// Every open socket is in the process-wide SocketRegistry until it is closed.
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
class AsyncSocket;

class INetSocketHandler {
  public:
    virtual ~INetSocketHandler() = default;
    // Received bytes; `length` 0 means the peer closed the connection or the receive failed.
    // Returning false stops receiving and closes the connection.
    virtual bool OnDataReceived(const uint8_t* bytes, size_t offset, size_t length,
                                SocketError error) = 0;
    virtual void OnDataSend(SocketError error) = 0;
    virtual void OnConnect(SocketError error) = 0;
    // A connection accepted by a listening socket. The handler keeps it (dropping it closes it)
    // and sets its handler; its receive loop starts once this returns.
    virtual void OnAccept(std::unique_ptr<AsyncSocket> socket) {}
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
    [[nodiscard]] std::unique_ptr<NetSocketArgument> AllocateArgument();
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
    [[nodiscard]] static bool ParseIPv4(const std::string& ip, uint32_t* address = nullptr);

    // Closes the current connection (if any) and starts a new one whose completions go to
    // `handler`. A connect that has not completed after `timeout` fails with TimedOut. False when
    // `ip` is not a numeric IPv4 address or `port` is out of range; then nothing changes.
    [[nodiscard]] bool Connect(const std::string& ip, int port,
                               std::shared_ptr<INetSocketHandler> handler,
                               std::chrono::milliseconds timeout);
    // The listening side: binds to `ip` (numeric IPv4) and `port` (0: a free one), listens with a
    // backlog of `maxConnections` and accepts until an accept fails. Each accepted connection
    // becomes an AsyncSocket with the same sizes, handed to `handler`'s OnAccept. Only when this
    // socket has no connection and is not listening; false (nothing changed) when it cannot.
    [[nodiscard]] bool StartListen(const std::string& ip, int port, int maxConnections,
                                   std::shared_ptr<INetSocketHandler> handler);
    // The port a listening socket is bound to; 0 when not listening.
    [[nodiscard]] int localPort() const;
    // Sets the handler of this connection's completions (an accepted connection's, in OnAccept).
    void SetHandler(std::shared_ptr<INetSocketHandler> handler);
    // Starts the receive loop of an accepted connection; the accept does so itself after
    // OnAccept, and a second start does nothing.
    void StartReceive();
    // Copies the bytes and queues them for sending. False when there is no connection or the
    // bytes do not fit a send argument.
    [[nodiscard]] bool Send(const uint8_t* bytes, size_t offset, size_t length);
    // Closes the connection with a linger time for unsent data, or stops listening.
    void Stop();
    [[nodiscard]] bool IsConnected() const;
    [[nodiscard]] bool HasSocket() const;

    size_t maxSendSize() const { return maxSendSize_; }
    size_t maxReceiveSize() const { return maxReceiveSize_; }

    struct Connection;
    struct Listener;

  private:
    size_t maxSendSize_;
    size_t maxReceiveSize_;
    std::shared_ptr<ArgumentPool> sendPool_;
    std::shared_ptr<Connection> socket_;
    std::shared_ptr<Listener> listener_;
};

}  // namespace Net
