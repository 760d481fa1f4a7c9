/*
 * Serves scripted results to content requests after a countdown of pumps. LoadTextAsync only
 * queues a request and counts it, and Pump later decides its outcome from the script in force at
 * that moment. Release updates the counts and marks the request but leaves it queued, so it still
 * completes. The table of issued requests is what tells a valid release from a repeated or foreign
 * one.
 */
#include "platform/content/ScriptedContentProvider.h"

#include "platform/content/ContentAddress.h"

namespace Platform::Content {

namespace {
// kNever is negative, so it has to be let through before the clamp: 0 becomes 1, 3 stays 3, and
// kNever stays as it is.
int Normalised(int latency) {
    return latency == ScriptedContentProvider::kNever ? latency : std::max(latency, 1);
}
}  // namespace

void ScriptedContentProvider::Set(const std::string& address, std::string bytes, int latency) {
    scripts_[address] = Script{std::move(bytes), {}, Normalised(latency)};
    // The script already holds the latency; this call is for requests still pending, whose
    // countdown restarts.
    SetLatency(address, latency);
}

void ScriptedContentProvider::SetFailure(const std::string& address, std::string error,
                                         int latency) {
    scripts_[address] = Script{std::nullopt, std::move(error), Normalised(latency)};
    SetLatency(address, latency);
}

void ScriptedContentProvider::SetLatency(const std::string& address, int latency) {
    // An address without a script gets one here, with no bytes and the default error, so it still
    // fails but after its own latency.
    scripts_[address].latency = Normalised(latency);
    for (auto& p : pending_)
        if (p.request->address() == address) p.remaining = Normalised(latency);
}

const ScriptedContentProvider::Script& ScriptedContentProvider::ScriptOf(
    std::string_view address) const {
    // Static because a reference to it is returned.
    static const Script unscripted;
    auto it = scripts_.find(address);
    return it == scripts_.end() ? unscripted : it->second;
}

int ScriptedContentProvider::LatencyOf(std::string_view address) const {
    auto it = scripts_.find(address);
    return it == scripts_.end() ? Normalised(defaultLatency_) : it->second.latency;
}

TextAssetRequestPtr ScriptedContentProvider::LoadTextAsync(std::string_view address) {
    auto request = std::make_shared<TextAssetRequest>(std::string(address));
    ++loads_[request->address()];
    ++references_[request->address()];
    issued_.emplace(request.get(), request->address());
    pending_.push_back({request, LatencyOf(address)});
    return request;
}

void ScriptedContentProvider::Release(const TextAssetRequestPtr& request) {
    if (!request) return;
    auto it = issued_.find(request.get());
    if (it == issued_.end()) {
        LogIgnoredRelease(*request);
        return;
    }
    if (auto r = references_.find(it->second); r != references_.end() && --r->second <= 0)
        references_.erase(r);
    // Forgetting the request makes a second release of it take the ignored path above.
    issued_.erase(it);
    request->MarkReleased();
}

void ScriptedContentProvider::Pump() {
    std::deque<TextAssetRequestPtr> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // With latency 3 the count goes 2, 1, 0 and the third pump serves the request. kNever is
        // tested first so that it is not decremented.
        if (it->remaining != kNever && --it->remaining <= 0) {
            due.push_back(std::move(it->request));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Completed after the bookkeeping, so callbacks may load and release freely.
    for (auto& request : due) {
        // Looked up now and not when the request was made, so a script changed in the meantime
        // decides the result.
        const Script& script = ScriptOf(request->address());
        if (request->isReleased()) {
            request->Fail("released before it completed");
        } else if (const std::string problem = AddressProblem(request->address());
                   !problem.empty()) {
            request->Fail("cannot load \"" + request->address() +
                          "\": refused address: " + problem);
        } else if (script.bytes) {
            request->Succeed(*script.bytes);
        } else {
            request->Fail("cannot load \"" + request->address() + "\": " + script.error);
        }
    }
}

int ScriptedContentProvider::loadCount(std::string_view address) const {
    auto it = loads_.find(address);
    return it == loads_.end() ? 0 : it->second;
}

int ScriptedContentProvider::referenceCount(std::string_view address) const {
    auto it = references_.find(address);
    return it == references_.end() ? 0 : it->second;
}

}  // namespace Platform::Content
