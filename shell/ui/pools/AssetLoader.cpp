/*
 * Carries typed loads from an address to a decoded asset. AssetLoader passes each call to the
 * installed source; the default one starts a text request, and its completion callback looks up
 * the decoder by type and ends the load through Succeed or Fail. The decoder table and the
 * installed source are shared by the whole process and made on first use.
 */
#include "shell/ui/pools/AssetLoader.h"

#include <unordered_map>

#include "platform/content/Assets.h"
#include "platform/content/ContentSystem.h"

namespace UI {

// The first outcome wins. A load already released still completes here but keeps no asset, so
// succeeded() stays false.
void AssetLoad::Succeed(std::any asset) {
    if (isDone()) return;
    if (!released_) asset_ = std::move(asset);
    Complete();
}

void AssetLoad::Fail(std::string error) {
    if (isDone()) return;
    // Set ahead of Complete, so that whoever is told of the end can read the error.
    error_ = std::move(error);
    Complete();
}

void AssetLoad::MarkReleased() {
    released_ = true;
    asset_.reset();
}

namespace {

// Pictures (PNG) decode as textures and as sprites over the whole texture; materials from their
// JSON form.
template <typename T>
std::any DecodeAsset(const std::string& address, const std::string& bytes, std::string& error) {
    std::shared_ptr<T> asset = Platform::Content::AssetDecoder<T>::Decode(bytes, address, error);
    // A null pointer put into the any would give it a value and pass as success, so failure
    // returns an empty any.
    if (!asset) return {};
    return asset;
}

using DecoderMap = std::unordered_map<std::type_index, AssetLoader::Decoder>;

void AddDefaultDecoders(DecoderMap& decoders) {
    decoders[typeid(Platform::Texture2D)] = &DecodeAsset<Platform::Texture2D>;
    decoders[typeid(Platform::Sprite)] = &DecodeAsset<Platform::Sprite>;
    decoders[typeid(Platform::Material)] = &DecodeAsset<Platform::Material>;
}

DecoderMap& Decoders() {
    static DecoderMap decoders = [] {
        DecoderMap made;
        AddDefaultDecoders(made);
        return made;
    }();
    return decoders;
}

// Text assets of the content system, decoded on completion.
class ContentAssetSource final : public IAssetSource {
  public:
    AssetLoadPtr Load(std::string_view address, std::type_index type) override {
        auto load = std::make_shared<AssetLoad>(std::string(address), type);
        auto text = Platform::Content::ContentSystem::LoadTextAsync(address);
        load->keep = text;
        // The load owns the request through keep; a weak pointer in the callback keeps the request
        // from owning the load in return.
        std::weak_ptr<AssetLoad> weak = load;
        text->OnCompleted([weak](Platform::AsyncOperation&) {
            auto load = weak.lock();
            if (!load || load->released() || !load->keep) return;
            auto* request = static_cast<Platform::Content::TextAssetRequest*>(load->keep.get());
            if (!request->succeeded()) {
                load->Fail(request->error().empty() ? "load failed" : request->error());
                return;
            }
            // Looked up at completion, so a decoder registered after Load was called still counts.
            auto it = Decoders().find(load->type());
            if (it == Decoders().end()) {
                load->Fail("no decoder for the asked asset type");
                return;
            }
            std::string error;
            std::any asset = it->second(load->address(), request->text(), error);
            if (!asset.has_value()) {
                load->Fail(error.empty() ? "the asset cannot be decoded" : error);
                return;
            }
            load->Succeed(std::move(asset));
        });
        return load;
    }

    void Release(const AssetLoadPtr& load) override {
        if (!load || load->released()) return;
        // Marked first, so a completion that runs from here on stops at its released test.
        load->MarkReleased();
        auto text = std::static_pointer_cast<Platform::Content::TextAssetRequest>(load->keep);
        if (text) Platform::Content::ContentSystem::Release(text);
        load->keep.reset();
    }
};

std::shared_ptr<IAssetSource>& Installed() {
    static std::shared_ptr<IAssetSource> source;
    return source;
}

}  // namespace

void AssetLoader::Release(const AssetLoadPtr& load) {
    if (load) source().Release(load);
}

void AssetLoader::RegisterDecoder(std::type_index type, Decoder decoder) {
    if (decoder) Decoders()[type] = std::move(decoder);
}

void AssetLoader::RegisterDefaultDecoders() {
    // The three built-in entries are overwritten; decoders of other types stay.
    AddDefaultDecoders(Decoders());
}

void AssetLoader::SetSource(std::shared_ptr<IAssetSource> source) {
    Installed() = std::move(source);
}

IAssetSource& AssetLoader::source() {
    auto& s = Installed();
    // Also reached after SetSource with null. The returned reference is good until the next
    // SetSource, which may destroy the source.
    if (!s) s = std::make_shared<ContentAssetSource>();
    return *s;
}

}  // namespace UI
