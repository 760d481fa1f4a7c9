#pragma once
// Connects the home screen family (decks and card bag, activities and daily boxes, the header
// model, the match-wait popup) to the lobby proxy's answers and to the always-on proxy's model
// calls. Called once from the lobby's install.
namespace Platform {
class SceneManager;
}

namespace Lobby {

void InstallHome();
// The interface root of the window managers (its canvas, scaler and root match, window layers
// kept to the safe area), the event system with the client's input module and the sprite
// holders' release pool: each made once, when missing.
void EnsureInterfaceRoot();
// Registers "HomeScene" from the built-in scene file "Scenes/HomeScene" (the home screen's
// layout); false, with a line, when the file is missing or malformed.
bool RegisterHomeScene(Platform::SceneManager& scenes);

}  // namespace Lobby
