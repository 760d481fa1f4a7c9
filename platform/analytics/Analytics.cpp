/*
 * Keeps an in-memory record of analytics events behind one process-wide state. A successful start
 * opens the gate and stores the channel; events that arrive earlier are dropped with a warning.
 * One mutex guards every access, and readers get copies.
 */
#include "platform/analytics/Analytics.h"

#include <mutex>

#include "platform/log/Log.h"

namespace Platform {

namespace {
struct State {
    std::mutex mutex;
    bool started = false;
    std::string channel;
    std::vector<AnalyticsEvent> events;
};
// Built on first use, so calls made during static initialisation still find a constructed state.
State& TheState() {
    static State s;
    return s;
}
}  // namespace

void Analytics::Start(const std::string& appId, const std::string& accessKey,
                      const std::string& secretKey, const std::string& channel,
                      const std::string& serverUrl) {
    // A refused start returns before touching the state, so an earlier successful start stays in
    // force. A repeated successful start replaces the channel but keeps the recorded events.
    if (appId.empty()) {
        Debug::LogWarning("analytics not started: no application identifier is set");
        return;
    }
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.started = true;
    s.channel = channel;
    Debug::Log("analytics started, channel " + channel);
}

void Analytics::CustomEvent(const std::string& name, const std::string& propertiesJson) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.started) {
        Debug::LogWarning("analytics event before start: " + name);
        return;
    }
    s.events.push_back({name, propertiesJson});
}

bool Analytics::started() {
    std::lock_guard lock(TheState().mutex);
    return TheState().started;
}

std::string Analytics::channel() {
    std::lock_guard lock(TheState().mutex);
    return TheState().channel;
}

// The copy is made under the lock, so a caller can walk it while other threads add events.
std::vector<AnalyticsEvent> Analytics::recorded() {
    std::lock_guard lock(TheState().mutex);
    return TheState().events;
}

void Analytics::ResetForTests() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.started = false;
    s.channel.clear();
    s.events.clear();
}

}  // namespace Platform
