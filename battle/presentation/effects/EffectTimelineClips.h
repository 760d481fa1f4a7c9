#pragma once
// Timeline clips of battle effects: the fly clip (EffectFlyAsset with its behaviour
// EffectFlyRunner, found and driven by EffectFlyComponent) moves an effect in a straight line to
// a target over the clip's length; the path clip (PathMagicControlTrack, PathMagicClipAsset with
// the behaviour PathMagicClipData, and the empty PathMagicMixer) points a path component at the
// object to move and overrides its waypoints while the clip plays, restoring them afterwards.
// RegisterEffectTimelineTypes makes them known to timeline content.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "platform/timeline/PathMagic.h"
#include "platform/timeline/Timeline.h"

namespace Battle::Presentation {

namespace TL = Platform::Timeline;

// ---- flight ---------------------------------------------------------------------------------

class EffectFlyAsset;

class EffectFlyRunner : public TL::PlayableBehaviour {
  public:
    void ApplyAsset(EffectFlyAsset* asset) { attachAsset_ = asset; }
    void OnBehaviourPlay(const TL::PlayContext&, const TL::FrameInfo& info) override;
    void ProcessFrame(const TL::PlayContext&, const TL::FrameInfo& info) override;

  private:
    EffectFlyAsset* attachAsset_ = nullptr;
    glm::vec3 speed_{0.0f};
    bool started_ = false;
};

class EffectFlyAsset : public TL::PlayableAsset {
  public:
    Platform::Ref<Platform::GameObject> attachEffectNode;
    glm::vec3 targetPosition{0.0f};
    std::unique_ptr<TL::PlayableBehaviour> CreatePlayable(TL::PlayableDirector&,
                                                          Platform::GameObject*) override;
    void RefreshInfo(const glm::vec3& position, Platform::GameObject* effect);

  private:
    EffectFlyRunner* runner_ = nullptr;
};

class EffectFlyComponent : public Platform::Component {
  public:
    TL::PlayableDirector* director() const;
    EffectFlyAsset* flyAsset() const { return flyAsset_; }
    // Aims the fly clip and waits while the director plays; it does not start the director.
    Platform::Routine Play(Platform::GameObject* effectAttach, glm::vec3 targetPosition);

  protected:
    void Awake() override;

  private:
    EffectFlyAsset* flyAsset_ = nullptr;
};

// ---- path animation -------------------------------------------------------------------------

class PathMagicClipData : public TL::PlayableBehaviour {
  public:
    std::string PathMagicName;
    bool ChangeStartPosition = false;
    glm::vec3 StartPosition{0.0f};
    bool ChangeEndPosition = false;
    glm::vec3 EndPostion{0.0f};
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> InTangents;
    bool putInChangeStart = false;
    bool putInChangeEnd = false;
    Platform::Ref<Platform::GameObject> PathMagicCtrlObj;
    Platform::Ref<Platform::GameObject> objOnPath;
    Platform::Ref<Platform::GameObject> owner;
    int pauseTime = 0;
    bool isPlay = false;

    void SetPathMagicName(const std::string& name) {
        if (!name.empty()) PathMagicName = name;
    }
    void SetStartPostion(const glm::vec3& p) {
        StartPosition = p;
        putInChangeStart = true;
    }
    void SetEndPosition(const glm::vec3& p) {
        EndPostion = p;
        putInChangeEnd = true;
    }
    void ReSetValue() { putInChangeStart = putInChangeEnd = false; }

    void OnGraphStart(const TL::PlayContext&) override { pauseTime = 0; }
    void OnBehaviourPlay(const TL::PlayContext&, const TL::FrameInfo&) override;
    void OnBehaviourPause(const TL::PlayContext&, const TL::FrameInfo&) override;

  private:
    void ApplyOverrides();
    Platform::Ref<Platform::PathMagic> pathM_;
    // Saved waypoints; each restored only where a value was saved (not where it was zero).
    std::vector<glm::vec3> defaultPositions_;
    std::vector<glm::vec3> defaultInTangents_;
    glm::vec3 defaultStartPosition_{0.0f}, defaultEndPosition_{0.0f};
    bool savedStart_ = false, savedEnd_ = false;
};

class PathMagicClipAsset : public TL::PlayableAsset {
  public:
    PathMagicClipData PMClipData;
    std::unique_ptr<TL::PlayableBehaviour> CreatePlayable(TL::PlayableDirector&,
                                                          Platform::GameObject* owner) override;
    void Read(const nlohmann::json& value) override;
};

class PathMagicMixer : public TL::PlayableBehaviour {};

// The older one-piece path clip: asset and behaviour at once. It looks for `ObjName` under the
// object of its own `director` setting (nothing happens without one), activates the object to
// move and makes it the path's target, overrides only the entries that are not zero, sets the
// first and last waypoints when `StartPosition` or `EndPosition` is not zero, and plays the path.
// Whenever it pauses with a path known it stops it and restores what it saved at its start.
class PathMagicTimeLineBehaviour : public TL::PlayableAsset, public TL::PlayableBehaviour {
  public:
    std::string ObjName;
    Platform::Ref<Platform::GameObject> TimeLineCtrlObj;
    Platform::Ref<Platform::PathMagic> pathM;
    Platform::Ref<Platform::GameObject> objOnPath;
    std::string trackName;  // not used
    Platform::Ref<TL::PlayableDirector> director;
    glm::vec3 StartPosition{0.0f}, EndPosition{0.0f};
    std::vector<glm::vec3> defaultPositions, defaultInTangents, Positions, InTangents;
    glm::vec3 defaultStartPosition{0.0f}, defaultEndPosition{0.0f};
    int pauseTime = 0;  // not used

    // Each clip plays a copy of this template.
    std::unique_ptr<TL::PlayableBehaviour> CreatePlayable(TL::PlayableDirector&,
                                                          Platform::GameObject*) override;
    void Read(const nlohmann::json& value) override;
    void OnBehaviourPlay(const TL::PlayContext&, const TL::FrameInfo&) override;
    void OnBehaviourPause(const TL::PlayContext&, const TL::FrameInfo&) override;

  private:
    // What was saved at the start of this play (restored by flag, zero values included).
    bool saved_ = false, savedStart_ = false, savedEnd_ = false;
};

class PathMagicControlTrack : public TL::TrackAsset {
  public:
    std::unique_ptr<TL::PlayableBehaviour> CreateTrackMixer(TL::PlayableDirector& director,
                                                            Platform::GameObject* owner,
                                                            int inputCount) override;
    void SetPathMagicName(const std::string& name);
    void SetStartPostion(const glm::vec3& p);
    void SetEndPosition(const glm::vec3& p);
    void SetPositions(const std::vector<glm::vec3>& positions);
    void SetInTangents(const std::vector<glm::vec3>& tangents);
    void SetObjOnPath(Platform::GameObject* moved);

  private:
    template <typename F>
    void ForEachClip(F&& f);
};

// Makes "Battle.EffectFlyAsset", "Battle.PathMagicClipAsset", "Battle.PathMagicTimeLineBehaviour"
// and "Battle.PathMagicControlTrack" known to timeline content (once).
void RegisterEffectTimelineTypes();

}  // namespace Battle::Presentation
