#include "shell/login/ResUpdateLogic.h"

#include <algorithm>

#include "containers/GLog.h"
#include "platform/core/Engine.h"
#include "shell/login/LoginWindow.h"
#include "shell/utility/GameUtility.h"

namespace Login {

using Qk::GLog;

namespace {
ContentOp Done(int64_t size = 0) {
    auto op = std::make_shared<ContentUpdateOperation>();
    op->size = size;
    op->percentComplete = 1.0f;
    op->Finish();
    return op;
}
std::shared_ptr<IContentUpdateService>& Installed() {
    static std::shared_ptr<IContentUpdateService> service =
        std::make_shared<IContentUpdateService>();
    return service;
}
float FrameTime() {
    return static_cast<float>(Platform::Engine::Current().time().deltaTime);
}
}  // namespace

// Without a content server nothing has changed and nothing is to be downloaded.
ContentOp IContentUpdateService::CheckForCatalogUpdates() {
    return Done();
}
ContentOp IContentUpdateService::UpdateCatalogs(const std::vector<std::string>&) {
    return Done();
}
ContentOp IContentUpdateService::GetDownloadSize(const std::vector<std::string>&) {
    return Done();
}
ContentOp IContentUpdateService::DownloadDependencies(const std::vector<std::string>&) {
    return Done();
}

IContentUpdateService& ResUpdateLogic::service() {
    return *Installed();
}
void ResUpdateLogic::SetService(std::shared_ptr<IContentUpdateService> service) {
    Installed() = service ? std::move(service) : std::make_shared<IContentUpdateService>();
}

Platform::Routine ResUpdateLogic::ApplyResRefresh(LoginWindow* window,
                                                  std::function<void()> errorHandler) {
    Platform::Ref<LoginWindow> win(window);
    auto& content = service();
    if (auto* w = win.get(); w && w->uiResourceProgress)
        w->uiResourceProgress->SetText(
            UtilitySet::GameUtility::GetLanguageByKey(LoginWindow::LOGIN_VERSION_KEY));

    ContentOp check = content.CheckForCatalogUpdates();
    co_await std::static_pointer_cast<Platform::AsyncOperation>(check);
    GLog::LogError("CheckForCatalogUpdates ");
    float waitTime = 0.0f;
    bool ok = check && check->succeeded;
    if (!ok) {
        if (errorHandler) errorHandler();
    } else {
        if (!check->catalogs.empty()) {
            ContentOp update = content.UpdateCatalogs(check->catalogs);
            co_await std::static_pointer_cast<Platform::AsyncOperation>(update);
            GLog::LogError("UpdateCatalogs ");
        }
        int64_t downloadTotalSize = 0;
        std::vector<std::string> totalKeys;
        for (const auto& keys : content.LocatorKeys()) {
            ContentOp size = content.GetDownloadSize(keys);
            co_await std::static_pointer_cast<Platform::AsyncOperation>(size);
            GLog::LogError("GetDownloadSizeAsync ");
            if (!size || !size->exception.empty()) {
                if (errorHandler) errorHandler();
                co_return;
            }
            downloadTotalSize += size->size;
            if (downloadTotalSize > 0) totalKeys.insert(totalKeys.end(), keys.begin(), keys.end());
            content.Release(size);
        }
        GLog::LogError("Start download resources complete totalSize " +
                       std::to_string(downloadTotalSize));
        if (downloadTotalSize > 0) {
            bool isCancel = false;
            const auto reach = content.reachability();
            LoginWindow* w = win.get();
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
                if (errorHandler) errorHandler();
                co_return;
            }
            ContentOp download = content.DownloadDependencies(totalKeys);
            float lastPercent = 0.0f, elapsed = 0.0f, speed = 1048576.0f;
            while (download && !download->isDone()) {
                waitTime += FrameTime();
                if (!download->exception.empty()) {
                    if (errorHandler) errorHandler();
                    co_return;
                }
                elapsed += FrameTime();
                const float p = download->percentComplete;
                if (elapsed >= 1.0f) {
                    elapsed = 0.0f;
                    speed = (p - lastPercent) * static_cast<float>(downloadTotalSize);
                    lastPercent = p;
                }
                if (auto* live = win.get())
                    live->RefreshDownloadingProgress(p, speed, downloadTotalSize);
                co_await Platform::NextFrame();
            }
            if (download && !download->exception.empty()) {
                if (errorHandler) errorHandler();
                co_return;
            }
            content.Release(download);
        }
        GLog::LogError("Download resources complete");
    }
    content.Release(check);
    while (waitTime <= 2.0f) {
        waitTime += FrameTime();
        co_await Platform::NextFrame();
    }
    co_await Platform::NextFrame();
}

}  // namespace Login
