#pragma once
// Connects the home screen family (decks and card bag, activities and daily boxes, the header
// model, the match-wait popup) to the lobby proxy's answers and to the always-on proxy's model
// calls. Called once from the lobby's install.
namespace Lobby {

void InstallHome();

}  // namespace Lobby
