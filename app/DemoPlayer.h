#pragma once
// The demo run's player (the setting "demo.autoPlay", CLIENT_DEMO_AUTOPLAY=1): it plays as a
// person does, by pointer through the input system and the screens' own controls (taps and drags
// fed to the input device), so that a scripted match plays to its end without anyone at the
// window. At home it presses the Battle button. In a battle (one the Battle button started, or a
// running match the login or a reconnection entered), while the round is open and playback is
// idle, it opens a hand card's information once (REQ_ATTR_DATAS) and closes it when its lists are
// in; from round 2 on it presses the snap button and the king skill button once each and, with
// "demo.escape", Escape (confirming its tip); it drags a zone card to another zone once the server
// allows it (RSP_SYNC_CARD_MOVE), then the hand cards the energy allows onto the zones that take
// them (DemoPlayChoice.h), and presses End Turn (at once when little of the round is left). After
// the award it taps the result panel, the leave button and the battle-over screen's close button.
// Back home it prints that the match was played to its end and, with "demo.quitAfterMatch",
// quits. With "demo.shots" set to a folder (and a visible front end) it writes round1, drag,
// card-info, round6, result, leave and over .png there. Each action prints one "client: demo run
// ..." line.
namespace App {

// Creates the player when the setting asks for it (kept across scene loads).
void InstallDemoPlayer();

}  // namespace App
