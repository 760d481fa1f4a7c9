/*
 * Load finds or creates the node for a key and records one holder on it: a component reference or
 * one more in the manual count. UnLoadManual only lowers that count; the asset itself is let go in
 * Clear, which LateUpdate runs when its timer reaches the period, or in OnDestroy, which releases
 * the whole pool whoever still holds it. These methods meet in resPool_.
 */
#include "shell/ui/pools/SplitResAutoReleasePool.h"

#include "platform/time/Time.h"

namespace UI {

SplitResAutoReleasePool::SplitResAutoReleasePool() {
    s_instance = this;
    removedKeyArray_.reserve(16);
}

SplitResAutoReleasePool::~SplitResAutoReleasePool() {
    if (s_instance == this) s_instance = nullptr;
}

void SplitResAutoReleasePool::OnDestroy() {
    for (auto& [key, node] : resPool_) {
        AssetLoader::Release(node.loadHandle);
        if (node.attachedComponents)
            Qk::ObjectPool<ComponentList>::s_instance().Free(std::move(node.attachedComponents));
    }
    resPool_.clear();
}

SplitResAutoReleasePool::Handle SplitResAutoReleasePool::Load(int key, std::type_index type,
                                                              Platform::Component* attached) {
    // The type matters only for the first load of a key; later calls get the handle already
    // stored.
    auto it = resPool_.find(key);
    if (it == resPool_.end()) {
        ResNode node;
        node.resKey = key;
        node.attachedComponents = Qk::ObjectPool<ComponentList>::s_instance().Allocate();
        // Emptied in case the pooled list still has entries from an earlier use.
        node.attachedComponents->clear();
        node.loadHandle = AssetLoader::Load(Qk::StringMap::instance().GetValue(key), type);
        it = resPool_.emplace(key, std::move(node)).first;
    }
    ResNode& node = it->second;
    if (attached) {
        node.attachedComponents->emplace_back(attached);
    } else {
        ++node.manulayCount;
    }
    return Handle(key, attached != nullptr, node.loadHandle);
}

void SplitResAutoReleasePool::UnLoadManual(Handle& handle) {
    if (handle.isAutoRelease_) return;
    auto it = resPool_.find(handle.resKey_);
    if (it == resPool_.end()) return;
    --it->second.manulayCount;
}

const SplitResAutoReleasePool::ResNode* SplitResAutoReleasePool::Find(int key) const {
    auto it = resPool_.find(key);
    return it == resPool_.end() ? nullptr : &it->second;
}

void SplitResAutoReleasePool::Clear() {
    for (auto& [key, node] : resPool_) {
        ComponentList& list = *node.attachedComponents;
        for (size_t i = 0; i < list.size();) {
            if (!list[i]) {
                // The last entry fills the gap, so i stays put to test the entry just moved in.
                list[i] = std::move(list.back());
                list.pop_back();
            } else {
                ++i;
            }
        }
        if (node.manulayCount > 0 || !list.empty()) continue;
        Qk::ObjectPool<ComponentList>::s_instance().Free(std::move(node.attachedComponents));
        AssetLoader::Release(node.loadHandle);
        removedKeyArray_.push_back(key);
    }
    // Erased after the loop, because erasing inside it would invalidate the iterator of the
    // range-for.
    for (int key : removedKeyArray_) resPool_.erase(key);
    removedKeyArray_.clear();
    // A pass called directly also starts a new period.
    currentAutoCheckTime_ = 0.0f;
}

void SplitResAutoReleasePool::LateUpdate() {
    if (!isAutoRelease) return;
    currentAutoCheckTime_ += Platform::Time::deltaTime();
    if (currentAutoCheckTime_ >= autoReleaseTime) Clear();
}

}  // namespace UI
