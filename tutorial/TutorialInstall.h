#pragma once
// Installs the tutorial into the spine: the root's tutorial factory makes a TutorialSystem, and
// the interface kit's button clicks reach the event centre as the guide's click events.

namespace Tutorial {

void InstallTutorial();

}  // namespace Tutorial
