/*
 * Moves a target along waypoints: Play rewinds, and each Update turns scaled time into a path
 * fraction and places the target with Evaluate until the fraction reaches 1.
 */
#include "platform/timeline/PathMagic.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace Platform {

void PathMagic::Start() {
    if (playOnStart) Play();
}

void PathMagic::Play() {
    elapsed_ = 0.0f;
    isPlaying_ = !waypoints.empty();
}

glm::vec3 PathMagic::Evaluate(float u) const {
    const glm::vec3 origin = transform()->position();
    if (waypoints.empty()) return origin;
    if (waypoints.size() == 1) return origin + waypoints[0].position;
    const float scaled = std::clamp(u, 0.0f, 1.0f) * float(waypoints.size() - 1);
    // With three waypoints u = 0.75 gives scaled 1.5, so segment 1 at t = 0.5. The cap keeps u = 1
    // on the last segment with t = 1.
    const size_t i = std::min(size_t(scaled), waypoints.size() - 2);
    const float t = scaled - float(i);
    const glm::vec3 a = waypoints[i].position;
    const glm::vec3 b = waypoints[i + 1].position;
    const glm::vec3 control = b + waypoints[i + 1].inTangent;  // quadratic: bends toward b
    const glm::vec3 p = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * control + t * t * b;
    return origin + p;
}

void PathMagic::Update() {
    if (!isPlaying_) return;
    elapsed_ += Time::deltaTime();
    // A zero duration jumps to the end in one update.
    const float u = duration > 0.0f ? elapsed_ / duration : 1.0f;
    if (Transform* moved = target_.get()) moved->SetPosition(Evaluate(u));
    if (u >= 1.0f) isPlaying_ = false;
}

}  // namespace Platform
