#include "tutorial/TutorialActionSystem.h"

#include "battle/presentation/views/CameraEffects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/GameRoot.h"

namespace Tutorial {

TutorialActionSystem::TutorialActionSystem() = default;

TutorialActionSystem::~TutorialActionSystem() {
    Stop();
}

void TutorialActionSystem::Init(TutorialTriggerSystem& triggerSystem) {
    triggerSystem_ = &triggerSystem;
}

void TutorialActionSystem::Stop() {}

void TutorialActionSystem::AddAction(int id) {
    AddActionUnchecked(id);
}

void TutorialActionSystem::AddActionUnchecked(int id) {}

bool TutorialActionSystem::IsActionComplete() const {
    return true;
}

namespace {
Platform::GameObject* ChildNamed(Platform::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        Platform::Transform* child = parent->GetChild(i);
        if (child && child->gameObject() && child->gameObject()->name() == name)
            return child->gameObject();
    }
    return nullptr;
}
}  // namespace

Platform::GameObject* TutorialActionSystem::FindUIWithName(std::string_view uiName) {
    // The open panels are the grandchildren of the interface root (one child per window layer).
    Game::GameRoot* root = Game::GameRoot::s_instance();
    Platform::Transform* uiRoot = nullptr;
    if (root && root->staticCanvas) uiRoot = root->staticCanvas->transform()->parent();
    if (uiRoot) {
        for (int i = 0; i < uiRoot->childCount(); ++i)
            if (Platform::GameObject* found = ChildNamed(uiRoot->GetChild(i), uiName)) return found;
    }
    auto* blur = Battle::Presentation::BackgroundBlurManager::s_instance;
    if (blur && blur->topAttach) return ChildNamed(blur->topAttach.get(), uiName);
    return nullptr;
}

glm::vec3 TutorialActionSystem::ComputeUIWorldPosition(Platform::Transform* sceneTransform,
                                                       float zDepth) {
    return glm::vec3(0.0f, 0.0f, zDepth);
}

void TutorialActionSystem::SwapCurrentUsedDeckFromBagUI(Platform::Transform* cardBagUI,
                                                        const Lobby::CardBagModel& cardBagModel) {}

void TutorialActionSystem::SwapStrategistFromBagUI(Platform::Transform* cardBagUI) {}

void TutorialActionSystem::OnRun(GameEvents::SingleParaEvent<int> event) {}

}  // namespace Tutorial
