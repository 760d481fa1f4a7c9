#pragma once
// Connects the shop model to the lobby's answers (shop list, buy answer) and its first-login
// step; the always-on refresh push reaches it through the lobby model feeds.
namespace Lobby {

void InstallShop();
void UninstallShop();

}  // namespace Lobby
