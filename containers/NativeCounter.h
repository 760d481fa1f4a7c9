#pragma once
// NativeCounter: one 32-bit counter in unmanaged memory. Its own Increment, Decrement and count are
// plain reads and writes; the Concurrent face, made from a counter and copied to worker threads,
// updates the same value with atomic read-modify-write operations. A value holding an address:
// copies alias one counter, and the creator disposes it once.
#include <atomic>
#include <cstdint>

#include "containers/Errors.h"
#include "containers/Memory.h"

namespace Qk {

class NativeCounter {
  public:
    class Concurrent {
      public:
        Concurrent() = default;
        explicit Concurrent(int32_t* counter) : counter_(counter) {}
        int32_t Increment() const { return Add(1); }
        int32_t Decrement() const { return Add(-1); }
        // Atomic add; the new value.
        int32_t Add(int32_t value) const {
            return std::atomic_ref<int32_t>(Value()).fetch_add(value, std::memory_order_acq_rel) +
                   value;
        }

      private:
        int32_t& Value() const {
            if (!counter_) throw NullReferenceException();
            return *counter_;
        }
        int32_t* counter_ = nullptr;
    };

    // Disposal handed to whatever runs it later (a worker, once the counter's last users are done).
    struct DisposeJob;
    // A job that frees this counter's value when executed; this counter keeps its address and must
    // not be used afterwards.
    DisposeJob MakeDisposeJob() const;

    NativeCounter() = default;
    explicit NativeCounter(Allocator allocator)
        : ptr_(static_cast<int32_t*>(Memory::Malloc(sizeof(int32_t), alignof(int32_t), allocator))),
          allocator_(allocator) {
        *ptr_ = 0;
    }

    bool isCreated() const { return ptr_ != nullptr; }
    int32_t count() const { return Value(); }
    void setCount(int32_t value) { Value() = value; }
    // Not atomic: the owner's own counting.
    int32_t Increment() { return ++Value(); }
    int32_t Decrement() { return --Value(); }

    // Frees the value; a disposed counter throws NullReferenceException when used.
    void Dispose() {
        Memory::Free(&Value(), allocator_);
        ptr_ = nullptr;
    }

    Concurrent ToConcurrent() const { return Concurrent(&Value()); }
    operator Concurrent() const { return ToConcurrent(); }

  private:
    int32_t& Value() const {
        if (!ptr_) throw NullReferenceException();
        return *ptr_;
    }
    int32_t* ptr_ = nullptr;
    Allocator allocator_ = Allocator::Invalid;
};

struct NativeCounter::DisposeJob {
    NativeCounter counter;
    void Execute() { counter.Dispose(); }
};

inline NativeCounter::DisposeJob NativeCounter::MakeDisposeJob() const {
    return DisposeJob{*this};
}

}  // namespace Qk
