#pragma once
// Base of every operation that completes on a later frame (scene loads, content loads, downloads).
// The producer reports progress and completion on the main thread; routines await it and callers
// may attach completion callbacks. A callback attached after completion runs at once.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
  public:
    using Callback = std::function<void(AsyncOperation&)>;

    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    // 0..1; reads 1 once done.
    float progress() const { return done_ ? 1.0f : progress_; }

    void OnCompleted(Callback callback) {
        if (!callback) return;
        if (done_) {
            callback(*this);
            return;
        }
        callbacks_.push_back(std::move(callback));
    }

  protected:
    void SetProgress(float p) { progress_ = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p); }
    // Marks the operation done and runs the callbacks once, in attach order.
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& cb : callbacks) cb(*this);
    }

  private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<Callback> callbacks_;
};

}  // namespace Platform
