#include "shell/net/AsyncSocket.h"

#include <asio.hpp>

#include <atomic>
#include <deque>
#include <thread>

namespace Net {
namespace {

// The transport's I/O threads: one process-wide context, started on first use and stopped at exit.
class NetService {
  public:
    static NetService& Instance() {
        static NetService service;
        return service;
    }
    asio::io_context& context() { return context_; }

  private:
    static constexpr int kThreads = 2;
    NetService() : work_(asio::make_work_guard(context_)) {
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { context_.run(); });
    }
    ~NetService() {
        work_.reset();
        context_.stop();
        for (auto& t : threads_) t.join();
    }
    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::vector<std::thread> threads_;
};

}  // namespace

std::unique_ptr<NetSocketArgument> ArgumentPool::AllocateArgument() {
    {
        std::lock_guard lock(mutex_);
        if (!argumentsPool_.empty()) {
            auto item = std::move(argumentsPool_.back());
            argumentsPool_.pop_back();
            return item;
        }
    }
    auto item = std::make_unique<NetSocketArgument>();
    item->buffer.resize(maxBufferSize_);
    return item;
}

void ArgumentPool::FreeArgument(std::unique_ptr<NetSocketArgument> item) {
    if (!item) return;
    item->complete_handler = nullptr;
    item->count = 0;
    std::lock_guard lock(mutex_);
    argumentsPool_.push_back(std::move(item));
}

void ArgumentPool::Clear() {
    std::lock_guard lock(mutex_);
    argumentsPool_.clear();
}

size_t ArgumentPool::idleCount() const {
    std::lock_guard lock(mutex_);
    return argumentsPool_.size();
}

// One TCP connection. Everything that touches the socket runs on its strand.
struct AsyncSocket::Connection : std::enable_shared_from_this<AsyncSocket::Connection> {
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
    std::shared_ptr<INetSocketHandler> handler;
    std::shared_ptr<ArgumentPool> sendPool;
    std::vector<uint8_t> receiveBuffer;
    std::deque<std::unique_ptr<NetSocketArgument>> sendQueue;  // front is being written
    std::atomic<bool> connected{false};
    bool closed = false;
    bool connectDone = false;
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
                if (tec || self->connectDone || self->closed) return;
                self->timedOut = true;
                std::error_code ignored;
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
        handler->OnConnect(error);
        if (error == SocketError::Success && !closed) StartReceive();
    }

    void StartReceive() {
        socket.async_read_some(asio::buffer(receiveBuffer),
                               [self = shared_from_this()](const std::error_code& ec, size_t n) {
                                   self->OnReceive(ec, n);
                               });
    }

    void OnReceive(const std::error_code& ec, size_t n) {
        if (closed) return;
        if (ec || n == 0) {
            connected = false;
            handler->OnDataReceived(receiveBuffer.data(), 0, 0,
                                    ec ? ToSocketError(ec) : SocketError::Success);
            CloseNow(0);
            return;
        }
        if (!handler->OnDataReceived(receiveBuffer.data(), 0, n, SocketError::Success)) {
            connected = false;
            CloseNow(0);
            return;
        }
        if (!closed) StartReceive();
    }

    void QueueSend(std::unique_ptr<NetSocketArgument> arg) {
        asio::post(strand, [self = shared_from_this(), a = std::move(arg)]() mutable {
            if (self->closed || !self->connected) {
                self->sendPool->FreeArgument(std::move(a));
                return;
            }
            self->sendQueue.push_back(std::move(a));
            if (self->sendQueue.size() == 1) self->WriteNext();
        });
    }

    void WriteNext() {
        NetSocketArgument& front = *sendQueue.front();
        asio::async_write(
            socket, asio::buffer(front.buffer.data(), front.count),
            [self = shared_from_this()](const std::error_code& ec, size_t) { self->OnSent(ec); });
    }

    void OnSent(const std::error_code& ec) {
        auto done = std::move(sendQueue.front());
        sendQueue.pop_front();
        if (!closed) handler->OnDataSend(ToSocketError(ec));
        if (done->complete_handler) done->complete_handler(*done);
        sendPool->FreeArgument(std::move(done));
        if (closed || ec) {
            for (auto& a : sendQueue) sendPool->FreeArgument(std::move(a));
            sendQueue.clear();
            return;
        }
        if (!sendQueue.empty()) WriteNext();
    }

    // On the strand: closes with `lingerSeconds` for unsent data (0: no linger).
    void CloseNow(int lingerSeconds) {
        if (closed) return;
        closed = true;
        connected = false;
        timer.cancel();
        std::error_code ignored;
        if (socket.is_open()) {
            if (lingerSeconds > 0)
                socket.set_option(asio::socket_base::linger(true, lingerSeconds), ignored);
            socket.close(ignored);
        }
        // A write in flight completes with an error and frees its argument; the rest go now.
        while (sendQueue.size() > 1) {
            sendPool->FreeArgument(std::move(sendQueue.back()));
            sendQueue.pop_back();
        }
    }

    void Close(int lingerSeconds) {
        asio::post(strand,
                   [self = shared_from_this(), lingerSeconds] { self->CloseNow(lingerSeconds); });
    }
};

AsyncSocket::AsyncSocket(size_t maxSendSize, size_t maxReceiveSize)
    : maxSendSize_(maxSendSize),
      maxReceiveSize_(maxReceiveSize),
      sendPool_(std::make_shared<ArgumentPool>(maxSendSize)) {}

AsyncSocket::~AsyncSocket() {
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
    if (ec || port < 0 || port > 65535 || !handler) return false;
    if (socket_) socket_->Close(kReplaceLingerSeconds);
    socket_ = std::make_shared<Connection>(maxReceiveSize_, sendPool_, std::move(handler));
    socket_->Start(asio::ip::tcp::endpoint(address, static_cast<uint16_t>(port)), timeout);
    return true;
}

bool AsyncSocket::Send(const uint8_t* bytes, size_t offset, size_t length) {
    if (!socket_ || length > maxSendSize_ || (length > 0 && !bytes)) return false;
    auto arg = sendPool_->AllocateArgument();
    if (length > 0) std::memcpy(arg->buffer.data(), bytes + offset, length);
    arg->count = length;
    socket_->QueueSend(std::move(arg));
    return true;
}

void AsyncSocket::Stop() {
    if (!socket_) return;
    socket_->Close(kStopLingerSeconds);
    socket_.reset();
}

bool AsyncSocket::IsConnected() const {
    return socket_ && socket_->connected;
}
bool AsyncSocket::HasSocket() const {
    return socket_ != nullptr;
}

}  // namespace Net
