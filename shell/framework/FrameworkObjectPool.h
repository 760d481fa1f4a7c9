#pragma once
// A stack pool driven by three callbacks: make a new element, run on an element when it is
// released, and run on each idle element when the pool is destroyed.
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace Framework::Core {

template <typename T>
class FrameworkObjectPool {
  public:
    FrameworkObjectPool(std::function<T()> rActionAlloc, std::function<void(T&)> rActionFree,
                        std::function<void(T&)> rActionDestroy)
        : actionAlloc_(std::move(rActionAlloc)),
          actionFree_(std::move(rActionFree)),
          actionDestroy_(std::move(rActionDestroy)) {}

    // The top idle element, else a new one (T{} when there is no make callback).
    T Alloc() {
        if (!stack_.empty()) {
            T top = std::move(stack_.back());
            stack_.pop_back();
            return top;
        }
        return actionAlloc_ ? actionAlloc_() : T{};
    }

    // Runs the release callback and keeps the element. An element that is already idle is
    // refused with a log line, so that it is never handed out twice.
    void Free(T rElement) {
        if constexpr (std::equality_comparable<T>) {
            for (const T& idle : stack_) {
                if (idle == rElement) {
                    Platform::Debug::Log(
                        "Internal error. Trying to destroy object that is already released to "
                        "pool.");
                    return;
                }
            }
        }
        if (actionFree_) actionFree_(rElement);
        stack_.push_back(std::move(rElement));
    }

    // Runs the destroy callback on every idle element, top first, then forgets them.
    void Destroy() {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
            if (actionDestroy_) actionDestroy_(*it);
        stack_.clear();
    }

    size_t idleCount() const { return stack_.size(); }
    const std::vector<T>& idle() const { return stack_; }

  private:
    std::vector<T> stack_;
    std::function<T()> actionAlloc_;
    std::function<void(T&)> actionFree_;
    std::function<void(T&)> actionDestroy_;
};

}  // namespace Framework::Core
