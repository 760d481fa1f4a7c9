#pragma once
// A scripted game server for tests: listens on 127.0.0.1 on a free port, decodes the client's
// packets with the real schemas and answers from a script. It can answer per message identifier
// or at given times after a connection comes up, split its writes into single bytes, merge
// several packets into one write, delay, stop answering heartbeats, drop the connection and send
// arbitrary (malformed) bytes. It runs on a thread of its own; every method is thread-safe.
//
//   Testing::ScriptedGameServer server;
//   server.OnRequest(msg::REQ_GET_DECKS, {Testing::ServerReply::Of(msg::RSP_GET_DECKS)});
//   connector.StartConnect(server.ip(), server.port());
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/Messages.h"

namespace Testing {

// How long a test waits for a loopback socket event before it gives up: generous, since a busy
// machine (the suite runs in parallel, under sanitizers) can hold a thread back for seconds. A
// wait ends as soon as its event arrives, so the bound costs nothing when things go well.
inline constexpr std::chrono::milliseconds kSocketWait{30000};

// One packet the client sent, as the server decoded it.
struct ReceivedRequest {
    msg::CSHead head;
    msg::CSReqBody body;
    bool bodyDecoded = true;
    std::vector<uint8_t> bytes;  // the packet's bytes exactly as they arrived
    msg::CSMsgID id() const { return head.msgid(); }
};

// One packet the server sends.
struct ServerReply {
    msg::CSMsgID id = msg::CS_REQ_BEGIN;
    msg::CSRspBody body;
    std::chrono::milliseconds delay{0};  // waited before this reply is written

    static ServerReply Of(msg::CSMsgID id, msg::CSRspBody body = {},
                          std::chrono::milliseconds delay = {}) {
        return ServerReply{id, std::move(body), delay};
    }
};

enum class WriteMode {
    Whole,           // each packet in one write
    OneByteAtATime,  // each byte in a write of its own, a short pause between them
};

class ScriptedGameServer {
  public:
    using Responder = std::function<std::vector<ServerReply>(const ReceivedRequest&)>;

    ScriptedGameServer() : ScriptedGameServer(0) {}
    // Listens on the given loopback port (0: a free one); throws std::system_error when the port
    // cannot be bound.
    explicit ScriptedGameServer(int port);
    ~ScriptedGameServer();
    ScriptedGameServer(const ScriptedGameServer&) = delete;
    ScriptedGameServer& operator=(const ScriptedGameServer&) = delete;

    std::string ip() const { return "127.0.0.1"; }
    int port() const { return port_; }

    // --- Script ---
    // Answers every request with this identifier with the replies, in order.
    void OnRequest(msg::CSMsgID id, std::vector<ServerReply> replies);
    void OnRequest(msg::CSMsgID id, Responder responder);
    // Sends the reply `after` each connection comes up.
    void PushAfterConnect(std::chrono::milliseconds after, ServerReply reply);
    // REQ_HEART is answered with RSP_HEART unless switched off.
    void SetAnswerHeartbeat(bool answer);
    void SetWriteMode(WriteMode mode,
                      std::chrono::microseconds byteGap = std::chrono::microseconds(1000));

    // --- Actions on the current connection (ignored without one) ---
    void Push(ServerReply reply);
    // All the packets in a single write.
    void PushMerged(const std::vector<ServerReply>& replies);
    // Arbitrary bytes, written as they are (honours the write mode).
    void SendRaw(std::vector<uint8_t> bytes);
    // Closes the current connection at once; `reset` aborts it (the client sees a reset).
    void DropConnection(bool reset = false);
    // Closes the current connection once every write queued before this call has gone out: the
    // client reads those bytes, then the end of the stream.
    void CloseAfterWrites();

    // --- Observation ---
    std::vector<ReceivedRequest> requests() const;
    size_t requestCount(msg::CSMsgID id) const;
    // The identifiers of the requests received, in order, heartbeats left out.
    std::vector<msg::CSMsgID> requestIds() const;
    size_t connectionCount() const;
    bool hasConnection() const;
    // Bytes received on the current connection that do not yet form a whole packet, or that
    // could not be framed.
    std::string lastError() const;
    // Polls `condition` until it holds or `timeout` passes.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = kSocketWait);
    bool WaitForRequests(msg::CSMsgID id, size_t count,
                         std::chrono::milliseconds timeout = kSocketWait) const;
    bool WaitForConnections(size_t count, std::chrono::milliseconds timeout = kSocketWait) const;

    // --- Wire helpers ---
    // The bytes of a server packet: [H][CSHead][CSRspBody].
    static std::vector<uint8_t> Encode(const ServerReply& reply);
    // A packet built from any head and body bytes (the head's BodyLen is taken as given).
    static std::vector<uint8_t> RawPacket(const msg::CSHead& head,
                                          const std::vector<uint8_t>& body);

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
    int port_ = 0;
};

// Calls `frame` (one client frame) until `condition` holds or `timeout` passes; true when it held.
bool PumpUntil(const std::function<void()>& frame, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kSocketWait);

}  // namespace Testing
