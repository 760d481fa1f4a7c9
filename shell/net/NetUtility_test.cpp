/*
 * Runs NetUtility against a small HTTP server on the loopback interface, which answers from its
 * own thread while the test thread polls the client. The requested path selects the outcome: the
 * notice, a body over the cap, silence until the client gives up, or a 404. The fixture points the
 * process-wide NetUtility instance at a fresh server and sets a short timeout and a small cap,
 * then undoes this after each test. Address joining is tested without a server.
 */
#include "shell/net/NetUtility.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <asio.hpp>

#include <atomic>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "testing/ScriptedGameServer.h"

namespace Net {
namespace {

using namespace std::chrono_literals;

// A tiny HTTP/1.1 server on 127.0.0.1 answering a few fixed paths.
class LocalHttpServer {
  public:
    // Port 0 lets the system pick a free port, which is read back for the base address. The thread
    // starts in the constructor body, when the members declared after it already exist.
    LocalHttpServer()
        : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)) {
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] { Serve(); });
    }
    // The accept in Serve blocks, so a throwaway connection wakes it. The flag must be set first:
    // otherwise Serve could take that connection for a client and wait for its request while join
    // waits for Serve.
    ~LocalHttpServer() {
        stop_ = true;
        std::error_code ignored;
        asio::ip::tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
    }
    int port() const { return port_; }
    std::string lastPath() const {
        std::lock_guard lock(mutex_);
        return lastPath_;
    }

  private:
    void Serve() {
        while (!stop_) {
            asio::ip::tcp::socket s(io_);
            std::error_code ec;
            acceptor_.accept(s, ec);
            if (ec || stop_) return;
            std::string request;
            char buf[1024];
            // A request may arrive in pieces; the blank line ends its header, and a GET has no
            // body to read after it.
            while (request.find("\r\n\r\n") == std::string::npos) {
                size_t n = s.read_some(asio::buffer(buf), ec);
                if (ec) break;
                request.append(buf, n);
            }
            // In "GET /zemb/big HTTP/1.1" the first space is at 3, so start is 4; the next space
            // is at 13, which gives the 9 characters "/zemb/big".
            const auto start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            {
                // Stored before the reply goes out, so a test that has seen its download succeed
                // reads the path of that request.
                std::lock_guard lock(mutex_);
                lastPath_ = path;
            }
            std::string status = "200 OK", body;
            if (path == "/zemb/notice/gameout.json") {
                body = "{\"title\":\"维护\",\"content\":\"soon\"}";
            } else if (path == "/zemb/big") {
                body = std::string(5000, 'b');
            } else if (path == "/zemb/slow") {
                HoldUntilTheClientCloses(s);
                continue;
            } else {
                status = "404 Not Found";
                body = "missing";
            }
            // The length counts bytes, not characters, which matters for the notice because its
            // title is multi-byte UTF-8.
            std::string reply = "HTTP/1.1 " + status +
                                "\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
            asio::write(s, asio::buffer(reply), ec);
        }
    }

    // Answers nothing: the connection stays open until the client's own timeout closes it,
    // within the loopback bound (a client that never gives up fails its case, it does not hang).
    static void HoldUntilTheClientCloses(asio::ip::tcp::socket& s) {
        pollfd readable{s.native_handle(), POLLIN, 0};
        char buf[256];
        std::error_code ec;
        const int boundMs = static_cast<int>(Testing::kSocketWait.count());
        // A close by the client also makes the socket readable; the read then returns 0 and ends
        // the loop.
        while (::poll(&readable, 1, boundMs) > 0 && s.read_some(asio::buffer(buf), ec) > 0) {
        }
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string lastPath_;
};

// True means the download ended within five seconds, whether it succeeded or failed; the tests
// check the outcome themselves.
bool Finish(const std::shared_ptr<NetUtility::Download>& d) {
    return Testing::PumpUntil([&] { (void)d->Poll(); }, [&] { return d->isDone(); }, 5000ms);
}

class NetUtilityTest : public ::testing::Test {
  protected:
    LocalHttpServer http;
    NetUtility& util = NetUtility::Instance();
    void SetUp() override {
        util.SetBaseUrl("http://127.0.0.1:" + std::to_string(http.port()) + "/zemb/");
        NetUtility::Options o;
        // Far below the five seconds Finish allows, so the silent path ends through the client's
        // own timeout. The cap of 1000 likewise sits below the 5000 bytes of the big answer.
        o.timeout = 300ms;
        o.maxBytes = 1000;
        util.SetOptions(o);
    }
    // Later tests share the instance; a base address left in place would hide the host that
    // BaseAddressAndJoining sets.
    void TearDown() override {
        util.SetBaseUrl("");
        util.SetOptions({});
    }
};

TEST_F(NetUtilityTest, FetchesTheNoticeFromTheBaseDirectory) {
    auto request = std::make_shared<NetUtility::LoaderRequest>();
    auto d = util.LoaderFromCdn(request, "notice/gameout.json");
    // Reliable even with a fast server, because the request is filled only inside Poll and nothing
    // has polled yet.
    EXPECT_FALSE(request->IsDone);
    ASSERT_TRUE(Finish(d));
    EXPECT_EQ(http.lastPath(), "/zemb/notice/gameout.json");
    EXPECT_TRUE(request->IsDone);
    EXPECT_EQ(request->UTF8Text, "{\"title\":\"维护\",\"content\":\"soon\"}");
    EXPECT_EQ(request->Text, request->UTF8Text);
    EXPECT_EQ(request->Bytes.size(), request->UTF8Text.size());
}

// Each address takes a different failure branch of Poll: an HTTP status, the size cap, and an
// error reported by libcurl.
TEST_F(NetUtilityTest, FailuresLeaveTheRequestUntouchedAndAreLogged) {
    struct Case {
        const char* address;
        const char* logged;
    } cases[] = {
        {"missing.json", "HTTP/1.1 404"},
        {"big", "exceeds 1000 bytes"},
        {"slow", "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A fresh capture for each case makes the count below prove that a failure is logged
        // exactly once.
        Platform::LogCapture capture;
        auto request = std::make_shared<NetUtility::LoaderRequest>();
        auto d = util.LoaderFromCdn(request, c.address);
        ASSERT_TRUE(Finish(d));
        EXPECT_FALSE(request->IsDone);
        EXPECT_TRUE(request->Bytes.empty());
        EXPECT_FALSE(d->error().empty());
        EXPECT_TRUE(capture.Contains(c.logged)) << d->error();
        EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 1u);
    }
}

class Host : public Platform::Component {};

TEST_F(NetUtilityTest, TheRoutineFormEndsOnceTheDownloadIsDone) {
    Platform::Engine engine;
    auto* host = Platform::GameObject::Create("host")->AddComponent<Host>();
    auto request = std::make_shared<NetUtility::LoaderRequest>();
    bool ended = false;
    // The captures live in the lambda object and not in the coroutine frame, so the lambda is kept
    // in a named variable that outlasts the routine.
    auto caller = [&]() -> Platform::Routine {
        co_await util.LoaderFromCdnRoutine(request, "notice/gameout.json");
        ended = true;
    };
    host->StartRoutine(caller());
    // Each tick passes a fixed frame time to the engine, while the download itself proceeds in
    // real time.
    ASSERT_TRUE(Testing::PumpUntil([&] { engine.Tick(1.0 / 30); }, [&] { return ended; }, 5000ms));
    EXPECT_TRUE(request->IsDone);
    EXPECT_EQ(request->UTF8Text.substr(0, 9), "{\"title\":");
}

TEST(NetUtility, BaseAddressAndJoining) {
    NetUtility& util = NetUtility::Instance();
    util.SetCdnHost("cdn.example.org");
    EXPECT_EQ(util.GetUpdateURLCDN(), "https://cdn.example.org/zemb/");
    struct Case {
        const char* base;
        const char* address;
        const char* url;
    } cases[] = {
        {"https://h/zemb/", "notice/gameout.json", "https://h/zemb/notice/gameout.json"},
        {"https://h/zemb", "notice/gameout.json", "https://h/zemb/notice/gameout.json"},
        {"https://h/zemb/", "/notice/gameout.json", "https://h/zemb/notice/gameout.json"},
        {"https://h/zemb/", "https://other/x.json", "https://other/x.json"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetUtility::JoinUrl(c.base, c.address), c.url);
}

}  // namespace
}  // namespace Net
