#pragma once
// A path component: a list of waypoints (positions local to the path's object, each with an
// in-tangent) along which it moves a target object over `duration` seconds of scaled time once
// played. Timelines point it at the object to move and override its waypoints for the length of
// a clip (the battle's path clips).
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Platform {

class Transform;

class PathMagic : public Component {
  public:
    struct Waypoint {
        glm::vec3 position{0.0f};
        glm::vec3 inTangent{0.0f};  // relative to the waypoint; bends the segment arriving here
    };

    std::vector<Waypoint> waypoints;
    float duration = 1.0f;
    bool playOnStart = false;

    void SetTarget(Transform* target) { target_ = Ref<Transform>(target); }
    [[nodiscard]] Transform* target() const { return target_.get(); }
    // The playing flag: while set the target follows the path.
    [[nodiscard]] bool isPlaying() const { return isPlaying_; }
    void SetPlaying(bool playing) { isPlaying_ = playing; }
    // From the start of the path.
    void Play();
    void Stop() { isPlaying_ = false; }
    [[nodiscard]] float elapsed() const { return elapsed_; }
    // The world position at path fraction u in [0, 1]; the path object's position without
    // waypoints.
    [[nodiscard]] glm::vec3 Evaluate(float u) const;

  protected:
    void Start() override;
    void Update() override;

  private:
    Ref<Transform> target_;
    bool isPlaying_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace Platform
