#pragma once
// The seam between the client and whatever supplies its content. The client asks for text assets
// by address and gets a request that completes on a later frame; it hands each request back with
// Release when it no longer needs the text. Assets are reference counted per address: the text of
// an address is freed once every request for it has been released.
//
// Providers are driven by the frame loop through Pump (once per frame, on the main thread); a
// provider completes requests only inside Pump, never inside LoadTextAsync or Release. Test
// providers may complete their requests in any order over any number of frames.
#include <string_view>

#include "platform/content/TextAssetRequest.h"

namespace Platform::Content {

class IContentProvider {
  public:
    virtual ~IContentProvider() = default;

    // Starts loading the text asset at `address` (a catalogue key, see ContentAddress.h). Always
    // returns a request; a bad address or a missing asset completes it with a failed status.
    virtual TextAssetRequestPtr LoadTextAsync(std::string_view address) = 0;
    // Gives one request back; its text is dropped at once. A request released before it completed
    // still completes (failed) at a later pump, so nothing waiting on it hangs. Releasing a
    // request twice, or one made by another provider, is logged and ignored.
    virtual void Release(const TextAssetRequestPtr& request) = 0;
    // One frame's work: progress and complete requests.
    virtual void Pump() = 0;
};

}  // namespace Platform::Content
