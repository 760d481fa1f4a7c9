#pragma once
// Clips of tween animations set up in object templates, played by id: the core over one object's
// tween components, and the clip player that interface panels carry (the battle's card clips use
// the same core).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenAnimation.h"

namespace UI {

// The tween components on one object (not its children), in component order.
class DoTweenExCore {
  public:
    DoTweenExCore() = default;
    explicit DoTweenExCore(Platform::GameObject* go);

    // True without components; false when any component is gone, has no tween, or has a tween
    // that has not completed.
    [[nodiscard]] bool isComplete() const;
    // Every component's tween made anew (not playing yet), then restarted.
    void PlayNoNameSingleClip();
    // Restarts the components whose id is `id` (making their tween when needed); whether any
    // matched.
    bool PlaySingleClip(std::string_view id);
    const std::vector<Platform::Ref<Platform::TweenAnimation>>& animations() const {
        return animations_;
    }

  private:
    std::vector<Platform::Ref<Platform::TweenAnimation>> animations_;
};

// The clip player of a panel's animated object; complete at once for an id that no tween has.
class CommonDoTweenEx : public Platform::Component {
  public:
    void PlaySingleClip(const std::string& id);
    // Bound in the template as the completion event of the object's tweens.
    void OnPlayComplete() { isComplete_ = true; }
    [[nodiscard]] bool isComplete() const { return isComplete_; }
    const std::string& currentPlayId() const { return currentPlayId_; }

  protected:
    void Awake() override { tweenCore_ = DoTweenExCore(gameObject()); }

  private:
    bool isComplete_ = true;
    std::string currentPlayId_;
    DoTweenExCore tweenCore_;
};

}  // namespace UI
