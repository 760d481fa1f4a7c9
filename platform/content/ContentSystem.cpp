/*
 * Forwards static calls to one process-wide provider and one web image loader, each kept in a
 * function-local static and created on first use. Text loads and releases go through provider(),
 * which fills an empty slot with the folder default. bundles() and Pump look at the slots
 * directly, so neither creates anything.
 */
#include "platform/content/ContentSystem.h"

#include <utility>

#include "platform/content/BundleContentProvider.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/FolderContentProvider.h"

namespace Platform::Content {
namespace {

std::shared_ptr<IContentProvider>& Installed() {
    static std::shared_ptr<IContentProvider> provider;
    return provider;
}

std::unique_ptr<Web::WebTextureLoader>& WebLoader() {
    static std::unique_ptr<Web::WebTextureLoader> loader;
    return loader;
}

}  // namespace

std::filesystem::path ContentSystem::DefaultContentRoot() {
    return ContentRoot();
}

// Null empties the slot, and the next provider() call installs a fresh default. Release goes to
// whichever provider is installed at that moment, so release a provider's requests before swapping
// it out.
void ContentSystem::SetProvider(std::shared_ptr<IContentProvider> provider) {
    Installed() = std::move(provider);
}

std::shared_ptr<IContentProvider> ContentSystem::provider() {
    auto& p = Installed();
    if (!p) p = std::make_shared<FolderContentProvider>(DefaultContentRoot());
    return p;
}

std::shared_ptr<BundleContentProvider> ContentSystem::bundles() {
    return std::dynamic_pointer_cast<BundleContentProvider>(Installed());
}

TextAssetRequestPtr ContentSystem::LoadTextAsync(std::string_view address) {
    return provider()->LoadTextAsync(address);
}

void ContentSystem::Release(const TextAssetRequestPtr& request) {
    provider()->Release(request);
}

Web::WebTextureLoader& ContentSystem::webTextures() {
    auto& loader = WebLoader();
    if (!loader) loader = std::make_unique<Web::WebTextureLoader>();  // starts its worker thread
    return *loader;
}

std::shared_ptr<Web::WebTextureRequest> ContentSystem::DownloadTextureAsync(
    std::string url, Web::WebTextureLoader::Options options) {
    return webTextures().Load(std::move(url), options);
}

void ContentSystem::Pump() {
    // Held for the call, so a completion callback that swaps providers cannot free it mid-pump.
    if (auto p = Installed()) p->Pump();
    // Tests the slot instead of calling webTextures(), which would start a worker thread even in a
    // process that loads no web image.
    if (auto& loader = WebLoader()) loader->Pump();
}

}  // namespace Platform::Content
