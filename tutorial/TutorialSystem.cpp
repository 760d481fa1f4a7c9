/*
 * Owns the action runner and the trigger matcher and forwards the root's calls to them; idleness
 * is asked of the runner alone.
 */
#include "tutorial/TutorialSystem.h"

namespace Tutorial {

TutorialSystem::TutorialSystem()
    : actionSystem_(std::make_unique<TutorialActionSystem>()),
      triggerSystem_(std::make_unique<TutorialTriggerSystem>()) {}

TutorialSystem::~TutorialSystem() {
    Shutdown();
}

void TutorialSystem::Start(const msg::GuideList& guideList) {
    // The runner is set up first, because the matcher's Init takes it as the queue for fired
    // actions.
    actionSystem_->Init(*triggerSystem_);
    triggerSystem_->Init(*actionSystem_, guideList);
}

bool TutorialSystem::IsIdle() const {
    return actionSystem_->IsActionComplete();
}

void TutorialSystem::OpenTrigger(int seriesId) {
    triggerSystem_->OpenTrigger(seriesId);
}

void TutorialSystem::CloseTrigger(int seriesId) {
    triggerSystem_->CloseTrigger(seriesId);
}

void TutorialSystem::Shutdown() {
    actionSystem_->Stop();
    triggerSystem_->Unsubscribe();
}

}  // namespace Tutorial
