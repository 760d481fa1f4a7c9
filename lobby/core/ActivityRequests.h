#pragma once
// Where the pass, task, mail and activity models send their lobby requests: the proxy of the
// current lobby state, or the one a test installs. None outside the lobby (the request is then
// dropped with a warning naming it).
#include <string_view>

namespace Lobby {

class HomeMsgProxy;

class LobbyRequests {
  public:
    // The proxy to send through, or null (logged with `what`).
    [[nodiscard]] static HomeMsgProxy* Proxy(std::string_view what);
    // A proxy to use instead of the current state's (null: the state's again).
    static void SetOverride(HomeMsgProxy* proxy);
};

}  // namespace Lobby

namespace Lobby {

// Hides or shows the lobby's main panel (full-screen windows hide it while they are open); does
// nothing outside the lobby or without its manager.
void SetLobbyMainPanelActive(bool active);

}  // namespace Lobby
