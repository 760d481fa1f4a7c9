#pragma once
// Where fired triggers queue their guide actions. The action runner implements it; the matcher's
// tests put a recording queue in its place.

namespace Tutorial {

class TutorialActionQueue {
  public:
    virtual ~TutorialActionQueue() = default;
    // Queues one guide action by id (does nothing while the guide switch is off).
    virtual void AddAction(int id) = 0;
};

}  // namespace Tutorial
