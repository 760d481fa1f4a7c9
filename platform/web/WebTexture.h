#pragma once
// Images from the web (avatars, banners): a PNG fetched over HTTP(S) by full address and decoded
// into a Texture2D, with a time-out and a size cap. The request completes on a later frame,
// inside Pump (ContentSystem::Pump pumps the process-wide loader).
#include <chrono>
#include <memory>
#include <string>

#include "platform/content/TextAssetRequest.h"
#include "platform/render/Texture.h"
#include "platform/web/HttpFetcher.h"

namespace Platform::Web {

class WebTextureRequest : public AsyncOperation {
  public:
    explicit WebTextureRequest(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    Content::LoadStatus status() const { return status_; }
    bool succeeded() const { return status_ == Content::LoadStatus::Succeeded; }
    const std::string& error() const { return error_; }
    std::shared_ptr<Texture2D> texture() const { return texture_; }

  private:
    friend class WebTextureLoader;
    std::string url_;
    Content::LoadStatus status_ = Content::LoadStatus::None;
    std::string error_;
    std::shared_ptr<Texture2D> texture_;
};

class WebTextureLoader {
  public:
    struct Options {
        std::chrono::milliseconds timeout{15000};
        std::chrono::milliseconds stallTimeout{10000};
        uint64_t maxBytes = 4u << 20;
    };

    std::shared_ptr<WebTextureRequest> Load(std::string url, Options options);
    std::shared_ptr<WebTextureRequest> Load(std::string url) {
        return Load(std::move(url), Options{});
    }
    void Pump() { fetcher_.Poll(); }
    bool WaitForTransfer(std::chrono::milliseconds timeout) {
        return fetcher_.WaitForCompletion(timeout);
    }
    size_t transfersInFlight() const { return fetcher_.inFlight(); }

  private:
    HttpFetcher fetcher_;
};

}  // namespace Platform::Web
