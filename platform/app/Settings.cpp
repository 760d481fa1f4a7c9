/*
 * Keeps settings in one process-wide map behind a mutex, with the environment and the caller's
 * default as fallbacks in Get.
 */
#include "platform/app/Settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace Platform {

namespace {
struct Store {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

// "log-level.x2" becomes CLIENT_LOG_LEVEL_X2; the cast to unsigned char is needed because toupper
// is undefined for negative values.
std::string Settings::EnvironmentName(std::string_view name) {
    std::string env = "CLIENT_";
    for (char c : name)
        env += (c == '.' || c == '-')
                   ? '_'
                   : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

std::string Settings::Get(std::string_view name, std::string_view fallback) {
    {
        auto& s = TheStore();
        std::lock_guard lock(s.mutex);
        // A value set to the empty string still counts as set and hides the environment.
        if (auto it = s.values.find(name); it != s.values.end()) return it->second;
    }
    // An empty variable is treated like an unset one.
    if (const char* env = std::getenv(EnvironmentName(name).c_str()); env && *env) return env;
    return std::string(fallback);
}

void Settings::Set(std::string_view name, std::string value) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values[std::string(name)] = std::move(value);
}

void Settings::Clear() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.clear();
}

}  // namespace Platform
