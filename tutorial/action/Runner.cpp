/*
 * Keeps at most one endless move on its object: a running one is killed before a new one starts,
 * on disable and on destruction.
 */
#include "tutorial/action/Runner.h"

#include "platform/core/Transform.h"

namespace Tutorial {

Runner::~Runner() {
    KillTween();
}

void Runner::Apply(const glm::vec3& start, const glm::vec3& end) {
    KillTween();
    transform()->SetPosition(start);
    currentTween_ = Platform::Tweens::Move(transform(), end, kMoveSeconds);
    currentTween_->From(start);
    currentTween_->SetLoops(-1, Platform::LoopType::Restart);
}

void Runner::OnDisable() {
    KillTween();
}

void Runner::KillTween() {
    // Makes repeated kills harmless, such as disabling and then destroying.
    if (!currentTween_) return;
    currentTween_->Kill(false);
    currentTween_.reset();
}

}  // namespace Tutorial
