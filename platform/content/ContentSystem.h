#pragma once
// The process-wide content provider and its entry points. The composition root installs a
// provider (a BundleContentProvider over the content server and its cache, a FolderContentProvider
// over the content folder, or a test's own); without one, the
// first use installs a FolderContentProvider over DefaultContentRoot(). The frame loop calls
// Pump() once per frame.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/content/AssetRequest.h"
#include "platform/content/IContentProvider.h"
#include "platform/web/WebTexture.h"

namespace Platform::Content {

class BundleContentProvider;

class ContentSystem {
  public:
    // The folder of the content shipped with the client (ContentRoot.h).
    static std::filesystem::path DefaultContentRoot();

    static void SetProvider(std::shared_ptr<IContentProvider> provider);
    static std::shared_ptr<IContentProvider> provider();
    // The installed provider when it is the bundle content system (catalogue, update check,
    // download size and download), else null.
    static std::shared_ptr<BundleContentProvider> bundles();

    static TextAssetRequestPtr LoadTextAsync(std::string_view address);
    static void Release(const TextAssetRequestPtr& request);
    // A typed load (AssetRequest.h) through the installed provider.
    template <class T>
    static std::shared_ptr<AssetRequest<T>> LoadAssetAsync(std::string_view address) {
        return AssetLoads::Load<T>(provider(), address);
    }
    static void Release(const AssetRequestPtr& request) { AssetLoads::Release(request); }
    // A web image into a texture (WebTexture.h), by the process-wide loader.
    static std::shared_ptr<Web::WebTextureRequest> DownloadTextureAsync(
        std::string url, Web::WebTextureLoader::Options options = {});
    static Web::WebTextureLoader& webTextures();
    // The provider's frame work, and the web image loader's once it exists.
    static void Pump();
};

}  // namespace Platform::Content
