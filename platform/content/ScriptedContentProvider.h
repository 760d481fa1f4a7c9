#pragma once
// A content provider for tests: each address has scripted bytes (or a failure) and a latency in
// pumps, including never. A request made before a pump is served by the `latency`-th pump after
// it (latency 1: the next pump; 0 counts as 1, since nothing completes inside the call);
// kNever leaves it pending until the script changes. Unscripted addresses fail "no such asset"
// after the default latency. Requests are reference counted per address like the real providers.
//
//   auto content = std::make_shared<ScriptedContentProvider>();
//   content->Set("UI/Login.prefab", "{...}", 3);       // completes on the third frame
//   content->SetLatency("UI/Slow.prefab", ScriptedContentProvider::kNever);
//   ContentSystem::SetProvider(content);
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/content/IContentProvider.h"

namespace Platform::Content {

class ScriptedContentProvider : public IContentProvider {
  public:
    static constexpr int kNever = -1;

    // Bytes of an address, served after `latency` pumps.
    void Set(const std::string& address, std::string bytes, int latency = 1);
    // A failure of an address, after `latency` pumps.
    void SetFailure(const std::string& address, std::string error, int latency = 1);
    // Changes only the latency; pending requests of the address count it from the change.
    void SetLatency(const std::string& address, int latency);
    void SetDefaultLatency(int latency) { defaultLatency_ = latency; }

    TextAssetRequestPtr LoadTextAsync(std::string_view address) override;
    void Release(const TextAssetRequestPtr& request) override;
    void Pump() override;

    // Requests made for an address so far.
    int loadCount(std::string_view address) const;
    // Unreleased requests of an address.
    int referenceCount(std::string_view address) const;
    size_t pendingCount() const { return pending_.size(); }

  private:
    struct Script {
        std::optional<std::string> bytes;  // none: fails with `error`
        std::string error = "no such asset";
        int latency = 1;
    };
    struct Pending {
        TextAssetRequestPtr request;
        int remaining;  // pumps left; kNever: waits
    };

    const Script& ScriptOf(std::string_view address) const;
    int LatencyOf(std::string_view address) const;

    std::map<std::string, Script, std::less<>> scripts_;
    int defaultLatency_ = 1;
    std::deque<Pending> pending_;
    std::map<std::string, int, std::less<>> loads_;
    std::map<std::string, int, std::less<>> references_;
    std::unordered_map<const TextAssetRequest*, std::string> issued_;
};

}  // namespace Platform::Content
