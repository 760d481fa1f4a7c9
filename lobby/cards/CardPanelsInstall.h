#pragma once
// The card and king panels in the lobby: the upgrade answer's receiver and the reward popup's
// card path.
#include <cstdint>

namespace Lobby {

// Adds the card panels' entry to the lobby's answer receivers (the upgrade answer).
void InstallCardPanels();
// The card panel for a card of a reward list: opened from the reward (buttons off, the window
// button behind the MMR gate); its close raises 20007 so the popup goes on. False (logged) when
// the card has no row or no fixed-window manager exists.
bool OpenRewardCardInfo(int32_t cardId);

}  // namespace Lobby
