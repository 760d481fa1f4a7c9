/*
 * Moves battle effects from timeline clips, either straight to a target or along a path component
 * whose waypoints are changed for the length of a clip. Assets hold the settings and create the
 * behaviours that run. The fly runner reads its asset through a pointer, while path behaviours are
 * copies, so their settings must be in place before the copy is made. Path behaviours save the
 * waypoints when play begins, write their overrides and put positions back on pause. Content can
 * name these types once RegisterEffectTimelineTypes has run.
 */
#include "battle/presentation/effects/EffectTimelineClips.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Battle::Presentation {

// ---- flight ---------------------------------------------------------------------------------

void EffectFlyRunner::OnBehaviourPlay(const TL::PlayContext&, const TL::FrameInfo& info) {
    // Cleared first, so that a replay which finds no asset or node does not go on moving with the
    // speed of the previous flight.
    started_ = false;
    if (!attachAsset_) return;
    Platform::GameObject* node = attachAsset_->attachEffectNode.get();
    if (!node) return;
    // A clip without a positive duration is treated as one second long, which avoids dividing by
    // zero below.
    const double length = info.duration > 0.0 ? info.duration : 1.0;
    // The speed is fixed here, once per play. From x = 0 to x = 3 over 1 second it is 3 units per
    // second. Target and node must therefore be set before the clip starts.
    speed_ = (attachAsset_->targetPosition - node->transform()->position()) / float(length);
    started_ = true;
}

void EffectFlyRunner::ProcessFrame(const TL::PlayContext&, const TL::FrameInfo& info) {
    if (!started_ || !attachAsset_) return;
    Platform::GameObject* node = attachAsset_->attachEffectNode.get();
    if (!node) return;
    Platform::Transform* t = node->transform();
    // Moves by a step instead of interpolating, so the node arrives when the frame times add up to
    // the clip length: 30 frames of 1/30 second at speed 3 give 30 steps of 0.1. Movement from
    // elsewhere during the flight is kept as an offset.
    t->SetPosition(t->position() + speed_ * float(info.deltaTime));
}

// The caller owns the runner. The asset keeps a plain pointer to the latest one, so that
// RefreshInfo can reach it.
std::unique_ptr<TL::PlayableBehaviour> EffectFlyAsset::CreatePlayable(TL::PlayableDirector&,
                                                                      Platform::GameObject*) {
    auto runner = std::make_unique<EffectFlyRunner>();
    runner_ = runner.get();
    runner_->ApplyAsset(this);
    return runner;
}

// Works before or after the runner exists: the values stay in the asset, which CreatePlayable also
// hands over. During a flight a new node is picked up on the next frame, but a new target changes
// nothing until the clip starts again, because the speed is already computed.
void EffectFlyAsset::RefreshInfo(const glm::vec3& position, Platform::GameObject* effect) {
    targetPosition = position;
    attachEffectNode = Platform::Ref<Platform::GameObject>(effect);
    if (runner_) runner_->ApplyAsset(this);
}

TL::PlayableDirector* EffectFlyComponent::director() const {
    return GetComponent<TL::PlayableDirector>();
}

// Takes the first fly clip on a generic playable track and ignores later ones. The director must
// already have its timeline at this point, since the search is not repeated. flyAsset_ does not
// own the asset; the timeline's clip does.
void EffectFlyComponent::Awake() {
    flyAsset_ = nullptr;
    TL::PlayableDirector* d = director();
    const auto timeline = d ? d->asset() : nullptr;
    if (!timeline) return;
    for (const TL::PlayableBinding& output : timeline->outputs()) {
        if (!output.sourceObject || !output.sourceObject->isGenericPlayableTrack()) continue;
        for (const TL::TimelineClip& clip : output.sourceObject->clips) {
            if (auto* fly = dynamic_cast<EffectFlyAsset*>(clip.asset.get())) {
                flyAsset_ = fly;
                return;
            }
        }
    }
}

Platform::Routine EffectFlyComponent::Play(Platform::GameObject* effectAttach,
                                           glm::vec3 targetPosition) {
    // Has to come before the clip starts, as the runner computes its speed at that moment. Without
    // a fly clip the routine still waits for the director.
    if (flyAsset_) flyAsset_->RefreshInfo(targetPosition, effectAttach);
    // Gives the caller one frame to start the director. Without this wait the loop would find it
    // stopped and end at once.
    co_await Platform::NextFrame();
    while (true) {
        // Looked up again on each pass, so the routine ends if the director has gone.
        TL::PlayableDirector* d = director();
        if (!d || !d->playing()) co_return;
        co_await Platform::NextFrame();
    }
}

// ---- path animation -------------------------------------------------------------------------

namespace {

// Returns the match nearest to the root, and among equals the first in child order. The root's own
// name is not compared, and root must not be null.
Platform::Transform* FindNamed(Platform::Transform* root, const std::string& name) {
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->name() == name) return root->GetChild(i);
    // Then under every transform of the hierarchy, the root first.
    std::vector<Platform::Transform*> walk{root};
    // Uses an index because push_back may reallocate the vector while it is being walked.
    for (size_t at = 0; at < walk.size(); ++at) {
        Platform::Transform* t = walk[at];
        for (int i = 0; i < t->childCount(); ++i) {
            if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
            walk.push_back(t->GetChild(i));
        }
    }
    return nullptr;
}

// Anything but an array of three gives zero. The one-piece clip reads zero as "leave alone", while
// the path clip writes it as a real position. A string among the three elements makes get throw.
glm::vec3 ReadVec3(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) return glm::vec3(0.0f);
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// A missing key or a value that is not an array gives an empty list, which means no overrides. A
// malformed entry becomes zero but keeps its place, so later entries still match their waypoints
// by index.
std::vector<glm::vec3> ReadVec3List(const nlohmann::json& object, const char* key) {
    std::vector<glm::vec3> out;
    if (auto it = object.find(key); it != object.end() && it->is_array())
        for (const auto& e : *it) out.push_back(ReadVec3(e));
    return out;
}

}  // namespace

// Finds the path component, points it at the object to move, saves its waypoints and then applies
// the overrides. If the name is not found, a control object set earlier stays in use.
void PathMagicClipData::OnBehaviourPlay(const TL::PlayContext&, const TL::FrameInfo&) {
    isPlay = true;
    Platform::GameObject* root = owner.get();
    if (!root) return;
    if (Platform::Transform* found = FindNamed(root->transform(), PathMagicName))
        PathMagicCtrlObj = Platform::Ref<Platform::GameObject>(found->gameObject());
    if (Platform::GameObject* ctrl = PathMagicCtrlObj.get()) {
        auto* path = ctrl->GetComponent<Platform::PathMagic>();
        if (!path) return;
        pathM_ = Platform::Ref<Platform::PathMagic>(path);
        if (Platform::GameObject* moved = objOnPath.get()) path->SetTarget(moved->transform());
        // The copy must be taken before ApplyOverrides, otherwise the pause would restore the
        // overrides instead of the original positions.
        defaultPositions_.clear();
        defaultInTangents_.clear();
        for (const auto& w : path->waypoints) {
            defaultPositions_.push_back(w.position);
            defaultInTangents_.push_back(w.inTangent);
        }
        savedStart_ = savedEnd_ = false;
    }
    if (Platform::PathMagic* path = pathM_.get()) {
        // A path without waypoints is not set playing.
        if (!path->waypoints.empty()) path->SetPlaying(true);
        ApplyOverrides();
    }
}

// Requires a live pathM_, which OnBehaviourPlay checks before the call. List entries beyond the
// last waypoint are ignored, and waypoints beyond the list keep their values.
void PathMagicClipData::ApplyOverrides() {
    Platform::PathMagic* path = pathM_.get();
    auto& points = path->waypoints;
    for (size_t i = 0; i < std::min(Positions.size(), points.size()); ++i)
        points[i].position = Positions[i];
    for (size_t i = 0; i < std::min(InTangents.size(), points.size()); ++i)
        points[i].inTangent = InTangents[i];
    if (points.empty()) return;
    Platform::Transform* t = path->transform();
    // Brings the start and end points into the path's own coordinates by subtracting its local
    // position and that of its direct parent. With the path at x = 1 under a parent at x = 2, a
    // start of x = 10 is stored as 7. Rotation, scale and higher ancestors are not considered.
    const glm::vec3 offset =
        t->localPosition() + (t->parent() ? t->parent()->localPosition() : glm::vec3(0.0f));
    // Either the content flag or a call to the setter is enough, so code can move the start even
    // when the content did not ask for it.
    if (ChangeStartPosition || putInChangeStart) {
        defaultStartPosition_ = points.front().position;
        savedStart_ = true;
        points.front().position = StartPosition - offset;
    }
    if (ChangeEndPosition || putInChangeEnd) {
        defaultEndPosition_ = points.back().position;
        savedEnd_ = true;
        points.back().position = EndPostion - offset;
    }
}

void PathMagicClipData::OnBehaviourPause(const TL::PlayContext&, const TL::FrameInfo&) {
    // A pause without a preceding play, or a second pause, leaves the path alone.
    if (!isPlay) return;
    isPlay = false;
    Platform::PathMagic* path = pathM_.get();
    if (!path) return;
    path->Stop();
    auto& points = path->waypoints;
    for (size_t i = 0; i < std::min(defaultPositions_.size(), points.size()); ++i)
        points[i].position = defaultPositions_[i];
    if (!points.empty() && savedStart_) points.front().position = defaultStartPosition_;
    if (!points.empty() && savedEnd_) points.back().position = defaultEndPosition_;
}

std::unique_ptr<TL::PlayableBehaviour> PathMagicClipAsset::CreatePlayable(
    TL::PlayableDirector&, Platform::GameObject* owner) {
    // Copies the template, so each behaviour has its own saved waypoints and flags. Changes made
    // through the track setters reach only behaviours created afterwards.
    auto behaviour = std::make_unique<PathMagicClipData>(PMClipData);
    behaviour->owner = Platform::Ref<Platform::GameObject>(owner);
    return behaviour;
}

// A start or end point is read even when its flag is false; it then stays unused unless a setter
// raises the flag.
void PathMagicClipAsset::Read(const nlohmann::json& value) {
    PathMagicClipData& d = PMClipData;
    d.PathMagicName = value.value("PathMagicName", std::string());
    d.ChangeStartPosition = value.value("ChangeStartPosition", false);
    d.ChangeEndPosition = value.value("ChangeEndPosition", false);
    if (value.contains("StartPosition")) d.StartPosition = ReadVec3(value["StartPosition"]);
    if (value.contains("EndPostion")) d.EndPostion = ReadVec3(value["EndPostion"]);
    d.Positions = ReadVec3List(value, "Positions");
    d.InTangents = ReadVec3List(value, "InTangents");
}

// ---- one-piece path clip --------------------------------------------------------------------

namespace {
// The comparison is exact: 0.001 in one component already counts as an override. Zero itself
// therefore cannot be given as an override value.
bool IsZero(const glm::vec3& v) {
    return v == glm::vec3(0.0f);
}
}  // namespace

std::unique_ptr<TL::PlayableBehaviour> PathMagicTimeLineBehaviour::CreatePlayable(
    TL::PlayableDirector&, Platform::GameObject*) {
    return std::make_unique<PathMagicTimeLineBehaviour>(*this);
}

// director and objOnPath do not come from content. Code must set them on this asset before
// CreatePlayable copies it.
void PathMagicTimeLineBehaviour::Read(const nlohmann::json& value) {
    ObjName = value.value("ObjName", std::string());
    trackName = value.value("trackName", std::string());
    if (value.contains("StartPosition")) StartPosition = ReadVec3(value["StartPosition"]);
    if (value.contains("EndPosition")) EndPosition = ReadVec3(value["EndPosition"]);
    Positions = ReadVec3List(value, "Positions");
    InTangents = ReadVec3List(value, "InTangents");
}

void PathMagicTimeLineBehaviour::OnBehaviourPlay(const TL::PlayContext&, const TL::FrameInfo&) {
    TL::PlayableDirector* searched = director.get();
    if (!searched) return;
    if (Platform::Transform* found = FindNamed(searched->transform(), ObjName))
        TimeLineCtrlObj = Platform::Ref<Platform::GameObject>(found->gameObject());
    Platform::GameObject* ctrl = TimeLineCtrlObj.get();
    Platform::PathMagic* path = ctrl ? ctrl->GetComponent<Platform::PathMagic>() : nullptr;
    if (!path) return;
    pathM = Platform::Ref<Platform::PathMagic>(path);
    if (Platform::GameObject* moved = objOnPath.get()) {
        // The pause does not undo this; the object stays active after the clip.
        moved->SetActive(true);
        path->SetTarget(moved->transform());
    }
    auto& points = path->waypoints;
    defaultPositions.clear();
    defaultInTangents.clear();
    for (const auto& w : points) {
        defaultPositions.push_back(w.position);
        defaultInTangents.push_back(w.inTangent);
    }
    // Marks the saved lists as valid, so that the next pause restores them, and does so only once.
    saved_ = true;
    savedStart_ = savedEnd_ = false;
    for (size_t i = 0; i < std::min(Positions.size(), points.size()); ++i)
        if (!IsZero(Positions[i])) points[i].position = Positions[i];
    for (size_t i = 0; i < std::min(InTangents.size(), points.size()); ++i)
        if (!IsZero(InTangents[i])) points[i].inTangent = InTangents[i];
    if (!points.empty()) {
        Platform::Transform* t = path->transform();
        const glm::vec3 offset =
            t->localPosition() + (t->parent() ? t->parent()->localPosition() : glm::vec3(0.0f));
        if (!IsZero(StartPosition)) {
            defaultStartPosition = points.front().position;
            savedStart_ = true;
            points.front().position = StartPosition - offset;
        }
        if (!IsZero(EndPosition)) {
            defaultEndPosition = points.back().position;
            savedEnd_ = true;
            points.back().position = EndPosition - offset;
        }
    }
    // Started last, so the path begins with its target and all overrides in place.
    path->Play();
}

void PathMagicTimeLineBehaviour::OnBehaviourPause(const TL::PlayContext&, const TL::FrameInfo&) {
    Platform::PathMagic* path = pathM.get();
    if (!path) return;
    // Runs on every pause with a known path, even when there is nothing left to restore.
    path->Stop();
    if (!saved_) return;
    saved_ = false;
    auto& points = path->waypoints;
    // The first and last waypoints first, so that the saved list (taken before them) wins where
    // both name the same waypoint.
    if (!points.empty() && savedStart_) points.front().position = defaultStartPosition;
    // If Positions moved the last waypoint from x = 2 to 7 and EndPosition then moved it to 9,
    // this puts back 7 and the loop below brings it to 2.
    if (!points.empty() && savedEnd_) points.back().position = defaultEndPosition;
    for (size_t i = 0; i < std::min(defaultPositions.size(), points.size()); ++i)
        points[i].position = defaultPositions[i];
    for (size_t i = 0; i < std::min(defaultInTangents.size(), points.size()); ++i)
        points[i].inTangent = defaultInTangents[i];
}

// ---- path track -----------------------------------------------------------------------------

template <typename F>
void PathMagicControlTrack::ForEachClip(F&& f) {
    // Clips holding another kind of asset are skipped. The calls change the assets' template data,
    // not behaviours that already exist.
    for (TL::TimelineClip& clip : clips)
        if (auto* asset = dynamic_cast<PathMagicClipAsset*>(clip.asset.get())) f(asset->PMClipData);
}

std::unique_ptr<TL::PlayableBehaviour> PathMagicControlTrack::CreateTrackMixer(
    TL::PlayableDirector& director, Platform::GameObject*, int) {
    // Only a bound GameObject becomes the object to move. With no binding, or one of another type,
    // objOnPath keeps its earlier value.
    Platform::Object* bound = director.GetGenericBinding(this);
    for (TL::TimelineClip& clip : clips) {
        clip.displayName = "PathMagicSystem";
        auto* asset = dynamic_cast<PathMagicClipAsset*>(clip.asset.get());
        if (asset && bound)
            if (auto* go = dynamic_cast<Platform::GameObject*>(bound))
                asset->PMClipData.objOnPath = Platform::Ref<Platform::GameObject>(go);
    }
    // The mixer does nothing; each clip's behaviour drives the path by itself.
    return std::make_unique<PathMagicMixer>();
}

// An empty name is ignored and the name from the content stays.
void PathMagicControlTrack::SetPathMagicName(const std::string& name) {
    ForEachClip([&](PathMagicClipData& d) { d.SetPathMagicName(name); });
}
void PathMagicControlTrack::SetStartPostion(const glm::vec3& p) {
    ForEachClip([&](PathMagicClipData& d) { d.SetStartPostion(p); });
}
void PathMagicControlTrack::SetEndPosition(const glm::vec3& p) {
    ForEachClip([&](PathMagicClipData& d) { d.SetEndPosition(p); });
}
// Replaces the whole list, so an empty one removes the position overrides.
void PathMagicControlTrack::SetPositions(const std::vector<glm::vec3>& positions) {
    ForEachClip([&](PathMagicClipData& d) { d.Positions = positions; });
}
void PathMagicControlTrack::SetInTangents(const std::vector<glm::vec3>& tangents) {
    ForEachClip([&](PathMagicClipData& d) { d.InTangents = tangents; });
}
// A GameObject bound to the track replaces this value when CreateTrackMixer runs later.
void PathMagicControlTrack::SetObjOnPath(Platform::GameObject* moved) {
    ForEachClip(
        [&](PathMagicClipData& d) { d.objOnPath = Platform::Ref<Platform::GameObject>(moved); });
}

namespace detail {
// Defined in the registrations source file; the namespace and signature here must match it.
void LinkEffectRegistrations();
}

void RegisterEffectTimelineTypes() {
    // This reference makes the linker keep that object file when it comes from a static library,
    // and with it the static registrations inside.
    detail::LinkEffectRegistrations();
    // The static initialiser runs on the first call only, so repeated calls do not register the
    // types again.
    static const bool once = [] {
        TL::TimelineTypes::RegisterClip("Battle.EffectFlyAsset",
                                        [] { return std::make_shared<EffectFlyAsset>(); });
        TL::TimelineTypes::RegisterClip("Battle.PathMagicClipAsset",
                                        [] { return std::make_shared<PathMagicClipAsset>(); });
        TL::TimelineTypes::RegisterClip("Battle.PathMagicTimeLineBehaviour", [] {
            return std::make_shared<PathMagicTimeLineBehaviour>();
        });
        TL::TimelineTypes::RegisterTrack("Battle.PathMagicControlTrack",
                                         [] { return std::make_shared<PathMagicControlTrack>(); });
        return true;
    }();
    (void)once;
}

}  // namespace Battle::Presentation
