// The connector against the scripted game server over loopback: real sockets and I/O threads,
// frames driven by hand with chosen frame times.
//
// Sections: Helpers; Bytes over the wire; Heartbeat and reconnection, frames driven by hand;
// Dispatch: pause and resume, the single receiver, registration; The manager and the game
// connector.
#include <gtest/gtest.h>

#include <algorithm>

#include <asio.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "platform/log/Log.h"
#include "shell/net/ConnectorManager.h"
#include "shell/net/GameConnector.h"
#include "shell/net/ProtoBufConnector.h"
#include "testing/ScriptedGameServer.h"

namespace Net {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Testing::ScriptedGameServer;
using Testing::ServerReply;
using namespace std::chrono_literals;

using Log = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Helpers

// A connector that records its hooks.
class TestConnector : public ProtoBufConnector {
  public:
    explicit TestConnector(int reconnectNum = 0, float reconnectTime = 3.0f, bool heartbeat = true)
        : ProtoBufConnector(reconnectNum, reconnectTime, heartbeat) {}
    // The hooks in call order, as the tests compare them: "ok" or "ok:retry" for a connection,
    // "dis" for a disconnection, "retry:<index>" for the start of a reconnection attempt and
    // "exhausted" when the attempts are spent.
    Log hooks;
    // Puts a packet on the connector's event list by hand, without the server or an I/O thread, so
    // a test decides exactly what one drain finds there. The tests follow it with OnUpdate to have
    // it handled.
    void Inject(msg::CSMsgID id, msg::CSRspBody body = {}) {
        PushMsgNode({NetEventType::DATA_RECEIVE, MsgNode::CreateFromRsp(id, std::move(body)),
                     ErrorType::NONE});
    }

  private:
    void OnConnectOK(bool isRetry) override { hooks.push_back(isRetry ? "ok:retry" : "ok"); }
    void OnDisConnect() override { hooks.push_back("dis"); }
    void OnReconnectedCompleteError() override { hooks.push_back("exhausted"); }
    void OnReconnected(int tryIndex) override {
        hooks.push_back("retry:" + std::to_string(tryIndex));
    }
};

// A handler object: records "<name>:<id>[:<user id>]" for RSP_LOGIN, RSP_MATCH and RSP_HEART.
class Recorder : public MsgHandler<Recorder> {
  public:
    // The log is kept by reference and must outlive the recorder. Several recorders share one log,
    // which is how a test sees the order in which different handlers ran.
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    static MsgHandlerTable BuildMsgHandlers() {
        return MsgHandlerTable()
            .On(msg::RSP_LOGIN, &Recorder::OnPacket)
            .On(msg::RSP_MATCH, &Recorder::OnPacket)
            .On(msg::RSP_HEART, &Recorder::OnPacket);
    }
    void OnPacket(const MsgNode& node) {
        std::string entry = name_ + ":" + std::to_string(node.msgId());
        // The user id is added only when the body holds a login answer. A login packet with an
        // empty body is therefore recorded as "A:5002", one with a user id as "A:5002:player-7".
        if (node.ReadMessageBody().has_loginresp())
            entry += ":" + node.ReadMessageBody().loginresp().userid();
        log_.push_back(entry);
        // The entry is already in the log when the hook runs, so a hook that throws, pauses,
        // closes or unregisters still leaves a record that this handler was called.
        if (onPacket) onPacket(node);
    }
    std::function<void(const MsgNode&)> onPacket;

  private:
    std::string name_;
    Log& log_;
};

// Another class, for the per-class table.
class MatchOnly : public MsgHandler<MatchOnly> {
  public:
    explicit MatchOnly(Log& log) : log_(log) {}
    static MsgHandlerTable BuildMsgHandlers() {
        return MsgHandlerTable().On(msg::RSP_MATCH, &MatchOnly::OnMatch);
    }
    // Writes the result code next to the id, which Recorder leaves out. A body without a result
    // code gives the default 0, so an empty match answer is recorded as "match-only:5007:0".
    void OnMatch(const MsgNode& node) {
        log_.push_back("match-only:" + std::to_string(node.msgId()) + ":" +
                       std::to_string(static_cast<int>(node.ReadMessageBody().errcode())));
    }

  private:
    Log& log_;
};

msg::CSRspBody LoginBody(const std::string& userId) {
    msg::CSRspBody body;
    body.mutable_loginresp()->set_userid(userId);
    return body;
}

// Runs frames of 0 s on the calling thread until `done` holds or the timeout passes. Waiting for
// the network thus adds nothing to the heartbeat and reconnection times, which the tests advance
// by explicit frames.
bool Pump(ProtoBufConnector& c, const std::function<bool()>& done,
          std::chrono::milliseconds timeout = Testing::kSocketWait) {
    return Testing::PumpUntil([&] { c.OnUpdate(0.0f); }, done, timeout);
}

// Connects and waits until the server, too, has taken the connection.
bool ConnectTo(ProtoBufConnector& c, const ScriptedGameServer& server) {
    // Counted before the connect starts, because the server may have taken connections earlier:
    // with 1 already there, the wait is for 2. The client's own state is not enough, since the
    // kernel can complete a handshake before the server accepts.
    const size_t before = server.connectionCount();
    c.StartConnect(server.ip(), server.port());
    return Pump(c, [&] { return c.currentState() == ProtoBufConnector::State::CONNECTED; }) &&
           server.WaitForConnections(before + 1);
}

// A port that refuses every connection while this object lives: a socket is bound to it but never
// listens, so the kernel answers each connect with a reset, and no other test (of this process or
// a parallel one) can take the port and accept in its place.
class ClosedPort {
  public:
    ClosedPort() : socket_(io_) {
        socket_.open(asio::ip::tcp::v4());
        // Port 0 lets the kernel pick a free port, which port() then reads back from the bound
        // socket.
        socket_.bind(asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    }
    [[nodiscard]] int port() const { return socket_.local_endpoint().port(); }

  private:
    // Declared before the socket, which is built on it and has to be destroyed before it.
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
};

// ---------------------------------------------------------------------------------------------
// Bytes over the wire

// A connected connector with two handler objects, A registered before B.
class Connected : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the connector goes while its server still exists,
    // and the log outlives the two recorders that refer to it.
    ScriptedGameServer server;
    TestConnector connector;
    Log log;
    Recorder a{"A", log};
    Recorder b{"B", log};

    // Sets the heartbeat behaviour before the connection exists and registers both recorders
    // before any packet can come, so none is missed. It is called from SetUp, where a failed
    // assertion keeps the test body from running.
    void Start(bool answerHeartbeat) {
        server.SetAnswerHeartbeat(answerHeartbeat);
        connector.RegisterMsgDispatcher(&a);
        connector.RegisterMsgDispatcher(&b);
        ASSERT_TRUE(ConnectTo(connector, server));
    }
    // The recorders are destroyed before the connector, so their bindings are taken out first.
    // Each call removes one binding; a test that unregisters a recorder for good registers it
    // again before it ends, and one that adds extra bindings removes them.
    void TearDown() override {
        connector.UnRegisterMsgDispathcer(&a);
        connector.UnRegisterMsgDispathcer(&b);
    }
};

class Loopback : public Connected {
  protected:
    void SetUp() override { Start(true); }
};

TEST_F(Loopback, ARequestArrivesWithTheExactBytes) {
    connector.Send(MsgNode::CreateFromReq(msg::REQ_GET_DECKS));
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_GET_DECKS, 1));
    // The raw bytes are compared, not a decoded message, so a framing change made alike on both
    // ends would still fail here. A request without a body takes three bytes in all.
    EXPECT_EQ(server.requests().back().bytes, (std::vector<uint8_t>{0x02, 0x08, 0x68}));

    MsgNode login = MsgNode::CreateFromReq(msg::REQ_LOGIN);
    login.WriteMessageBody().mutable_login()->set_uid("uid-42");
    connector.Send(login);
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_LOGIN, 1));
    EXPECT_EQ(server.requests().back().body.login().uid(), "uid-42");
}

TEST_F(Loopback, AReplyWrittenByteByByteReachesBothHandlersOnceInOrder) {
    // Each byte goes out in a write of its own with a pause in between, so the connector has to
    // put the packet together from many receives and must not hand it on before the last byte.
    server.SetWriteMode(Testing::WriteMode::OneByteAtATime, 300us);
    server.OnRequest(msg::REQ_LOGIN, {ServerReply::Of(msg::RSP_LOGIN, LoginBody("player-7"))});
    connector.Send(MsgNode::CreateFromReq(msg::REQ_LOGIN));
    ASSERT_TRUE(Pump(connector, [&] { return log.size() >= 2; }));
    // The condition never holds, so this pumps for the full 50 ms and its result is ignored. A
    // second delivery of the same packet would show up in the log during that time.
    Pump(
        connector, [] { return false; }, 50ms);  // nothing more comes
    EXPECT_EQ(log, (Log{"A:5002:player-7", "B:5002:player-7"}));
}

TEST_F(Loopback, ThreePacketsInOneWriteComeOutAsThree) {
    msg::CSRspBody refused;
    refused.set_errcode(msg::FAIL);
    server.PushMerged({ServerReply::Of(msg::RSP_LOGIN, LoginBody("1")),
                       ServerReply::Of(msg::RSP_MATCH, refused),
                       ServerReply::Of(msg::RSP_LOGIN, LoginBody("3"))});
    // Three packets for two handlers make six entries. Both handlers finish with one packet before
    // the next is handed out, and the refused match answer is delivered like the others.
    ASSERT_TRUE(Pump(connector, [&] { return log.size() >= 6; }));
    EXPECT_EQ(log, (Log{"A:5002:1", "B:5002:1", "A:5007", "B:5007", "A:5002:3", "B:5002:3"}));
}

TEST_F(Loopback, ABodyLessReplyReadsAsSuccess) {
    // Registered third, after the two recorders, so its entry is the last of the three. It is
    // local to the test and has to be unregistered before it goes out of scope.
    MatchOnly m(log);
    connector.RegisterMsgDispatcher(&m);
    server.Push(ServerReply::Of(msg::RSP_MATCH));
    ASSERT_TRUE(Pump(connector, [&] { return log.size() >= 3; }));
    EXPECT_EQ(log.back(), "match-only:5007:0");
    connector.UnRegisterMsgDispathcer(&m);
}

TEST(ScriptedServer, AnswersFromItsScriptAtGivenTimesAndAfterDelays) {
    ScriptedGameServer server;
    server.PushAfterConnect(40ms, ServerReply::Of(msg::RSP_MATCH));
    // The answers are built from the request: the first echoes the uid and waits 30 ms, the second
    // has no delay of its own. If delays were independent, "second" would overtake "echo".
    server.OnRequest(msg::REQ_LOGIN, [](const Testing::ReceivedRequest& req) {
        return std::vector<ServerReply>{
            ServerReply::Of(msg::RSP_LOGIN, LoginBody(req.body.login().uid()), 30ms),
            ServerReply::Of(msg::RSP_LOGIN, LoginBody("second"))};
    });
    TestConnector connector;
    Log log;
    Recorder a("A", log);
    connector.RegisterMsgDispatcher(&a);
    ASSERT_TRUE(ConnectTo(connector, server));
    MsgNode login = MsgNode::CreateFromReq(msg::REQ_LOGIN);
    login.WriteMessageBody().mutable_login()->set_uid("echo");
    connector.Send(login);
    ASSERT_TRUE(Pump(connector, [&] { return log.size() >= 3; }));
    // The delayed first answer holds back the second; the timed push comes on its own.
    Log answers;
    // When the timed push lands among the answers depends on the run, so it is filtered out before
    // the order is compared. The total of 3 below still shows that it came exactly once.
    for (const auto& e : log) {
        if (e != "A:5007") answers.push_back(e);
    }
    EXPECT_EQ(answers, (Log{"A:5002:echo", "A:5002:second"}));
    EXPECT_EQ(log.size(), 3u);
    connector.UnRegisterMsgDispathcer(&a);
}

TEST_F(Loopback, ABodyThatFailsToDecodeIsHandedOnEmptyAndTheConnectionGoesOn) {
    LogCapture capture;
    std::vector<size_t> bodySizes;
    // Only recorder A measures, once for each of the two packets, which gives two sizes. Both are
    // 0: the undecodable body is emptied completely, without keeping the fields read before the
    // cut, and the match answer never had a body.
    a.onPacket = [&](const MsgNode& node) {
        bodySizes.push_back(node.ReadMessageBody().ByteSizeLong());
    };
    msg::CSHead head;
    head.set_msgid(msg::RSP_LOGIN);
    // The announced length equals the five bytes that follow, so the packet's end is still known
    // although its content is broken. That is why the match answer behind it is read correctly.
    head.set_bodylen(5);
    // A result code, then a login answer cut off: nothing of it reaches the handlers.
    server.SendRaw(ScriptedGameServer::RawPacket(head, {0x08, 0x05, 0x1A, 0x09, 0x0A}));
    server.Push(ServerReply::Of(msg::RSP_MATCH));
    ASSERT_TRUE(Pump(connector, [&] { return log.size() >= 4; }));
    EXPECT_EQ(log, (Log{"A:5002", "B:5002", "A:5007", "B:5007"}));
    EXPECT_EQ(bodySizes, (std::vector<size_t>{0, 0}));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "packet 5002 body fails to decode, dropped"));
    EXPECT_EQ(connector.currentState(), ProtoBufConnector::State::CONNECTED);
}

TEST_F(Loopback, SendingOnlyWhileConnected) {
    LogCapture capture;
    connector.CloseConnector();
    EXPECT_FALSE(connector.Send(MsgNode::CreateFromReq(msg::REQ_GET_DECKS)));
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "Network Disconnect! INVALID"));
    connector.StartConnect(server.ip(), server.port());
    // No frame runs between StartConnect and this call, so the connector has not yet taken the
    // connect's completion, even if the I/O thread already has it. The state is still CONNECTING
    // and the send is refused.
    EXPECT_FALSE(connector.Send(MsgNode::CreateFromReq(msg::REQ_GET_DECKS)));
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "Network Disconnect! CONNECTING"));
    ASSERT_TRUE(Pump(connector, [&] {
        return connector.currentState() == ProtoBufConnector::State::CONNECTED;
    }));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "socket connect Success"));
    EXPECT_TRUE(connector.hooks.empty() || connector.hooks.back() == "ok");
    // Neither of the refused requests was kept and sent once the connection was up.
    EXPECT_EQ(server.requestCount(msg::REQ_GET_DECKS), 0u);
}

// Each bad input ends in one clean disconnection with a log line and the disconnection hook.
TEST(LoopbackBadInput, EndsInACleanDisconnect) {
    // Builds a login head announcing any length, whatever bytes the case then sends after it. The
    // length checks can be reached this way without sending a body.
    auto head = [](int32_t bodyLen, bool compress = false) {
        msg::CSHead h;
        h.set_msgid(msg::RSP_LOGIN);
        h.set_bodylen(bodyLen);
        h.set_compress(compress);
        return h;
    };
    // The cap is 4194304 bytes, so these 4198400 zeros are 4096 over it. Packed they are far
    // smaller, so the announced length passes the first check and only the limit on the inflated
    // size can catch them.
    std::vector<uint8_t> zeros(static_cast<size_t>(kMaxBodyLength) + 4096, 0);
    uLongf packedSize = compressBound(zeros.size());
    std::vector<uint8_t> bomb(packedSize);
    ASSERT_EQ(compress2(bomb.data(), &packedSize, zeros.data(), zeros.size(), Z_BEST_COMPRESSION),
              Z_OK);
    // compressBound gave the worst case, and compress2 then stored the real size in packedSize.
    // Cutting the buffer to it makes the body length announced below match the bytes sent.
    bomb.resize(packedSize);

    struct Case {
        const char* name;
        std::function<void(ScriptedGameServer&)> act;
        const char* line;
    } cases[] = {
        {"negative BodyLen",
         [&](ScriptedGameServer& s) { s.SendRaw(ScriptedGameServer::RawPacket(head(-5), {})); },
         "packet body length -5 out of range, disconnecting"},
        {"BodyLen over 4 MiB",
         [&](ScriptedGameServer& s) {
             // One byte over the cap, 4194305, is the smallest length refused for being too large.
             // The head alone is sent, so the connector must refuse it without waiting for a body.
             s.SendRaw(ScriptedGameServer::RawPacket(head(kMaxBodyLength + 1), {}));
         },
         "packet body length 4194305 out of range, disconnecting"},
        {"head that fails to decode",
         [](ScriptedGameServer& s) {
             s.SendRaw({0x03, 0x08, 0xFF, 0xFF});
         },
         "packet head fails to decode, disconnecting"},
        {"inflated body over the cap",
         [&](ScriptedGameServer& s) {
             s.SendRaw(ScriptedGameServer::RawPacket(head(static_cast<int32_t>(bomb.size()), true),
                                                     bomb));
         },
         "inflated packet body over the size cap, disconnecting"},
        {"peer closes mid-packet",
         [&](ScriptedGameServer& s) {
             s.SendRaw({0x05, 0x08, 0x8A, 0x27, 0x10, 0x05, 0x01, 0x02});
             // The close waits for the partial packet to be written, so the connector has
             // unfinished bytes in hand when the stream ends. That tells this case apart from a
             // close between two packets.
             s.CloseAfterWrites();
         },
         "connection closed in the middle of a packet"},
        {"receive error", [](ScriptedGameServer& s) { s.DropConnection(true); },
         "socket receive ConnectionReset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedGameServer server;
        // Built with no reconnection attempts, so a failure leaves the connector in INVALID and
        // calls the disconnection hook. With attempts left it would go on to reconnect.
        TestConnector connector;
        Log log;
        Recorder a("A", log);
        connector.RegisterMsgDispatcher(&a);
        ASSERT_TRUE(ConnectTo(connector, server));
        // The capture starts only after the connection is up, because a successful connect is
        // itself logged at error level. The lines checked below then come from the bad input.
        LogCapture capture;
        c.act(server);
        ASSERT_TRUE(Pump(connector, [&] {
            return connector.currentState() == ProtoBufConnector::State::INVALID;
        }));
        EXPECT_EQ(connector.hooks, (Log{"ok", "dis"}));
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.line)) << c.line;
        EXPECT_TRUE(capture.Has(LogLevel::Error, "DisConnect"));
        EXPECT_TRUE(log.empty());
        connector.UnRegisterMsgDispathcer(&a);
    }
}

TEST(LoopbackConnect, RefusedAndTimedOut) {
    {
        const ClosedPort closed;
        LogCapture capture;
        TestConnector connector;
        connector.StartConnect("127.0.0.1", closed.port());
        ASSERT_TRUE(Pump(connector, [&] {
            return connector.currentState() == ProtoBufConnector::State::INVALID;
        }));
        EXPECT_TRUE(capture.Has(LogLevel::Error, "socket connect ConnectionRefused"));
        // A connect that fails reports a disconnection although there was never an "ok" before it.
        EXPECT_EQ(connector.hooks, (Log{"dis"}));
    }
    {
        // A listener whose backlog is full never completes the handshake.
        asio::io_context io;
        asio::ip::tcp::acceptor full(io);
        full.open(asio::ip::tcp::v4());
        full.bind(asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
        full.listen(0);
        const auto endpoint = full.local_endpoint();
        // The sockets are kept until the block ends, since destroying one would cancel its connect
        // and could free its place in the full queue.
        std::vector<std::unique_ptr<asio::ip::tcp::socket>> fillers;
        for (int i = 0; i < 8; ++i) {
            auto s = std::make_unique<asio::ip::tcp::socket>(io);
            s->async_connect(endpoint, [](std::error_code) {});
            fillers.push_back(std::move(s));
        }
        io.run_for(100ms);

        LogCapture capture;
        TestConnector connector;
        // Much shorter than the 5000 ms given to Pump below, so it is the connector's own time
        // limit that ends the attempt and not the test's.
        connector.SetConnectTimeout(300ms);
        connector.StartConnect("127.0.0.1", endpoint.port());
        ASSERT_TRUE(Pump(
            connector,
            [&] { return connector.currentState() == ProtoBufConnector::State::INVALID; }, 5000ms));
        EXPECT_TRUE(capture.Has(LogLevel::Error, "socket connect TimedOut"));
        EXPECT_EQ(connector.hooks, (Log{"dis"}));
    }
    {
        LogCapture capture;
        TestConnector connector;
        connector.StartConnect("game.example.com", 18600);
        // Checked without running a frame: an address that is not numeric is refused inside
        // StartConnect itself, and no name lookup is started.
        EXPECT_EQ(connector.currentState(), ProtoBufConnector::State::INVALID);
        EXPECT_TRUE(capture.Contains("is not a numeric IPv4 address"));
    }
}

// ---------------------------------------------------------------------------------------------
// Heartbeat and reconnection, frames driven by hand

// The heartbeats the server has taken once a fence request sent now has arrived: the connector
// writes to one socket in order, so any heartbeat it wrote before the fence is counted, without
// waiting for one that should not come.
size_t HeartbeatsBeforeFence(ProtoBufConnector& c, const ScriptedGameServer& server) {
    // The fence is awaited relative to the requests already counted, so the helper can be used
    // several times in one test. The connector has to be connected, or Send refuses the fence.
    const size_t fences = server.requestCount(msg::REQ_GET_DECKS);
    if (!c.Send(MsgNode::CreateFromReq(msg::REQ_GET_DECKS)) ||
        !server.WaitForRequests(msg::REQ_GET_DECKS, fences + 1)) {
        // A fatal assertion cannot be used in a function that returns a value. This one marks the
        // test as failed and still lets the count be returned.
        ADD_FAILURE() << "the fence request did not arrive";
    }
    return server.requestCount(msg::REQ_HEART);
}

TEST(Heartbeat, GoesFiveSecondsAfterConnectingAndAfterEachAnswer) {
    ScriptedGameServer server;
    TestConnector connector;
    ASSERT_TRUE(ConnectTo(connector, server));
    // Nine frames of 0.5 s make 4.5 s, and the tenth reaches 5.0 s. Halves are exact in binary
    // floating point, so the sum meets the limit without rounding.
    for (int i = 0; i < 9; ++i) connector.OnUpdate(0.5f);  // 4.5 s
    EXPECT_EQ(HeartbeatsBeforeFence(connector, server), 0u);
    connector.OnUpdate(0.5f);  // 5.0 s
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_HEART, 1));
    EXPECT_GT(server.requests().back().body.heart().time(),
              630000000000000000LL);  // ticks since year 1

    // The server answers; the next request goes 5 s after the answer is taken.
    ASSERT_TRUE(Pump(connector, [&] { return !connector.isAwaitingHeartbeat(); }));
    for (int i = 0; i < 9; ++i) connector.OnUpdate(0.5f);
    EXPECT_EQ(HeartbeatsBeforeFence(connector, server), 1u);
    connector.OnUpdate(0.5f);
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_HEART, 2));
}

TEST(Heartbeat, ASilentServerIsDroppedTenSecondsAfterTheRequest) {
    ScriptedGameServer server;
    // The server now sends a heartbeat answer only when the test pushes one, which lets the test
    // choose the moment between request and answer.
    server.SetAnswerHeartbeat(false);
    TestConnector connector;
    ASSERT_TRUE(ConnectTo(connector, server));
    connector.OnUpdate(5.0f);
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_HEART, 1));

    // An answer 9.5 s later still keeps the connection.
    connector.OnUpdate(9.5f);
    server.Push(ServerReply::Of(msg::RSP_HEART));
    ASSERT_TRUE(Pump(connector, [&] { return !connector.isAwaitingHeartbeat(); }));
    // This frame brings the time since the first request to 9.5 + 0.5 = 10.0 s, the limit. The
    // connection survives because the answer taken before it ended that wait.
    connector.OnUpdate(0.5f);
    EXPECT_EQ(connector.currentState(), ProtoBufConnector::State::CONNECTED);

    connector.OnUpdate(4.5f);  // 5.0 s after the answer: the second request
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_HEART, 2));
    LogCapture capture;
    // Counted from the second request, this is 9.5 s and still allowed. The next half second makes
    // 10.0 s, and the connection is dropped in that same frame.
    connector.OnUpdate(9.5f);
    EXPECT_EQ(connector.currentState(), ProtoBufConnector::State::CONNECTED);
    EXPECT_FALSE(capture.Contains("心跳超时"));
    connector.OnUpdate(0.5f);
    EXPECT_EQ(connector.currentState(), ProtoBufConnector::State::INVALID);
    EXPECT_TRUE(capture.Has(LogLevel::Info, "心跳超时"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "DisConnect"));
    EXPECT_EQ(connector.hooks, (Log{"ok", "dis"}));
}

TEST(Heartbeat, AHeartbeatAnswerNeverReachesHandlersOrTheQueue) {
    ScriptedGameServer server;
    TestConnector connector;
    Log log;
    Recorder a("A", log);
    connector.RegisterMsgDispatcher(&a);
    ASSERT_TRUE(ConnectTo(connector, server));
    // Two paths are checked. A real answer arrives while dispatch is paused and must not be
    // queued; an injected one then arrives with dispatch enabled and must not reach the recorder.
    connector.SetDispatchMsgEnable(false);
    connector.OnUpdate(5.0f);
    ASSERT_TRUE(Pump(connector, [&] {
        return server.requestCount(msg::REQ_HEART) == 1 && !connector.isAwaitingHeartbeat();
    }));
    EXPECT_EQ(connector.queuedCount(), 0u);
    connector.SetDispatchMsgEnable(true);
    connector.Inject(msg::RSP_HEART);
    connector.OnUpdate(0.0f);
    EXPECT_TRUE(log.empty());
    connector.UnRegisterMsgDispathcer(&a);
}

// Waits out one reconnection attempt: true when it started with `tryIndex` exactly 3.0 s after
// the previous failure and then failed.
::testing::AssertionResult OneFailedAttempt(TestConnector& c, int tryIndex) {
    // The next hook's place in the list. That place is compared below, not the last entry, because
    // the final attempt can add "exhausted" right behind its own "retry". The caller must have
    // drained the previous failure, so that the 3.0 s start here.
    const size_t before = c.hooks.size();
    c.OnUpdate(2.5f);
    if (c.hooks.size() != before) return ::testing::AssertionFailure() << "attempt before 3.0 s";
    c.OnUpdate(0.5f);
    // (When the refusal is drained in that same frame, the hook of its failure follows at once.)
    if (c.hooks.size() <= before || c.hooks[before] != "retry:" + std::to_string(tryIndex)) {
        return ::testing::AssertionFailure() << "no attempt " << tryIndex << " at 3.0 s";
    }
    if (!Pump(c, [&] { return c.currentState() == ProtoBufConnector::State::INVALID; })) {
        return ::testing::AssertionFailure() << "attempt " << tryIndex << " did not fail";
    }
    return ::testing::AssertionSuccess();
}

TEST(Reconnection, AfterALostConnectionNineteenAttemptsThreeSecondsApart) {
    auto server = std::make_unique<ScriptedGameServer>();
    TestConnector connector(GameConnector::kReconnectNum, GameConnector::kReconnectTime);
    ASSERT_TRUE(ConnectTo(connector, *server));
    EXPECT_EQ(connector.hooks, (Log{"ok"}));
    server.reset();  // the server goes away: the connection drops and every attempt is refused
    ASSERT_TRUE(Pump(connector, [&] { return connector.isReconnecting(); }));
    // After a lost connection the numbering starts at 1, so a budget of 20 leaves attempts 1 to
    // 19. The hooks then hold one "ok", 19 retries and one "exhausted", 21 in all, with no "dis"
    // among them.
    for (int i = 1; i <= 19; ++i) ASSERT_TRUE(OneFailedAttempt(connector, i));
    EXPECT_EQ(connector.hooks.back(), "exhausted");
    EXPECT_EQ(connector.hooks.size(), 1u + 19u + 1u);
    // Thirty more seconds, in frames each long enough to start an attempt if one were left.
    for (int i = 0; i < 10; ++i) connector.OnUpdate(3.0f);
    EXPECT_EQ(connector.hooks.size(), 21u);
}

TEST(Reconnection, AFailedFirstConnectionGetsTwentyAttemptsAndASuccessRestoresTheBudget) {
    ScriptedGameServer server;
    const ClosedPort closed;
    TestConnector connector(GameConnector::kReconnectNum, GameConnector::kReconnectTime);
    connector.StartConnect("127.0.0.1", closed.port());
    ASSERT_TRUE(Pump(connector, [&] { return connector.isReconnecting(); }));
    // When the first connection never succeeded, the numbering starts at 0, so the same budget
    // gives 20 attempts, 0 to 19. With "exhausted" that again makes 21 hooks, this time without an
    // "ok".
    for (int i = 0; i <= 19; ++i) ASSERT_TRUE(OneFailedAttempt(connector, i));
    EXPECT_EQ(connector.hooks.back(), "exhausted");
    EXPECT_EQ(connector.hooks.size(), 21u);

    // With the budget spent a new connection is not a retry; after a loss the full budget is back.
    connector.hooks.clear();
    ASSERT_TRUE(ConnectTo(connector, server));
    EXPECT_EQ(connector.hooks, (Log{"ok"}));
    EXPECT_EQ(connector.currentReconnectIndex(), 0);
    server.DropConnection();
    ASSERT_TRUE(Pump(connector, [&] { return connector.isReconnecting(); }));
    connector.OnUpdate(3.0f);  // the server is still listening: attempt 1 succeeds
    ASSERT_TRUE(Pump(connector, [&] {
        return connector.currentState() == ProtoBufConnector::State::CONNECTED;
    }));
    EXPECT_EQ(connector.hooks, (Log{"ok", "retry:1", "ok:retry"}));
    // The retry went to the address of the latest StartConnect, not to the closed port the
    // connector was first given.
    EXPECT_EQ(connector.connectedPort(), server.port());
}

TEST(Reconnection, CloseConnectorAndDisposeNeverReconnect) {
    ScriptedGameServer server;
    TestConnector connector(GameConnector::kReconnectNum, GameConnector::kReconnectTime);
    ASSERT_TRUE(ConnectTo(connector, server));
    connector.CloseConnector();
    for (int i = 0; i < 5; ++i) connector.OnUpdate(3.0f);
    // Closing on request calls no disconnection hook and starts no attempt, even after 15 s of
    // frames. Dispose below then adds one "dis", although the connection was already closed.
    EXPECT_EQ(connector.hooks, (Log{"ok"}));
    EXPECT_EQ(server.connectionCount(), 1u);
    connector.Dispose();
    for (int i = 0; i < 5; ++i) connector.OnUpdate(3.0f);
    EXPECT_EQ(connector.hooks, (Log{"ok", "dis"}));
}

// ---------------------------------------------------------------------------------------------
// Dispatch: pause and resume, the single receiver, registration

class Dispatch : public Connected {
  protected:
    // Heartbeat answers are off, so what reaches the connector is what the test injects or tells
    // the server to push.
    void SetUp() override { Start(false); }
};

TEST_F(Dispatch, HeldPacketsAreDeliveredInOrderOnResumeToTheHandlersOfThatMoment) {
    connector.SetDispatchMsgEnable(false);
    connector.Inject(msg::RSP_LOGIN, LoginBody("1"));
    connector.Inject(msg::RSP_HEART);
    connector.Inject(msg::RSP_LOGIN, LoginBody("2"));
    connector.OnUpdate(0.0f);
    EXPECT_TRUE(log.empty());
    // Three packets were injected but two are held: the heartbeat is taken out before the queue.
    EXPECT_EQ(connector.queuedCount(), 2u);
    connector.UnRegisterMsgDispathcer(&a);
    connector.SetDispatchMsgEnable(true);
    // No frame runs after the resume, so the held packets are delivered inside
    // SetDispatchMsgEnable itself. A was unregistered while they were waiting and gets neither of
    // them.
    EXPECT_EQ(log, (Log{"B:5002:1", "B:5002:2"}));
    EXPECT_EQ(connector.queuedCount(), 0u);
    connector.RegisterMsgDispatcher(&a);
}

TEST_F(Dispatch, APauseDuringADrainOrAReplayHoldsTheRestInOrder) {
    // The first packet's handler asks for a state change: the rest of the drain is held.
    a.onPacket = [&](const MsgNode& n) {
        if (n.ReadMessageBody().loginresp().userid() == "1") connector.SetDispatchMsgEnable(false);
    };
    connector.Inject(msg::RSP_LOGIN, LoginBody("1"));
    connector.Inject(msg::RSP_LOGIN, LoginBody("2"));
    connector.Inject(msg::RSP_LOGIN, LoginBody("3"));
    connector.OnUpdate(0.0f);
    // The pause came from A's handler, yet B still receives packet 1: a pause takes effect between
    // packets, never between two handlers of the same packet. Packets 2 and 3 are held.
    EXPECT_EQ(log, (Log{"A:5002:1", "B:5002:1"}));
    EXPECT_EQ(connector.queuedCount(), 2u);

    // During the replay a handler pauses again: what is left waits for the next resume, in
    // order, ahead of packets that arrive later.
    log.clear();
    a.onPacket = [&](const MsgNode& n) {
        if (n.ReadMessageBody().loginresp().userid() == "2") connector.SetDispatchMsgEnable(false);
    };
    connector.SetDispatchMsgEnable(true);
    EXPECT_EQ(log, (Log{"A:5002:2", "B:5002:2"}));
    connector.Inject(msg::RSP_LOGIN, LoginBody("4"));
    connector.OnUpdate(0.0f);
    // Packet 3 was left over from the interrupted replay and packet 4 lined up behind it, so the
    // last resume delivers 3 before 4.
    EXPECT_EQ(connector.queuedCount(), 2u);
    a.onPacket = nullptr;
    log.clear();
    connector.SetDispatchMsgEnable(true);
    EXPECT_EQ(log, (Log{"A:5002:3", "B:5002:3", "A:5002:4", "B:5002:4"}));
}

TEST_F(Dispatch, EventsAfterADisconnectionInTheSameDrainAreDropped) {
    connector.Inject(msg::RSP_MATCH);
    // Placed between two packets of one drain: the match answer before it is still delivered, the
    // login answer after it is discarded. The empty queue below shows that it was not put aside
    // for later either.
    connector.PushMsgNode({NetEventType::DIS_CONNECT, MsgNode(), ErrorType::NONE});
    connector.Inject(msg::RSP_LOGIN, LoginBody("late"));
    connector.OnUpdate(0.0f);
    EXPECT_EQ(log, (Log{"A:5007", "B:5007"}));
    EXPECT_EQ(connector.hooks, (Log{"ok", "dis"}));
    EXPECT_TRUE(connector.IsMsgQueueEmpty());
}

TEST_F(Dispatch, AHandlerThatClosesOrReconnectsStopsTheRestOfItsBatch) {
    struct Case {
        const char* name;
        std::function<void(TestConnector&, const ScriptedGameServer&)> act;
    } cases[] = {
        {"close", [](TestConnector& c, const ScriptedGameServer&) { c.CloseConnector(); }},
        {"reconnect",
         [](TestConnector& c, const ScriptedGameServer& s) { c.StartConnect(s.ip(), s.port()); }},
    };
    for (const auto& c : cases) {
        // The first case starts on the connection made by SetUp and closes it, so the second needs
        // a new one before its handler can act.
        if (connector.currentState() != ProtoBufConnector::State::CONNECTED)
            ASSERT_TRUE(ConnectTo(connector, server)) << c.name;
        log.clear();
        a.onPacket = [&](const MsgNode& n) {
            if (n.msgId() == msg::RSP_MATCH) c.act(connector, server);
        };
        connector.Inject(msg::RSP_MATCH);
        connector.Inject(msg::RSP_LOGIN, LoginBody("late"));
        connector.OnUpdate(0.0f);
        // The packet's own handlers all run; the batch ends there, and nothing of it is kept.
        EXPECT_EQ(log, (Log{"A:5007", "B:5007"})) << c.name;
        a.onPacket = nullptr;
        // Another frame would deliver the late packet if it had been put back or held; the log
        // stays at two entries.
        connector.OnUpdate(0.0f);
        EXPECT_EQ(log.size(), 2u) << c.name;
    }
}

TEST_F(Dispatch, TheIOThreadsAppendWhileAHandlerRuns) {
    // The handler of the first answer waits for the second to be received: the I/O thread must
    // be able to append while the drain is handling events.
    bool appendedMeanwhile = false;
    a.onPacket = [&](const MsgNode& n) {
        if (n.ReadMessageBody().loginresp().userid() != "1") return;
        EXPECT_TRUE(connector.IsMsgQueueEmpty());  // the batch in hand is out of the list
        server.Push(ServerReply::Of(msg::RSP_LOGIN, LoginBody("2")));
        // The wait is bounded, so if the I/O thread were blocked by the running drain, the test
        // would fail on appendedMeanwhile and not hang. Only the answer "1" waits; the handler
        // returns at once for "2".
        const auto deadline = std::chrono::steady_clock::now() + Testing::kSocketWait;
        while (connector.IsMsgQueueEmpty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        appendedMeanwhile = !connector.IsMsgQueueEmpty();
    };
    server.Push(ServerReply::Of(msg::RSP_LOGIN, LoginBody("1")));
    ASSERT_TRUE(Pump(connector, [&] { return log.size() >= 4; }));
    EXPECT_TRUE(appendedMeanwhile);
    EXPECT_EQ(log, (Log{"A:5002:1", "B:5002:1", "A:5002:2", "B:5002:2"}));
    a.onPacket = nullptr;
}

TEST_F(Dispatch, EveryPacketOfABurstArrivesOnceInOrderWhileHandlersSend) {
    // Answers stream in while the main thread drains and its handlers send: the I/O threads and
    // the drain meet on the event list, the send buffers and the send arguments.
    constexpr int kPackets = 300;
    // Filled by the handler, which runs inside OnUpdate on the test's own thread, so it needs no
    // lock although packets arrive on I/O threads.
    std::vector<std::string> got;
    a.onPacket = [&](const MsgNode& n) {
        got.push_back(n.ReadMessageBody().loginresp().userid());
        EXPECT_TRUE(connector.Send(MsgNode::CreateFromReq(msg::REQ_GET_DECKS)));
    };
    std::vector<ServerReply> burst;
    for (int i = 0; i < kPackets; ++i)
        burst.push_back(ServerReply::Of(msg::RSP_LOGIN, LoginBody(std::to_string(i))));
    // Six writes of 50 packets each, so a receive can hold many packets and can also end in the
    // middle of one.
    for (int i = 0; i < kPackets; i += 50)
        server.PushMerged(std::vector<ServerReply>(burst.begin() + i, burst.begin() + i + 50));
    ASSERT_TRUE(Pump(connector, [&] { return got.size() >= kPackets; }));
    std::vector<std::string> want;
    for (int i = 0; i < kPackets; ++i) want.push_back(std::to_string(i));
    EXPECT_EQ(got, want);
    // Each of the 300 packets made its handler send one request, and all of them have to reach the
    // server too.
    EXPECT_TRUE(server.WaitForRequests(msg::REQ_GET_DECKS, kPackets));
    a.onPacket = nullptr;
}

TEST_F(Dispatch, TheQueueSurvivesADisconnection) {
    connector.SetDispatchMsgEnable(false);
    connector.Inject(msg::RSP_LOGIN, LoginBody("kept"));
    // This frame moves the packet from the event list to the held queue before the connection is
    // closed. The held queue is what survives the close, and the resume delivers from it without a
    // connection.
    connector.OnUpdate(0.0f);
    connector.CloseConnector();
    connector.SetDispatchMsgEnable(true);
    EXPECT_EQ(log, (Log{"A:5002:kept", "B:5002:kept"}));
}

class SingleReceiver : public ISingleMsgCallback {
  public:
    // Separate from the recorders' log, so that an empty shared log proves the registered handlers
    // were passed over.
    Log got;
    void OnProcessMsg(const MsgNode& node) override { got.push_back(std::to_string(node.msgId())); }
};

TEST_F(Dispatch, TheSingleReceiverTakesEveryDispatchedPacketButTheHeartbeat) {
    SingleReceiver receiver;
    connector.SetMsgCallback(&receiver);
    connector.SetDispatchMsgEnable(false);
    connector.Inject(msg::RSP_MATCH);
    connector.OnUpdate(0.0f);
    connector.SetDispatchMsgEnable(true);  // held packets go to the receiver too
    connector.Inject(msg::RSP_LOGIN);
    connector.Inject(msg::RSP_HEART);
    // An id that no handler is registered for. The single receiver gets it all the same, since it
    // takes packets without looking at the handler tables.
    connector.Inject(static_cast<msg::CSMsgID>(7000));
    connector.OnUpdate(0.0f);
    EXPECT_EQ(receiver.got, (Log{"5007", "5002", "7000"}));
    EXPECT_TRUE(log.empty());
    // ManulayDispatch goes to the handlers whatever the receiver.
    connector.ManulayDispatch(MsgNode::CreateFromRsp(msg::RSP_MATCH));
    EXPECT_EQ(log, (Log{"A:5007", "B:5007"}));
    // Without a receiver, packets go to the registered handlers again: the two entries from the
    // manual dispatch and two from this one make four.
    connector.SetMsgCallback(nullptr);
    connector.Inject(msg::RSP_MATCH);
    connector.OnUpdate(0.0f);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Dispatch, RegistrationOrderDuplicatesAndUnregistering) {
    connector.RegisterMsgDispatcher(&a);  // twice: runs twice
    MatchOnly never(log);
    connector.UnRegisterMsgDispathcer(&never);  // a class that never registered: nothing
    connector.Inject(msg::RSP_MATCH);
    connector.Inject(static_cast<msg::CSMsgID>(7000));  // no handler: dropped silently
    connector.OnUpdate(0.0f);
    // Handlers run in order of registration, and A's second binding comes after B, not next to its
    // first.
    EXPECT_EQ(log, (Log{"A:5007", "B:5007", "A:5007"}));
    log.clear();
    connector.UnRegisterMsgDispathcer(&a);  // the latest binding goes
    connector.UnRegisterMsgDispathcer(&b);
    connector.Inject(msg::RSP_MATCH);
    connector.OnUpdate(0.0f);
    // Each call removed one binding. A had two and keeps one, B had one and keeps none.
    EXPECT_EQ(log, (Log{"A:5007"}));
    connector.RegisterMsgDispatcher(&b);
}

TEST_F(Dispatch, AHandlerUnregisteredDuringDispatchIsNotCalledAndAFailureIsContained) {
    LogCapture capture;
    a.onPacket = [&](const MsgNode& n) {
        // B is unregistered while the packet it would get next is being dispatched, and it must be
        // skipped at once. The third packet runs this line again, when B has no binding left, and
        // nothing happens.
        if (n.msgId() == msg::RSP_MATCH) connector.UnRegisterMsgDispathcer(&b);
        if (n.msgId() == msg::RSP_LOGIN) throw std::runtime_error("handler failed");
    };
    connector.Inject(msg::RSP_MATCH);
    connector.Inject(msg::RSP_LOGIN, LoginBody("x"));
    connector.Inject(msg::RSP_MATCH);
    connector.OnUpdate(0.0f);
    // The exception thrown for the login answer is caught and logged, and the match answer behind
    // it is still dispatched. The entry "A:5002:x" is there because the recorder writes it before
    // calling the hook.
    EXPECT_EQ(log, (Log{"A:5007", "A:5002:x", "A:5007"}));
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "handler failed"));
    connector.OnUpdate(0.0f);  // nothing is handed out twice
    EXPECT_EQ(log.size(), 3u);
    connector.RegisterMsgDispatcher(&b);
    a.onPacket = nullptr;
}

TEST_F(Dispatch, MoreBindingsThanTheStackSnapshotHoldsKeepTheSameRules) {
    for (int i = 0; i < 9; ++i) connector.RegisterMsgDispatcher(&b);  // a and ten b: eleven
    connector.Inject(msg::RSP_MATCH);
    connector.OnUpdate(0.0f);
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log.front(), "A:5007");
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:5007"), 10);
    log.clear();
    a.onPacket = [&](const MsgNode&) {
        // A runs first and removes all ten bindings of B before any of them has had its turn, so
        // the dispatch must check that a binding still exists before it calls it.
        for (int i = 0; i < 10; ++i) connector.UnRegisterMsgDispathcer(&b);
    };
    connector.Inject(msg::RSP_MATCH);
    connector.OnUpdate(0.0f);
    EXPECT_EQ(log, (Log{"A:5007"}));  // unregistered meanwhile: skipped
    a.onPacket = nullptr;
    connector.RegisterMsgDispatcher(&b);
}

// ---------------------------------------------------------------------------------------------
// The manager and the game connector

class RecordingLogic : public IGameConnectLogic {
  public:
    explicit RecordingLogic(Log& log) : log_(log) {}
    void OnConnectOK(bool isRetry) override {
        log_.push_back(isRetry ? "logic:ok:retry" : "logic:ok");
    }
    void OnDisConnect() override { log_.push_back("logic:dis"); }
    void OnReconnect(int tryIndex) override {
        log_.push_back("logic:retry:" + std::to_string(tryIndex));
    }
    void OnReconnectedCompleteError() override { log_.push_back("logic:exhausted"); }

  private:
    Log& log_;
};

TEST(ConnectorManager, TicksInOrderDefersRemovalAndDisposes) {
    // Declared before the manager, so it outlives the connector's logic, which keeps a reference
    // to it.
    Log log;
    GameConnector::SetConnectLogicFactory(
        [&](GameConnector&) -> std::unique_ptr<IGameConnectLogic> {
            return std::make_unique<RecordingLogic>(log);
        });
    ConnectorManager manager;
    GameConnector& game = manager.AddConnector<GameConnector>();
    // The factory is shared by all game connectors and is used when one is constructed. It is
    // cleared right after that, so that no later connector gets a logic that refers to this test's
    // log.
    GameConnector::SetConnectLogicFactory(nullptr);
    EXPECT_EQ(game.reconnectNum(), 20);
    ASSERT_NE(game.connectMainLogic(), nullptr);

    ScriptedGameServer server;
    game.StartConnect(server.ip(), server.port());
    ASSERT_TRUE(Testing::PumpUntil([&] { manager.Run(0.0f); }, [&] { return !log.empty(); }));
    EXPECT_EQ(log, (Log{"logic:ok"}));

    // Removal from inside the pass waits for the pass to end.
    struct Remover : TestConnector {
        ConnectorManager* manager = nullptr;
        int updates = 0;
        void OnUpdate(float dt) override {
            ++updates;
            // The connector asks for its own removal and then goes on using itself in the next
            // line. That works only because the manager puts the removal off until the pass is
            // over.
            manager->RemoveConnector<Remover>();
            TestConnector::OnUpdate(dt);
        }
    };
    Remover& remover = manager.AddConnector<Remover>();
    // Has to be set before the first pass, because OnUpdate uses the pointer without checking it.
    remover.manager = &manager;
    manager.Run(0.0f);
    EXPECT_EQ(manager.count(), 1u);
    EXPECT_EQ(manager.GetConnector<Remover>(), nullptr);
    EXPECT_EQ(manager.GetConnector<GameConnector>(), &game);

    manager.Dispose();
    // Disposing the game connector passes one disconnection on to its logic. The manager's
    // destructor disposes again at the end of the test, but finds an empty list.
    EXPECT_EQ(log, (Log{"logic:ok", "logic:dis"}));
    EXPECT_EQ(manager.count(), 0u);
}

}  // namespace
}  // namespace Net
