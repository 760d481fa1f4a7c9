#pragma once
// The login road of the client: the real login state, the login scene with its window, the
// channel SDK bridge over the host activity, and the player records behind the spine's seams.
namespace App {

void InstallLoginRoad();

}  // namespace App
