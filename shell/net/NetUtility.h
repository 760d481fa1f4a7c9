#pragma once
// Small downloads from the content server over HTTPS, outside the content system (the shutdown
// notice "notice/gameout.json"). A download runs on libcurl's multi interface and advances when
// polled, once per frame, on the main thread; it never blocks and starts no thread. TLS
// verification stays on; every download has a time-out and a size cap.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/AsyncOperation.h"
#include "platform/routine/Routine.h"

namespace Net {

class NetUtility {
  public:
    // The caller's handle on one download; filled only when it succeeds.
    struct LoaderRequest {
        std::string Text;
        std::vector<uint8_t> Bytes;
        std::string UTF8Text;
        bool IsDone = false;
    };

    struct Options {
        std::chrono::milliseconds timeout{30000};
        std::chrono::milliseconds connectTimeout{10000};
        size_t maxBytes = 8 * 1024 * 1024;
    };

    // One download in flight. Poll() once per frame until it reports done.
    class Download : public Platform::AsyncOperation {
      public:
        ~Download() override;
        // Advances the transfer without blocking; true once it has finished (either way).
        [[nodiscard]] bool Poll();
        const std::string& url() const { return url_; }
        // The failure text of a finished download, empty on success.
        const std::string& error() const { return error_; }

      private:
        friend class NetUtility;
        Download() = default;
        void Finish();

        struct Impl;
        std::unique_ptr<Impl> impl_;
        std::shared_ptr<LoaderRequest> request_;
        std::string url_;
        std::string error_;
    };

    static NetUtility& Instance();

    // The content server's base address: "https://" + host + "/zemb/".
    [[nodiscard]] std::string GetUpdateURLCDN() const;
    // Setting: the content server's host (and optional port).
    void SetCdnHost(std::string host) { cdnHost_ = std::move(host); }
    // Test and tool override of the whole base address.
    void SetBaseUrl(std::string baseUrl) { baseUrl_ = std::move(baseUrl); }
    void SetOptions(const Options& options) { options_ = options; }
    const Options& options() const { return options_; }

    // `address` joined to `base` as path parts; an absolute address ("scheme://...") stands alone.
    static std::string JoinUrl(const std::string& base, const std::string& address);

    // Starts downloading `Address` relative to the base address into `rRequest`.
    std::shared_ptr<Download> LoaderFromCdn(std::shared_ptr<LoaderRequest> rRequest,
                                            const std::string& Address);
    // The frame-stepped form: downloads `Address` and ends once the download has finished, having
    // polled it once per frame. The caller reads `rRequest` afterwards.
    Platform::Routine LoaderFromCdnRoutine(std::shared_ptr<LoaderRequest> rRequest,
                                           std::string Address);
    // Same for a full address.
    std::shared_ptr<Download> Load(std::shared_ptr<LoaderRequest> request, const std::string& url);

  private:
    NetUtility();
    std::string cdnHost_ = "cdn.zemb.example";
    std::string baseUrl_;
    Options options_;
};

}  // namespace Net
