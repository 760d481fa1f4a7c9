#pragma once
// EventDispatcher: typed, deferred events. Values are grouped by type; each type has one runner
// holding the handlers registered for it and the values queued since the last delivery. A value of
// a type that never had a handler is dropped at once. The owner's OnUpdate hands every queued value
// to every handler of its type, handler after handler, types in the order they were first
// registered.
//
// Delivery is robust: a handler that throws is logged (GLog::LogException) and skipped for that one
// value; every other handler still gets every value exactly once, and the queue is emptied. A value
// raised for a type while that type is being delivered waits for the next update and then reaches
// every handler. Adding or removing handlers during a delivery is refused with an error log line.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

#include "containers/Errors.h"

namespace Qk {

template <typename T>
class IEventHandler {
  public:
    virtual ~IEventHandler() = default;
    virtual void OnRun(T parameter) = 0;
};

namespace EventDispatcherDetail {
inline std::atomic<uint32_t> g_nextTypeIndex{0};
template <typename T>
uint32_t TypeIndex() {
    static const uint32_t index = g_nextTypeIndex.fetch_add(1, std::memory_order_relaxed);
    return index;
}
void LogAddRefused();
void LogRemoveRefused();
void LogHandlerException(const std::exception& e);
void LogUnknownHandlerException();
}  // namespace EventDispatcherDetail

class EventDispatcher {
  public:
    class IRunnerNode {
      public:
        virtual ~IRunnerNode() = default;
        virtual void OnRun() = 0;
    };

    template <typename T>
    class ArgumentsRunner {
      public:
        std::vector<T> arguments;  // queued since the last delivery, in the order raised
    };

    template <typename T>
    class RunnerNode final : public ArgumentsRunner<T>, public IRunnerNode {
      public:
        std::vector<IEventHandler<T>*> handlers;

        void ApplyHandler(IEventHandler<T>* handler) { handlers.push_back(handler); }

        // Removes the first registration by moving the last handler into its place.
        void RemoveHandler(IEventHandler<T>* handler) {
            for (size_t i = 0; i < handlers.size(); ++i) {
                if (handlers[i] != handler) continue;
                handlers[i] = handlers.back();
                handlers.pop_back();
                return;
            }
        }

        void OnRun() override {
            if (this->arguments.empty()) return;
            // Deliver from a second buffer so that values raised meanwhile queue up for the next
            // update; both buffers keep their capacity.
            delivering_.swap(this->arguments);
            const size_t handlerCount = handlers.size();
            for (size_t h = 0; h < handlerCount; ++h) {
                IEventHandler<T>* handler = handlers[h];
                for (const T& value : delivering_) {
                    try {
                        handler->OnRun(value);
                    } catch (const std::exception& e) {
                        EventDispatcherDetail::LogHandlerException(e);
                    } catch (...) {
                        EventDispatcherDetail::LogUnknownHandlerException();
                    }
                }
            }
            delivering_.clear();
        }

      private:
        std::vector<T> delivering_;
    };

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Sets the dispatcher up (again): not running, no runners.
    void OnCreate() {
        isRunning_ = false;
        runners_.clear();
        byType_.clear();
        created_ = true;
    }
    void OnDestroy() {}

    void OnUpdate() {
        Created();
        isRunning_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{isRunning_};
        // No runner can be added while running, so the list stays as it is.
        for (size_t i = 0; i < runners_.size(); ++i) {
            try {
                runners_[i]->OnRun();
            } catch (const std::exception& e) {
                EventDispatcherDetail::LogHandlerException(e);
            }
        }
    }

    bool isRunning() const { return isRunning_; }

    template <typename T, typename U>
    void AddEventHandler(U* handler) {
        static_assert(std::is_base_of_v<IEventHandler<T>, U>, "the handler handles T");
        Created();
        if (isRunning_) {
            EventDispatcherDetail::LogAddRefused();
            return;
        }
        RunnerOf<T>(true)->ApplyHandler(static_cast<IEventHandler<T>*>(handler));
    }

    template <typename T, typename U>
    void Remove(U* handler) {
        static_assert(std::is_base_of_v<IEventHandler<T>, U>, "the handler handles T");
        Created();
        if (isRunning_) {
            EventDispatcherDetail::LogRemoveRefused();
            return;
        }
        if (RunnerNode<T>* runner = RunnerOf<T>(false))
            runner->RemoveHandler(static_cast<IEventHandler<T>*>(handler));
    }

    // Queues a copy of the value when its type has a runner; otherwise drops it.
    template <typename T>
    void DispatchArgument(const T& arugment) {
        Created();
        if (RunnerNode<T>* runner = RunnerOf<T>(false)) runner->arguments.push_back(arugment);
    }

    size_t runnerCount() const { return runners_.size(); }

  private:
    void Created() const {
        if (!created_) throw NullReferenceException();
    }

    template <typename T>
    RunnerNode<T>* RunnerOf(bool create) {
        const uint32_t index = EventDispatcherDetail::TypeIndex<T>();
        if (index < byType_.size() && byType_[index] != nullptr)
            return static_cast<RunnerNode<T>*>(byType_[index]);
        if (!create) return nullptr;
        auto runner = std::make_unique<RunnerNode<T>>();
        RunnerNode<T>* raw = runner.get();
        if (index >= byType_.size()) byType_.resize(size_t(index) + 1, nullptr);
        runners_.push_back(std::move(runner));
        byType_[index] = raw;
        return raw;
    }

    bool isRunning_ = false;
    bool created_ = false;
    std::vector<std::unique_ptr<IRunnerNode>>
        runners_;                       // in the order their types were first registered
    std::vector<IRunnerNode*> byType_;  // by the process-wide index of each event type
};

}  // namespace Qk
