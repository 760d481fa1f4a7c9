#pragma once
// Operations of the content system (catalogue initialisation, update check, catalogue update,
// download size, dependency download). Each is an AsyncOperation that completes on a later frame,
// inside the content system's Pump, with a status and, when it failed, an exception text.
// Operations are handed back with Release(); a released operation that has not completed yet
// still completes (failed, "released") so that nothing waiting on it hangs. Releasing twice is
// logged and ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/routine/AsyncOperation.h"

namespace Platform::Content {

enum class OperationStatus { None, Succeeded, Failed };

class ContentOperation : public AsyncOperation {
  public:
    explicit ContentOperation(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    OperationStatus status() const { return status_; }
    bool succeeded() const { return status_ == OperationStatus::Succeeded; }
    // Why it failed; empty while running and after success.
    const std::string& exception() const { return exception_; }
    bool hasException() const { return !exception_.empty(); }
    // 0..1 (1 once done).
    float percentComplete() const { return progress(); }
    bool isReleased() const { return released_; }
    void Release();

    // -- producer side (the content system) --
    void ReportProgress(float p) {
        if (!isDone() && p > progress()) SetProgress(p);
    }
    void Succeed() {
        if (isDone()) return;
        status_ = OperationStatus::Succeeded;
        Complete();
    }
    void Fail(std::string exception) {
        if (isDone()) return;
        status_ = OperationStatus::Failed;
        exception_ = std::move(exception);
        Complete();
    }

  private:
    std::string name_;
    OperationStatus status_ = OperationStatus::None;
    std::string exception_;
    bool released_ = false;
};

// The update check: the identifiers of the catalogues that changed on the server (empty when none).
class CatalogueCheckOperation : public ContentOperation {
  public:
    CatalogueCheckOperation() : ContentOperation("CheckForCatalogUpdates") {}
    std::vector<std::string> result;
    std::string serverHash;  // the catalogue hash the server published
};

// The download size of a set of keys: bytes still to fetch for the bundles they need (0 when all
// are cached).
class DownloadSizeOperation : public ContentOperation {
  public:
    DownloadSizeOperation() : ContentOperation("GetDownloadSizeAsync") {}
    int64_t result = 0;
};

// The download of the bundles that a set of keys needs, as one union.
class DownloadOperation : public ContentOperation {
  public:
    DownloadOperation() : ContentOperation("DownloadDependenciesAsync") {}
    uint64_t downloadedBytes() const { return downloaded_; }
    uint64_t totalBytes() const { return total_; }
    // Bytes per second since the download started (0 before the first byte).
    double bytesPerSecond() const { return speed_; }

    void SetTotals(uint64_t downloaded, uint64_t total, double speed) {
        if (downloaded > downloaded_) downloaded_ = downloaded;
        total_ = total;
        speed_ = speed;
        if (total > 0) ReportProgress(static_cast<float>(static_cast<double>(downloaded_) / total));
    }

  private:
    uint64_t downloaded_ = 0;
    uint64_t total_ = 0;
    double speed_ = 0.0;
};

}  // namespace Platform::Content
