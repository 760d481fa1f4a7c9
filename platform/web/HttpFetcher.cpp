/*
 * Runs HTTP transfers on one worker thread through a single curl multi handle. Start queues a
 * Fetch and wakes the worker; Run gives it a Transfer, Begin sets up curl, Write takes the body,
 * and End settles the result and queues it as finished. Poll then takes the finished fetches and
 * runs their callbacks on the caller's thread. The mutex guards the two queues and the stop flag,
 * while progress and cancellation travel through atomics in the Fetch. A result belongs to the
 * worker until its fetch enters the finished queue.
 */
#include "platform/web/HttpFetcher.h"

#include <curl/curl.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/content/Sha256.h"

namespace Platform::Web {

namespace {

// The once flag lets several fetchers be created, even on different threads, with a single global
// initialisation.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The worker's own state of one transfer; touched by the worker thread only.
struct Transfer {
    std::shared_ptr<Fetch> fetch;
    CURL* easy = nullptr;
    FILE* file = nullptr;
    Content::Sha256 hasher;
    uint64_t received = 0;
    uint64_t maxBytes = 0;
    bool overCap = false;
    bool writeFailed = false;
    bool hash = false;
    bool stalled = false;
    std::chrono::steady_clock::time_point lastData;  // start, then the last byte received
    std::string body;
    // curl writes here through a raw pointer for as long as the easy handle lives. It starts empty
    // so that End can tell whether curl left a message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

struct FetchWorker {
    std::mutex mutex;
    std::condition_variable finishedSignal;
    std::condition_variable workSignal;           // new fetches or the stop, for an idle worker
    std::deque<std::shared_ptr<Fetch>> incoming;  // guarded by mutex
    std::deque<std::shared_ptr<Fetch>> finished;  // guarded by mutex
    bool stop = false;                            // guarded by mutex
    // Created before the thread starts and cleaned up after it is joined. In between, other
    // threads may only call curl_multi_wakeup on it.
    CURLM* multi = nullptr;
    std::thread thread;

    // Called by curl on the worker thread, inside curl_multi_perform. Returning a count other than
    // n makes curl abort with a general write error, so the flags set here are what tell End the
    // real reason.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->fetch->cancelled_.load(std::memory_order_relaxed)) return 0;
        // Checked before anything is stored, so the cap is never exceeded: with a cap of 100 and
        // 90 received, a chunk of 10 passes and one of 20 is refused whole.
        if (t->received + n > t->maxBytes) {
            t->overCap = true;
            return 0;  // aborts the transfer
        }
        if (t->file) {
            if (std::fwrite(data, 1, n, t->file) != n) {
                t->writeFailed = true;
                return 0;
            }
        } else {
            t->body.append(data, n);
        }
        if (t->hash) t->hasher.Update(data, n);
        t->received += n;
        t->lastData = std::chrono::steady_clock::now();
        t->fetch->received_.store(t->received, std::memory_order_relaxed);
        return n;
    }

    // On false the caller must still pass the transfer to End, which copes with a missing file or
    // curl handle and releases whatever was opened.
    bool Begin(Transfer& t) {
        const FetchOptions& o = t.fetch->options_;
        t.maxBytes = o.maxBytes;
        t.hash = o.hash;
        t.lastData = std::chrono::steady_clock::now();
        if (!o.file.empty()) {
            std::error_code ec;
            // The error is ignored because a missing directory makes the fopen below fail, and
            // that is reported.
            std::filesystem::create_directories(o.file.parent_path(), ec);
            t.file = std::fopen(o.file.c_str(), "wb");
            if (!t.file) {
                t.fetch->result_.error = "cannot create " + o.file.string();
                return false;
            }
        }
        t.easy = curl_easy_init();
        if (!t.easy) {
            t.fetch->result_.error = "transfer could not start";
            return false;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.fetch->url_.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // curl takes a total time-out of 0 as no limit.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeout.count()));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
        // Lets curl refuse early when the server announces its size; Write still counts the bytes
        // for answers that announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
        // Keeps curl from using signals for its time-outs, which would be unsuitable in a process
        // with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Makes a status of 400 or more a curl error, so an error page is not delivered as the
        // body.
        curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &FetchWorker::Write);
        // curl keeps this address, so a Transfer must not move while it runs. Run holds each one
        // by unique_ptr for that reason: the vector may shift its pointers, but the transfers stay
        // put.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        return curl_multi_add_handle(multi, e) == CURLM_OK;
    }

    // Closes the transfer and hands its fetch to the main thread. A failed fetch's file is removed.
    void End(std::unique_ptr<Transfer> t, CURLcode code, bool handBack) {
        FetchResult& r = t->fetch->result_;
        if (t->easy) {
            // Must be read before the handle is cleaned up. Without a response the status stays 0.
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.httpStatus);
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        // A message from Begin is kept. Otherwise the specific causes come before curl's code,
        // because an abort from Write reaches curl only as a write error.
        if (r.error.empty()) {
            if (t->fetch->cancelled_) {
                r.error = "cancelled";
            } else if (t->stalled) {
                r.error = "stalled: no data for " +
                          std::to_string(t->fetch->options_.stallTimeout.count()) + " ms after " +
                          std::to_string(t->received) + " bytes";
            } else if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "more than " + std::to_string(t->maxBytes) + " bytes";
            } else if (t->writeFailed) {
                r.error = "cannot write the download";
            } else if (code != CURLE_OK) {
                r.error = t->errorBuffer[0] ? std::string(t->errorBuffer)
                                            : std::string(curl_easy_strerror(code));
            } else if (r.httpStatus >= 400) {
                r.error = "HTTP status " + std::to_string(r.httpStatus);
            }
        }
        // Closing flushes the buffered bytes, so a full disk may show only here. The file is
        // closed whatever the result, and before the removal below.
        if (t->file && std::fclose(t->file) != 0 && r.error.empty())
            r.error = "cannot write the download";
        t->file = nullptr;
        r.ok = r.error.empty();
        r.bytes = t->received;
        if (r.ok) {
            r.body = std::move(t->body);
            if (t->hash) r.sha256 = t->hasher.FinishHex();
        } else if (!t->fetch->options_.file.empty()) {
            std::error_code ec;
            std::filesystem::remove(t->fetch->options_.file, ec);
        }
        // On shutdown the cleanup above is still needed, but nobody will poll for the fetch.
        if (!handBack) return;
        {
            std::lock_guard lock(mutex);
            // The lock publishes result_ to the polling thread; the worker must not touch the
            // fetch after this.
            finished.push_back(std::move(t->fetch));
        }
        finishedSignal.notify_all();
    }

    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<std::shared_ptr<Fetch>> starting;
            {
                // Idle (nothing to transfer): sleep until work or the stop arrives.
                std::unique_lock lock(mutex);
                // With transfers active there is no wait here, since curl_multi_poll at the end of
                // the loop does the sleeping.
                if (active.empty())
                    workSignal.wait(lock, [&] { return stop || !incoming.empty(); });
                // Tested before the new fetches are taken, so those still queued at shutdown are
                // never begun.
                if (stop) break;
                // Swapping keeps the lock short: files and curl handles are opened after it is
                // released.
                starting.swap(incoming);
            }
            for (auto& f : starting) {
                auto t = std::make_unique<Transfer>();
                t->fetch = std::move(f);
                if (Begin(*t)) {
                    active.push_back(std::move(t));
                } else {
                    End(std::move(t), CURLE_FAILED_INIT, true);
                }
            }
            const auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < active.size();) {
                Transfer& t = *active[i];
                t.stalled = now - t.lastData > t.fetch->options_.stallTimeout;
                if (t.fetch->cancelled_ || t.stalled) {
                    // The moved-from slot is erased at once and i stays, because the next transfer
                    // slides into its place. The reference t must not be used after this.
                    End(std::move(active[i]), CURLE_ABORTED_BY_CALLBACK, true);
                    active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                for (size_t i = 0; i < active.size(); ++i) {
                    if (active[i]->easy != m->easy_handle) continue;
                    // Copied now because the message is no longer valid once End removes the
                    // handle.
                    const CURLcode code = m->data.result;
                    auto t = std::move(active[i]);
                    active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                    End(std::move(t), code, true);
                    break;
                }
            }
            // Sleeps until a socket is ready, a wakeup arrives or 100 ms pass. The limit keeps the
            // stall check running when no data comes, so a stall is noticed about 100 ms late at
            // worst.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (auto& t : active) End(std::move(t), CURLE_ABORTED_BY_CALLBACK, false);
    }
};

HttpFetcher::HttpFetcher() : worker_(std::make_shared<FetchWorker>()) {
    InitCurlOnce();
    worker_->multi = curl_multi_init();
    // A raw pointer is enough, as the destructor joins the thread before the worker is released.
    worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

// The stop is set under the mutex so that a worker about to sleep can't miss it. Both wakeups are
// needed, as the worker may be waiting on the condition or in curl. The multi handle goes last
// because End still uses it while the thread winds down.
HttpFetcher::~HttpFetcher() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->workSignal.notify_all();
    curl_multi_wakeup(worker_->multi);
    worker_->thread.join();
    curl_multi_cleanup(worker_->multi);
}

std::shared_ptr<Fetch> HttpFetcher::Start(std::string url, FetchOptions options,
                                          Callback callback) {
    auto fetch = std::make_shared<Fetch>();
    fetch->url_ = std::move(url);
    fetch->options_ = std::move(options);
    fetch->callback_ = std::move(callback);
    {
        std::lock_guard lock(worker_->mutex);
        // The fetch must be complete by now, for the worker may read it as soon as the lock is
        // released.
        worker_->incoming.push_back(fetch);
    }
    ++inFlight_;
    worker_->workSignal.notify_all();
    curl_multi_wakeup(worker_->multi);
    return fetch;
}

void HttpFetcher::Cancel(const std::shared_ptr<Fetch>& fetch) {
    if (!fetch || fetch->done_) return;
    // Only raises a flag, which Write and the worker's loop look at. A fetch that End has already
    // settled keeps its result.
    fetch->cancelled_ = true;
    curl_multi_wakeup(worker_->multi);
}

void HttpFetcher::Poll() {
    std::deque<std::shared_ptr<Fetch>> finished;
    {
        std::lock_guard lock(worker_->mutex);
        // Callbacks run after the lock is released, so one of them may call Start, which takes the
        // same mutex.
        finished.swap(worker_->finished);
    }
    for (auto& f : finished) {
        --inFlight_;
        f->done_ = true;
        // Moved out so that whatever the callback captured is released after the call, even if the
        // starter keeps the Fetch.
        auto callback = std::move(f->callback_);
        if (callback) callback(f->result_);
    }
}

bool HttpFetcher::WaitForCompletion(std::chrono::milliseconds timeout) {
    std::unique_lock lock(worker_->mutex);
    // Returns at once if a finished fetch is already waiting, and leaves it in the queue for Poll.
    return worker_->finishedSignal.wait_for(lock, timeout,
                                            [&] { return !worker_->finished.empty(); });
}

}  // namespace Platform::Web
