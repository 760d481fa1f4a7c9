#pragma once
// Settings of the client that do not belong in source: credentials, keys, addresses of services.
// A setting is read from the value set in the process (by the composition root or a test), else
// from the environment variable CLIENT_<NAME> (the name upper-cased, '.' and '-' as '_'), else
// the caller's default. Values are never logged here.
#include <string>
#include <string_view>

namespace Platform {

class Settings {
  public:
    [[nodiscard]] static std::string Get(std::string_view name, std::string_view fallback = {});
    static void Set(std::string_view name, std::string value);
    static void Clear();  // forgets every value set in the process
    // The environment variable a setting is read from ("analytics.appId" → CLIENT_ANALYTICS_APPID).
    [[nodiscard]] static std::string EnvironmentName(std::string_view name);
};

}  // namespace Platform
