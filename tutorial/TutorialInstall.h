#pragma once
// Installs the tutorial into the spine: the root's tutorial factory makes a TutorialSystem.

namespace Tutorial {

void InstallTutorial();

}  // namespace Tutorial
