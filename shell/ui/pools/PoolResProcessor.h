#pragma once
// The process-wide pool of object instances per resource key. Each key (a StringMap key of an
// object template's address) has its own pool: the template is loaded once through AssetLoader,
// instances are handed out and taken back (inactive, reset, kept across scene loads), and a
// trimming routine on the scene object "PoolResProcessor" visits one pool per frame at most:
// a pool idle for more than s_freeTime seconds loses half its idle instances plus one (at most 4)
// per visit, pausing 0.2 s after each visit that freed something; once a pool has neither idle
// nor handed-out instances its template is released, at once after its last instance goes, or
// after more than ten times s_freeTime of idleness for a template that never made one.
//
// Idleness is measured in real time since start-up; a pool that had to load or make instances
// often counts as less idle (idle x handed-out / (handed-out + 2 x misses)).
//
// A template that fails to load makes TryAllocateNodeAsync throw ResLoadError (once per failed
// load); the next request starts a new load.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/ui/pools/AssetLoader.h"

namespace UI {

class PoolGameObject;

// A template load or instantiation that failed: "ResLoadError:" + address + "/" + cause.
class ResLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One pooled instance and the pool it goes back to.
struct PoolGameNode {
    Platform::Ref<Platform::GameObject> node;
    std::shared_ptr<PoolGameObject> attachPool;

    bool valid() const { return attachPool && node; }
    Platform::GameObject* get() const { return node.get(); }
    // Back to its pool; an invalid node only logs the warning
    // "PoolResProcessor.PoolGameNode FreeSelf Error:IsNull!".
    void FreeSelf();
};

// The pool of one resource key.
class PoolGameObject {
  public:
    explicit PoolGameObject(std::string address) : resKey_(std::move(address)) {
        pool_.reserve(16);
    }

    // An instance when the template is loaded, else an empty node (starting the load on the
    // first request). ResLoadError when the template failed to load.
    PoolGameNode TryAllocateNodeAsync(const std::shared_ptr<PoolGameObject>& self);
    void Free(Platform::GameObject* instance);
    // Starts the load when none was started; whether the template is loaded. ResLoadError when
    // the load failed.
    bool CheckLoadEnable();
    // Trims per the rules above; the number of instances freed (1 for a released template).
    int DoAutoFree(float freeTimeCheck, float unloadTimeCheck, int maxFreeCnt);
    void AutoFree(int count);
    // Every idle instance destroyed, counters reset, the template released.
    void Clear();

    const std::string& address() const { return resKey_; }
    size_t idleCount() const { return pool_.size(); }
    int referenceCount() const { return refrenceCount_; }
    int allocMissCount() const { return allocMissCnt_; }
    bool hasTemplateLoad() const { return static_cast<bool>(resHandler_); }
    bool isLoaded() const { return resHandler_ && resHandler_->succeeded(); }

  private:
    void ReleaseTemplate();

    std::vector<Platform::Ref<Platform::GameObject>> pool_;
    std::string resKey_;
    int refrenceCount_ = 0;
    AssetLoadPtr resHandler_;
    float lasActiionTime_ = 0.0f;
    int allocMissCnt_ = 0;
};

// Hosts the trimming routine (no behaviour of its own).
class PoolResProcessorRunner : public Platform::Component {};

class PoolResProcessor {
  public:
    static inline float s_freeTime = 10.0f;
    static inline bool s_IsFreeRes = true;
    static inline bool s_IsFreePoolObject = true;

    static std::shared_ptr<PoolGameObject> GetPoolGameObject(int key);
    static std::shared_ptr<PoolGameObject> GetPoolGameObject(std::string_view key);
    static PoolGameNode TryAllocateNodeAsync(int key);
    static PoolGameNode TryAllocateNodeAsync(std::string_view key);
    static void PreheatNode(int key);
    static void PreheatNode(std::string_view key);
    static bool CheckLoadEnable(int key);
    // Drops keys <= 0 first when asked (swap-with-last); false at the first key not loaded.
    static bool CheckLoadEnable(std::vector<int>& urlList, bool isCheckEmpty);
    // Waits frame by frame for an instance, then calls back with it; a load that fails logs
    // "没有找到对应资源，请检查资源名" and calls back with an empty node.
    static Platform::Routine LoadNode(int key, std::function<void(PoolGameNode)> callback);
    // true: every pool trimmed without limit; false: every pool cleared and forgotten.
    static void Clear(bool isAutoFree);

    // The pools in creation order (the trimming order).
    static const std::vector<int>& keys();
    static Platform::GameObject* hostObject();

  private:
    static Platform::Routine Trim();
    static void EnsureHost();
};

}  // namespace UI
