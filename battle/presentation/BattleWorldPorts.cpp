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

Platform::Routine BattleWorldPorts::StartPresentation(const std::vector<int32_t>& cardIds) {
    performer_ = std::make_unique<BattlePerformerManager>();
    return performer_->OnInit(cardIds);
}

Platform::Routine BattleWorldPorts::StopPresentation() {
    if (!performer_) return IBattlePorts::StopPresentation();
    return performer_->OnExit(true);
}

void InstallBattlePresentation() {
    BattlePorts::Install(std::make_shared<BattleWorldPorts>());
}

}  // namespace Battle::Presentation
