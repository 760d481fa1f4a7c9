/*
 * Connects a component to its object and to the current engine. State queries combine the
 * component's flags with the object's activity, while enabling and delayed calls are handed to the
 * engine, which runs the hooks and keeps the timers.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace Platform {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

// The enabled flag is left out on purpose: a disabled component on an active object may still
// start routines.
bool Component::CanStartRoutines() const {
    return gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new flag is kept even when no hook runs; the engine reads it when the object becomes
    // active.
    if (listIndex_ < 0 || destroying_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    Engine& engine = Engine::Current();
    if (value)
        engine.WakeComponent(this);
    else
        engine.DisableComponent(this);
}

std::uint64_t Component::Invoke(std::function<void()> action, float delaySeconds) {
    return Engine::Current().AddInvoke(this, std::move(action), delaySeconds, 0.0);
}

std::uint64_t Component::InvokeRepeating(std::function<void()> action, float delaySeconds,
                                         float repeatRate) {
    // The engine takes 0 as "no repeat", so a zero or negative rate gives a single call.
    return Engine::Current().AddInvoke(this, std::move(action), delaySeconds,
                                       repeatRate > 0.0f ? repeatRate : 0.0);
}

void Component::CancelInvoke(std::uint64_t token) {
    if (Engine* e = Engine::TryCurrent()) e->CancelInvokes(this, token);
}

void Component::CancelInvoke() {
    // Token 0 matches all delayed calls of this component. Without an engine there is nothing to
    // cancel, so TryCurrent is used instead of Current, which would abort.
    if (Engine* e = Engine::TryCurrent()) e->CancelInvokes(this, 0);
}

bool Component::IsInvoking() const {
    Engine* e = Engine::TryCurrent();
    return e && e->HasInvokes(this);
}

}  // namespace Platform
