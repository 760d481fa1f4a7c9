#pragma once
// Installs the tutorial into the spine: the root's tutorial factory makes a TutorialSystem, and
// the interface kit's button clicks reach the event centre as the guide's click events, and the
// guide's card bag re-orders read the lobby's card bag window.

namespace Tutorial {

void InstallTutorial();
// The card bag readers alone (part of InstallTutorial): the window's object name, its deck
// cells and card list content, and a card cell's card id.
void InstallCardBagReaders();

}  // namespace Tutorial
