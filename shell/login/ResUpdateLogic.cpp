/*
 * Runs the content update as one routine: check the catalogue, apply changed catalogues, add up
 * the download sizes, ask the player where needed, then download and show progress. All requests
 * go through one process-wide service object that SetService replaces; its base class answers each
 * with an operation that has already succeeded. A failure after the check ends the routine at
 * once, while a failed check still passes through the closing wait. Operations are released by
 * hand on each way out.
 */
#include "shell/login/ResUpdateLogic.h"

#include "containers/GLog.h"
#include "platform/core/Engine.h"
#include "shell/login/LoginWindow.h"
#include "shell/utility/GameUtility.h"

namespace Login {

using Qk::GLog;
namespace Content = Platform::Content;

namespace {
// Completes the operation before handing it out, so a caller can await it or read its default
// result straight away.
template <class Op>
std::shared_ptr<Op> Succeeded(std::shared_ptr<Op> op) {
    op->Succeed();
    return op;
}
// Built on first use, so the service exists however early it is asked for. Returned by reference
// so that SetService can replace the pointer itself.
std::shared_ptr<IContentUpdateService>& Installed() {
    static std::shared_ptr<IContentUpdateService> service =
        std::make_shared<IContentUpdateService>();
    return service;
}
float FrameTime() {
    return static_cast<float>(Platform::Engine::Current().time().deltaTime);
}
// Waits for any content operation (the routine awaits the base type).
Platform::Routine Await(std::shared_ptr<Content::ContentOperation> op) {
    co_await std::static_pointer_cast<Platform::AsyncOperation>(std::move(op));
}
// Skips null and already released operations, so the exit paths can call it without tracking what
// they hold.
void ReleaseIf(const std::shared_ptr<Content::ContentOperation>& op) {
    if (op && !op->isReleased()) op->Release();
}
}  // namespace

// Without a content server nothing has changed and nothing is to be downloaded.
std::shared_ptr<Content::CatalogueCheckOperation> IContentUpdateService::CheckForCatalogUpdates() {
    return Succeeded(std::make_shared<Content::CatalogueCheckOperation>());
}
std::shared_ptr<Content::ContentOperation> IContentUpdateService::UpdateCatalogs(
    const std::vector<std::string>&) {
    return Succeeded(std::make_shared<Content::ContentOperation>("UpdateCatalogs"));
}
std::shared_ptr<Content::DownloadSizeOperation> IContentUpdateService::GetDownloadSize(
    const std::vector<std::string>&) {
    return Succeeded(std::make_shared<Content::DownloadSizeOperation>());
}
std::shared_ptr<Content::DownloadOperation> IContentUpdateService::DownloadDependencies(
    const std::vector<std::string>&) {
    return Succeeded(std::make_shared<Content::DownloadOperation>());
}

// The reference is good only while the service stays installed or someone else holds it;
// SetService may drop the last owner.
IContentUpdateService& ResUpdateLogic::service() {
    return *Installed();
}
void ResUpdateLogic::SetService(std::shared_ptr<IContentUpdateService> service) {
    Installed() = service ? std::move(service) : std::make_shared<IContentUpdateService>();
}

Platform::Routine ResUpdateLogic::ApplyResRefresh(LoginWindow* window,
                                                  std::function<void()> errorHandler) {
    // Asked again through get() after waits and tested for null, as the window may go while the
    // routine is suspended.
    Platform::Ref<LoginWindow> win(window);
    // The service stays alive for the whole run even if another is installed meanwhile.
    const std::shared_ptr<IContentUpdateService> content = Installed();
    bool reported = false;
    const auto fail = [&] {
        if (!reported && errorHandler) errorHandler();
        reported = true;
    };
    if (auto* w = win.get(); w && w->uiResourceProgress)
        w->uiResourceProgress->SetText(
            UtilitySet::GameUtility::GetLanguageByKey(LoginWindow::LOGIN_VERSION_KEY));

    auto check = content->CheckForCatalogUpdates();
    co_await Await(check);
    GLog::LogError("CheckForCatalogUpdates ");
    // Counts only frames spent downloading and in the closing loop; the time of the check and the
    // size queries is not included.
    float waitTime = 0.0f;
    if (!check || !check->succeeded()) {
        fail();
    } else {
        if (!check->result.empty()) {
            auto update = content->UpdateCatalogs(check->result);
            co_await Await(update);
            GLog::LogError("UpdateCatalogs ");
            ReleaseIf(update);  // its result is not examined
        }
        int64_t downloadTotalSize = 0;
        std::vector<std::string> totalKeys;
        for (const auto& locator : content->resourceLocators()) {
            auto size = content->GetDownloadSize(locator.keys);
            co_await Await(size);
            GLog::LogError("GetDownloadSizeAsync ");
            if (!size || size->hasException()) {
                fail();
                ReleaseIf(size);
                ReleaseIf(check);
                co_return;
            }
            downloadTotalSize += size->result;
            // Keys are gathered once the running total is above zero. With sizes 0, 10 and 0, the
            // second and third locators' keys are passed on and the first one's are not.
            if (downloadTotalSize > 0)
                totalKeys.insert(totalKeys.end(), locator.keys.begin(), locator.keys.end());
            ReleaseIf(size);
        }
        GLog::LogError("Start download resources complete totalSize " +
                       std::to_string(downloadTotalSize));
        if (downloadTotalSize > 0) {
            // Lives in the coroutine's frame, so the prompt's callback can write to it by
            // reference while the routine is suspended.
            bool isCancel = false;
            const auto reach = content->reachability();
            LoginWindow* w = win.get();
            // Mobile data asks at any size above zero. On a local network exactly 52428800 bytes
            // asks and 52428799 does not.
            if (reach == NetworkReachability::ViaCarrierDataNetwork && w) {
                co_await w->ShowUpdateTipWindow([&isCancel] { isCancel = true; },
                                                LoginWindow::LOGIN_RESOURCE_MOBILE_NET_TIP_KEY,
                                                downloadTotalSize);
            } else if (reach == NetworkReachability::ViaLocalAreaNetwork && w &&
                       downloadTotalSize >= s_fixedSize) {
                co_await w->ShowUpdateTipWindow([&isCancel] { isCancel = true; },
                                                LoginWindow::LOGIN_RESOURCE_WIFI_TIP_KEY,
                                                downloadTotalSize);
            } else if (reach == NetworkReachability::NotReachable) {
                isCancel = true;
            }
            if (isCancel) {
                fail();
                ReleaseIf(check);
                co_return;
            }
            auto download = content->DownloadDependencies(totalKeys);
            // The initial speed is shown until the first second has passed. After that the speed
            // is the progress made since the last sample times the total: from 0.20 to 0.25 of
            // 1000000 bytes gives 50000.
            float lastPercent = 0.0f, elapsed = 0.0f, speed = kInitialSpeed;
            while (download && !download->isDone()) {
                waitTime += FrameTime();
                elapsed += FrameTime();
                const float p = download->percentComplete();
                if (elapsed >= 1.0f) {
                    elapsed = 0.0f;
                    speed = (p - lastPercent) * static_cast<float>(downloadTotalSize);
                    lastPercent = p;
                }
                if (auto* live = win.get())
                    live->RefreshDownloadingProgress(p, speed, downloadTotalSize);
                co_await Platform::NextFrame();
            }
            // A failed download completes with its exception.
            if (!download || download->hasException() || !download->succeeded()) {
                if (download) GLog::LogError("content download failed: " + download->exception());
                fail();
                ReleaseIf(download);
                ReleaseIf(check);
                co_return;
            }
            ReleaseIf(download);
        }
        GLog::LogError("Download resources complete");
        // Reached only after a successful check with the download finished or nothing to fetch; a
        // refusal or failure has returned before this.
        content->AllowDownloadOnLoad();
    }
    ReleaseIf(check);
    // Fills up the minimum display time: a download of 1.5 seconds leaves about half a second
    // here, one of 5 seconds leaves none.
    while (waitTime <= 2.0f) {
        waitTime += FrameTime();
        co_await Platform::NextFrame();
    }
    co_await Platform::NextFrame();
}

}  // namespace Login
