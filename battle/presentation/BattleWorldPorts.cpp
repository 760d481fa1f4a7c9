#include "battle/presentation/BattleWorldPorts.h"

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/BattleState.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "containers/GLog.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/windows/PopupUIManager.h"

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

BattleWorldPorts::~BattleWorldPorts() {
    if (s_current == performer_.get()) s_current = nullptr;
}

Platform::Routine BattleWorldPorts::StartPresentation(const std::vector<int32_t>& cardIds) {
    if (s_current == performer_.get()) s_current = nullptr;
    performer_ = std::make_unique<BattlePerformerManager>();
    s_current = performer_.get();
    return performer_->OnInit(cardIds);
}

Platform::Routine BattleWorldPorts::StopPresentation() {
    if (!performer_) return IBattlePorts::StopPresentation();
    return performer_->OnExit(true);
}

namespace {
constexpr std::string_view kMatchWaitWindow = "Lobby.MatchWaitUI";
}

bool BattleWorldPorts::IsMatchWaitShown() {
    const UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
    const auto* type = Framework::Core::ClassRegistry::Global().Find(kMatchWaitWindow);
    return popups && type && popups->IsShow(type);
}

void BattleWorldPorts::CloseMatchWait() {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->CloseType(kMatchWaitWindow);
}

bool BattleWorldPorts::IsBattleLoadingShown() {
    const UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
    const auto* type = Framework::Core::ClassRegistry::Global().Find(BattleLoadingUI::kWindowName);
    return !popups || !type || popups->IsShow(type) || !popups->IsRegistered(type);
}

void BattleWorldPorts::ShowBattleLoading() {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->Show(BattleLoadingUI::kWindowName);
}

void BattleWorldPorts::CloseBattleLoading() {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->CloseType(BattleLoadingUI::kWindowName);
}

void BattleWorldPorts::GameAwardFromSer(const msg::GameAward& award) {
    try {
        Framework::Core::ViewModelManager::Instance()
            .GetViewModel<BattleOverModel>()
            ->GameAwardFromSer(award);
    } catch (const std::exception& e) {
        Qk::GLog::LogError(std::string("battle: the award is not shown: ") + e.what());
    }
}

void InstallBattlePresentation() {
    LinkResultRegistrations();
    BattleMainLogic::SetNamedSystemLookup([](const BattleWorld& world) {
        return BattleNamedSystems{
            world.GetSystem<BattleCardRoleSystem>(), world.GetSystem<BattleCommandPlaySystem>(),
            world.GetSystem<BattleEffectSystem>(), world.GetSystem<BattlePlayTimeControlSystem>()};
    });
    BattleState::SetPerformerLookup([] { return BattleWorldPorts::CurrentPerformer(); });
    BattlePorts::Install(std::make_shared<BattleWorldPorts>());
}

}  // namespace Battle::Presentation
