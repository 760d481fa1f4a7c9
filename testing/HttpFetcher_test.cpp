// The HTTP fetcher's own contract against the loopback content server: bodies to files with their
// hash, and cancelled or abandoned fetches that leave no file behind.
#include "platform/web/HttpFetcher.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/Sha256.h"
#include "testing/ContentServer.h"
#include "testing/TempFolder.h"

namespace Platform::Web {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Fault = Testing::ContentServer::Fault;

// Serves the same 3003 bytes under two names: file.bin arrives whole, while slow.bin stalls after
// 16 bytes for as long as the server lives, which gives the tests a transfer that is surely
// unfinished.
class HttpFetcherTest : public ::testing::Test {
  protected:
    TempFolder tmp_{"fetch"};
    std::string body_ = std::string(3000, 'b') + "end";
    // Declared after tmp_, so it is destroyed first and the folder it serves outlives it.
    std::unique_ptr<Testing::ContentServer> server_;
    void SetUp() override {
        fs::create_directories(tmp_ / "site");
        std::ofstream(tmp_ / "site" / "file.bin", std::ios::binary) << body_;
        std::ofstream(tmp_ / "site" / "slow.bin", std::ios::binary) << body_;
        server_ = std::make_unique<Testing::ContentServer>(tmp_ / "site");
        server_->SetFault("slow.bin", Fault::Stall);
    }
    // Polls until `fetcher` has handed back every fetch; waits on the worker, never sleeps.
    static void Drain(HttpFetcher& fetcher) {
        // The deadline turns a fetch that never finishes into failed expectations instead of an
        // endless loop.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (fetcher.inFlight() > 0 && std::chrono::steady_clock::now() < end) {
            (void)fetcher.WaitForCompletion(100ms);
            fetcher.Poll();
        }
    }
};

// Runs both fetches on one fetcher, so the cancel must hit just the stalled one and leave the
// other's file and hash intact.
TEST_F(HttpFetcherTest, FetchesIntoAFileWithItsHashAndCancelsWithoutLeavingOne) {
    HttpFetcher fetcher;
    FetchResult good, cancelled;
    const fs::path goodFile = tmp_ / "out" / "good.part", slowFile = tmp_ / "out" / "slow.part";
    fetcher.Start(server_->baseUrl() + "file.bin", {.file = goodFile, .hash = true},
                  [&](const FetchResult& r) { good = r; });
    auto slow = fetcher.Start(server_->baseUrl() + "slow.bin", {.file = slowFile},
                              [&](const FetchResult& r) { cancelled = r; });
    // The stalled fetch has begun (its first bytes arrived) before it is cancelled.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (slow->receivedBytes() == 0 && std::chrono::steady_clock::now() < end)
        (void)fetcher.WaitForCompletion(10ms);
    // The server sends nothing more for slow.bin, so without the cancel Drain would be left
    // waiting on it.
    fetcher.Cancel(slow);
    Drain(fetcher);

    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.bytes, body_.size());
    EXPECT_EQ(good.sha256, Content::Sha256Hex(body_));
    EXPECT_TRUE(good.body.empty()) << "written to the file, not kept";
    EXPECT_EQ(fs::file_size(goodFile), body_.size());
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.error, "cancelled");
    EXPECT_FALSE(fs::exists(slowFile));
}

TEST_F(HttpFetcherTest, AFetcherDestroyedMidTransferCallsNothingAndRemovesItsFile) {
    const fs::path file = tmp_ / "out" / "abandoned.part";
    // Declared outside the block, so the callback's reference stays valid while the fetcher is
    // being destroyed.
    bool called = false;
    {
        HttpFetcher fetcher;
        auto slow = fetcher.Start(server_->baseUrl() + "slow.bin", {.file = file},
                                  [&](const FetchResult&) { called = true; });
        const auto end = std::chrono::steady_clock::now() + 10s;
        // Waiting for the first bytes puts the destruction in the middle of a transfer rather than
        // before it starts.
        while (slow->receivedBytes() == 0 && std::chrono::steady_clock::now() < end)
            (void)fetcher.WaitForCompletion(10ms);
    }
    // Checked after the block, once the fetcher's destructor has finished, so a callback made
    // during destruction would show here too.
    EXPECT_FALSE(called);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace Platform::Web
