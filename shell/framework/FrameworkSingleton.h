#pragma once
// Lazily created, process-wide instance of a manager class. The first read of Instance() creates
// the object under a lock of its own class, always through T's non-public parameterless
// constructor; T grants access with `friend class Framework::Core::FrameworkSingleton<T>;` or
// CLIENT_CLASS_ACCESS. A class whose parameterless constructor is public (or that has none the
// singleton can reach) fails every read with "class must contain a private constructor". A
// constructor that throws leaves no instance, so the next read tries again. The instance lives
// to the end of the process.
#include <atomic>
#include <mutex>
#include <type_traits>

#include "shell/framework/ClassRegistry.h"
#include "shell/framework/Value.h"

namespace Framework::Core {

template <typename T>
class FrameworkSingleton {
  public:
    static T& Instance() {
        if (T* p = instance_.load(std::memory_order_acquire)) return *p;
        std::lock_guard lock(syncRoot_);
        if (T* p = instance_.load(std::memory_order_relaxed)) return *p;
        T* created = Construct();  // may throw; the lock is released and the instance stays unset
        instance_.store(created, std::memory_order_release);
        return *created;
    }

    // Whether the instance exists (without creating it).
    static bool HasInstance() { return instance_.load(std::memory_order_acquire) != nullptr; }

  protected:
    FrameworkSingleton() = default;
    ~FrameworkSingleton() = default;
    FrameworkSingleton(const FrameworkSingleton&) = delete;
    FrameworkSingleton& operator=(const FrameworkSingleton&) = delete;

  private:
    static constexpr bool ReachableHere() {
        return requires {
            new T();
        };
    }

    static T* Construct() {
        if constexpr (std::is_default_constructible_v<T>) {
            throw InvalidOperationError("class must contain a private constructor");
        } else if constexpr (ReachableHere()) {
            return new T();
        } else if constexpr (ClassAccess::CanConstruct<T>()) {
            return ClassAccess::New<T>();
        } else {
            throw InvalidOperationError("class must contain a private constructor");
        }
    }

    static inline std::mutex syncRoot_;
    static inline std::atomic<T*> instance_{nullptr};
};

}  // namespace Framework::Core
