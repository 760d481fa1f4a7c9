#pragma once
// The tutorial root the game root holds for one login: the action runner and the trigger matcher,
// started by the server's guide list. Dropping it (a return to the login state) stops the
// runner's routine and leaves the event centre.
#include <memory>

#include "shell/ShellHooks.h"
#include "tutorial/TutorialActionSystem.h"
#include "tutorial/TutorialTriggerSystem.h"

namespace Tutorial {

class TutorialSystem final : public Game::ITutorialSystem {
  public:
    // Creates the action runner, then the trigger matcher.
    TutorialSystem();
    ~TutorialSystem() override;

    TutorialActionSystem& actionSystem() { return *actionSystem_; }
    TutorialTriggerSystem& triggerSystem() { return *triggerSystem_; }

    // The runner first, then the matcher with the open series of the list.
    void Start(const msg::GuideList& guideList) override;
    // Kept for callers that expect it; the tutorial has nothing to clear.
    void Clear() {}
    bool IsIdle() const override;
    void OpenTrigger(int seriesId) override;
    void CloseTrigger(int seriesId) override;
    // Stops the runner's routine and removes every handler (outside the centre's delivery).
    void Shutdown() override;

  private:
    std::unique_ptr<TutorialActionSystem> actionSystem_;
    std::unique_ptr<TutorialTriggerSystem> triggerSystem_;
};

}  // namespace Tutorial
