#pragma once
// HTTP(S) GETs on a worker thread of their own (libcurl), with completions handed to the main
// thread. Every fetch has a total time-out, a connect time-out, a stall time-out (no byte for that
// long ends it) and a size cap; TLS verification stays on; only http and https are allowed; no
// redirects are followed. A body goes to memory or, when a file is given, into that file, which is
// removed again when the fetch fails in any way (so a transfer cut short leaves nothing behind).
// The body can be hashed (SHA-256) as it arrives, off the main thread.
//
// Threads: Start, Cancel and Poll are called on one thread (the main thread); the callbacks run
// inside Poll. receivedBytes() of a fetch may be read at any time. The worker never calls back.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Platform::Web {

struct FetchOptions {
    std::chrono::milliseconds timeout{60000};
    std::chrono::milliseconds connectTimeout{10000};
    // No body byte for this long (from the start, or since the last one) ends the fetch.
    std::chrono::milliseconds stallTimeout{15000};
    uint64_t maxBytes = 16u << 20;
    std::filesystem::path file;  // empty: the body is kept in memory
    bool hash = false;
};

struct FetchResult {
    bool ok = false;
    long httpStatus = 0;
    std::string error;  // why it failed; empty on success
    std::string body;   // when fetched to memory
    uint64_t bytes = 0;
    std::string sha256;  // of the body, when asked for
};

class HttpFetcher;

// One fetch in flight, as its starter sees it.
class Fetch {
  public:
    const std::string& url() const { return url_; }
    uint64_t receivedBytes() const { return received_.load(std::memory_order_relaxed); }
    bool isDone() const { return done_; }

  private:
    friend class HttpFetcher;
    friend struct FetchWorker;
    std::string url_;
    FetchOptions options_;
    std::function<void(const FetchResult&)> callback_;
    std::atomic<uint64_t> received_{0};
    std::atomic<bool> cancelled_{false};
    bool done_ = false;   // main thread only
    FetchResult result_;  // written by the worker before it hands the fetch back
};

class HttpFetcher {
  public:
    using Callback = std::function<void(const FetchResult&)>;

    HttpFetcher();
    // Stops the worker; fetches still running are abandoned (their files removed, no callbacks).
    ~HttpFetcher();
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    std::shared_ptr<Fetch> Start(std::string url, FetchOptions options, Callback callback);
    // The fetch ends as failed ("cancelled") at a later Poll.
    void Cancel(const std::shared_ptr<Fetch>& fetch);
    // Runs the callbacks of the fetches that have finished since the last Poll, in finishing order.
    void Poll();
    // Blocks until a finished fetch waits for Poll, or `timeout` passes; true when one waits. Lets
    // tests and tools wait for the network without sleeping.
    bool WaitForCompletion(std::chrono::milliseconds timeout);
    // Fetches started and not yet handed back by Poll.
    size_t inFlight() const { return inFlight_; }

  private:
    std::shared_ptr<struct FetchWorker> worker_;
    size_t inFlight_ = 0;
};

}  // namespace Platform::Web
