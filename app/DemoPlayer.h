#pragma once
// The demo run's player (the setting "demo.autoPlay", CLIENT_DEMO_AUTOPLAY=1): it does what a
// person would with the client's own controls so that a scripted match plays to its end without
// anyone at the window. At home it presses the Battle button once. In a battle (one the Battle
// button started, or a running match the login or a reconnection entered, played on from the
// snapshot's round), while the round is open, playback is idle and no server message is held, it
// plays the first hand card the energy allows into the first zone that takes it (one card every
// half second), then ends the round; once the award has arrived it leaves the battle as the leave
// button does. Back home after that it prints that the match was played to its end and, with
// "demo.quitAfterMatch", quits. Each action prints one "client: demo run ..." line.
namespace App {

// Creates the player when the setting asks for it (kept across scene loads).
void InstallDemoPlayer();

}  // namespace App
