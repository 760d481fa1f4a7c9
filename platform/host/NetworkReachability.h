#pragma once
// How the device reaches the network, as the host reports it: not at all, over the mobile data
// network or over a local-area network. A desktop is on a local-area network unless the setting
// "network.reachability" says otherwise ("none", "mobile" or "lan"; anything else is logged and
// read as "lan"). Tests script the value with Set.
#include <optional>

namespace Platform {

enum class NetworkReachability {
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2,
};

class Network {
  public:
    [[nodiscard]] static NetworkReachability reachability();
    // A scripted value in force until Reset (or another Set).
    static void Set(NetworkReachability value);
    static void Reset();
};

}  // namespace Platform
