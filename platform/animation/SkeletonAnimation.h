#pragma once
// Skeletal animation, headless: a skeleton's animations are names with durations read from data;
// an animation state plays one animation per track, advancing its time each frame by the scaled
// frame time times the component's time scale, and raises a completion event each time an
// animation reaches its end (every cycle when looping). No bones are posed: the game only needs
// which animation plays, where it is and when it completes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {

// The animations of one skeleton by name, with their lengths in seconds.
class SkeletonData {
  public:
    struct Animation {
        std::string name;
        float duration = 0.0f;
    };
    // Adds or replaces an animation; a negative duration is kept as 0.
    void AddAnimation(std::string name, float duration);
    [[nodiscard]] const Animation* FindAnimation(std::string_view name) const;
    const std::vector<Animation>& animations() const { return animations_; }

  private:
    std::vector<Animation> animations_;
};

// One animation playing on a track.
struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    float animationEnd = 0.0f;  // the animation's duration
    bool loop = false;
    float timeScale = 1.0f;
    float trackTime = 0.0f;  // seconds since the entry started (not wrapped)
    int completedLoops = 0;
    // Time within the animation: wrapped when looping, held at the end otherwise.
    [[nodiscard]] float animationTime() const;
    [[nodiscard]] bool isComplete() const { return completedLoops > 0; }
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr)
        : data_(std::move(data)) {}
    void SetData(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }

    // Replaces the track's entry with the named animation from its start. An unknown name (or no
    // data) leaves the track as it was, logs a warning and gives null.
    TrackEntry* SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    // Null when the track is empty or out of range.
    [[nodiscard]] TrackEntry* GetCurrent(int trackIndex);
    void ClearTrack(int trackIndex);
    void ClearTracks();
    // Advances every track by `delta` seconds (already scaled by the caller) times the entry's own
    // time scale; raises Complete for each end reached (at most once per frame and track).
    void Update(float delta);

    // Raised with the entry that completed an animation cycle.
    Event<TrackEntry&> Complete;

  private:
    static constexpr int kMaxTracks = 16;
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

// The component: owns the state and advances it every frame by Time.deltaTime × timeScale.
class SkeletonAnimation : public Component {
  public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other)
        : Component(other),
          timeScale(other.timeScale),
          skeletonData_(other.skeletonData_),
          state_(other.skeletonData_) {}

    float timeScale = 1.0f;

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return skeletonData_; }
    AnimationState& state() { return state_; }
    // The name on track 0, empty when nothing plays.
    [[nodiscard]] std::string currentAnimationName();

    // Advances by `delta` scaled seconds times timeScale (what Update does with the frame time).
    void Advance(float delta) { state_.Update(delta * timeScale); }

  protected:
    void Update() override;

  private:
    std::shared_ptr<const SkeletonData> skeletonData_;
    AnimationState state_;
};

}  // namespace Platform
