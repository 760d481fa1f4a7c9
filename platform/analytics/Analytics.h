#pragma once
// The analytics service as the client uses it: started once with the application's credentials
// and the channel's name, then custom events with JSON properties. This build records what it is
// given (tests and the developer console read it) and sends nothing anywhere. Credentials are
// kept only to show that a start happened; they are never logged.
#include <string>
#include <vector>

namespace Platform {

struct AnalyticsEvent {
    std::string name;
    std::string properties;  // a JSON object as text
};

class Analytics {
  public:
    // A start without an application identifier is refused with a log line.
    static void Start(const std::string& appId, const std::string& accessKey,
                      const std::string& secretKey, const std::string& channel,
                      const std::string& serverUrl);
    // Ignored (with a warning) before a start.
    static void CustomEvent(const std::string& name, const std::string& propertiesJson);

    [[nodiscard]] static bool started();
    [[nodiscard]] static std::string channel();
    [[nodiscard]] static std::vector<AnalyticsEvent> recorded();
    static void ResetForTests();
};

}  // namespace Platform
