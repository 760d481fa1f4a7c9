#pragma once
// A tween set up on a scene object in its template: a text id, what it animates, an end value,
// duration, delay, easing and loops. It builds its tween when it starts (autoGenerate) and plays it
// at once when autoPlay; code can restart, play backwards, pause, rewind, complete or kill it,
// change its target and end value, and ask whether it is complete. onComplete runs when the tween
// completes (templates bind the panels' completion hooks to it).
//
// The ById operations act on the tween animations of this component's own object whose id
// matches; TweenManager offers the same operations over every tween of an id.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace Platform {

enum class TweenAnimationType { None, Move, LocalMove, Scale, LocalRotate, Color, Fade, Value };

class TweenAnimation : public Component {
  public:
    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& other);

    // ---- set up in the template ----
    std::string id;
    TweenAnimationType animationType = TweenAnimationType::None;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;
    bool isFrom = false;  // from the end value to the current one
    bool ignoreTimeScale = false;
    bool autoGenerate = true;
    bool autoPlay = true;
    bool autoKill = true;
    glm::vec3 endValueV3{0.0f};
    glm::vec4 endValueColor{1.0f};
    float endValueFloat = 0.0f;
    // The animated object (none: this object). Colour, fade and value tweens go through these.
    Ref<GameObject> target;
    std::function<glm::vec4()> colorGetter;
    std::function<void(const glm::vec4&)> colorSetter;
    std::function<float()> valueGetter;
    std::function<void(const float&)> valueSetter;
    Event<> onStart;
    Event<> onComplete;
    Event<> onRewind;

    // ---- control ----
    // Builds the tween (replacing an existing one); it plays at once when autoPlay, else waits.
    void CreateTween(bool andPlay = false);
    Tween* tween() const { return tween_.get(); }
    bool hasTween() const { return tween_ && tween_->isActive(); }
    // True when the tween exists and has completed.
    bool isComplete() const { return tween_ && tween_->isComplete(); }
    void Play();
    void PlayForward();
    // Plays back to the start (creating the tween at its end when there is none yet).
    void PlayBackwards();
    void Pause();
    void Restart();
    void Rewind();
    void Complete();
    void Kill();
    // On this object's tween animations with that id; each returns how many matched.
    int RestartById(std::string_view id);
    int PlayById(std::string_view id);
    int PlayBackwardsById(std::string_view id);
    int PauseById(std::string_view id);
    int RewindById(std::string_view id);
    // A new end value for the next and the running tween.
    void ChangeEndValue(glm::vec3 end);
    // Points the animation at another object (null: its own). A built tween that moved the old
    // target is dropped, so the next play builds one on the new target; the same target keeps
    // the built tween, which restarts without allocating.
    void SetTarget(GameObject* newTarget);
    // Whether a tween was ever built (and not dropped by a retarget).
    bool wasCreated() const { return tween_ != nullptr; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    template <typename F>
    int ForId(std::string_view id, F f);
    Transform* TargetTransform() const;
    std::shared_ptr<Tween> tween_;
    std::shared_ptr<Tweener<glm::vec3>> v3_;
};

}  // namespace Platform
