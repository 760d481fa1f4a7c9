#pragma once
// The guide hand's mover: puts the hand on a start point and moves it to an end point over two
// seconds, again and again from the start, until the hand is hidden (deactivating the hand kills
// the move without completing it).
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Tutorial {

class Runner : public Platform::Component {
  public:
    static constexpr float kMoveSeconds = 2.0f;

    Runner() = default;
    Runner(const Runner& other) : Component(other) {}
    ~Runner() override;

    // Replaces the running move (if any) by a new endless start-to-end loop.
    void Apply(const glm::vec3& start, const glm::vec3& end);

    // The running move, or null.
    const std::shared_ptr<Platform::Tweener<glm::vec3>>& currentTween() const {
        return currentTween_;
    }

  protected:
    void OnDisable() override;

  private:
    void KillTween();
    std::shared_ptr<Platform::Tweener<glm::vec3>> currentTween_;
};

}  // namespace Tutorial
