#include "shell/framework/CoroutineManager.h"

#include <algorithm>

#include "containers/GLog.h"
#include "shell/framework/UtilTool.h"

namespace Framework::Core {

using Platform::GameObject;
using Platform::Routine;
using Platform::RoutineHandle;

// ---------------------------------------------------------------------------------------------
// CoroutineHandler

Routine CoroutineHandler::Wrap(Routine inner) {
    // An error escaping `inner` ends it (the engine logs it) and the wrapper goes on as if it had
    // ended normally.
    co_await std::move(inner);
    IsCompleted = true;
    IsRunning = false;
    co_await Platform::NextFrame();
    if (CoroutineManager::HasInstance()) CoroutineManager::Instance().RequestRelease(this);
}

RoutineHandle CoroutineHandler::StartHandler(Routine rIEnum) {
    IsCompleted = false;
    IsRunning = true;
    Coroutine = StartRoutine(Wrap(std::move(rIEnum)));
    return Coroutine;
}

// ---------------------------------------------------------------------------------------------
// CoroutinePoolManager

void CoroutinePoolManager::Initialize(GameObject* root) {
    GameObject* prefab = UtilTool::CreateSceneObject<>(root, "coroutine");
    prefab_ = Platform::Ref<GameObject>(prefab);
    pool_ = std::make_unique<SceneObjectPool>("__Coroutine_Pool__", prefab, root, 20);
    prefab->transform()->SetParent(pool_->RootGo()->transform(), false);
    pool_->RootGo()->SetActive(false);
}

CoroutineHandler* CoroutinePoolManager::Alloc(Platform::Transform* rParent, int nIndex) {
    if (!pool_) return nullptr;
    GameObject* go = pool_->Alloc(rParent);
    if (!go) return nullptr;
    go->SetName("coroutine");
    CoroutineHandler* handler = go->GetComponent<CoroutineHandler>();
    if (!handler || (handler->Index >= 0 && handler->Index != nIndex))
        handler = go->AddComponent<CoroutineHandler>();
    handler->Index = nIndex;
    return handler;
}

void CoroutinePoolManager::Free(CoroutineHandler* rHandler) {
    if (!rHandler) return;
    GameObject* go = rHandler->gameObject();
    UtilTool::SafeDestroy(rHandler);
    if (pool_ && go) pool_->Free(go);
}

void CoroutinePoolManager::Destory() {
    if (pool_) pool_->Destroy();
    pool_.reset();
    prefab_.reset();
}

// ---------------------------------------------------------------------------------------------
// CoroutineManager

void CoroutineManager::Initialize() {
    if (isInitialized_) Destroy();
    GameObject* root = UtilTool::CreateSceneObject<>("___CoroutineRoot");
    root->transform()->SetPosition(glm::vec3(0.0f));
    Platform::DontDestroyOnLoad(root);
    root_ = Platform::Ref<GameObject>(root);
    activeHandler_.clear();
    pendingRelease_.clear();
    CoroutinePoolManager::Instance().Initialize(root);
    handlerIndex_ = 0;
    isInitialized_ = true;
    // Releases requested by finished routines run after the routine phase, never inside the
    // routine that asks for it.
    engine_ = &Platform::Engine::Current();
    releaseHook_ =
        engine_->AddPhaseHook(Platform::FramePhase::LateUpdate, [this] { ReleasePending(); });
}

CoroutineHandlerRef CoroutineManager::StartHandler(Routine rIEnum) {
    if (!isInitialized_ || !root_) {
        Qk::GLog::LogError("CoroutineManager is not initialised");
        return {};
    }
    int index = handlerIndex_++;
    CoroutineHandler* handler = CoroutinePoolManager::Instance().Alloc(root_->transform(), index);
    if (!handler) return {};
    CoroutineHandlerRef ref(handler);
    activeHandler_.push_back(ref);
    handler->StartHandler(std::move(rIEnum));
    return ref;
}

RoutineHandle CoroutineManager::Start(Routine rIEnum) {
    CoroutineHandlerRef h = StartHandler(std::move(rIEnum));
    return h ? h->Coroutine : RoutineHandle();
}

void CoroutineManager::Stop(const CoroutineHandlerRef& rCoroutineHandler) {
    CoroutineHandler* h = rCoroutineHandler.get();
    if (!h || h->released_) return;
    h->StopAllRoutines();
    h->released_ = true;
    std::erase(activeHandler_, rCoroutineHandler);
    const auto& task = h->Coroutine.task();
    if (task && task->running) {
        // Stopped from inside its own routine: the routine ends at its next wait; the component
        // goes after the routine phase.
        pendingRelease_.push_back(rCoroutineHandler);
        return;
    }
    CoroutinePoolManager::Instance().Free(h);
}

void CoroutineManager::RequestRelease(CoroutineHandler* handler) {
    if (!handler || handler->released_) return;
    handler->released_ = true;
    std::erase(activeHandler_, CoroutineHandlerRef(handler));
    pendingRelease_.emplace_back(handler);
}

void CoroutineManager::ReleasePending() {
    auto pending = std::move(pendingRelease_);
    pendingRelease_.clear();
    for (auto& ref : pending)
        if (CoroutineHandler* h = ref.get()) {
            h->StopAllRoutines();
            CoroutinePoolManager::Instance().Free(h);
        }
}

void CoroutineManager::Pause(const CoroutineHandlerRef& handler) {
    if (CoroutineHandler* h = handler.get()) h->gameObject()->SetActive(false);
}

void CoroutineManager::Resume(const CoroutineHandlerRef& handler) {
    if (CoroutineHandler* h = handler.get()) h->gameObject()->SetActive(true);
}

void CoroutineManager::Destroy() {
    isInitialized_ = false;
    for (auto& ref : activeHandler_)
        if (CoroutineHandler* h = ref.get()) h->StopAllRoutines();
    if (engine_ && Platform::Engine::TryCurrent() == engine_)
        engine_->RemovePhaseHook(releaseHook_);
    engine_ = nullptr;
    releaseHook_ = 0;
    pendingRelease_.clear();
    CoroutinePoolManager::Instance().Destory();
    UtilTool::SafeDestroy(root_.get());
    root_.reset();
}

// ---------------------------------------------------------------------------------------------
// CoroutineQueuePool

void CoroutineQueuePool::Awake() {
    instance_ = Platform::Ref<CoroutineQueuePool>(this);
    runQueuePool_.assign(static_cast<size_t>(maxCount), {});
    for (int i = 0; i < maxCount; ++i) StartRoutine(Runner(i));
}

void CoroutineQueuePool::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void CoroutineQueuePool::PushRun(CoroutNodeHandler runIter) {
    if (runQueuePool_.empty()) return;
    size_t best = 0;
    for (size_t i = 1; i < runQueuePool_.size(); ++i)
        if (runQueuePool_[i].size() < runQueuePool_[best].size()) best = i;
    runQueuePool_[best].push_back(std::move(runIter));
}

size_t CoroutineQueuePool::queueSize(int index) const {
    return index >= 0 && static_cast<size_t>(index) < runQueuePool_.size()
               ? runQueuePool_[static_cast<size_t>(index)].size()
               : 0;
}

Routine CoroutineQueuePool::Runner(int index) {
    for (;;) {
        auto& queue = runQueuePool_[static_cast<size_t>(index)];
        if (!queue.empty()) {
            CoroutNodeHandler factory = std::move(queue.front());
            queue.pop_front();
            if (factory) co_await factory();
        }
        co_await Platform::NextFrame();
    }
}

}  // namespace Framework::Core
