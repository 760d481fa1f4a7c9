#pragma once
// The timeline sequencer: a timeline asset holds tracks, each track holds clips laid out on the
// timeline's time axis, and a director component plays one asset on its object. When the director
// builds its graph every clip gets a behaviour of its own (made by the clip's asset) and every
// track may add a mixer; while the director plays, each frame advances its time by the scaled
// frame time and evaluates: a clip whose range the time enters gets OnBehaviourPlay, every frame
// inside its range ProcessFrame with the part of the frame's time step that fell inside the clip,
// and the frame the time leaves its range OnBehaviourPause. A timeline also evaluates when its
// time is set by hand (played backwards by a caller), with a negative step.
//
// At its end the director holds the last frame (Hold), starts again (Loop) or stops (None): a
// stop pauses every clip, clears `playing()` and raises `stopped` once.
//
// Timelines are content: `TimelineAsset::Parse` reads the JSON form
//   {"tracks": [{"type": "Platform.PlayableTrack", "name": "Fly",
//                "clips": [{"start": 0, "duration": 1, "asset": {"type":
//                "Battle.EffectFlyAsset"}}]}]}
// where track and clip types are registered by name (`TimelineTypes`).
//
// Sections: behaviours and assets - tracks and clips - the asset - the director - type registry
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform::Timeline {

class PlayableDirector;
class TrackAsset;
struct TimelineClip;

// ---- behaviours and assets ----------------------------------------------------------------------

// What a behaviour callback knows about the frame: the time step that fell inside its clip (for a
// mixer, the director's whole step), the clip's local time and its length.
struct FrameInfo {
    double deltaTime = 0.0;
    double localTime = 0.0;
    double duration = 0.0;
    float weight = 1.0f;
};

// Where a behaviour plays: its director, the object that owns the director, its track and clip
// (none for a mixer) and the object the director binds to the track (none if unbound).
struct PlayContext {
    PlayableDirector* director = nullptr;
    GameObject* owner = nullptr;
    const TrackAsset* track = nullptr;
    const TimelineClip* clip = nullptr;
    Object* binding = nullptr;
};

class PlayableBehaviour {
  public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnGraphStart(const PlayContext&) {}
    virtual void OnBehaviourPlay(const PlayContext&, const FrameInfo&) {}
    virtual void OnBehaviourPause(const PlayContext&, const FrameInfo&) {}
    virtual void ProcessFrame(const PlayContext&, const FrameInfo&) {}
};

// The content of a clip: makes the clip's behaviour when the director builds its graph.
class PlayableAsset {
  public:
    virtual ~PlayableAsset() = default;
    virtual std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director,
                                                              GameObject* owner) = 0;
    // Fields of the JSON form other than "type" (the default reads nothing).
    virtual void Read(const nlohmann::json&) {}
};

// ---- tracks and clips ---------------------------------------------------------------------------

struct TimelineClip {
    double start = 0.0;
    double duration = 0.0;
    std::string displayName;
    std::shared_ptr<PlayableAsset> asset;
    double end() const { return start + duration; }
};

class TrackAsset {
  public:
    virtual ~TrackAsset() = default;
    std::string name;
    std::vector<TimelineClip> clips;
    // Clips of a generic playable track carry any behaviour (the effect tracks' fly clips).
    virtual bool isGenericPlayableTrack() const { return false; }
    // The track's mixer, made once per graph with the number of clips; none by default.
    virtual std::unique_ptr<PlayableBehaviour> CreateTrackMixer(PlayableDirector& director,
                                                                GameObject* owner, int inputCount) {
        return nullptr;
    }
    virtual void Read(const nlohmann::json&) {}
};

// The generic track: its clips' behaviours do all the work.
class PlayableTrack : public TrackAsset {
  public:
    bool isGenericPlayableTrack() const override { return true; }
};

// One output of a timeline: a stream named after its track.
struct PlayableBinding {
    std::string streamName;
    TrackAsset* sourceObject = nullptr;
};

// ---- the asset ----------------------------------------------------------------------------------

class TimelineAsset {
  public:
    std::vector<std::shared_ptr<TrackAsset>> tracks;
    // Length: the end of the last clip, unless a fixed length is given.
    double fixedDuration = -1.0;
    [[nodiscard]] double duration() const;
    [[nodiscard]] std::vector<PlayableBinding> outputs() const;
    // The JSON form (see the top of this file); none, with `error` set, for a malformed text or an
    // unregistered type.
    static std::shared_ptr<TimelineAsset> Parse(std::string_view text,
                                                std::string* error = nullptr);
    static std::shared_ptr<TimelineAsset> FromJson(const nlohmann::json& value, std::string* error);
};

// ---- the director -------------------------------------------------------------------------------

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Paused = 0, Playing = 1 };

class PlayableDirector : public Component {
  public:
    PlayableDirector() = default;
    PlayableDirector(const PlayableDirector& other);

    // ---- set up in the template ----
    std::shared_ptr<TimelineAsset> playableAsset;
    // The timeline in its JSON form; parsed when the director wakes (an error is logged).
    std::string timelineJson;
    bool playOnAwake = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    // ---- control ----
    // Starts from the current time (the graph is built first when there is none).
    void Play();
    void Pause();
    // Pauses every clip, rewinds to 0 and drops the graph.
    void Stop();
    [[nodiscard]] bool playing() const { return state_ == PlayState::Playing; }
    [[nodiscard]] PlayState state() const { return state_; }
    [[nodiscard]] double time() const { return time_; }
    // Moves the time without evaluating (Evaluate shows it).
    void SetTime(double t) { time_ = t; }
    [[nodiscard]] double duration() const;
    // The asset played: `playableAsset`, else the parsed `timelineJson` (none if it fails).
    [[nodiscard]] std::shared_ptr<TimelineAsset> asset() const;
    // Evaluates the graph at the current time (building it when there is none).
    void Evaluate();
    // The object the director binds to a track's stream.
    void SetGenericBinding(const TrackAsset* track, Object* value);
    [[nodiscard]] Object* GetGenericBinding(const TrackAsset* track) const;
    // Raised once each time the timeline stops at its end (or by Stop while playing).
    Event<PlayableDirector&> stopped;

    [[nodiscard]] bool hasGraph() const { return graphBuilt_; }
    void RebuildGraph();

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

  private:
    struct ClipNode {
        const TrackAsset* track = nullptr;
        const TimelineClip* clip = nullptr;
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool active = false;
    };
    struct MixerNode {
        const TrackAsset* track = nullptr;
        std::unique_ptr<PlayableBehaviour> behaviour;
    };
    void BuildGraph();
    void EvaluateRange(double from, double to);
    void PauseAll();
    PlayContext ContextOf(const TrackAsset* track, const TimelineClip* clip) const;

    PlayState state_ = PlayState::Paused;
    double time_ = 0.0;
    double lastEvaluated_ = 0.0;
    bool graphBuilt_ = false;
    std::vector<ClipNode> clips_;
    std::vector<MixerNode> mixers_;
    std::unordered_map<const TrackAsset*, Ref<Object>> bindings_;
    mutable std::shared_ptr<TimelineAsset> parsed_;
    mutable bool parseTried_ = false;
};

// ---- type registry ------------------------------------------------------------------------------

class TimelineTypes {
  public:
    using ClipFactory = std::function<std::shared_ptr<PlayableAsset>()>;
    using TrackFactory = std::function<std::shared_ptr<TrackAsset>()>;
    static void RegisterClip(const std::string& typeName, ClipFactory factory);
    static void RegisterTrack(const std::string& typeName, TrackFactory factory);
    static std::shared_ptr<PlayableAsset> MakeClip(const std::string& typeName);
    static std::shared_ptr<TrackAsset> MakeTrack(const std::string& typeName);
};

}  // namespace Platform::Timeline
