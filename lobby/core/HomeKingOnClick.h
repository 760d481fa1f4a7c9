#pragma once
// The king shown on the home screen: a tap plays its attack once, but only from its idle loop;
// whenever an animation completes the king returns to the idle loop. KingItem marks a king object
// in the lobby scene by its king id.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/controls/Button.h"

namespace Lobby {

// The skeleton animation of the king as the component uses it (the skeletal-animation player
// implements it; tests record).
class IKingSkeleton {
  public:
    virtual ~IKingSkeleton() = default;
    // The name of the animation on track 0 ("" when none).
    virtual std::string CurrentAnimationName() const = 0;
    virtual void SetAnimation(int track, const std::string& name, bool loop) = 0;
    // Called whenever an animation of the skeleton completes.
    Platform::Event<> complete;
};

class HomeKingOnClick : public Platform::Component {
  public:
    static constexpr const char* kIdle = "idle_main";
    static constexpr const char* kAttack = "atk_main";

    Platform::Ref<Platform::Button> mSpineBtn;
    // Not owned; set by the scene before the component starts and kept alive while it lives.
    IKingSkeleton* skeleton = nullptr;

    void SwitchSpineAnimation();
    void ResetSpineAnimation();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    Platform::ListenerToken completeToken_ = 0;
};

class KingItem : public Platform::Component {
  public:
    int32_t KingID = 0;
};

}  // namespace Lobby
