#pragma once
// A host for the frame-stepped routines of plain objects (view models, static utilities, lobby
// models): each routine runs on its own pooled handler component under one root object,
// "___CoroutineRoot", that survives scene loads. StartHandler returns the handler, through which
// the routine can be stopped; the handler goes back to the pool one frame after its routine
// ended, or at once when stopped. A stopped or released handler reads as empty (it is a Ref),
// and every operation on it does nothing, so callers may stop a previous routine unconditionally
// before starting a replacement.
//
// A routine that throws ends: the error is logged, the handler reports completion and is released
// one frame later like any other, so nobody waits on it for ever.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/framework/FrameworkSingleton.h"
#include "shell/framework/SceneObjectPool.h"

namespace Framework::Core {

class CoroutineManager;

// Runs one routine and flags its progress.
class CoroutineHandler final : public Platform::Component {
  public:
    CoroutineHandler() = default;
    CoroutineHandler(const CoroutineHandler&) = delete;

    Platform::RoutineHandle Coroutine;
    bool IsCompleted = false;
    bool IsRunning = false;
    int Index = -1;

    // Runs the routine wrapped: to its end, then the flags, then one frame, then the release.
    Platform::RoutineHandle StartHandler(Platform::Routine rIEnum);

    // True once stopped or released (the component itself goes soon after).
    bool released() const { return released_; }

  private:
    friend class CoroutineManager;
    friend class CoroutinePoolManager;
    Platform::Routine Wrap(Platform::Routine inner);
    bool released_ = false;
};

using CoroutineHandlerRef = Platform::Ref<CoroutineHandler>;

// The pool of handler objects (each an empty object "coroutine" carrying at most one live
// handler).
class CoroutinePoolManager : public FrameworkSingleton<CoroutinePoolManager> {
    friend class FrameworkSingleton<CoroutinePoolManager>;
    CoroutinePoolManager() = default;

  public:
    void Initialize(Platform::GameObject* root);
    CoroutineHandler* Alloc(Platform::Transform* rParent, int nIndex);
    // Destroys the handler component at once and parks its object.
    void Free(CoroutineHandler* rHandler);
    void Destory();

    SceneObjectPool* pool() const { return pool_.get(); }
    Platform::GameObject* prefab() const { return prefab_.get(); }

  private:
    std::unique_ptr<SceneObjectPool> pool_;
    Platform::Ref<Platform::GameObject> prefab_;
};

class CoroutineManager : public FrameworkSingleton<CoroutineManager> {
    friend class FrameworkSingleton<CoroutineManager>;
    CoroutineManager() = default;

  public:
    // Builds the root and the pool in the current engine.
    void Initialize();
    // Starts the routine on a pooled handler (at once, up to its first wait) and returns it.
    CoroutineHandlerRef StartHandler(Platform::Routine rIEnum);
    // The engine's handle of the routine StartHandler started.
    Platform::RoutineHandle Start(Platform::Routine rIEnum);
    // Ends the handler's routine at once and releases the handler; nothing for an empty or
    // released handler.
    void Stop(const CoroutineHandlerRef& rCoroutineHandler);
    // Make the handler's object inactive / active again (a paused routine ends, as every routine
    // of an inactive object does); nothing for an empty handler.
    void Pause(const CoroutineHandlerRef& handler);
    void Resume(const CoroutineHandlerRef& handler);
    // Stops everything and destroys the root.
    void Destroy();

    bool IsInitialized() const { return isInitialized_; }
    Platform::GameObject* root() const { return root_.get(); }
    const std::vector<CoroutineHandlerRef>& activeHandlers() const { return activeHandler_; }

  private:
    friend class CoroutineHandler;
    void RequestRelease(CoroutineHandler* handler);
    void ReleasePending();
    void Release(CoroutineHandler* handler);

    Platform::Ref<Platform::GameObject> root_;
    std::vector<CoroutineHandlerRef> activeHandler_;
    bool isInitialized_ = false;
    int handlerIndex_ = 0;
    std::vector<CoroutineHandlerRef> pendingRelease_;
    Platform::Engine* engine_ = nullptr;
    Platform::HookToken releaseHook_ = 0;
};

// A wait for a routine started through the manager: a routine awaiting it resumes once the
// routine has completed, or at once when its handler was stopped or released.
//   CoroutineBoolRequest req; req.Start(Load());  co_await req;
class CoroutineRequest {
  public:
    CoroutineRequest& Start(Platform::Routine rIEnum) {
        Handler = CoroutineManager::Instance().StartHandler(std::move(rIEnum));
        return *this;
    }
    void Stop() { CoroutineManager::Instance().Stop(Handler); }
    bool keepWaiting() const {
        CoroutineHandler* h = Handler.get();
        if (!h || h->released()) return false;
        if (h->IsRunning) return true;
        return !h->IsCompleted;
    }
    Platform::WaitWhile operator co_await() const {
        CoroutineHandlerRef h = Handler;
        return Platform::WaitWhile([h] {
            CoroutineHandler* p = h.get();
            if (!p || p->released()) return false;
            return p->IsRunning || !p->IsCompleted;
        });
    }

    CoroutineHandlerRef Handler;
};

// With a result the awaited routine may hand back.
class CoroutineBoolRequest : public CoroutineRequest {
  public:
    bool Result = false;
};

// A scene component with maxCount queues of routine factories. Each queue's runner takes the
// factories in order and runs each to its end, waiting one frame between steps.
class CoroutineQueuePool final : public Platform::Component {
  public:
    using CoroutNodeHandler = std::function<Platform::Routine()>;

    explicit CoroutineQueuePool(int maxCount = 50) : maxCount(maxCount > 0 ? maxCount : 1) {}
    CoroutineQueuePool(const CoroutineQueuePool&) = delete;

    static CoroutineQueuePool* s_Instance() { return instance_.get(); }
    // Appends the factory to the queue with the fewest entries (the first of them).
    void PushRun(CoroutNodeHandler runIter);
    size_t queueSize(int index) const;

    int maxCount;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Platform::Routine Runner(int index);
    std::vector<std::deque<CoroutNodeHandler>> runQueuePool_;
    static inline Platform::Ref<CoroutineQueuePool> instance_;
};

}  // namespace Framework::Core
