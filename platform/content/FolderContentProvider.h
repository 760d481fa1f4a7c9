#pragma once
// Content from a local folder: the address "Config/CardConfig" is the file
// <root>/Config/CardConfig.txt (rules in ContentAddress.h). Requests made before a Pump are served
// by that Pump, in the order they were made, so a request made during frame N completes during the
// pump of frame N+1 at the earliest. Each pump reads at most `readBudgetPerPump` bytes of new files
// (at least one file), so many large assets spread over several frames; an address already loaded
// is served from memory without reading again.
//
// Failures (bad address, missing or unreadable file, file above `maxAssetBytes`) complete the
// request with LoadStatus::Failed and an error text, with one log line; they never throw.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/content/IContentProvider.h"

namespace Platform::Content {

class FolderContentProvider : public IContentProvider {
  public:
    struct Options {
        size_t readBudgetPerPump = 8u << 20;
        size_t maxAssetBytes = 64u << 20;
    };

    explicit FolderContentProvider(std::filesystem::path root);
    FolderContentProvider(std::filesystem::path root, Options options);

    TextAssetRequestPtr LoadTextAsync(std::string_view address) override;
    void Release(const TextAssetRequestPtr& request) override;
    void Pump() override;

    const std::filesystem::path& root() const { return root_; }
    // Requests not yet completed.
    size_t pendingCount() const { return queue_.size(); }
    // Unreleased requests of an address (0 when none).
    int referenceCount(std::string_view address) const;
    // Whether the text of an address is held in memory.
    bool isLoaded(std::string_view address) const;

  private:
    struct Entry {
        int references = 0;
        std::shared_ptr<const std::string> text;
    };
    struct Issued {
        std::string address;
        bool holdsReference = false;
    };

    void Serve(const TextAssetRequestPtr& request, size_t& bytesRead);

    std::filesystem::path root_;
    Options options_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::deque<TextAssetRequestPtr> queue_;
    std::unordered_map<const TextAssetRequest*, Issued> issued_;  // made here, not released
};

}  // namespace Platform::Content
