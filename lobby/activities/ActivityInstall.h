#pragma once
// Connects the season pass, the task screen, the mail screen and the activity window to the
// lobby proxy's answers (a receiver of HomeReceivers) and to the always-on proxy's pushes (a
// feed of LobbyModelFeeds).
namespace Lobby {

// Adds the pass, task, mail and activity receiver and feed (once).
void InstallActivityScreens();
// Removes what InstallActivityScreens added (tests).
void UninstallActivityScreens();

}  // namespace Lobby
