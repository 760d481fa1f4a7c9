#pragma once
// The composition root: fills the state table, installs the providers of the seams that the spine
// declares, registers the scenes of the states and builds the root object. The executable and the
// cold-start benchmark share it.
//
// Seams still on their do-nothing defaults (to be installed here as their layers land): tips,
// tutorial factory, lobby models and the view-model registry, player-data root, content
// system and channel SDK (ShellHooks), the gyroscope (UtilitySet::GameUtility::SetGyroscope), the
// canvases and the interface camera (GameRoot fields).
namespace Game {
class GameRoot;
}

namespace App {

// Everything before the first frame; returns the root (its creation steps have run).
Game::GameRoot* BuildClient();

}  // namespace App
