/*
 * Puts a downloadable content provider in front of the shipped content and connects the login's
 * update steps to it. InstallBundleContent shares one provider between ContentSystem, which serves
 * loads, and the update service, which downloads. ContentStartupServices must install before it
 * checks, because the check finds the provider through ContentSystem.
 */
#include "shell/login/BundleContentUpdate.h"

#include "containers/GLog.h"
#include "platform/app/Settings.h"
#include "platform/content/ContentSystem.h"
#include "shell/login/AddressableCDN.h"
#include "shell/net/NetUtility.h"

namespace Login {

namespace Content = Platform::Content;

// This and the four methods below forward without a null check, so the service needs a real
// provider.
std::shared_ptr<Content::CatalogueCheckOperation>
BundleContentUpdateService::CheckForCatalogUpdates() {
    return content_->CheckForCatalogUpdates();
}
std::shared_ptr<Content::ContentOperation> BundleContentUpdateService::UpdateCatalogs(
    const std::vector<std::string>& catalogs) {
    return content_->UpdateCatalogs(catalogs);
}
std::vector<Content::ResourceLocator> BundleContentUpdateService::resourceLocators() const {
    return content_->resourceLocators();
}
std::shared_ptr<Content::DownloadSizeOperation> BundleContentUpdateService::GetDownloadSize(
    const std::vector<std::string>& keys) {
    return content_->GetDownloadSizeAsync(keys);
}
std::shared_ptr<Content::DownloadOperation> BundleContentUpdateService::DownloadDependencies(
    const std::vector<std::string>& keys) {
    return content_->DownloadDependenciesAsync(keys);
}

std::string ContentCatalogueUrl(const std::string& baseUrl) {
    return Net::NetUtility::JoinUrl(baseUrl, Common::AddressableCDN::CDNPathAdd) + "/";
}

std::shared_ptr<Content::ContentOperation> InstallBundleContent(
    const std::string& baseUrl, const Content::BundleContentOptions& options) {
    if (baseUrl.empty()) return nullptr;
    Net::NetUtility::Instance().SetBaseUrl(baseUrl);
    Content::BundleContentOptions o = options;
    o.serverUrl = ContentCatalogueUrl(baseUrl);
    o.downloadOnLoad = false;  // the content update allows it
    if (!o.fallback) {
        // Read before SetProvider replaces it below; afterwards the new provider would become its
        // own fallback.
        o.fallback = Content::ContentSystem::provider();
        // A second installation keeps the first one's fallback, never a chain of bundle systems.
        if (auto bundles = Content::ContentSystem::bundles()) o.fallback = bundles->fallback();
    }
    // Logged before the options are moved into the provider on the next line.
    Qk::GLog::Log("content system: catalogue at " + o.serverUrl);
    auto content = std::make_shared<Content::BundleContentProvider>(std::move(o));
    Content::ContentSystem::SetProvider(content);
    ResUpdateLogic::SetService(std::make_shared<BundleContentUpdateService>(content));
    return content->InitializeAsync();
}

std::shared_ptr<Platform::AsyncOperation> ContentStartupServices::InitializeContent() {
    return InstallBundleContent(Platform::Settings::Get("content.baseUrl"));
}

std::shared_ptr<Platform::AsyncOperation> ContentStartupServices::CheckForCatalogUpdates() {
    auto bundles = Content::ContentSystem::bundles();
    // Null when no bundle provider is in force, as after an install with an empty address.
    if (!bundles) return nullptr;
    auto check = bundles->CheckForCatalogUpdates();
    // Captures a raw pointer because a shared one, held by the operation's own callback, would
    // keep the operation alive in a cycle. The error text is read before Release.
    check->OnCompleted([check = check.get()](Platform::AsyncOperation&) {
        if (!check->succeeded())
            Qk::GLog::LogWarning("content system: catalogue check failed: " + check->exception());
        check->Release();
    });
    return check;
}

}  // namespace Login
