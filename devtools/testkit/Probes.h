#pragma once
// Small probes that scenes place by hand: the content paths logged at start, a readme marker, and
// the empty target of hot-fix patch tests.
#include "platform/core/Component.h"

namespace DevTools {

// Logs the content system's runtime folder and the persistent data folder when it starts.
class TestContentPaths : public Platform::Component {
  protected:
    void Start() override;
};

// A marker with no behaviour (a scene's note for developers).
class ReadMe : public Platform::Component {};

// A single empty method that hot-fix patch tests replace.
class HotFixTestTarget {
  public:
    void Run() {}
};

}  // namespace DevTools
