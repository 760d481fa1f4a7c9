#pragma once
// One asynchronous load of a text asset by address. It is an AsyncOperation, so routines await it
// and callers may attach completion callbacks; it never completes inside the call that made it.
//
// Consumer side: isDone(), progress(), status(), text() (the asset's whole text once it has
// succeeded), error() (why it failed). Hand it back to its provider's Release when done with it;
// after that text() is empty.
//
// Producer side (a content provider, or a test's own provider): SetLoadProgress, Succeed, Fail.
// Each request completes once; later completions are ignored.
#include <memory>
#include <string>

#include "platform/routine/AsyncOperation.h"

namespace Platform::Content {

enum class LoadStatus { None, Succeeded, Failed };

class TextAssetRequest : public AsyncOperation {
  public:
    explicit TextAssetRequest(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    LoadStatus status() const { return status_; }
    bool succeeded() const { return status_ == LoadStatus::Succeeded; }
    // The loaded text; empty before success, after failure and after release.
    const std::string& text() const;
    const std::string& error() const { return error_; }
    bool isReleased() const { return released_; }

    // -- producer side --
    void SetLoadProgress(float p) {
        if (!isDone()) SetProgress(p);
    }
    // The text is shared with other requests of the same address.
    void Succeed(std::shared_ptr<const std::string> text);
    void Succeed(std::string text) {
        Succeed(std::make_shared<const std::string>(std::move(text)));
    }
    void Fail(std::string error);
    // Marks the request released and drops its text. Called by the provider's Release.
    void MarkReleased() {
        released_ = true;
        text_.reset();
    }

  private:
    std::string address_;
    LoadStatus status_ = LoadStatus::None;
    std::shared_ptr<const std::string> text_;
    std::string error_;
    bool released_ = false;
};

using TextAssetRequestPtr = std::shared_ptr<TextAssetRequest>;

// The warning of a provider asked to release a request it does not hold.
void LogIgnoredRelease(const TextAssetRequest& request);

}  // namespace Platform::Content
