#pragma once
// Sprites and materials loaded by key for the components that show them. Each asset is loaded
// once per key; its holders are the components it was loaded for (attached) and manual holders
// (counted). Once per release period (autoReleaseTime seconds of scaled time, counted late in
// the frame) a release pass drops destroyed components from every asset and releases each asset
// that has neither a living component nor a manual holder. An asset therefore stays loaded while
// one component it was loaded for lives, whether or not that component still shows it.
//
// The components that show sprites or materials are only reached through a narrow holder
// interface: any component type with SetSprite(std::shared_ptr<S>) (SetMaterial for materials).
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "containers/ObjectPool.h"
#include "containers/StringMap.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/ui/pools/AssetLoader.h"

namespace UI {

class SplitResAutoReleasePool : public Platform::Component {
  public:
    using ComponentList = std::vector<Platform::Ref<Platform::Component>>;

    struct ResNode {
        int resKey = 0;
        AssetLoadPtr loadHandle;
        int manulayCount = 0;
        std::unique_ptr<ComponentList> attachedComponents;
    };

    // What a load hands back.
    class Handle {
      public:
        Handle() = default;
        Handle(int key, bool isAutoRelease, AssetLoadPtr load)
            : resKey_(key), isAutoRelease_(isAutoRelease), loadHandle_(std::move(load)) {}
        bool isComplete() const { return loadHandle_ && loadHandle_->isDone(); }
        bool isValid() const { return static_cast<bool>(loadHandle_); }
        int resKey() const { return resKey_; }
        bool isAutoRelease() const { return isAutoRelease_; }
        template <typename T>
        std::shared_ptr<T> GetRes() const {
            return loadHandle_ ? loadHandle_->Get<T>() : nullptr;
        }

      private:
        friend class SplitResAutoReleasePool;
        int resKey_ = 0;
        bool isAutoRelease_ = false;
        AssetLoadPtr loadHandle_;
    };

    SplitResAutoReleasePool();
    SplitResAutoReleasePool(const SplitResAutoReleasePool&) = delete;
    ~SplitResAutoReleasePool() override;

    static SplitResAutoReleasePool* instance() { return s_instance; }

    float autoReleaseTime = 10.0f;
    bool isAutoRelease = true;

    // With a null component: an empty handle, nothing loaded.
    template <typename T>
    Handle LoadResNode(int key, Platform::Component* attached) {
        if (!attached) return {};
        return Load(key, typeid(T), attached);
    }
    template <typename T>
    Handle LoadResNode(std::string_view url, Platform::Component* attached) {
        return LoadResNode<T>(Qk::StringMap::instance().GetKey(url), attached);
    }
    template <typename T>
    Handle LoadResNodeManual(int key) {
        return Load(key, typeid(T), nullptr);
    }
    template <typename T>
    Handle LoadResNodeManual(std::string_view url) {
        return LoadResNodeManual<T>(Qk::StringMap::instance().GetKey(url));
    }
    // One manual holder less for a manual handle whose key is still pooled (the count may go
    // below zero, as callers may give back more than they took); attached handles are ignored.
    void UnLoadManual(Handle& handle);

    // Loads attached to `attached`, waits until done, then calls back with the asset (null when
    // the load failed).
    template <typename T>
    Platform::Routine YieldLoadResNode(int key, Platform::Component* attached,
                                       std::function<void(std::shared_ptr<T>)> callback) {
        Handle h = LoadResNode<T>(key, attached);
        while (h.isValid() && !h.isComplete()) co_await Platform::NextFrame();
        if (callback) callback(h.GetRes<T>());
    }
    // Loads a sprite for `holder`, sets it as the holder's sprite, then calls back with it.
    template <typename TSprite, typename THolder>
    Platform::Routine YieldLoadSprite(int key, THolder* holder,
                                      std::function<void(std::shared_ptr<TSprite>)> callback = {}) {
        Platform::Ref<THolder> ref(holder);
        Handle h = LoadResNode<TSprite>(key, holder);
        while (h.isValid() && !h.isComplete()) co_await Platform::NextFrame();
        auto sprite = h.GetRes<TSprite>();
        if (ref) ref->SetSprite(sprite);
        if (callback) callback(sprite);
    }
    template <typename TMaterial, typename THolder>
    Platform::Routine YieldLoadMaterail(
        int key, THolder* holder, std::function<void(std::shared_ptr<TMaterial>)> callback = {}) {
        Platform::Ref<THolder> ref(holder);
        Handle h = LoadResNode<TMaterial>(key, holder);
        while (h.isValid() && !h.isComplete()) co_await Platform::NextFrame();
        auto material = h.GetRes<TMaterial>();
        if (ref) ref->SetMaterial(material);
        if (callback) callback(material);
    }

    // One release pass.
    void Clear();

    size_t assetCount() const { return resPool_.size(); }
    const ResNode* Find(int key) const;

  protected:
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    Handle Load(int key, std::type_index type, Platform::Component* attached);

    static inline SplitResAutoReleasePool* s_instance = nullptr;
    float currentAutoCheckTime_ = 0.0f;
    std::vector<int> removedKeyArray_;
    std::unordered_map<int, ResNode> resPool_;
};

}  // namespace UI
