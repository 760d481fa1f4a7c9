#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace Platform {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

bool Component::CanStartRoutines() const { return gameObject_ && gameObject_->activeInHierarchy() && !destroying_; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (listIndex_ < 0 || destroying_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    Engine& engine = Engine::Current();
    if (value)
        engine.WakeComponent(this);
    else
        engine.DisableComponent(this);
}

namespace {
Routine InvokeAfter(std::function<void()> action, float delay) {
    co_await WaitForSeconds(delay);
    if (action) action();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> action, float delaySeconds) {
    return StartRoutine(InvokeAfter(std::move(action), delaySeconds));
}

}  // namespace Platform
