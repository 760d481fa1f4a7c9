#pragma once
// Fills the shell's and the records' seams with the lobby's pieces: the tip dialog behind the tip
// hook, the red-point tree behind the records' red-point seam and the order request of payments.
// The composition root calls it once at start-up.
namespace Lobby {

void InstallLobby();

}  // namespace Lobby
