/*
 * Serves text requests from files through a queue that Pump works off in order. LoadTextAsync only
 * records the request and takes a reference on its address; the file is read in Serve, and
 * requests for the same address share the text kept in its entry. Release drops that reference,
 * and the last one removes the entry.
 */
#include "platform/content/FolderContentProvider.h"

#include <utility>

#include "platform/content/ContentAddress.h"
#include "platform/log/Log.h"

namespace Platform::Content {

FolderContentProvider::FolderContentProvider(std::filesystem::path root)
    : FolderContentProvider(std::move(root), Options{}) {}

FolderContentProvider::FolderContentProvider(std::filesystem::path root, Options options)
    : root_(std::move(root)), options_(options) {}

TextAssetRequestPtr FolderContentProvider::LoadTextAsync(std::string_view address) {
    auto request = std::make_shared<TextAssetRequest>(std::string(address));
    // A refused address is still queued, so its failure arrives from Pump like any other, but it
    // takes no reference and creates no entry.
    Issued issued{std::string(address), IsValidAddress(address)};
    if (issued.holdsReference) ++entries_[issued.address].references;
    issued_.emplace(request.get(), std::move(issued));
    queue_.push_back(request);
    return request;
}

void FolderContentProvider::Release(const TextAssetRequestPtr& request) {
    if (!request) return;
    auto it = issued_.find(request.get());
    if (it == issued_.end()) {
        LogIgnoredRelease(*request);
        return;
    }
    const Issued issued = std::move(it->second);
    issued_.erase(it);
    request->MarkReleased();
    if (!issued.holdsReference) return;
    auto entry = entries_.find(issued.address);
    if (entry != entries_.end() && --entry->second.references <= 0) entries_.erase(entry);
}

void FolderContentProvider::Pump() {
    size_t bytesRead = 0;
    // Only requests made before this pump; those made by completion callbacks wait for the next.
    for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
        const TextAssetRequestPtr& front = queue_.front();
        const bool needsRead =
            !front->isReleased() && !isLoaded(front->address()) && IsValidAddress(front->address());
        // Requiring bytesRead > 0 lets the first file through even if the budget is 0. Stopping
        // here, not skipping ahead, keeps completions in request order.
        if (needsRead && bytesRead > 0 && bytesRead >= options_.readBudgetPerPump) break;
        // Taken off the queue before it is served, because a completion callback may append to
        // queue_. `front` must not be used after the pop.
        TextAssetRequestPtr request = std::move(queue_.front());
        queue_.pop_front();
        Serve(request, bytesRead);
    }
}

void FolderContentProvider::Serve(const TextAssetRequestPtr& request, size_t& bytesRead) {
    const std::string& address = request->address();
    if (request->isReleased()) {
        request->Fail("released before it completed");
        return;
    }
    if (const std::string problem = AddressProblem(address); !problem.empty()) {
        const std::string error = "cannot load \"" + address + "\": refused address: " + problem;
        Debug::LogError("Content: " + error);
        request->Fail(error);
        return;
    }
    auto entry = entries_.find(address);
    if (entry == entries_.end()) {  // cannot happen while the request holds its reference
        request->Fail("internal: no entry for \"" + address + "\"");
        return;
    }
    if (!entry->second.text) {
        std::string text, error;
        // A failed read adds nothing to bytesRead and leaves the entry without text, so a later
        // request for the address tries the file again.
        if (!ReadAsset(root_, address, options_.maxAssetBytes, text, error)) {
            const std::string message = "cannot load \"" + address + "\": " + error;
            Debug::LogError("Content: " + message);
            request->Fail(message);
            return;
        }
        bytesRead += text.size();
        entry->second.text = std::make_shared<const std::string>(std::move(text));
    }
    // Kept as the last step: a completion callback may release this request and erase the entry,
    // which would leave `entry` dangling.
    request->Succeed(entry->second.text);
}

int FolderContentProvider::referenceCount(std::string_view address) const {
    auto it = entries_.find(address);
    return it == entries_.end() ? 0 : it->second.references;
}

bool FolderContentProvider::isLoaded(std::string_view address) const {
    auto it = entries_.find(address);
    return it != entries_.end() && it->second.text != nullptr;
}

}  // namespace Platform::Content
