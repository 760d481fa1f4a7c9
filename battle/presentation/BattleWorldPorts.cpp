#include "battle/presentation/BattleWorldPorts.h"

#include "battle/presentation/BattleSystems.h"

namespace Battle::Presentation {

void BattleWorldPorts::OnBeginCatch() {
    if (auto* control = BattleWorld::GetSys<BattlePlayTimeControlSystem>()) control->OnBeginCatch();
}

void BattleWorldPorts::OnEndCatch() {
    if (auto* control = BattleWorld::GetSys<BattlePlayTimeControlSystem>()) control->OnEndCatch();
}

void BattleWorldPorts::PreDestroyBackCards(std::span<const int32_t> guids) {
    if (auto* roles = BattleWorld::GetSys<BattleCardRoleSystem>())
        roles->cardDestroyPreProcessArray.insert(roles->cardDestroyPreProcessArray.end(),
                                                 guids.begin(), guids.end());
}

void InstallBattlePresentation() {
    BattlePorts::Install(std::make_shared<BattleWorldPorts>());
}

}  // namespace Battle::Presentation
