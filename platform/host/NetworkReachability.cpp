/*
 * Answers from the scripted value while there is one, and otherwise from the setting, which is
 * read again on every call, so a changed setting counts from the next call on.
 */
#include "platform/host/NetworkReachability.h"

#include <string>

#include "platform/app/Settings.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
std::optional<NetworkReachability>& Scripted() {
    // Built on first use and handed out by reference, so reading, Set and Reset all work on this
    // one value.
    static std::optional<NetworkReachability> value;
    return value;
}
}  // namespace

NetworkReachability Network::reachability() {
    if (const auto& scripted = Scripted()) return *scripted;
    const std::string setting = Settings::Get("network.reachability", "lan");
    if (setting == "none") return NetworkReachability::NotReachable;
    if (setting == "mobile") return NetworkReachability::ViaCarrierDataNetwork;
    if (setting != "lan") Debug::LogWarning("network.reachability: unknown value, using \"lan\"");
    return NetworkReachability::ViaLocalAreaNetwork;
}

void Network::Set(NetworkReachability value) {
    Scripted() = value;
}

void Network::Reset() {
    Scripted().reset();
}

}  // namespace Platform
