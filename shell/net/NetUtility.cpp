/*
 * Fetches small files over HTTP by giving each download its own libcurl multi handle and stepping
 * it on the caller's thread. Load sets up the transfer and returns a Download; bytes then arrive
 * only inside Poll, where libcurl calls Impl::Write to collect them. When the transfer ends, Poll
 * either records an error text or fills the request, and Finish releases the libcurl handles
 * before completing the operation. Options are copied in at the start, so a later SetOptions does
 * not affect running downloads.
 */
#include "shell/net/NetUtility.h"

#include <curl/curl.h>

#include "containers/GLog.h"
#include "platform/text/CompositeFormat.h"

namespace Net {

struct NetUtility::Download::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    size_t maxBytes = 0;
    // Lets Poll tell an abort at the cap from other write failures, which libcurl reports with the
    // same code.
    bool overCap = false;
    bool finished = false;
    // libcurl keeps a raw pointer to this buffer, so it has to live as long as the easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle must leave the multi handle before either is cleaned up. Destroying an
    // unfinished download also ends here and cancels its transfer.
    ~Impl() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const size_t n = size * count;
        // Checked before the append, so the body never grows past the cap: with 900 bytes held and
        // a cap of 1000, a chunk of 100 fits and one of 101 aborts.
        if (self->body.size() + n > self->maxBytes) {
            self->overCap = true;
            return 0;  // aborts the transfer
        }
        self->body.insert(self->body.end(), data, data + n);
        return n;
    }
};

NetUtility::NetUtility() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

NetUtility& NetUtility::Instance() {
    static NetUtility instance;
    return instance;
}

std::string NetUtility::GetUpdateURLCDN() const {
    if (!baseUrl_.empty()) return baseUrl_;
    return "https://" + cdnHost_ + "/zemb/";
}

std::string NetUtility::JoinUrl(const std::string& base, const std::string& address) {
    if (address.find("://") != std::string::npos) return address;
    if (base.empty()) return address;
    std::string rest = address;
    while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
    if (base.back() == '/') return base + rest;
    return base + "/" + rest;
}

std::shared_ptr<NetUtility::Download> NetUtility::LoaderFromCdn(
    std::shared_ptr<LoaderRequest> rRequest, const std::string& Address) {
    return Load(std::move(rRequest), JoinUrl(GetUpdateURLCDN(), Address));
}

Platform::Routine NetUtility::LoaderFromCdnRoutine(std::shared_ptr<LoaderRequest> rRequest,
                                                   std::string Address) {
    std::shared_ptr<Download> download = LoaderFromCdn(std::move(rRequest), Address);
    // The routine's own reference keeps the download alive; the predicate only borrows it.
    Download* polled = download.get();
    // A failed download ends the wait too, so the caller has to check IsDone on the request.
    co_await Platform::WaitUntil([polled] { return polled->Poll(); });
}

std::shared_ptr<NetUtility::Download> NetUtility::Load(std::shared_ptr<LoaderRequest> request,
                                                       const std::string& url) {
    std::shared_ptr<Download> d(new Download());
    d->request_ = std::move(request);
    d->url_ = url;
    d->impl_ = std::make_unique<Download::Impl>();
    auto& impl = *d->impl_;
    impl.maxBytes = options_.maxBytes;
    impl.easy = curl_easy_init();
    impl.multi = curl_multi_init();
    if (!impl.easy || !impl.multi) {
        d->error_ = "download could not start";
        d->Finish();
        return d;
    }
    CURL* e = impl.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Download::Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &impl);
    // This only registers the transfer; nothing is sent until Poll first calls curl_multi_perform.
    curl_multi_add_handle(impl.multi, e);
    return d;
}

NetUtility::Download::~Download() = default;

bool NetUtility::Download::Poll() {
    // Finish has already reset impl_ by then, so this return must come before any use of it.
    if (isDone()) return true;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        CURLcode rc = m->data.result;
        long status = 0;
        curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &status);
        if (impl_->overCap || rc == CURLE_FILESIZE_EXCEEDED) {
            error_ = Platform::Format("download of {0} exceeds {1} bytes", url_, impl_->maxBytes);
        } else if (rc != CURLE_OK) {
            error_ = impl_->errorBuffer[0] ? std::string(impl_->errorBuffer)
                                           : std::string(curl_easy_strerror(rc));
        } else if (status >= 400) {
            // libcurl counts an HTTP error answer as a successful transfer, so the status needs
            // its own check.
            error_ = Platform::Format("HTTP/1.1 {0} for {1}", status, url_);
        }
        if (error_.empty() && request_) {
            request_->Bytes = std::move(impl_->body);
            request_->Text.assign(request_->Bytes.begin(), request_->Bytes.end());
            request_->UTF8Text = request_->Text;
            request_->IsDone = true;
        }
        // Finish destroys the handle the loop condition reads, so the return must follow at once.
        Finish();
        return true;
    }
    return false;
}

void NetUtility::Download::Finish() {
    if (!error_.empty()) Qk::GLog::LogError(error_);
    impl_.reset();  // releases the transfer
    Complete();
}

}  // namespace Net
