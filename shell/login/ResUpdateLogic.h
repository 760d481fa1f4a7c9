#pragma once
// The content update before the login: the catalogue check, the download size of every location,
// the player's consent on mobile data or for a large download, and the download with progress and
// speed. Any failure or refusal calls the error action once; the update panel stays up at least
// about 2 seconds. The content system is reached through IContentUpdateService, which the
// composition root fills; without one there is nothing to update.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/AsyncOperation.h"
#include "platform/routine/Routine.h"

namespace Login {

class LoginWindow;

// One content operation: done, succeeded or failed with an exception text, percent complete.
class ContentUpdateOperation : public Platform::AsyncOperation {
  public:
    bool succeeded = true;
    std::string exception;              // empty: none
    float percentComplete = 0;          // 0 … 1
    int64_t size = 0;                   // a download-size query's answer
    std::vector<std::string> catalogs;  // a catalogue check's changed catalogues
    void Finish() { Complete(); }
};
using ContentOp = std::shared_ptr<ContentUpdateOperation>;

enum class NetworkReachability {
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2
};

class IContentUpdateService {
  public:
    virtual ~IContentUpdateService() = default;
    virtual ContentOp CheckForCatalogUpdates();
    virtual ContentOp UpdateCatalogs(const std::vector<std::string>& catalogs);
    // The keys of each resource locator, in the content system's order.
    virtual std::vector<std::vector<std::string>> LocatorKeys() { return {}; }
    virtual ContentOp GetDownloadSize(const std::vector<std::string>& keys);
    virtual ContentOp DownloadDependencies(const std::vector<std::string>& keys);
    virtual void Release(const ContentOp&) {}
    virtual NetworkReachability reachability() const {
        return NetworkReachability::ViaLocalAreaNetwork;
    }
};

class ResUpdateLogic {
  public:
    static constexpr int64_t s_fixedSize = 52428800;  // 50 MiB: larger downloads ask first

    static Platform::Routine ApplyResRefresh(LoginWindow* window,
                                             std::function<void()> errorHandler);
    static IContentUpdateService& service();
    static void SetService(std::shared_ptr<IContentUpdateService> service);
};

}  // namespace Login
