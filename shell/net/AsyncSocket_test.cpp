// The socket side over loopback: two of our own sockets connected through the listening side, and
// the close of every open socket when the process unloads its code.
#include "shell/net/AsyncSocket.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "shell/net/SocketRegistry.h"

namespace Net {
namespace {

using namespace std::chrono_literals;

// Records what one socket's completions bring, for the test thread to wait on.
class Recording : public INetSocketHandler {
  public:
    bool OnDataReceived(const uint8_t* bytes, size_t offset, size_t length,
                        SocketError error) override {
        std::lock_guard lock(mutex_);
        if (length == 0) {
            ended_ = true;
        } else {
            received_.append(reinterpret_cast<const char*>(bytes + offset), length);
        }
        cv_.notify_all();
        return true;
    }
    void OnDataSend(SocketError) override {}
    void OnConnect(SocketError error) override {
        std::lock_guard lock(mutex_);
        connects_.push_back(error);
        cv_.notify_all();
    }
    void OnAccept(std::unique_ptr<AsyncSocket> socket) override {
        std::lock_guard lock(mutex_);
        socket->SetHandler(acceptedHandler);
        accepted_.push_back(std::move(socket));
        cv_.notify_all();
    }

    // Waits (at most 3 s) until `done` holds over the recorded state.
    template <typename Done>
    bool Wait(Done done) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, 3s, [&] { return done(*this); });
    }

    std::shared_ptr<INetSocketHandler> acceptedHandler;
    std::vector<SocketError> connects_;
    std::vector<std::unique_ptr<AsyncSocket>> accepted_;
    std::string received_;
    bool ended_ = false;

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
};

// Polls `condition` without sleeping, bounded generously for a busy machine (at most 30 s).
template <typename Condition>
bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(AsyncSocket, TwoOfOurSocketsConnectThroughTheListeningSide) {
    auto listening = std::make_shared<Recording>();
    auto serverSide = std::make_shared<Recording>();
    auto clientSide = std::make_shared<Recording>();
    listening->acceptedHandler = serverSide;

    AsyncSocket listener(16384, 16384);
    ASSERT_TRUE(listener.StartListen("127.0.0.1", 0, 4, listening));
    ASSERT_NE(listener.localPort(), 0);
    // A listening socket neither listens twice nor connects.
    EXPECT_FALSE(listener.StartListen("127.0.0.1", 0, 4, listening));
    EXPECT_FALSE(listener.Connect("127.0.0.1", listener.localPort(), clientSide, 1s));

    AsyncSocket client(16384, 16384);
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.localPort(), clientSide, 3s));
    ASSERT_TRUE(clientSide->Wait([](Recording& r) { return !r.connects_.empty(); }));
    EXPECT_EQ(clientSide->connects_[0], SocketError::Success);
    ASSERT_TRUE(listening->Wait([](Recording& r) { return r.accepted_.size() == 1; }));

    // Both directions carry bytes.
    const auto hello = Bytes("hello from the client");
    ASSERT_TRUE(client.Send(hello.data(), 0, hello.size()));
    ASSERT_TRUE(serverSide->Wait([&](Recording& r) { return r.received_.size() >= hello.size(); }));
    EXPECT_EQ(serverSide->received_, "hello from the client");
    AsyncSocket* accepted = listening->accepted_[0].get();
    EXPECT_TRUE(accepted->IsConnected());
    const auto answer = Bytes("and back");
    ASSERT_TRUE(accepted->Send(answer.data(), 0, answer.size()));
    ASSERT_TRUE(clientSide->Wait([&](Recording& r) { return r.received_ == "and back"; }));

    // Closing the accepted side ends the client's connection.
    accepted->Stop();
    EXPECT_TRUE(clientSide->Wait([](Recording& r) { return r.ended_; }));
    listener.Stop();
    EXPECT_EQ(listener.localPort(), 0);
}

TEST(AsyncSocket, ListeningFailsCleanly) {
    auto handler = std::make_shared<Recording>();
    AsyncSocket first(16384, 16384);
    ASSERT_TRUE(first.StartListen("127.0.0.1", 0, 1, handler));
    struct Case {
        const char* name;
        std::string ip;
        int port;
        int backlog;
    } cases[] = {
        {"not a numeric address", "localhost", 0, 1},
        {"port out of range", "127.0.0.1", 70000, 1},
        {"no backlog", "127.0.0.1", 0, 0},
        {"port in use", "127.0.0.1", first.localPort(), 1},
    };
    for (const auto& c : cases) {
        AsyncSocket socket(16384, 16384);
        EXPECT_FALSE(socket.StartListen(c.ip, c.port, c.backlog, handler)) << c.name;
        EXPECT_EQ(socket.localPort(), 0) << c.name;
        EXPECT_FALSE(socket.HasSocket()) << c.name;
    }
}

// The unload notice is raised once per process: each test here raises it, so it must leave the
// application able to raise it again (a repeat or a later test would otherwise wait forever on a
// socket the notice never closed). Any hook still registered runs first, so the registry forgets
// it before the listeners are cleared.
class SocketRegistryTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Platform::Application::NotifyUnloading();
        Platform::Application::ResetForTests();
    }
};

TEST_F(SocketRegistryTest, TheUnloadNoticeClosesEveryOpenSocket) {
    // Sockets of earlier tests close on the I/O threads: start from an empty registry.
    auto registryEmpty = [] { return WaitFor([] { return SocketRegistry::openCount() == 0; }); };
    ASSERT_TRUE(registryEmpty());
    auto listening = std::make_shared<Recording>();
    auto serverSide = std::make_shared<Recording>();
    auto clientSide = std::make_shared<Recording>();
    listening->acceptedHandler = serverSide;
    AsyncSocket listener(16384, 16384);
    AsyncSocket client(16384, 16384);
    ASSERT_TRUE(listener.StartListen("127.0.0.1", 0, 4, listening));
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.localPort(), clientSide, 3s));
    ASSERT_TRUE(listening->Wait([](Recording& r) { return r.accepted_.size() == 1; }));
    ASSERT_TRUE(clientSide->Wait([](Recording& r) { return !r.connects_.empty(); }));
    EXPECT_EQ(SocketRegistry::openCount(), 3u);  // the listener and both ends

    // A peer outside the transport sees its connection end as well.
    asio::io_context io;
    asio::ip::tcp::socket outside(io);
    outside.connect(
        {asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(listener.localPort())});
    ASSERT_TRUE(listening->Wait([](Recording& r) { return r.accepted_.size() == 2; }));
    EXPECT_EQ(SocketRegistry::openCount(), 4u);

    Platform::Application::NotifyUnloading();
    ASSERT_EQ(SocketRegistry::openCount(), 0u);  // else the read below would never end
    // The outside peer reads the end of the stream: both directions were shut down.
    char byte;
    std::error_code ec;
    EXPECT_EQ(outside.read_some(asio::buffer(&byte, 1), ec), 0u);
    EXPECT_EQ(ec, asio::error::eof);
    // Nothing is accepted any more, and the sockets refuse to send.
    asio::ip::tcp::socket late(io);
    late.connect(
        {asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(listener.localPort())}, ec);
    EXPECT_TRUE(ec);
    EXPECT_FALSE(client.IsConnected());

    // The hook removed itself when it ran; a socket opened afterwards registers it again.
    Platform::Application::ResetForTests();  // the notice may be raised again
    AsyncSocket again(16384, 16384);
    ASSERT_TRUE(again.StartListen("127.0.0.1", 0, 1, listening));
    EXPECT_EQ(SocketRegistry::openCount(), 1u);
    Platform::Application::NotifyUnloading();
    EXPECT_EQ(SocketRegistry::openCount(), 0u);
    again.Stop();
    EXPECT_TRUE(registryEmpty());
}

}  // namespace
}  // namespace Net
