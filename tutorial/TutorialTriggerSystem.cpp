#include "tutorial/TutorialTriggerSystem.h"

#include "tutorial/TutorialActionQueue.h"

namespace Tutorial {

TutorialTriggerSystem::~TutorialTriggerSystem() {
    Unsubscribe();
}

void TutorialTriggerSystem::Init(TutorialActionQueue& actionSystem,
                                 const msg::GuideList& guideList) {
    actionSystem_ = &actionSystem;
}

void TutorialTriggerSystem::Unsubscribe() {}
void TutorialTriggerSystem::OpenTrigger(int32_t seriesId) {}
void TutorialTriggerSystem::CloseTrigger(int32_t seriesId) {}
void TutorialTriggerSystem::OpenTriggerId(int32_t id) {}
void TutorialTriggerSystem::CloseTriggerId(int32_t id) {}
void TutorialTriggerSystem::OnRun(OneValueEvent event) {}
void TutorialTriggerSystem::OnRun(TwoValueEvent event) {}

int32_t TutorialTriggerSystem::GetCardPower(uint64_t cardHandle) {
    return 0;
}

bool TutorialTriggerSystem::CheckSelfWin(uint64_t cardHandle) {
    return false;
}

const TutorialTriggerSystem::NodeList* TutorialTriggerSystem::NodesOf(EEventType listKey) const {
    return nullptr;
}

}  // namespace Tutorial
