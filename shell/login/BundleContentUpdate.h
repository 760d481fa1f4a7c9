#pragma once
// The content update over the real content system. The content server is named by the setting
// "content.baseUrl": the shutdown notice lives under that address and the catalogue and bundles
// under <baseUrl><CDNPathAdd>/ ("Assets", or "TestAssets" in test-package mode). Without the
// setting nothing is installed: the tables load from the content shipped with the client and the
// content update has nothing to download.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/BundleContentProvider.h"
#include "shell/ShellHooks.h"
#include "shell/login/ResUpdateLogic.h"

namespace Login {

// The update operations of a BundleContentProvider, passed through.
class BundleContentUpdateService final : public IContentUpdateService {
  public:
    explicit BundleContentUpdateService(std::shared_ptr<Platform::Content::BundleContentProvider> c)
        : content_(std::move(c)) {}

    std::shared_ptr<Platform::Content::CatalogueCheckOperation> CheckForCatalogUpdates() override;
    std::shared_ptr<Platform::Content::ContentOperation> UpdateCatalogs(
        const std::vector<std::string>& catalogs) override;
    std::vector<Platform::Content::ResourceLocator> resourceLocators() const override;
    std::shared_ptr<Platform::Content::DownloadSizeOperation> GetDownloadSize(
        const std::vector<std::string>& keys) override;
    std::shared_ptr<Platform::Content::DownloadOperation> DownloadDependencies(
        const std::vector<std::string>& keys) override;
    void AllowDownloadOnLoad() override { content_->SetDownloadOnLoad(true); }

    const std::shared_ptr<Platform::Content::BundleContentProvider>& content() const {
        return content_;
    }

  private:
    std::shared_ptr<Platform::Content::BundleContentProvider> content_;
};

// The catalogue and bundle address of the content server at `baseUrl` for the current content
// path: <baseUrl>/<CDNPathAdd>/.
[[nodiscard]] std::string ContentCatalogueUrl(const std::string& baseUrl);

// Installs the content system of the content server at `baseUrl`: a BundleContentProvider (cache
// under the persistent data folder) becomes the content system's provider, with the provider in
// force before it (the content shipped with the client) as its fallback, and serves the content
// update; the notice is fetched from `baseUrl`. Loads read the cached or shipped content and
// download nothing until the content update allows it (after the player's consent). Returns the
// provider's initialisation, or null and installs nothing when `baseUrl` is empty.
std::shared_ptr<Platform::Content::ContentOperation> InstallBundleContent(
    const std::string& baseUrl, const Platform::Content::BundleContentOptions& options = {});

// The content steps of start-up over the setting "content.baseUrl": step 2 installs the content
// system (after the test-package switch has chosen the content path), step 3 checks the catalogue
// once (the login's content update checks again and acts on the answer).
class ContentStartupServices : public Game::IStartupServices {
  public:
    std::shared_ptr<Platform::AsyncOperation> InitializeContent() override;
    std::shared_ptr<Platform::AsyncOperation> CheckForCatalogUpdates() override;
};

}  // namespace Login
