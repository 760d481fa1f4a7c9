#pragma once
// The always-on proxy's lobby models behind the shell's model-registry hook. Each lobby screen
// family adds one feed (an ILobbyModels overriding only its own entries: the home screen's feed
// takes activities, level, rank, season and cards; others take mail, shop, rank ladder and pass)
// and every call goes to each feed in the order they were added. Feeds fetch their view models
// from the registry at each call, so after a return to login the fresh instances are fed.
#include <memory>

#include "shell/ShellHooks.h"

namespace Lobby {

class LobbyModelFeeds {
  public:
    // Installs the registry hook unless it is already the installed one.
    static void Install();
    // Adds a feed once; a null feed is ignored.
    static void Add(std::shared_ptr<Game::ILobbyModels> feed);
    static void Remove(const std::shared_ptr<Game::ILobbyModels>& feed);
};

}  // namespace Lobby
