/*
 * Forwards the battle's presentation calls to the scene root, the clip collection and the window
 * managers. Each is looked up at the moment of the call, and a call whose target does not exist
 * does nothing, so these ports can be installed before the scene is there. The last two functions
 * keep the component registrations linked and put the ports in place.
 */
#include "battle/presentation/BattleScenePorts.h"

#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/playback/PlaybackPorts.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/InfoParameters.h"
#include "battle/presentation/views/ViewRegistrations.h"
#include "platform/core/NamedLayers.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SingleModeUIManager.h"

#include <typeinfo>

namespace Battle::Presentation {

namespace detail {
// Defined beside the scene's class registrations; calling it is what ties that object file into
// the program.
void LinkSceneRegistrations();
}

TimeScaleParams BattleScenePorts::ReadTimeScaleParams() {
    const BattleMainScene* scene = BattleSceneContext::mainScene();
    if (!scene) return {};
    const BattleGlobalParama& p = scene->globalParama;
    // Filled by position, so the order here must stay that of the fields in TimeScaleParams: both
    // times, then the minimum and the maximum.
    return {p.timeScaleCheckTime01, p.timeScaleCheckTime02, p.timeScaleMinValue,
            p.timeScaleMaxValue};
}

void BattleScenePorts::RefreshScore(const Data::ZoneScores& scores) {
    if (BattleMainScene* scene = BattleSceneContext::mainScene()) scene->RefreshScore(scores);
}

void BattleScenePorts::InitTemplateData() {
    if (BattleMainScene* scene = BattleSceneContext::mainScene()) scene->InitTemplateData();
}

// The clips get the position source as it is at this call, which is null until
// BattleSceneContext::Bind has run.
void BattleScenePorts::PreHeatAnimations(int copies) {
    if (auto* collection = CardAnimationCollection::s_instance.get())
        collection->PreHeat(copies, BattleSceneContext::positionGetter());
}

void BattleScenePorts::ClearAnimations() {
    if (auto* collection = CardAnimationCollection::s_instance.get()) collection->Clear();
}

void BattleScenePorts::LeaveBattleWindows() {
    // The two window managers are tested separately, so the single-mode window is cleared even
    // when there is no fixed-window manager.
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) {
        const auto& registry = Framework::Core::ClassRegistry::Global();
        for (const char* window : {KingInfoBase::kBattleKingInfoUI, CardInfoUI::kBattleCardInfoUI,
                                   BattleOverUI::kWindowName}) {
            // Windows are named by string and resolved to their registered type, which is what the
            // manager is keyed by.
            const auto* type = registry.Find(window);
            if (fixed->IsRegistered(type)) fixed->ClearCurrentShow(type);
        }
    }
    if (UI::SingleModeUIManager* single = UI::SingleModeUIManager::Instance())
        single->ClearCurrentShow();
}

void LinkBattleSceneRegistrations() {
    LinkViewRegistrations();
    detail::LinkSceneRegistrations();
    LinkResultRegistrations();  // the result panel's tap handler
    Platform::NamedLayers::Ensure();
}

// The typeid test compares the dynamic type of the installed ports, so it matches the plain base
// class alone. Any derived ports, such as a test's own, are left in place, though the
// registrations are linked in either case.
void InstallBattleScene() {
    LinkBattleSceneRegistrations();
    // Only the do-nothing defaults are installed: the scene answers in their place.
    if (typeid(PresentationPorts::Get()) == typeid(IPresentationPorts))
        PresentationPorts::Install(MakeBattlePorts());
}

}  // namespace Battle::Presentation
