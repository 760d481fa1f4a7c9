/*
 * Lends out scene object instances by integer key and keeps returned ones for reuse. A request
 * goes from the key to its pool in the shared State, where a first lookup also makes the host
 * object and starts the trimming routine. The pool starts the template load, gives empty nodes
 * until the load ends, then reuses an idle instance or makes one. FreeSelf sends an instance back,
 * while Trim walks the pools in turn and shrinks the idle ones. Callers have to ask again until a
 * node comes, or run LoadNode, which asks once per frame.
 */
#include "shell/ui/pools/PoolResProcessor.h"

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/time/Time.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace UI {
namespace {

// keys lists exactly the keys of pools, in creation order; both are filled and cleared together.
// visit indexes keys and is stepped before use, so with three pools the first visits go to 1, 2,
// 0.
struct State {
    std::unordered_map<int, std::shared_ptr<PoolGameObject>> pools;
    std::vector<int> keys;
    Platform::Ref<Platform::GameObject> host;
    size_t visit = 0;
};

State& S() {
    static State s;
    return s;
}

ResLoadError LoadError(const std::string& address, const std::string& cause) {
    return ResLoadError("ResLoadError:" + address + "/" + cause);
}

}  // namespace

// ---- PoolGameNode -----------------------------------------------------------------------------

void PoolGameNode::FreeSelf() {
    if (!valid()) {
        Qk::GLog::LogWarning("PoolResProcessor.PoolGameNode FreeSelf Error:IsNull!");
        return;
    }
    // Free needs both references, so they are dropped afterwards; a second FreeSelf on this node
    // then only logs.
    attachPool->Free(node.get());
    node.reset();
    attachPool.reset();
}

// ---- PoolGameObject ---------------------------------------------------------------------------

PoolGameNode PoolGameObject::TryAllocateNodeAsync(const std::shared_ptr<PoolGameObject>& self) {
    // Stamped on every request, even one that gets an empty node, so a pool being polled counts as
    // in use. Free leaves the stamp alone.
    lasActiionTime_ = Platform::Time::realtimeSinceStartup();
    PoolGameNode out{nullptr, self};
    if (!resHandler_) {
        ++allocMissCnt_;
        resHandler_ = AssetLoader::Load<ObjectTemplate>(resKey_);
        return out;
    }
    if (!resHandler_->isDone()) return out;
    auto tmpl = resHandler_->Get<ObjectTemplate>();
    if (!tmpl) {
        // Copied before ReleaseTemplate drops the handle it is read from.
        const std::string cause = resHandler_->error();
        ReleaseTemplate();  // the next request tries again
        throw LoadError(resKey_, cause);
    }
    Platform::GameObject* instance = nullptr;
    while (!pool_.empty() && !instance) {
        instance = pool_.back().get();  // an instance destroyed meanwhile reads as empty
        pool_.pop_back();
    }
    if (instance) {
        instance->SetActive(true);
    } else {
        ++allocMissCnt_;
        instance = tmpl->Instantiate();
        instance->SetName(resKey_);
        Platform::DontDestroyOnLoad(instance);
    }
    ++refrenceCount_;
    out.node = instance;
    return out;
}

void PoolGameObject::Free(Platform::GameObject* instance) {
    if (!instance) return;
    // Clear dropped the template while this instance was handed out, so it is destroyed instead of
    // going back into the emptied pool.
    if (!resHandler_) {
        Platform::Destroy(instance);
        return;
    }
    // Clear zeroes the count with instances still out; if the pool has loaded again since, their
    // return must not take it below zero.
    if (refrenceCount_ > 0) --refrenceCount_;
    instance->SetActive(false);
    Platform::Transform* t = instance->transform();
    // Detached first, so that the pose set below is not relative to a former parent.
    t->SetParent(nullptr, true);
    t->SetPosition(glm::vec3(0.0f));
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
    Platform::DontDestroyOnLoad(instance);  // a root again: kept across scene loads
    pool_.emplace_back(instance);
}

// Unlike a request, this neither stamps the time nor counts a miss.
bool PoolGameObject::CheckLoadEnable() {
    if (!resHandler_) resHandler_ = AssetLoader::Load<ObjectTemplate>(resKey_);
    if (!resHandler_->isDone()) return false;
    if (resHandler_->succeeded()) return true;
    const std::string cause = resHandler_->error();
    ReleaseTemplate();
    throw LoadError(resKey_, cause);
}

int PoolGameObject::DoAutoFree(float freeTimeCheck, float unloadTimeCheck, int maxFreeCnt) {
    if (!resHandler_ || !resHandler_->isDone()) return 0;
    float idle = Platform::Time::realtimeSinceStartup() - lasActiionTime_;
    // One instance out after two misses (the load and the instance): 60 s count as 60 x 1 / (1 +
    // 4) = 12 s. With none out, misses have no effect.
    if (refrenceCount_ >= 1)
        idle = idle * static_cast<float>(refrenceCount_) /
               static_cast<float>(refrenceCount_ + 2 * allocMissCnt_);
    if (idle <= freeTimeCheck) return 0;
    if (!pool_.empty()) {
        // Not more than the pool holds: 1 idle gives 1, 3 give 2, and 20 give min(11, 4) = 4 with
        // the limit Trim passes.
        const int n = std::min(static_cast<int>(pool_.size()) / 2 + 1, maxFreeCnt);
        AutoFree(n);
        return n;
    }
    if (idle > unloadTimeCheck && PoolResProcessor::s_IsFreeRes && refrenceCount_ == 0) {
        Clear();
        return 1;
    }
    return 0;
}

void PoolGameObject::AutoFree(int count) {
    for (int i = 0; i < count && !pool_.empty(); ++i) {
        Platform::Destroy(pool_.back().get());
        pool_.pop_back();
    }
    // Checked even when the loop freed nothing, so Clear(true) also drops the template of an empty
    // pool with no instance out.
    if (PoolResProcessor::s_IsFreeRes && refrenceCount_ == 0 && pool_.empty() && resHandler_)
        ReleaseTemplate();
}

void PoolGameObject::Clear() {
    for (auto& ref : pool_) Platform::Destroy(ref.get());
    pool_.clear();
    refrenceCount_ = 0;
    ReleaseTemplate();
    lasActiionTime_ = 0.0f;
    allocMissCnt_ = 0;
}

void PoolGameObject::ReleaseTemplate() {
    if (!resHandler_) return;
    AssetLoader::Release(resHandler_);
    resHandler_.reset();
}

// ---- PoolResProcessor -------------------------------------------------------------------------

void PoolResProcessor::EnsureHost() {
    State& s = S();
    // A destroyed host reads as empty, so the next lookup makes a new one with a fresh routine;
    // the pools stay in State.
    if (s.host) return;
    auto* host = Platform::GameObject::Create("PoolResProcessor");
    auto* runner = host->AddComponent<PoolResProcessorRunner>();
    s.host = host;
    runner->StartRoutine(Trim());
}

std::shared_ptr<PoolGameObject> PoolResProcessor::GetPoolGameObject(int key) {
    EnsureHost();
    State& s = S();
    auto it = s.pools.find(key);
    if (it != s.pools.end()) return it->second;
    auto pool = std::make_shared<PoolGameObject>(Qk::StringMap::instance().GetValue(key));
    s.pools.emplace(key, pool);
    s.keys.push_back(key);
    return pool;
}

std::shared_ptr<PoolGameObject> PoolResProcessor::GetPoolGameObject(std::string_view key) {
    return GetPoolGameObject(Qk::StringMap::instance().GetKey(key));
}

PoolGameNode PoolResProcessor::TryAllocateNodeAsync(int key) {
    auto pool = GetPoolGameObject(key);
    return pool->TryAllocateNodeAsync(pool);
}

PoolGameNode PoolResProcessor::TryAllocateNodeAsync(std::string_view key) {
    return TryAllocateNodeAsync(Qk::StringMap::instance().GetKey(key));
}

void PoolResProcessor::PreheatNode(int key) {
    auto pool = GetPoolGameObject(key);
    if (!pool->hasTemplateLoad()) {
        try {
            (void)pool->CheckLoadEnable();
        } catch (const ResLoadError&) {
            // cannot happen on a first start: starting a load never fails at once
        }
    }
}

void PoolResProcessor::PreheatNode(std::string_view key) {
    PreheatNode(Qk::StringMap::instance().GetKey(key));
}

bool PoolResProcessor::CheckLoadEnable(int key) {
    return GetPoolGameObject(key)->CheckLoadEnable();
}

bool PoolResProcessor::CheckLoadEnable(std::vector<int>& urlList, bool isCheckEmpty) {
    if (isCheckEmpty) {
        for (size_t i = 0; i < urlList.size();) {
            if (urlList[i] <= 0) {
                // i stays, so the moved key is checked too: {0, 3, -1} becomes {-1, 3}, then {3}.
                urlList[i] = urlList.back();
                urlList.pop_back();
            } else {
                ++i;
            }
        }
    }
    for (int key : urlList)
        if (!CheckLoadEnable(key)) return false;
    return true;
}

Platform::Routine PoolResProcessor::LoadNode(int key, std::function<void(PoolGameNode)> callback) {
    // Held across the waits, so the pool outlives a Clear(false) that forgets it meanwhile.
    auto pool = GetPoolGameObject(key);
    for (;;) {
        PoolGameNode node;
        try {
            node = pool->TryAllocateNodeAsync(pool);
        } catch (const std::exception&) {
            Qk::GLog::LogError("没有找到对应资源，请检查资源名");
            if (callback) callback(PoolGameNode{nullptr, pool});
            co_return;
        }
        if (node.node) {
            if (callback) callback(std::move(node));
            co_return;
        }
        co_await Platform::NextFrame();
    }
}

void PoolResProcessor::Clear(bool isAutoFree) {
    State& s = S();
    if (isAutoFree) {
        for (int key : s.keys) {
            auto& pool = s.pools[key];
            pool->AutoFree(static_cast<int>(pool->idleCount()));
        }
        return;
    }
    // Emptied one by one before being forgotten, because nodes still out share ownership and would
    // keep a pool and its template alive.
    for (int key : s.keys) s.pools[key]->Clear();
    s.pools.clear();
    s.keys.clear();
    s.visit = 0;
}

const std::vector<int>& PoolResProcessor::keys() {
    return S().keys;
}

Platform::GameObject* PoolResProcessor::hostObject() {
    return S().host.get();
}

Platform::Routine PoolResProcessor::Trim() {
    for (;;) {
        State& s = S();
        // The empty check also keeps the modulo below from dividing by zero. State is read anew
        // after each wait, as Clear may have run.
        if (!s_IsFreePoolObject || s.keys.empty()) {
            co_await Platform::SceneObjectExtension::WaitForSeconds(1.0f);
            continue;
        }
        s.visit = (s.visit + 1) % s.keys.size();
        const int freed = s.pools[s.keys[s.visit]]->DoAutoFree(s_freeTime, s_freeTime * 10.0f, 4);
        if (freed > 0) {
            co_await Platform::SceneObjectExtension::WaitForSeconds(0.2f);
        } else {
            co_await Platform::NextFrame();
        }
    }
}

}  // namespace UI
