// The scripted game server (see ScriptedGameServer.h).
//
// Sections: Framing of the client's packets; The server's I/O thread; Script and actions;
// Observation; Wire helpers.
#include "testing/ScriptedGameServer.h"

#include <asio.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "shell/net/PacketCodec.h"
#include "shell/net/PacketReader.h"

namespace Testing {
namespace {

// ---------------------------------------------------------------------------------------------
// Framing of the client's packets

// A client packet as the server's reader builds it.
struct RequestPacket {
    // Allocated in ReadHeadSize, so the three read steps must run in order: head size, head, body.
    // ReadHead and ReadBody write through this pointer unchecked.
    std::shared_ptr<ReceivedRequest> req;

    // Consumes the one-byte length prefix, which starts each packet, and opens a fresh request for
    // it. A prefix of 5 means the next 5 bytes are the serialized head.
    size_t ReadHeadSize(const uint8_t* bytes, size_t& offset) {
        req = std::make_shared<ReceivedRequest>();
        req->bytes.push_back(bytes[offset]);
        return bytes[offset++];
    }
    bool ReadHead(const uint8_t* bytes, size_t& offset, size_t size, int32_t& bodyLength) {
        // Recorded before parsing, so the raw bytes are kept even when the head turns out to be
        // malformed.
        req->bytes.insert(req->bytes.end(), bytes + offset, bytes + offset + size);
        if (!req->head.ParseFromArray(bytes + offset, static_cast<int>(size))) return false;
        offset += size;
        bodyLength = req->head.bodylen();
        return true;
    }
    // Advances past the body whatever the decoder says. A body that fails to decode therefore
    // leaves the offset at the next packet, with bodyDecoded false and the raw bytes still in the
    // request.
    Net::BodyReadResult ReadBody(const uint8_t* bytes, size_t& offset, size_t size) {
        req->bytes.insert(req->bytes.end(), bytes + offset, bytes + offset + size);
        Net::BodyReadResult r =
            Net::PacketCodec::DecodeBody(req->head, bytes + offset, size, req->body);
        offset += size;
        req->bodyDecoded = r == Net::BodyReadResult::Ok;
        return r;
    }
};

struct RequestFactory {
    RequestPacket CreatePacket() const { return {}; }
};

// One entry of a connection's write queue. The split flag and gap are copied in when the entry is
// made, so a later SetWriteMode leaves entries already queued unchanged.
struct WriteAction {
    std::vector<uint8_t> bytes;
    std::chrono::milliseconds delay{0};
    bool split = false;
    std::chrono::microseconds gap{0};
    bool close = false;  // no bytes: closes the connection when its turn comes
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The server's I/O thread

struct ScriptedGameServer::Impl : std::enable_shared_from_this<ScriptedGameServer::Impl> {
    // One accepted client. Its methods run on the I/O thread, and each pending read, write or wait
    // holds a shared_ptr to it, so it outlives being replaced as the current connection.
    struct Conn : std::enable_shared_from_this<Conn> {
        Conn(asio::io_context& io, Impl& o) : socket(io), timer(io), owner(o) {}
        asio::ip::tcp::socket socket;
        asio::steady_timer timer;
        Impl& owner;
        std::vector<uint8_t> buffer = std::vector<uint8_t>(4096);
        // One reader per connection, so a packet cut off by a disconnect cannot run into the next
        // client's bytes.
        Net::PacketReader<RequestPacket, RequestFactory> reader;
        // The front entry owns the bytes of the write in progress. A deque keeps references to its
        // elements valid across push_back; a vector could move the entry while asio still holds a
        // buffer into it.
        std::deque<WriteAction> writes;
        std::vector<std::shared_ptr<asio::steady_timer>> pushTimers;
        // True from the moment Pump takes the front entry until Done, including the wait for its
        // delay. This keeps a second write from starting on the same socket.
        bool writing = false;
        bool closed = false;
        size_t splitIndex = 0;

        // Safe to call repeatedly: the flag is set first and later calls return at once. It locks
        // owner.mutex, which is not recursive, so callers must not hold that mutex.
        void Close() {
            if (closed) return;
            closed = true;
            std::error_code ignored;
            timer.cancel();
            for (auto& t : pushTimers) t->cancel();
            socket.shutdown(asio::socket_base::shutdown_both, ignored);
            socket.close(ignored);
            // A connection that has already been replaced must not clear the flag, which by then
            // describes its successor.
            if (owner.current.get() == this) {
                std::lock_guard lock(owner.mutex);
                owner.connected = false;
            }
        }

        void Read() {
            socket.async_read_some(asio::buffer(buffer),
                                   [self = shared_from_this()](std::error_code ec, size_t n) {
                                       // Cancelling does not recall a completion that is already
                                       // queued, so a handler can still arrive with success after
                                       // Close.
                                       if (self->closed) return;
                                       if (ec || n == 0) {
                                           self->Close();
                                           return;
                                       }
                                       std::string error;
                                       bool ok = self->reader.Feed(
                                           self->buffer.data(), n,
                                           [&](RequestPacket&& p, Net::BodyReadResult) {
                                               self->owner.OnRequest(*self, *p.req);
                                           },
                                           &error);
                                       // After a framing failure the start of the next packet is
                                       // unknown, so the message is stored and the connection ends
                                       // instead of reading on.
                                       if (!ok) {
                                           self->owner.SetError(error);
                                           self->Close();
                                           return;
                                       }
                                       self->Read();
                                   });
        }

        void Queue(WriteAction action) {
            if (closed) return;
            writes.push_back(std::move(action));
            Pump();
        }

        // Starts the front entry unless one is already under way. A delay counts from when its
        // entry reaches the front, not from queuing: two replies with a 50 ms delay, queued
        // together, go out at about 50 ms and 100 ms.
        void Pump() {
            if (writing || writes.empty() || closed) return;
            writing = true;
            splitIndex = 0;
            if (writes.front().delay.count() > 0) {
                timer.expires_after(writes.front().delay);
                timer.async_wait([self = shared_from_this()](std::error_code ec) {
                    if (ec || self->closed) return;
                    self->WriteFront();
                });
            } else {
                WriteFront();
            }
        }

        void WriteFront() {
            WriteAction& a = writes.front();
            if (a.close) {
                // Clearing destroys the entry that `a` refers to, so nothing may use `a` past this
                // point.
                writes.clear();
                Close();
                return;
            }
            // The size test also covers an empty entry, for which the split path would index a
            // byte that does not exist.
            if (!a.split || a.bytes.size() <= 1) {
                asio::async_write(
                    socket, asio::buffer(a.bytes),
                    [self = shared_from_this()](std::error_code ec, size_t) { self->Done(ec); });
                return;
            }
            // Writes one byte, waits for the gap, then enters WriteFront again with the next
            // index. Three bytes with a 1000 µs gap take three writes and two waits, so at least 2
            // ms; Done runs straight after the last byte.
            asio::async_write(socket, asio::buffer(&a.bytes[splitIndex], 1),
                              [self = shared_from_this()](std::error_code ec, size_t) {
                                  if (ec || self->closed) return self->Done(ec);
                                  WriteAction& cur = self->writes.front();
                                  if (++self->splitIndex >= cur.bytes.size()) return self->Done(ec);
                                  self->timer.expires_after(cur.gap);
                                  self->timer.async_wait([self](std::error_code tec) {
                                      if (tec || self->closed) return;
                                      self->WriteFront();
                                  });
                              });
        }

        // Ends the front entry and moves on. `writing` has to be cleared before Pump, which would
        // otherwise return at once and stall the queue.
        void Done(std::error_code ec) {
            if (!writes.empty()) writes.pop_front();
            writing = false;
            if (ec) {
                Close();
                return;
            }
            Pump();
        }
    };

    asio::io_context io;
    // Keeps io.run() from returning while nothing is pending; the destructor releases it so that
    // the thread can end.
    asio::executor_work_guard<asio::io_context::executor_type> work{asio::make_work_guard(io)};
    asio::ip::tcp::acceptor acceptor{io};
    std::thread thread;

    // Guards the script settings and observations below, which test threads and the I/O thread
    // share. `current` lies outside it and relies on being touched by one thread.
    mutable std::mutex mutex;
    std::map<int, Responder> responders;
    std::vector<std::pair<std::chrono::milliseconds, ServerReply>> pushes;
    bool answerHeartbeat = true;
    WriteMode mode = WriteMode::Whole;
    std::chrono::microseconds byteGap{1000};
    std::vector<ReceivedRequest> received;
    size_t connections = 0;
    bool connected = false;
    std::string error;

    std::shared_ptr<Conn> current;  // I/O thread only

    // Turns bytes into a queue entry using the write mode in force now. It takes the mutex itself,
    // so it must be called without it.
    WriteAction Action(std::vector<uint8_t> bytes, std::chrono::milliseconds delay = {}) {
        std::lock_guard lock(mutex);
        return WriteAction{std::move(bytes), delay, mode == WriteMode::OneByteAtATime, byteGap};
    }

    void SetError(const std::string& e) {
        std::lock_guard lock(mutex);
        error = e;
    }

    // Accepts one client and then calls itself again, so accepting continues until the acceptor
    // closes. The newest client always takes over as `current`, and the previous one is closed.
    void Accept() {
        auto conn = std::make_shared<Conn>(io, *this);
        acceptor.async_accept(conn->socket, [self = shared_from_this(), conn](std::error_code ec) {
            if (ec) return;  // the acceptor was closed
            std::error_code ignored;
            // Without this, the TCP stack may gather small writes into one segment, which would
            // defeat the one-byte write mode.
            conn->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            // Closed while still `current`, so this sets `connected` to false; the locked block
            // below sets it to true for the new client.
            if (self->current) self->current->Close();
            self->current = conn;
            std::vector<std::pair<std::chrono::milliseconds, ServerReply>> timed;
            {
                std::lock_guard lock(self->mutex);
                ++self->connections;
                self->connected = true;
                // Copied so that encoding and timer setup run without the lock. Pushes added later
                // apply from the next connection on.
                timed = self->pushes;
            }
            for (auto& [after, reply] : timed) {
                auto t = std::make_shared<asio::steady_timer>(self->io, after);
                conn->pushTimers.push_back(t);
                // Captures this connection rather than looking up `current`, so a push due after a
                // reconnect is dropped and not sent to the new client. `mutable` allows the bytes
                // to be moved out, as the handler runs once.
                t->async_wait([self, conn, bytes = Encode(reply)](std::error_code tec) mutable {
                    if (tec || conn->closed) return;
                    conn->Queue(self->Action(std::move(bytes)));
                });
            }
            conn->Read();
            self->Accept();
        });
    }

    // Records the request, then answers it. Recording comes first, so a test waiting on
    // requestCount can wake before the replies have been written.
    void OnRequest(Conn& conn, const ReceivedRequest& req) {
        Responder responder;
        bool heartbeat = false;
        {
            std::lock_guard lock(mutex);
            received.push_back(req);
            if (req.id() == msg::REQ_HEART) heartbeat = answerHeartbeat;
            auto it = responders.find(static_cast<int>(req.id()));
            // The responder is copied here and called after the lock is released. It may therefore
            // call the server's own locking methods, such as requestCount or SetWriteMode, without
            // deadlock.
            if (it != responders.end()) responder = it->second;
        }
        if (heartbeat) {
            msg::CSRspBody body;
            // Echoes the client's time value. A responder registered for REQ_HEART runs as well,
            // and its replies follow this one.
            body.mutable_heart()->set_time(req.body.heart().time());
            conn.Queue(Action(Encode(ServerReply::Of(msg::RSP_HEART, body))));
        }
        if (responder) {
            for (const ServerReply& r : responder(req)) conn.Queue(Action(Encode(r), r.delay));
        }
    }

    // Runs `fn` on the I/O thread with the current connection. Whether there is one is decided
    // when the handler runs, and without one the action is dropped, not kept for later.
    void WithConnection(std::function<void(Conn&)> fn) {
        asio::post(io, [self = shared_from_this(), fn = std::move(fn)] {
            // A connection closed by the client stays in `current` until it is replaced, so the
            // pointer alone does not show that it is usable.
            if (self->current && !self->current->closed) fn(*self->current);
        });
    }
};

// ---------------------------------------------------------------------------------------------
// Script and actions

ScriptedGameServer::ScriptedGameServer(int port) : impl_(std::make_shared<Impl>()) {
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"),
                                     static_cast<asio::ip::port_type>(port));
    impl_->acceptor.open(endpoint.protocol());
    // Has to precede bind to take effect. It helps a fixed port to be bound again soon after an
    // earlier server used it.
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    // Read back after bind because port 0 asks the system to choose; this yields the number
    // clients must use.
    port_ = impl_->acceptor.local_endpoint().port();
    // Clients can connect as soon as the constructor returns: the system queues connections from
    // listen() on, and this accept is pending before the thread starts.
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_] { impl->io.run(); });
}

ScriptedGameServer::~ScriptedGameServer() {
    // Teardown is posted because the acceptor and `current` belong to the I/O thread. Closing them
    // ends the pending accept, reads and timers, and with the work guard gone run() returns and
    // the join completes.
    asio::post(impl_->io, [impl = impl_] {
        std::error_code ignored;
        impl->acceptor.close(ignored);
        if (impl->current) impl->current->Close();
        impl->current.reset();
        impl->work.reset();
    });
    // Must not be reached on the I/O thread, for instance from inside a responder, since a thread
    // cannot join itself.
    impl_->thread.join();
}

void ScriptedGameServer::OnRequest(msg::CSMsgID id, std::vector<ServerReply> replies) {
    // Each matching request gets its own copy of the list, so the same replies can be sent any
    // number of times.
    OnRequest(id, [replies = std::move(replies)](const ReceivedRequest&) { return replies; });
}

void ScriptedGameServer::OnRequest(msg::CSMsgID id, Responder responder) {
    std::lock_guard lock(impl_->mutex);
    // Replaces an earlier responder for the same identifier; the two overloads share this one
    // slot.
    impl_->responders[static_cast<int>(id)] = std::move(responder);
}

void ScriptedGameServer::PushAfterConnect(std::chrono::milliseconds after, ServerReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->pushes.emplace_back(after, std::move(reply));
}

void ScriptedGameServer::SetAnswerHeartbeat(bool answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->answerHeartbeat = answer;
}

void ScriptedGameServer::SetWriteMode(WriteMode mode, std::chrono::microseconds byteGap) {
    std::lock_guard lock(impl_->mutex);
    impl_->mode = mode;
    impl_->byteGap = byteGap;
}

void ScriptedGameServer::Push(ServerReply reply) {
    auto bytes = Encode(reply);
    auto delay = reply.delay;
    // The raw pointer is enough here because the handler posted by WithConnection holds a
    // shared_ptr to the same Impl while it runs the function.
    impl_->WithConnection(
        [impl = impl_.get(), bytes = std::move(bytes), delay](Impl::Conn& c) mutable {
            c.Queue(impl->Action(std::move(bytes), delay));
        });
}

void ScriptedGameServer::PushMerged(const std::vector<ServerReply>& replies) {
    std::vector<uint8_t> all;
    for (const auto& r : replies) {
        auto b = Encode(r);
        all.insert(all.end(), b.begin(), b.end());
    }
    // The joined packets form one queue entry, so they leave in one write. In one-byte mode that
    // entry is split like any other.
    SendRaw(std::move(all));
}

void ScriptedGameServer::SendRaw(std::vector<uint8_t> bytes) {
    impl_->WithConnection([impl = impl_.get(), bytes = std::move(bytes)](Impl::Conn& c) mutable {
        c.Queue(impl->Action(std::move(bytes)));
    });
}

void ScriptedGameServer::DropConnection(bool reset) {
    asio::post(impl_->io, [impl = impl_, reset] {
        if (impl->current && reset) {
            std::error_code ignored;
            // Lingering for zero seconds makes close() discard unsent data and send a reset
            // instead of an orderly end of stream.
            impl->current->socket.set_option(asio::socket_base::linger(true, 0), ignored);
            // Set by hand so that the Close() below returns at once: its shutdown would begin an
            // orderly close before the reset.
            impl->current->closed = true;
            impl->current->socket.close(ignored);
        }
        if (impl->current) impl->current->Close();
        impl->current.reset();
        std::lock_guard lock(impl->mutex);
        // Needed after a reset, where Close() returned before reaching its own update of the flag.
        impl->connected = false;
    });
}

void ScriptedGameServer::CloseAfterWrites() {
    impl_->WithConnection([](Impl::Conn& c) {
        WriteAction close;
        // The close travels through the write queue. Push A, Push B, then this call gives A, B,
        // close, with their delays still observed.
        close.close = true;
        c.Queue(std::move(close));
    });
}

// ---------------------------------------------------------------------------------------------
// Observation

std::vector<ReceivedRequest> ScriptedGameServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

size_t ScriptedGameServer::requestCount(msg::CSMsgID id) const {
    std::lock_guard lock(impl_->mutex);
    size_t n = 0;
    // Counts every recorded request with this identifier since the server started, across
    // connections, including ones whose body failed to decode.
    for (const auto& r : impl_->received) n += r.id() == id ? 1 : 0;
    return n;
}

std::vector<msg::CSMsgID> ScriptedGameServer::requestIds() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<msg::CSMsgID> ids;
    for (const auto& r : impl_->received)
        if (r.id() != msg::REQ_HEART) ids.push_back(r.id());
    return ids;
}

size_t ScriptedGameServer::connectionCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

bool ScriptedGameServer::hasConnection() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connected;
}

std::string ScriptedGameServer::lastError() const {
    std::lock_guard lock(impl_->mutex);
    // The most recent framing failure on any connection. A new connection does not clear it.
    return impl_->error;
}

// Checks the condition before the clock, so even a zero timeout tests it once. No lock is held
// during the call, which lets conditions use the locking getters.
bool ScriptedGameServer::WaitUntil(const std::function<bool()>& condition,
                                   std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool ScriptedGameServer::WaitForRequests(msg::CSMsgID id, size_t count,
                                         std::chrono::milliseconds timeout) const {
    // The count is a running total, not the number since this call: to wait for a second request
    // after a first has arrived, pass 2.
    return WaitUntil([&] { return requestCount(id) >= count; }, timeout);
}

bool ScriptedGameServer::WaitForConnections(size_t count, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return connectionCount() >= count; }, timeout);
}

// ---------------------------------------------------------------------------------------------
// Wire helpers

std::vector<uint8_t> ScriptedGameServer::Encode(const ServerReply& reply) {
    msg::CSHead head;
    head.set_msgid(reply.id);
    // Scratch space larger than the packet; resize then trims it to the length the codec reports.
    std::vector<uint8_t> out(Net::PacketCodec::PACK_BUFFER_LENGTH * 2);
    size_t n = Net::PacketCodec::Encode(head, reply.body, out.data(), out.size());
    out.resize(n);
    return out;
}

std::vector<uint8_t> ScriptedGameServer::RawPacket(const msg::CSHead& head,
                                                   const std::vector<uint8_t>& body) {
    std::string h = head.SerializeAsString();
    std::vector<uint8_t> out;
    // The prefix is a single byte, so the serialized head can be at most 255 bytes. A 5-byte head
    // with a 3-byte body gives 9 bytes, the first of them 5.
    out.push_back(static_cast<uint8_t>(h.size()));
    out.insert(out.end(), h.begin(), h.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool PumpUntil(const std::function<void()>& frame, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Runs before the condition is tested, so at least one frame happens even if the condition
        // already holds or the timeout is zero.
        frame();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace Testing
