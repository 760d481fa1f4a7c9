#pragma once
// The demo run's player (the setting "demo.autoPlay", CLIENT_DEMO_AUTOPLAY=1): it does what a
// person would with the client's own controls so that a scripted match plays to its end without
// anyone at the window. At home it presses the Battle button once; in a battle, while the round
// is open and playback is idle, it plays the first hand card the energy allows into the first zone
// that takes it (one card every half second), then ends the round; once the award has arrived it
// leaves the battle as the leave button does. Each action prints one "client: demo run ..." line.
namespace App {

// Creates the player when the setting asks for it (kept across scene loads).
void InstallDemoPlayer();

}  // namespace App
