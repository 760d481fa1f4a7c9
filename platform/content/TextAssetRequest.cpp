/*
 * Settles a request once, as succeeded or failed, and records the outcome before Complete so that
 * completion callbacks can read it.
 */
#include "platform/content/TextAssetRequest.h"

#include "platform/log/Log.h"

namespace Platform::Content {

const std::string& TextAssetRequest::text() const {
    // Static, so the returned reference outlives the call when there is no text.
    static const std::string empty;
    return text_ ? *text_ : empty;
}

void TextAssetRequest::Succeed(std::shared_ptr<const std::string> text) {
    if (isDone()) return;
    status_ = LoadStatus::Succeeded;
    // A request released early succeeds without keeping the text. A null pointer counts as an
    // empty text.
    if (!released_) text_ = text ? std::move(text) : std::make_shared<const std::string>();
    Complete();
}

void TextAssetRequest::Fail(std::string error) {
    if (isDone()) return;
    status_ = LoadStatus::Failed;
    error_ = std::move(error);
    Complete();
}

void LogIgnoredRelease(const TextAssetRequest& request) {
    Debug::LogWarning(
        std::string("Content: ignoring release of \"") + request.address() +
        (request.isReleased() ? "\": already released" : "\": not a request of this provider"));
}

}  // namespace Platform::Content
