#pragma once
// Makes the battle state for the state table (the composition root and test fixtures fill the
// table's BATTLE entry with it) without including the state's routines.
#include <memory>

#include "shell/states/IGameStateNode.h"

namespace Battle {

std::unique_ptr<Game::IGameStateNode> CreateBattleState();

}  // namespace Battle
