#pragma once
// Connects the season pass, the task screen, the mail screen and the activity window to the
// lobby proxy's answers (a receiver of HomeReceivers) and to the always-on proxy's pushes (a set
// of the always-on models; other screens can add theirs to the same set).
#include <memory>

#include "shell/ShellHooks.h"

namespace Lobby {

// The models the always-on proxy feeds: every added set receives every push, in the order added.
// Installing makes the shell's registry hook hand out this fan-out.
class AlwaysOnModels {
  public:
    static void Add(std::shared_ptr<Game::ILobbyModels> models);
    static void Remove(const std::shared_ptr<Game::ILobbyModels>& models);
    // Installs the fan-out as the shell's lobby-model registry.
    static void Install();
};

// Adds the pass, task, mail and activity receivers and models (once).
void InstallActivityScreens();
// Removes what InstallActivityScreens added (tests).
void UninstallActivityScreens();

}  // namespace Lobby
