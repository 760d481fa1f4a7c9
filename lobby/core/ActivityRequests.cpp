/*
 * Picks the sender for a lobby request at each call, an installed override winning over the
 * registered proxy, and switches the home panel through the current lobby state.
 */
#include "lobby/core/ActivityRequests.h"

#include "containers/GLog.h"
#include "lobby/core/HomeMsgProxy.h"
#include "shell/GameRoot.h"

namespace Lobby {

namespace {
// Not owned: whoever installs a proxy must set this back to null before destroying it.
HomeMsgProxy* g_override = nullptr;
}

HomeMsgProxy* LobbyRequests::Proxy(std::string_view what) {
    HomeMsgProxy* proxy = g_override ? g_override : Game::GameRoot::GetProxy<HomeMsgProxy>();
    if (!proxy)
        Qk::GLog::LogWarningFormat("{0}: no lobby proxy; the request is not sent",
                                   std::string(what));
    return proxy;
}

void LobbyRequests::SetOverride(HomeMsgProxy* proxy) {
    g_override = proxy;
}

}  // namespace Lobby

#include "lobby/core/HomeState.h"

namespace Lobby {

void SetLobbyMainPanelActive(bool active) {
    HomeState* state = HomeState::instance();
    if (HomeManager* manager = state ? state->homeManager() : nullptr)
        manager->SetHomeMainActive(active);
}

}  // namespace Lobby
