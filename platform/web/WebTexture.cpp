/*
 * Load starts a fetch and returns its request at once; the fetch's callback, run from Pump,
 * decodes the body and settles the request.
 */
#include "platform/web/WebTexture.h"

#include "platform/content/Assets.h"
#include "platform/log/Log.h"

namespace Platform::Web {

std::shared_ptr<WebTextureRequest> WebTextureLoader::Load(std::string url, Options options) {
    auto request = std::make_shared<WebTextureRequest>(url);
    FetchOptions o;
    o.timeout = options.timeout;
    // Connecting may not outlast the whole: a 5 s time-out cuts the default 10 s to 5 s.
    o.connectTimeout = std::min(options.timeout, o.connectTimeout);
    o.stallTimeout = options.stallTimeout;
    o.maxBytes = options.maxBytes;
    // The captured pointer keeps the request alive even if the caller drops it.
    fetcher_.Start(std::move(url), o, [request](const FetchResult& r) {
        std::string error = r.error;
        std::shared_ptr<Texture2D> texture;
        if (r.ok) texture = Content::AssetDecoder<Texture2D>::Decode(r.body, request->url_, error);
        if (texture) {
            request->texture_ = std::move(texture);
            request->status_ = Content::LoadStatus::Succeeded;
        } else {
            request->status_ = Content::LoadStatus::Failed;
            request->error_ = "cannot load web image " + request->url_ + ": " + error;
            Debug::LogError(request->error_);
        }
        // Comes last, so that whoever is waiting finds the status, texture and error already set.
        request->Complete();
    });
    return request;
}

}  // namespace Platform::Web
