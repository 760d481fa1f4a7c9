#pragma once
// The battle scene is a data file ("Scenes/BattleScene.json") over the registered components. This
// routine reads it from the content system and registers it with the scene manager under
// "BattleScene", so the battle state's load by name builds it; a missing or malformed file is
// logged and leaves any earlier registration in place.
#include <memory>
#include <string>

#include "platform/routine/Routine.h"

namespace Battle::Presentation {

inline constexpr const char* kBattleSceneAddress = "Scenes/BattleScene.json";
inline constexpr const char* kBattleSceneName = "BattleScene";

// `registered` (when given) tells whether the scene was registered.
Platform::Routine RegisterBattleSceneFromContent(std::string address = kBattleSceneAddress,
                                                 std::shared_ptr<bool> registered = nullptr);

}  // namespace Battle::Presentation
