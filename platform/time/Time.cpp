/*
 * Answers frame-time queries by reading the current engine's TimeState at the time of the call, so
 * nothing is cached here. The getters narrow the engine's doubles to float or pass them on
 * unchanged, and fall back to fixed values when no engine is current. The two setters write
 * straight into that same state and do nothing without an engine.
 */
#include "platform/time/Time.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace Platform {

namespace {
const TimeState* State() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    const TimeState* t = State();
    if (!t) return 0.0f;
    return static_cast<float>(t->inFixedStep ? t->fixedDeltaTime : t->deltaTime);
}
float Time::unscaledDeltaTime() {
    const TimeState* t = State();
    return t ? static_cast<float>(t->unscaledDeltaTime) : 0.0f;
}
float Time::time() {
    // Prefer the double form for long sessions: near 100000 seconds neighbouring floats are about
    // 0.008 s apart.
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    const TimeState* t = State();
    if (!t) return 0.0;
    // Switches on the same flag as deltaTime(), so both describe the same clock inside a fixed
    // step.
    return t->inFixedStep ? t->fixedTime : t->time;
}
float Time::unscaledTime() {
    return static_cast<float>(unscaledTimeAsDouble());
}
double Time::unscaledTimeAsDouble() {
    const TimeState* t = State();
    return t ? t->unscaledTime : 0.0;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
    Engine* e = Engine::TryCurrent();
    return e ? e->realtimeSinceStartup() : 0.0;
}
float Time::timeScale() {
    const TimeState* t = State();
    return t ? static_cast<float>(t->timeScale) : 1.0f;
}
void Time::SetTimeScale(float scale) {
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    // The negated test also catches NaN, which fails every comparison; -2, NaN and infinity all
    // become 0.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 0.0f;
    e->mutableTime().timeScale = scale;
}
float Time::fixedDeltaTime() {
    const TimeState* t = State();
    return t ? static_cast<float>(t->fixedDeltaTime) : 0.02f;
}
void Time::SetFixedDeltaTime(float seconds) {
    Engine* e = Engine::TryCurrent();
    // Unlike the time scale, a bad step is ignored and the old one kept, so the step never becomes
    // 0 here.
    if (!e || !(seconds > 0.0f) || !std::isfinite(seconds)) return;
    e->mutableTime().fixedDeltaTime = seconds;
}
float Time::fixedTime() {
    const TimeState* t = State();
    return t ? static_cast<float>(t->fixedTime) : 0.0f;
}
long Time::frameCount() {
    const TimeState* t = State();
    return t ? t->frameCount : 0;
}
bool Time::inFixedTimeStep() {
    const TimeState* t = State();
    return t && t->inFixedStep;
}

}  // namespace Platform
