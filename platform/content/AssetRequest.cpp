/*
 * Runs typed loads on top of a provider's text requests: Start hooks the completion of the byte
 * request, decodes or reuses an asset there and then completes the typed request. The shared map
 * holds weak pointers, so the requests and their users own the assets, and an entry may outlive
 * its asset until it is replaced or erased. The map has no lock, so completions and releases must
 * not run concurrently.
 */
#include "platform/content/AssetRequest.h"

#include <map>
#include <utility>

#include "platform/log/Log.h"

namespace Platform::Content {
namespace {

// Decoded assets by (type, address), shared while some request holds them.
std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>>& Shared() {
    // The type is part of the key, so one address loaded as a texture and as a sprite gives two
    // entries.
    static std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>> shared;
    return shared;
}

}  // namespace

size_t AssetLoads::sharedCount() {
    size_t n = 0;
    for (const auto& [key, weak] : Shared()) n += !weak.expired();
    return n;
}

void AssetLoads::Start(const std::shared_ptr<IContentProvider>& provider,
                       const AssetRequestPtr& request, DecodeFn decode) {
    request->provider_ = provider;
    request->source_ = provider->LoadTextAsync(request->address());
    // The request owns its source, and the source holds this callback; a strong pointer here would
    // close a cycle.
    std::weak_ptr<AssetRequestBase> weak = request;
    request->source_->OnCompleted([weak, decode](AsyncOperation& done) {
        auto self = weak.lock();
        if (!self || self->isDone()) return;
        auto& source = static_cast<TextAssetRequest&>(done);
        if (self->released_) {
            self->status_ = LoadStatus::Failed;
            self->error_ = "released before it completed";
        } else if (!source.succeeded()) {
            self->status_ = LoadStatus::Failed;
            self->error_ = source.error();
        } else {
            const auto key = std::make_pair(self->type_, self->address_);
            // Indexing creates an empty entry for a new key; the erase below removes it again when
            // decoding fails.
            auto& slot = Shared()[key];
            std::shared_ptr<void> asset = slot.lock();
            std::string error;
            if (!asset) asset = decode(source.text(), self->address_, error);
            if (!asset) {
                self->status_ = LoadStatus::Failed;
                self->error_ = "cannot decode \"" + self->address_ + "\": " + error;
                Debug::LogError("Content: " + self->error_);
            } else {
                slot = asset;
                self->asset_ = std::move(asset);
                self->status_ = LoadStatus::Succeeded;
            }
            if (!self->asset_) Shared().erase(key);
        }
        // Comes after the status, error and asset are set, so code woken by the completion sees
        // the final result.
        self->Complete();
    });
}

void AssetLoads::Release(const AssetRequestPtr& request) {
    if (!request) return;
    if (request->released_) {
        Debug::LogWarning("Content: ignoring release of \"" + request->address() +
                          "\": already released");
        return;
    }
    request->released_ = true;
    const auto key = std::make_pair(request->type_, request->address_);
    // The request's own reference must go first, or the entry below could not be seen as expired.
    // If another holder remains, the entry stays and later loads still share it.
    request->asset_.reset();
    if (auto it = Shared().find(key); it != Shared().end() && it->second.expired())
        Shared().erase(it);
    // A provider that no longer exists has nothing to take back.
    if (auto provider = request->provider_.lock()) provider->Release(request->source_);
}

}  // namespace Platform::Content
