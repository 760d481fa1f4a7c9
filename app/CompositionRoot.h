#pragma once
// The composition root: fills the state table, installs the providers of the seams that the spine
// declares, registers the scenes of the states and builds the root object. The executable and the
// cold-start benchmark share it.
//
// Seams and where they are installed (BuildClient, in this order): the state table and the
// battle's presentation and scene (here); the lobby (Lobby::InstallLobby: tips, the red-point
// store, the view models and reward dialog of the player data, the home screen, the order
// requests, the lobby screens with settings and the lobby model registry, red-point data, shop and
// card panels); the login state with the player-data root and the start-up services, which set up
// the content system and the channel SDK (InstallLoginRoad); the demo and guide players (settings
// only); the console's start-up wrapper; the tutorial factory and the card bag readers
// (Tutorial::InstallTutorial); the audio player; on the root object the interface camera, the
// background blur and the static canvas.
// Still on their do-nothing defaults: the gyroscope (UtilitySet::GameUtility::SetGyroscope; a
// desktop has none, so panels do not tilt) and the root's dynamic canvas (GameRoot.dynamicCanvas;
// no shipped object attaches to it).
namespace Game {
class GameRoot;
}

namespace App {

// Everything before the first frame; returns the root (its creation steps have run).
Game::GameRoot* BuildClient();

}  // namespace App
