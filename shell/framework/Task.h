#pragma once
// A task: an asynchronous operation that completes once, normally or with an error. Routines
// await it like any asynchronous operation; callers may attach completion callbacks.
#include <exception>
#include <memory>

#include "platform/routine/AsyncOperation.h"

namespace Framework::Core {

class Task : public Platform::AsyncOperation {
  public:
    static std::shared_ptr<Task> Create() { return std::make_shared<Task>(); }
    static std::shared_ptr<Task> Completed() {
        auto t = Create();
        t->SetResult();
        return t;
    }
    static std::shared_ptr<Task> Faulted(std::exception_ptr error) {
        auto t = Create();
        t->SetException(std::move(error));
        return t;
    }

    bool isFaulted() const { return error_ != nullptr; }
    std::exception_ptr exception() const { return error_; }
    // Rethrows the task's error, if any.
    void Check() const {
        if (error_) std::rethrow_exception(error_);
    }

    void SetResult() { Complete(); }
    void SetException(std::exception_ptr error) {
        if (isDone()) return;
        error_ = std::move(error);
        Complete();
    }

  private:
    std::exception_ptr error_;
};

using TaskPtr = std::shared_ptr<Task>;

}  // namespace Framework::Core
