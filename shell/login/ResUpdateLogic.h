#pragma once
// The content update before the login: the catalogue check, the download size of every location,
// the player's consent on mobile data or for a large download, and the download with progress and
// speed. Any failure or refusal calls the error action once; the update panel stays up at least
// about 2 seconds. The content system is reached through IContentUpdateService, which start-up
// fills (BundleContentUpdate.h); without one there is nothing to update.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Catalogue.h"
#include "platform/content/ContentOperation.h"
#include "platform/host/NetworkReachability.h"
#include "platform/routine/Routine.h"

namespace Login {

class LoginWindow;

using NetworkReachability = Platform::NetworkReachability;

// The content system's update operations. Every operation completes on a later frame (or at once)
// and is handed back with its own Release(). The base class is the service without a content
// server: nothing changed, no locators, nothing to download.
class IContentUpdateService {
  public:
    virtual ~IContentUpdateService() = default;
    virtual std::shared_ptr<Platform::Content::CatalogueCheckOperation> CheckForCatalogUpdates();
    virtual std::shared_ptr<Platform::Content::ContentOperation> UpdateCatalogs(
        const std::vector<std::string>& catalogs);
    // The locators with their keys, in the content system's order.
    virtual std::vector<Platform::Content::ResourceLocator> resourceLocators() const { return {}; }
    virtual std::shared_ptr<Platform::Content::DownloadSizeOperation> GetDownloadSize(
        const std::vector<std::string>& keys);
    // The union of the keys' dependencies.
    virtual std::shared_ptr<Platform::Content::DownloadOperation> DownloadDependencies(
        const std::vector<std::string>& keys);
    virtual NetworkReachability reachability() const { return Platform::Network::reachability(); }
    // The update is through (downloaded with the player's consent, or nothing to download): from
    // now on loads may download what the cache lacks. Until then they read the cached or shipped
    // content, so nothing but the catalogue is fetched before the player agrees.
    virtual void AllowDownloadOnLoad() {}
};

class ResUpdateLogic {
  public:
    static constexpr int64_t s_fixedSize = 52428800;  // 50 MiB: larger downloads ask first
    static constexpr float kInitialSpeed = 1048576.0f;

    static Platform::Routine ApplyResRefresh(LoginWindow* window,
                                             std::function<void()> errorHandler);
    static IContentUpdateService& service();
    // Null: back to the service without a content server.
    static void SetService(std::shared_ptr<IContentUpdateService> service);
};

}  // namespace Login
