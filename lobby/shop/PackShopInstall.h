#pragma once
// Connects the pack screen and the reveal to the lobby's draw answers, and the shop's card panel
// to the item window's card preview; keeps the pack and shop windows' classes in the link.
namespace Lobby {

void InstallPacksAndShopScreens();
void UninstallPacksAndShopScreens();

}  // namespace Lobby
