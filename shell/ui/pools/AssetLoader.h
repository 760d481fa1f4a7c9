#pragma once
// Typed asset loads by address: object templates, sprites, materials, audio clips. A load is an
// AsyncOperation that completes on a later frame with the decoded asset (a std::shared_ptr of the
// asked type, held in a std::any) or fails with an error text; it is handed back with Release.
//
// The installed source does the work. The default one asks the content system for the address's
// text asset and turns the text into the asset with the decoder registered for the asked type
// (RegisterDecoder); the text request is held until the load is released, so the content
// system's reference count of the address follows the loads. A type without decoder fails with a
// clear error. Tests and a richer content system install their own source.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/routine/AsyncOperation.h"

namespace UI {

class AssetLoad : public Platform::AsyncOperation {
  public:
    AssetLoad(std::string address, std::type_index type)
        : address_(std::move(address)), type_(type) {}

    const std::string& address() const { return address_; }
    std::type_index type() const { return type_; }
    bool succeeded() const { return isDone() && asset_.has_value(); }
    const std::string& error() const { return error_; }
    bool released() const { return released_; }
    // The asset as T (the asked type), or null before success, after failure or release.
    template <typename T>
    std::shared_ptr<T> Get() const {
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&asset_)) return *p;
        if (auto* p = std::any_cast<std::shared_ptr<const T>>(&asset_))
            return std::const_pointer_cast<T>(*p);
        return nullptr;
    }
    const std::any& asset() const { return asset_; }

    // -- producer side: each load completes once --
    void Succeed(std::any asset);
    void Fail(std::string error);
    void MarkReleased();
    // Kept alive with the load (the default source's text request).
    std::shared_ptr<void> keep;

  private:
    std::string address_;
    std::type_index type_;
    std::any asset_;
    std::string error_;
    bool released_ = false;
};

using AssetLoadPtr = std::shared_ptr<AssetLoad>;

class IAssetSource {
  public:
    virtual ~IAssetSource() = default;
    // Never completes inside the call.
    virtual AssetLoadPtr Load(std::string_view address, std::type_index type) = 0;
    // Releasing twice is ignored.
    virtual void Release(const AssetLoadPtr& load) = 0;
};

class AssetLoader {
  public:
    // Turns a text asset into an asset of one type: the asset (a std::shared_ptr<T> in the any),
    // or an empty any with `error` set.
    using Decoder = std::function<std::any(const std::string& address, const std::string& text,
                                           std::string& error)>;

    static AssetLoadPtr Load(std::string_view address, std::type_index type) {
        return source().Load(address, type);
    }
    template <typename T>
    static AssetLoadPtr Load(std::string_view address) {
        return Load(address, typeid(T));
    }
    // Null loads are ignored.
    static void Release(const AssetLoadPtr& load);

    static void RegisterDecoder(std::type_index type, Decoder decoder);
    // Puts back the built-in decoders: PNG pictures as Platform::Texture2D and Platform::Sprite,
    // materials (their JSON form) as Platform::Material.
    static void RegisterDefaultDecoders();
    // Installs a source (null: the default one over the content system).
    static void SetSource(std::shared_ptr<IAssetSource> source);
    static IAssetSource& source();
};

}  // namespace UI
