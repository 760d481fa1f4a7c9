#pragma once
// The king shown on the home screen: a tap plays its attack once, but only from its idle loop;
// whenever an animation completes the king returns to the idle loop. KingItem marks a king object
// in the lobby scene by its king id. Both are placed on the home king's figure template.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/controls/Button.h"

namespace Platform {
class SkeletonAnimation;
}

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

// The skeletal-animation player behind the interface: track 0's name, its animations, and its
// completions raised as the skeleton's.
class SkeletonAnimationKing : public IKingSkeleton {
  public:
    explicit SkeletonAnimationKing(Platform::SkeletonAnimation& animation);
    ~SkeletonAnimationKing() override;
    SkeletonAnimationKing(const SkeletonAnimationKing&) = delete;
    SkeletonAnimationKing& operator=(const SkeletonAnimationKing&) = delete;

    std::string CurrentAnimationName() const override;
    void SetAnimation(int track, const std::string& name, bool loop) override;

  private:
    Platform::Ref<Platform::SkeletonAnimation> animation_;
    Platform::ListenerToken completeToken_ = 0;
};

class HomeKingOnClick : public Platform::Component {
  public:
    static constexpr const char* kIdle = "idle_main";
    static constexpr const char* kAttack = "atk_main";

    Platform::Ref<Platform::Button> mSpineBtn;
    // The king's figure as the template sets it; the component drives it through `skeleton`.
    Platform::Ref<Platform::SkeletonAnimation> mSkeletonAnimation;
    // Not owned; when none is set before the component starts, the one over mSkeletonAnimation.
    IKingSkeleton* skeleton = nullptr;

    void SwitchSpineAnimation();
    void ResetSpineAnimation();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<SkeletonAnimationKing> ownSkeleton_;
    Platform::ListenerToken completeToken_ = 0;
};

class KingItem : public Platform::Component {
  public:
    int32_t KingID = 0;
};

}  // namespace Lobby
