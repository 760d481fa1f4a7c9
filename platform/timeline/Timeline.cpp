/*
 * Loads timelines from JSON and plays them through a director. Parsing makes tracks and clips
 * through factories looked up by type name; the director then turns the asset into a graph of clip
 * and mixer nodes. Play, Evaluate and Update all end up in EvaluateRange, which compares the time
 * span just covered with each clip's range and decides which callbacks to send. The active flag on
 * each clip node pairs every play with one pause, and time_ and lastEvaluated_ carry the position
 * between calls.
 */
#include "platform/timeline/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace Platform::Timeline {

namespace {

struct Registry {
    std::unordered_map<std::string, TimelineTypes::ClipFactory> clips;
    std::unordered_map<std::string, TimelineTypes::TrackFactory> tracks;
};

// The registry is built on first use, so a registration made during static initialisation still
// finds it ready, with the generic track already in it.
Registry& Types() {
    static Registry registry = [] {
        Registry r;
        r.tracks["Platform.PlayableTrack"] = [] { return std::make_shared<PlayableTrack>(); };
        return r;
    }();
    return registry;
}

// Returns false so that a reader can set the reason and leave in one statement; a null error drops
// the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool ReadClip(const nlohmann::json& value, TimelineClip& clip, std::string* error) {
    if (!value.is_object()) return Fail(error, "timeline clip is not an object");
    clip.start = value.value("start", 0.0);
    clip.duration = value.value("duration", 0.0);
    clip.displayName = value.value("name", std::string());
    if (clip.start < 0.0 || clip.duration < 0.0 || !std::isfinite(clip.start) ||
        !std::isfinite(clip.duration))
        return Fail(error, "timeline clip has a negative or infinite range");
    const auto asset = value.find("asset");
    if (asset == value.end() || !asset->is_object())
        return Fail(error, "timeline clip has no asset");
    const std::string type = asset->value("type", std::string());
    clip.asset = TimelineTypes::MakeClip(type);
    if (!clip.asset) return Fail(error, "unknown timeline clip type '" + type + "'");
    // The asset gets its whole JSON object, "type" included, and reads its own fields from it.
    clip.asset->Read(*asset);
    return true;
}

}  // namespace

// ---- the asset ----------------------------------------------------------------------------------

double TimelineAsset::duration() const {
    // Any negative value means no fixed length, while 0 is a real length. Without one, a clip at
    // 0.5 lasting 1 gives 1.5, and a timeline with no clips gives 0.
    if (fixedDuration >= 0.0) return fixedDuration;
    double end = 0.0;
    for (const auto& track : tracks)
        for (const TimelineClip& clip : track->clips) end = std::max(end, clip.end());
    return end;
}

// The bindings hold plain pointers to the tracks, so they are valid only while the tracks live.
std::vector<PlayableBinding> TimelineAsset::outputs() const {
    std::vector<PlayableBinding> out;
    out.reserve(tracks.size());
    for (const auto& track : tracks) out.push_back({track->name, track.get()});
    return out;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(std::string_view text, std::string* error) {
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value instead.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        Fail(error, "timeline is not valid JSON");
        return nullptr;
    }
    return FromJson(value, error);
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const nlohmann::json& value,
                                                       std::string* error) {
    if (!value.is_object()) {
        Fail(error, "timeline is not an object");
        return nullptr;
    }
    auto asset = std::make_shared<TimelineAsset>();
    // Clamping matters because a negative length would read as "not given": -3 becomes a fixed
    // length of 0.
    if (value.contains("duration") && value["duration"].is_number())
        asset->fixedDuration = std::max(0.0, value["duration"].get<double>());
    const auto tracks = value.find("tracks");
    // A timeline without tracks is valid and simply empty.
    if (tracks == value.end()) return asset;
    if (!tracks->is_array()) {
        Fail(error, "timeline tracks are not a list");
        return nullptr;
    }
    for (const nlohmann::json& entry : *tracks) {
        if (!entry.is_object()) {
            Fail(error, "timeline track is not an object");
            return nullptr;
        }
        const std::string type = entry.value("type", std::string("Platform.PlayableTrack"));
        std::shared_ptr<TrackAsset> track = TimelineTypes::MakeTrack(type);
        if (!track) {
            Fail(error, "unknown timeline track type '" + type + "'");
            return nullptr;
        }
        track->name = entry.value("name", std::string());
        track->Read(entry);
        if (const auto clips = entry.find("clips"); clips != entry.end()) {
            if (!clips->is_array()) {
                Fail(error, "timeline clips are not a list");
                return nullptr;
            }
            for (const nlohmann::json& c : *clips) {
                TimelineClip clip;
                if (!ReadClip(c, clip, error)) return nullptr;
                track->clips.push_back(std::move(clip));
            }
        }
        asset->tracks.push_back(std::move(track));
    }
    return asset;
}

// ---- the director -------------------------------------------------------------------------------

PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Component(other),
      playableAsset(other.playableAsset),
      timelineJson(other.timelineJson),
      playOnAwake(other.playOnAwake),
      extrapolationMode(other.extrapolationMode),
      bindings_(other.bindings_),
      parsed_(other.parsed_),
      parseTried_(other.parseTried_) {}

// The copied bindings still name the source's objects until the clone map redirects them. The
// track keys can stay, because the copy shares the same asset and parsed form.
void PlayableDirector::OnCloned(const CloneMap& map) {
    for (auto& [track, bound] : bindings_) bound = map.Map(bound);
}

std::shared_ptr<TimelineAsset> PlayableDirector::asset() const {
    if (playableAsset) return playableAsset;
    if (!parseTried_ && !timelineJson.empty()) {
        // Set before parsing, so a broken text is tried and logged once. A single parse also keeps
        // the track pointers stable, which the bindings use as keys.
        parseTried_ = true;
        std::string error;
        parsed_ = TimelineAsset::Parse(timelineJson, &error);
        if (!parsed_) Debug::LogError("timeline of '" + name() + "' not loaded: " + error);
    }
    return parsed_;
}

double PlayableDirector::duration() const {
    const auto played = asset();
    return played ? played->duration() : 0.0;
}

void PlayableDirector::Start() {
    if (playOnAwake && !playing()) Play();
}

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* value) {
    bindings_[track] = Ref<Object>(value);
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
    auto it = bindings_.find(track);
    return it == bindings_.end() ? nullptr : it->second.get();
}

PlayContext PlayableDirector::ContextOf(const TrackAsset* track, const TimelineClip* clip) const {
    // Callbacks receive a mutable director, hence the cast in this const method. The binding is
    // looked up afresh for each context, so a rebinding takes effect at the next callback.
    return {const_cast<PlayableDirector*>(this), gameObject(), track, clip,
            GetGenericBinding(track)};
}

// Nodes point into the asset's tracks and clip lists, so these must stay alive and unchanged until
// the graph is dropped or rebuilt.
void PlayableDirector::BuildGraph() {
    clips_.clear();
    mixers_.clear();
    // Set even when there is no asset: the director then has an empty graph and does not build
    // again on the next Play.
    graphBuilt_ = true;
    const auto played = asset();
    if (!played) return;
    for (const auto& track : played->tracks) {
        for (const TimelineClip& clip : track->clips) {
            ClipNode node;
            node.track = track.get();
            node.clip = &clip;
            if (clip.asset) node.behaviour = clip.asset->CreatePlayable(*this, gameObject());
            clips_.push_back(std::move(node));
        }
        if (auto mixer = track->CreateTrackMixer(*this, gameObject(), int(track->clips.size())))
            mixers_.push_back({track.get(), std::move(mixer)});
    }
    // Start callbacks wait until every node exists, and mixers get theirs before clips.
    for (MixerNode& m : mixers_) m.behaviour->OnGraphStart(ContextOf(m.track, nullptr));
    for (ClipNode& c : clips_)
        if (c.behaviour) c.behaviour->OnGraphStart(ContextOf(c.track, c.clip));
}

// Active clips are paused first because building destroys their behaviours. The time is kept.
void PlayableDirector::RebuildGraph() {
    PauseAll();
    BuildGraph();
    lastEvaluated_ = time_;
}

// Sends the callbacks for moving from one time to another; equal times count as a forward step of
// zero length. Mixers run before clips and get the whole step.
void PlayableDirector::EvaluateRange(double from, double to) {
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    for (MixerNode& m : mixers_) {
        FrameInfo info{to - from, to, duration(), 1.0f};
        m.behaviour->ProcessFrame(ContextOf(m.track, nullptr), info);
    }
    for (ClipNode& c : clips_) {
        const double start = c.clip->start, end = c.clip->end();
        // The first half also catches a clip jumped over in one step, which then gets play,
        // process and pause together. The second half catches a step that lands exactly on a
        // clip's start, such as a zero step at time 0.
        const bool touched = (hi > start && lo < end) || (to >= start && to < end);
        // Forward the end is excluded, backward the start. For clips meeting at 1.0, a forward
        // step to 1.0 therefore ends the earlier one and begins the later one.
        const bool insideNow = forward ? (to >= start && to < end) : (to > start && to <= end);
        FrameInfo info;
        info.duration = c.clip->duration;
        info.localTime = std::clamp(to - start, 0.0, c.clip->duration);
        const PlayContext context = ContextOf(c.track, c.clip);
        if (touched && !c.active) {
            c.active = true;
            if (c.behaviour) c.behaviour->OnBehaviourPlay(context, info);
        }
        if (!c.active) continue;
        // For a clip from 0.5 to 1.5, a step from 0.25 to 0.75 overlaps by 0.25. The outer max
        // gives 0 to a clip left active when SetTime jumped past it. Backward steps are negated,
        // so the sum of steps follows the time back down.
        const double overlap = std::max(0.0, std::min(hi, end) - std::max(lo, start));
        info.deltaTime = forward ? overlap : -overlap;
        if (c.behaviour) c.behaviour->ProcessFrame(context, info);
        // The last partial step has been processed by now, so the pause reports a zero step.
        if (!insideNow) {
            c.active = false;
            info.deltaTime = 0.0;
            if (c.behaviour) c.behaviour->OnBehaviourPause(context, info);
        }
    }
    lastEvaluated_ = to;
}

// Only active clips are told, so none is paused twice. The local time comes from time_, which
// callers must not reset beforehand.
void PlayableDirector::PauseAll() {
    for (ClipNode& c : clips_) {
        if (!c.active) continue;
        c.active = false;
        FrameInfo info{0.0, std::clamp(time_ - c.clip->start, 0.0, c.clip->duration),
                       c.clip->duration, 1.0f};
        if (c.behaviour) c.behaviour->OnBehaviourPause(ContextOf(c.track, c.clip), info);
    }
}

void PlayableDirector::Play() {
    if (!graphBuilt_) {
        BuildGraph();
        lastEvaluated_ = time_;
    }
    state_ = PlayState::Playing;
    // On a new graph this is a zero step, so a clip covering the current time starts at once
    // rather than at the next frame.
    EvaluateRange(lastEvaluated_, time_);
}

void PlayableDirector::Pause() {
    if (!playing()) return;
    state_ = PlayState::Paused;
    // The graph and time survive; clips become inactive and get OnBehaviourPlay again when next
    // evaluated inside their range.
    PauseAll();
}

void PlayableDirector::Stop() {
    // Read before the state changes, so stopping an idle director raises nothing. The event comes
    // last, when everything is reset, so a handler that calls Play starts from 0 with a new graph.
    const bool was = playing();
    state_ = PlayState::Paused;
    PauseAll();
    clips_.clear();
    mixers_.clear();
    graphBuilt_ = false;
    time_ = 0.0;
    lastEvaluated_ = 0.0;
    if (was) stopped.Invoke(*this);
}

// Works while paused and leaves the play state alone; the step runs from the last evaluated time
// to the current one.
void PlayableDirector::Evaluate() {
    if (!graphBuilt_) {
        BuildGraph();
        lastEvaluated_ = time_;
    }
    EvaluateRange(lastEvaluated_, time_);
}

void PlayableDirector::OnDisable() {
    if (playing()) Stop();
}

void PlayableDirector::Update() {
    if (!playing()) return;
    // Starts from time_ and not lastEvaluated_, so a jump made with SetTime between frames is not
    // played through as a step.
    const double from = time_;
    const double length = duration();
    time_ += Time::deltaTime();
    if (time_ < length) {
        EvaluateRange(from, time_);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // Each later frame overshoots and is set back to the end, which gives zero steps while
            // the director keeps playing.
            time_ = length;
            EvaluateRange(from, length);
            break;
        // With length 1.5, going from 1.4 by 0.25 plays 1.4 to 1.5, then 0 to 0.15. The
        // zero-length guard avoids fmod by 0, which is NaN. PauseAll ends clips that reach beyond
        // a fixed length, so they can start anew.
        case DirectorWrapMode::Loop: {
            EvaluateRange(from, length);
            time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
            PauseAll();
            lastEvaluated_ = 0.0;
            EvaluateRange(0.0, time_);
            break;
        }
        case DirectorWrapMode::None:
            time_ = length;
            // The remainder is evaluated before Stop drops the graph; afterwards time() reads 0,
            // not the length.
            EvaluateRange(from, length);
            Stop();
            break;
    }
}

// ---- type registry ------------------------------------------------------------------------------

void TimelineTypes::RegisterClip(const std::string& typeName, ClipFactory factory) {
    // Registering a name again replaces its factory.
    Types().clips[typeName] = std::move(factory);
}

void TimelineTypes::RegisterTrack(const std::string& typeName, TrackFactory factory) {
    Types().tracks[typeName] = std::move(factory);
}

std::shared_ptr<PlayableAsset> TimelineTypes::MakeClip(const std::string& typeName) {
    auto it = Types().clips.find(typeName);
    // An unknown name gives null, which ReadClip reports as an error.
    return it == Types().clips.end() ? nullptr : it->second();
}

std::shared_ptr<TrackAsset> TimelineTypes::MakeTrack(const std::string& typeName) {
    auto it = Types().tracks.find(typeName);
    return it == Types().tracks.end() ? nullptr : it->second();
}

}  // namespace Platform::Timeline
