#pragma once
// The demo run's new player (the setting "demo.followGuide", CLIENT_DEMO_FOLLOWGUIDE=1): it
// follows the guide as a person would, with pointer presses, moves and releases fed into the
// input system, never by calling the screens' handlers. At home it taps the match button once the
// guide waits for that tap. In the battle, once the round is open and neither playback nor the
// guide holds the game, it drags the card the guide hand points at along the hand's path (from
// the card to the zone's marker), plays the other cards it can afford into the first zone that
// takes them, and taps the end-turn button; after the award it taps the result panel and the
// leave button. Home again it waits until the server has closed the tutorial's series and the
// guide has switched the home screen back, logs out through the settings window, lets the
// demo login ("demo.autoLogin") sign in again and checks that the second login opens no series
// and goes straight home. Each step prints one "client: guide run ..." line; the end prints
// "client: guide run followed the guide to its end" or "client: guide run FAILED: <why>", and
// with "demo.quitAfterMatch" the client quits.
//
// With a shot taker (the window's --guide-shots), the player names each guide step it meets once
// (the guided home screen, the panel lifted above the guide overlay, each chat bubble, the guide
// hand at three points of its path, home again, the second login's home) and lets the frame be
// pictured before it goes on.
#include <functional>
#include <string>

namespace App {

// Creates the player when the setting asks for it (kept across scene loads).
void InstallGuidePlayer();

// Called with a step's name ("03-bubble-own") when the frame shows it; the taker pictures the
// frame at its end.
using GuideShotTaker = std::function<void(const std::string& step)>;
void SetGuideShotTaker(GuideShotTaker taker);

}  // namespace App
