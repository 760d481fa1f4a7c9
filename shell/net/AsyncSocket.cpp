// The socket side of the transport on standalone Asio (see AsyncSocket.h).
//
// Sections: I/O threads and the lingering close; Send arguments; One connection; The listening
// side; The socket's operations.
#include "shell/net/AsyncSocket.h"

#include <unistd.h>

#include <asio.hpp>

#include <atomic>
#include <cstring>
#include <deque>
#include <thread>

#include "shell/net/SocketRegistry.h"

namespace Net {
namespace {

// ---------------------------------------------------------------------------------------------
// I/O threads and the lingering close

// The transport's I/O threads: one process-wide context, started on first use and stopped at exit.
class NetService {
  public:
    // The first connection or listener starts the threads, through this function-local static.
    static NetService& Instance() {
        static NetService service;
        return service;
    }
    asio::io_context& context() { return context_; }

  private:
    static constexpr int kThreads = 2;
    // The work guard keeps run() from returning while no operation is pending. The threads start
    // in the body, after the context and guard they depend on have been built.
    NetService() : work_(asio::make_work_guard(context_)) {
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { context_.run(); });
    }
    ~NetService() {
        // stop() makes run() return even with operations pending. The threads are joined before
        // the members go, since they use context_ until they end.
        work_.reset();
        context_.stop();
        for (auto& t : threads_) t.join();
    }
    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::vector<std::thread> threads_;
};

// Closes `socket` with a linger time for unsent data. The close may wait that long, so the socket
// is released from Asio (its operations end as aborted) and closed on a thread of its own.
void CloseLingering(asio::ip::tcp::socket& socket, int lingerSeconds) {
    std::error_code ec;
    // A failure to set the option is not examined: release() overwrites `ec`, and the socket is
    // closed either way.
    socket.set_option(asio::socket_base::linger(true, lingerSeconds), ec);
    const int fd = socket.release(ec);
    // The socket still owns the descriptor if the release failed, so it is closed in place.
    if (ec) {
        socket.close(ec);
        return;
    }
    // Only the descriptor number is captured, so the connection may be destroyed while close() is
    // still waiting.
    std::thread([fd] { ::close(fd); }).detach();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Send arguments

std::unique_ptr<NetSocketArgument> ArgumentPool::AllocateArgument() {
    {
        // The lock covers the pool only; a new buffer is allocated outside it so that other
        // threads are not held up.
        std::lock_guard lock(mutex_);
        if (!argumentsPool_.empty()) {
            auto item = std::move(argumentsPool_.back());
            argumentsPool_.pop_back();
            return item;
        }
    }
    auto item = std::make_unique<NetSocketArgument>();
    // Sized once to the pool's maximum, so a reused argument fits any length that Send accepts.
    item->buffer.resize(maxBufferSize_);
    return item;
}

void ArgumentPool::FreeArgument(std::unique_ptr<NetSocketArgument> item) {
    if (!item) return;
    // Dropping the handler here, before the lock is taken, frees what it captured and keeps
    // foreign destructors from running under the mutex. The buffer keeps its size and old bytes;
    // `count` tells how many are valid.
    item->complete_handler = nullptr;
    item->count = 0;
    std::lock_guard lock(mutex_);
    argumentsPool_.push_back(std::move(item));
}

void ArgumentPool::Clear() {
    // Frees idle arguments only; those in a send queue return to the pool later.
    std::lock_guard lock(mutex_);
    argumentsPool_.clear();
}

size_t ArgumentPool::idleCount() const {
    std::lock_guard lock(mutex_);
    return argumentsPool_.size();
}

// ---------------------------------------------------------------------------------------------
// One connection

// One TCP connection. Everything that touches the socket runs on its strand.
struct AsyncSocket::Connection : SocketRegistry::Entry,
                                 std::enable_shared_from_this<AsyncSocket::Connection> {
    // The socket and timer are built on the strand, so their completions run there one at a time
    // without a lock.
    Connection(size_t receiveSize, std::shared_ptr<ArgumentPool> pool,
               std::shared_ptr<INetSocketHandler> h)
        : strand(asio::make_strand(NetService::Instance().context())),
          socket(strand),
          timer(strand),
          handler(std::move(h)),
          sendPool(std::move(pool)),
          receiveBuffer(receiveSize) {}

    asio::strand<asio::io_context::executor_type> strand;
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    // Null on an accepted connection until SetHandler's post has run.
    std::shared_ptr<INetSocketHandler> handler;
    // Shared, so the pool outlives the AsyncSocket while a last write hands back its argument.
    std::shared_ptr<ArgumentPool> sendPool;
    std::vector<uint8_t> receiveBuffer;
    std::deque<std::unique_ptr<NetSocketArgument>> sendQueue;  // front is being written
    // Atomic because IsConnected reads it from the caller's thread. The plain flags below are used
    // on the strand only.
    std::atomic<bool> connected{false};
    bool closed = false;
    bool receiving = false;
    bool connectDone = false;
    // Set by the timer so that OnConnected reports a timeout instead of the abort that closing the
    // socket causes.
    bool timedOut = false;

    void Start(asio::ip::tcp::endpoint endpoint, std::chrono::milliseconds timeout) {
        asio::post(strand, [self = shared_from_this(), endpoint, timeout] {
            if (self->closed) return;
            std::error_code ec;
            self->socket.open(asio::ip::tcp::v4(), ec);
            if (!ec) self->socket.set_option(asio::ip::tcp::no_delay(true), ec);
            if (ec) {
                self->connectDone = true;
                self->handler->OnConnect(ToSocketError(ec));
                return;
            }
            self->timer.expires_after(timeout);
            self->timer.async_wait([self](const std::error_code& tec) {
                // An error means the timer was cancelled. connectDone covers an expiry that was
                // already queued when the connect finished, which cancel() can no longer stop.
                if (tec || self->connectDone || self->closed) return;
                self->timedOut = true;
                std::error_code ignored;
                // Closing the socket makes the pending connect complete with an error, so the
                // timeout is also reported through OnConnected, and only once.
                self->socket.close(ignored);
            });
            self->socket.async_connect(
                endpoint, [self](const std::error_code& cec) { self->OnConnected(cec); });
        });
    }

    void OnConnected(const std::error_code& ec) {
        connectDone = true;
        timer.cancel();
        if (closed) return;  // completions of a closed connection are ignored
        SocketError error = timedOut ? SocketError::TimedOut : ToSocketError(ec);
        if (error == SocketError::Success) {
            std::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            connected = true;
        }
        // `connected` is set before this call so that the handler can send from inside it. Reading
        // starts afterwards, so no data arrives ahead of OnConnect.
        handler->OnConnect(error);
        if (error == SocketError::Success) BeginReceiving();
    }

    void BeginReceiving() {
        // Lets several callers ask for reading while only one chain of reads runs; two at once
        // would write into the same buffer.
        if (closed || receiving) return;
        receiving = true;
        StartReceive();
    }

    void StartReceive() {
        // The captured pointer keeps the connection and its buffer alive until the read completes.
        socket.async_read_some(asio::buffer(receiveBuffer),
                               [self = shared_from_this()](const std::error_code& ec, size_t n) {
                                   self->OnReceive(ec, n);
                               });
    }

    void OnReceive(const std::error_code& ec, size_t n) {
        if (closed) return;
        // A call with length zero tells the handler that the connection has ended. Its return
        // value does not matter, as the connection closes anyway.
        if (ec || n == 0) {
            connected = false;
            if (handler)
                (void)handler->OnDataReceived(receiveBuffer.data(), 0, 0,
                                              ec ? ToSocketError(ec) : SocketError::Success);
            CloseNow(0);
            return;
        }
        // Bytes that arrive before a handler is set are not read by anyone.
        if (handler && !handler->OnDataReceived(receiveBuffer.data(), 0, n, SocketError::Success)) {
            // The handler returned false, which ends the connection without a linger time.
            connected = false;
            CloseNow(0);
            return;
        }
        // The next read reuses the buffer from its start, so a handler must copy any bytes it
        // wants to keep after returning.
        if (!closed) StartReceive();
    }

    void QueueSend(std::unique_ptr<NetSocketArgument> arg) {
        asio::post(strand, [self = shared_from_this(), a = std::move(arg)]() mutable {
            // The connection may have closed since Send returned true. The argument then goes back
            // to the pool and no send callback runs.
            if (self->closed || !self->connected) {
                self->sendPool->FreeArgument(std::move(a));
                return;
            }
            self->sendQueue.push_back(std::move(a));
            // A size of one means that no write was in flight. With three sends in a row the first
            // starts here, and OnSent starts the other two in turn.
            if (self->sendQueue.size() == 1) self->WriteNext();
        });
    }

    void WriteNext() {
        // Asio only refers to the bytes, so the argument stays at the front of the queue until
        // OnSent. async_write sends all `count` bytes before it completes, and a second write
        // started meanwhile could mix its bytes with these.
        NetSocketArgument& front = *sendQueue.front();
        asio::async_write(
            socket, asio::buffer(front.buffer.data(), front.count),
            [self = shared_from_this()](const std::error_code& ec, size_t) { self->OnSent(ec); });
    }

    void OnSent(const std::error_code& ec) {
        auto done = std::move(sendQueue.front());
        sendQueue.pop_front();
        if (!closed && handler) handler->OnDataSend(ToSocketError(ec));
        // Runs even when the write failed or the connection has closed, before the argument is
        // cleared for reuse.
        if (done->complete_handler) done->complete_handler(*done);
        sendPool->FreeArgument(std::move(done));
        // After an error nothing more is written; the waiting arguments are recycled without
        // callbacks.
        if (closed || ec) {
            for (auto& a : sendQueue) sendPool->FreeArgument(std::move(a));
            sendQueue.clear();
            return;
        }
        if (!sendQueue.empty()) WriteNext();
    }

    // On the strand: closes with `lingerSeconds` for unsent data (0: no linger).
    void CloseNow(int lingerSeconds) {
        // The end of the stream, a refusal by the handler, Stop and an unload all lead here; the
        // first one's linger time counts.
        if (closed) return;
        // Set before the socket closes, so that the completions this aborts find the connection
        // closed and do not report to the handler.
        closed = true;
        connected = false;
        timer.cancel();
        if (socket.is_open()) {
            std::error_code ignored;
            if (lingerSeconds > 0) {
                CloseLingering(socket, lingerSeconds);
            } else {
                socket.close(ignored);
            }
        }
        // A write in flight completes with an error and frees its argument; the rest go now.
        while (sendQueue.size() > 1) {
            sendPool->FreeArgument(std::move(sendQueue.back()));
            sendQueue.pop_back();
        }
        // The running completion or posted call still holds a reference, so leaving the registry
        // cannot destroy the object here.
        SocketRegistry::Remove(this);
    }

    void Close(int lingerSeconds) {
        // Posted because the caller may be on any thread. Sends posted earlier from the same
        // thread reach the queue before the close does.
        asio::post(strand,
                   [self = shared_from_this(), lingerSeconds] { self->CloseNow(lingerSeconds); });
    }

    void CloseForUnload(std::function<void()> done) override {
        asio::post(strand, [self = shared_from_this(), done = std::move(done)] {
            if (self->connected && self->socket.is_open()) {
                std::error_code ignored;
                // Ends both directions before the lingering close, which CloseNow hands to another
                // thread.
                self->socket.shutdown(asio::socket_base::shutdown_both, ignored);
            }
            self->CloseNow(SocketRegistry::kUnloadLingerSeconds);
            // Called even if the connection was closed already, so whoever waits for it is not
            // left hanging. The descriptor itself may still be lingering at this point.
            done();
        });
    }
};

// ---------------------------------------------------------------------------------------------
// The listening side

// A listening socket. Its acceptor is used on its strand only.
struct AsyncSocket::Listener : SocketRegistry::Entry,
                               std::enable_shared_from_this<AsyncSocket::Listener> {
    Listener(size_t send, size_t receive, std::shared_ptr<INetSocketHandler> h)
        : strand(asio::make_strand(NetService::Instance().context())),
          acceptor(strand),
          handler(std::move(h)),
          maxSendSize(send),
          maxReceiveSize(receive) {}

    asio::strand<asio::io_context::executor_type> strand;
    asio::ip::tcp::acceptor acceptor;
    std::shared_ptr<INetSocketHandler> handler;
    size_t maxSendSize;
    size_t maxReceiveSize;
    std::atomic<int> port{0};
    bool closed = false;

    // On the strand: accepts one connection into a new socket with the same sizes.
    void AcceptNext() {
        // Asio accepts into an existing socket, so the AsyncSocket and its connection are made in
        // advance, sharing one send pool. The completion owns the pair, and an aborted accept
        // destroys it.
        auto socket = std::make_unique<AsyncSocket>(maxSendSize, maxReceiveSize);
        auto connection = std::make_shared<Connection>(maxReceiveSize, socket->sendPool_, nullptr);
        socket->socket_ = connection;
        acceptor.async_accept(
            connection->socket,
            [self = shared_from_this(), s = std::move(socket)](const std::error_code& ec) mutable {
                self->OnAccepted(ec, std::move(s));
            });
    }

    void OnAccepted(const std::error_code& ec, std::unique_ptr<AsyncSocket> socket) {
        if (closed) return;
        if (ec) {  // accepting ends with the first failed accept
            CloseNow();
            return;
        }
        // Kept because `socket` is moved away below. If OnAccept drops the socket, its close is
        // posted first, and BeginReceiving then finds the connection closed.
        std::shared_ptr<Connection> connection = socket->socket_;
        std::error_code ignored;
        connection->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        // Set by hand, as an accepted connection never goes through Start and OnConnected.
        connection->connectDone = true;
        connection->connected = true;
        SocketRegistry::Add(connection);
        handler->OnAccept(std::move(socket));
        // After OnAccept's own posts to the connection's strand (its handler), in order.
        asio::post(connection->strand, [connection] { connection->BeginReceiving(); });
        // Asked for only after OnAccept has returned, so accepted sockets are handed over one at a
        // time.
        AcceptNext();
    }

    void CloseNow() {
        if (closed) return;
        closed = true;
        std::error_code ignored;
        // Aborts the pending accept. Connections accepted earlier are registered on their own and
        // keep running.
        acceptor.close(ignored);
        SocketRegistry::Remove(this);
    }

    void CloseForUnload(std::function<void()> done) override {
        asio::post(strand, [self = shared_from_this(), done = std::move(done)] {
            self->CloseNow();
            done();
        });
    }
};

// ---------------------------------------------------------------------------------------------
// The socket's operations

AsyncSocket::AsyncSocket(size_t maxSendSize, size_t maxReceiveSize)
    : maxSendSize_(maxSendSize),
      maxReceiveSize_(maxReceiveSize),
      sendPool_(std::make_shared<ArgumentPool>(maxSendSize)) {}

AsyncSocket::~AsyncSocket() {
    // Does not wait for the strand: the connection lives on through its shared pointers, and a
    // handler call may still be running when the destructor returns.
    Stop();
}

bool AsyncSocket::ParseIPv4(const std::string& ip, uint32_t* address) {
    std::error_code ec;
    auto a = asio::ip::make_address_v4(ip, ec);
    if (ec) return false;
    if (address) *address = a.to_uint();
    return true;
}

bool AsyncSocket::Connect(const std::string& ip, int port,
                          std::shared_ptr<INetSocketHandler> handler,
                          std::chrono::milliseconds timeout) {
    std::error_code ec;
    auto address = asio::ip::make_address_v4(ip, ec);
    // Only numeric IPv4 addresses are taken; names are not resolved. These checks precede the
    // replacement below, so a bad call leaves the present connection alone.
    if (ec || port < 0 || port > 65535 || !handler) return false;
    if (listener_) return false;
    if (socket_) socket_->Close(kReplaceLingerSeconds);
    socket_ = std::make_shared<Connection>(maxReceiveSize_, sendPool_, std::move(handler));
    SocketRegistry::Add(socket_);
    // From here the outcome, a timeout included, comes through OnConnect; the true below only
    // means that the attempt was queued.
    socket_->Start(asio::ip::tcp::endpoint(address, static_cast<uint16_t>(port)), timeout);
    return true;
}

bool AsyncSocket::Send(const uint8_t* bytes, size_t offset, size_t length) {
    // Data longer than the maximum is refused, not split. An empty send is allowed and completes
    // without writing a byte.
    if (!socket_ || length > maxSendSize_ || (length > 0 && !bytes)) return false;
    auto arg = sendPool_->AllocateArgument();
    // Copied, so the caller may reuse its bytes as soon as Send returns.
    if (length > 0) std::memcpy(arg->buffer.data(), bytes + offset, length);
    arg->count = length;
    socket_->QueueSend(std::move(arg));
    return true;
}

bool AsyncSocket::StartListen(const std::string& ip, int port, int maxConnections,
                              std::shared_ptr<INetSocketHandler> handler) {
    std::error_code ec;
    auto address = asio::ip::make_address_v4(ip, ec);
    if (ec || port < 0 || port > 65535 || maxConnections < 1 || !handler || socket_ || listener_)
        return false;
    auto listener = std::make_shared<Listener>(maxSendSize_, maxReceiveSize_, std::move(handler));
    // Opened and bound here, before any asynchronous work, so that failures are the caller's.
    const asio::ip::tcp::endpoint endpoint(address, static_cast<uint16_t>(port));
    listener->acceptor.open(endpoint.protocol(), ec);
    // Must come before bind; it allows a port to be bound again while old connections on it are
    // still timing out.
    if (!ec) listener->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) listener->acceptor.bind(endpoint, ec);
    if (!ec) listener->acceptor.listen(maxConnections, ec);
    // Port 0 lets the system choose, so the real number is read back for localPort().
    if (!ec) listener->port = listener->acceptor.local_endpoint(ec).port();
    // Dropping the local listener closes its acceptor, and listener_ stays null, so the call can
    // be repeated.
    if (ec) return false;
    listener_ = listener;
    SocketRegistry::Add(listener);
    asio::post(listener->strand, [listener] { listener->AcceptNext(); });
    return true;
}

int AsyncSocket::localPort() const {
    return listener_ ? listener_->port.load() : 0;
}

void AsyncSocket::SetHandler(std::shared_ptr<INetSocketHandler> handler) {
    if (!socket_) return;
    // Swapped on the strand, so the handler cannot change in the middle of a callback. Called
    // inside OnAccept, this post runs before the one that starts reading.
    asio::post(socket_->strand, [connection = socket_, h = std::move(handler)]() mutable {
        connection->handler = std::move(h);
    });
}

void AsyncSocket::StartReceive() {
    if (!socket_) return;
    asio::post(socket_->strand, [connection = socket_] {
        // Tested on the strand, where the state is current; before the connect has finished the
        // call does nothing.
        if (connection->connected) connection->BeginReceiving();
    });
}

void AsyncSocket::Stop() {
    if (listener_) {
        // The captured copy keeps the listener alive until the post has run, while the member is
        // cleared at once.
        asio::post(listener_->strand, [listener = listener_] { listener->CloseNow(); });
        listener_.reset();
    }
    if (!socket_) return;
    socket_->Close(kStopLingerSeconds);
    // The socket counts as unconnected from here on and can connect or listen again, even though
    // the close is still to run on the strand.
    socket_.reset();
}

bool AsyncSocket::IsConnected() const {
    return socket_ && socket_->connected;
}
bool AsyncSocket::HasSocket() const {
    // Also true while connecting and after the peer has closed, until Stop clears the pointer.
    return socket_ != nullptr;
}

}  // namespace Net
