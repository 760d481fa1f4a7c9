#pragma once
// A typed asynchronous load by address: the entry's bytes come from a content provider as a
// TextAssetRequest, and are decoded into the asset type (Assets.h) when they arrive, inside the
// provider's Pump, so the request completes on a later frame like every load.
//
//   auto clip = ContentSystem::LoadAssetAsync<AudioClip>("Sound/BGM/home.wav");
//   co_await clip;                      // in a routine
//   if (clip->succeeded()) Play(clip->asset());
//   ContentSystem::Release(clip);
//
// While requests of an address and type are held, they share one decoded asset. Released, a
// request drops its asset and hands its bytes back to the provider (which may unload the bundle).
// The untyped base serves holders that keep loads of several types (GetAsset<T>() reads null for
// another type).
#include <memory>
#include <string>
#include <typeindex>

#include "platform/content/Assets.h"
#include "platform/content/IContentProvider.h"

namespace Platform::Content {

class AssetRequestBase : public AsyncOperation {
  public:
    const std::string& address() const { return address_; }
    std::type_index type() const { return type_; }
    LoadStatus status() const { return status_; }
    bool succeeded() const { return status_ == LoadStatus::Succeeded; }
    const std::string& error() const { return error_; }
    bool isReleased() const { return released_; }

    template <class T>
    std::shared_ptr<T> GetAsset() const {
        if (type_ != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(asset_);
    }

  protected:
    AssetRequestBase(std::string address, std::type_index type)
        : address_(std::move(address)), type_(type) {}

  private:
    friend class AssetLoads;
    std::string address_;
    std::type_index type_;
    LoadStatus status_ = LoadStatus::None;
    std::string error_;
    bool released_ = false;
    std::shared_ptr<void> asset_;
    std::weak_ptr<IContentProvider> provider_;
    TextAssetRequestPtr source_;
};

template <class T>
class AssetRequest : public AssetRequestBase {
  public:
    explicit AssetRequest(std::string address)
        : AssetRequestBase(std::move(address), std::type_index(typeid(T))) {}
    // The decoded asset once succeeded; null before, after failure and after release.
    std::shared_ptr<T> asset() const { return GetAsset<T>(); }
};

using AssetRequestPtr = std::shared_ptr<AssetRequestBase>;

// The machinery behind ContentSystem::LoadAssetAsync, over any provider.
class AssetLoads {
  public:
    using DecodeFn = std::shared_ptr<void> (*)(std::string_view bytes, const std::string& name,
                                               std::string& error);

    template <class T>
    static std::shared_ptr<AssetRequest<T>> Load(const std::shared_ptr<IContentProvider>& provider,
                                                 std::string_view address);
    static void Release(const AssetRequestPtr& request);
    // Decoded assets currently shared (for tests).
    static size_t sharedCount();

  private:
    static void Start(const std::shared_ptr<IContentProvider>& provider,
                      const AssetRequestPtr& request, DecodeFn decode);
};

template <class T>
std::shared_ptr<AssetRequest<T>> AssetLoads::Load(const std::shared_ptr<IContentProvider>& provider,
                                                  std::string_view address) {
    auto request = std::make_shared<AssetRequest<T>>(std::string(address));
    Start(provider, request,
          [](std::string_view bytes, const std::string& name, std::string& error)
              -> std::shared_ptr<void> { return AssetDecoder<T>::Decode(bytes, name, error); });
    return request;
}

}  // namespace Platform::Content
