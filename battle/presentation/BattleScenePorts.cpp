#include "battle/presentation/BattleScenePorts.h"

#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/ViewRegistrations.h"
#include "containers/GLog.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "shell/ui/templates/ObjectTemplate.h"

#include <typeinfo>

namespace Battle::Presentation {

namespace detail {
void LinkSceneRegistrations();
}

TimeScaleParams BattleScenePorts::ReadTimeScaleParams() {
    const BattleMainScene* scene = BattleSceneContext::mainScene();
    if (!scene) return {};
    const BattleGlobalParama& p = scene->globalParama;
    return {p.timeScaleCheckTime01, p.timeScaleCheckTime02, p.timeScaleMinValue,
            p.timeScaleMaxValue};
}

void BattleScenePorts::RefreshScore(const Data::ZoneScores& scores) {
    if (BattleMainScene* scene = BattleSceneContext::mainScene()) scene->RefreshScore(scores);
}

void BattleScenePorts::InitTemplateData() {
    if (BattleMainScene* scene = BattleSceneContext::mainScene()) scene->InitTemplateData();
}

void BattleScenePorts::PreHeatAnimations(int copies) {
    if (auto* collection = CardAnimationCollection::s_instance.get())
        collection->PreHeat(copies, BattleSceneContext::positionGetter());
}

void BattleScenePorts::ClearAnimations() {
    if (auto* collection = CardAnimationCollection::s_instance.get()) collection->Clear();
}

Platform::Routine BattleScenePorts::InitSceneAndHud() {
    static constexpr const char* kHudAddress = "UI/Battle/BattleMainUI.prefab";
    BattleMainScene* scene = BattleSceneContext::mainScene();
    if (!scene || scene->mainUI) co_return;
    if (!hudTemplate_) {
        auto request = Platform::Content::ContentSystem::LoadTextAsync(kHudAddress);
        co_await request;
        std::string error = request->succeeded() ? "" : request->error();
        if (request->succeeded())
            hudTemplate_ = UI::ObjectTemplate::Parse(kHudAddress, request->text(), error);
        Platform::Content::ContentSystem::Release(request);
        if (!hudTemplate_) {
            Qk::GLog::LogErrorFormat("battle HUD: \"{0}\" not made: {1}", kHudAddress, error);
            co_return;
        }
    }
    scene = BattleSceneContext::mainScene();  // the load took frames
    if (!scene || scene->mainUI) co_return;
    Platform::GameObject* hud = hudTemplate_->Instantiate();
    auto* ui = hud ? hud->GetComponent<BattleMainUI>() : nullptr;
    if (!ui) {
        Qk::GLog::LogErrorFormat("battle HUD: \"{0}\" has no BattleMainUI", kHudAddress);
        if (hud) Platform::Destroy(hud);
        co_return;
    }
    // Its buttons take pointer input through a raycaster on its canvas.
    if (!hud->GetComponent<Platform::GraphicRaycaster>())
        hud->AddComponent<Platform::GraphicRaycaster>();
    scene->mainUI = Platform::Ref<Platform::Component>(ui);
}

void BattleScenePorts::DisableHud() {
    BattleMainScene* scene = BattleSceneContext::mainScene();
    if (Platform::Component* hud = scene ? scene->mainUI.get() : nullptr)
        hud->gameObject()->SetActive(false);
}

void LinkBattleSceneRegistrations() {
    LinkViewRegistrations();
    detail::LinkSceneRegistrations();
    LinkResultRegistrations();  // the result panel's tap handler
    Platform::NamedLayers::Ensure();
}

void InstallBattleScene() {
    LinkBattleSceneRegistrations();
    // Only the do-nothing defaults are installed: the scene answers in their place.
    if (typeid(PresentationPorts::Get()) == typeid(IPresentationPorts))
        PresentationPorts::Install(std::make_shared<BattleScenePorts>());
}

}  // namespace Battle::Presentation
