/*
 * Plays named animations on numbered tracks and reports when they complete. The skeleton data
 * supplies names and durations; starting an animation copies both into a new track entry. Each
 * update advances the entries by scaled time and raises the completion event, and the component
 * drives this with the frame's delta time.
 */
#include "platform/animation/SkeletonAnimation.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace Platform {

void SkeletonData::AddAnimation(std::string name, float duration) {
    // Negative, infinite and NaN durations become 0, which later code treats as an animation that
    // completes at once.
    if (duration < 0.0f || !std::isfinite(duration)) duration = 0.0f;
    for (auto& a : animations_) {
        if (a.name == name) {
            // A known name keeps its place and only its duration changes. Entries already playing
            // hold their own copy and keep the old length.
            a.duration = duration;
            return;
        }
    }
    animations_.push_back({std::move(name), duration});
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// With an end of 1.5 and a track time of 4.0, a loop gives 1.0 while a single play stays at 1.5.
// The first test also keeps fmod from dividing by zero.
float TrackEntry::animationTime() const {
    if (animationEnd <= 0.0f) return 0.0f;
    if (loop) return std::fmod(trackTime, animationEnd);
    return trackTime < animationEnd ? trackTime : animationEnd;
}

// Both failure paths return null and leave whatever the track was playing untouched. On success
// the pointer still belongs to the track, so it is good only until the track is replaced or
// cleared, unless someone else shares the entry.
TrackEntry* AnimationState::SetAnimation(int trackIndex, std::string_view animationName,
                                         bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        Debug::LogWarning("skeleton animation: track " + std::to_string(trackIndex) +
                          " is out of range");
        return nullptr;
    }
    const SkeletonData::Animation* animation =
        data_ ? data_->FindAnimation(animationName) : nullptr;
    if (!animation) {
        Debug::LogWarning("skeleton animation: no animation \"" + std::string(animationName) +
                          "\"");
        return nullptr;
    }
    // Starting track 2 on an empty state makes three slots, with 0 and 1 null; this is why the
    // other methods must expect null entries.
    if (static_cast<int>(tracks_.size()) <= trackIndex) tracks_.resize(trackIndex + 1);
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex = trackIndex;
    entry->animationName = animation->name;
    entry->animationEnd = animation->duration;
    entry->loop = loop;
    tracks_[trackIndex] = std::move(entry);
    return tracks_[trackIndex].get();
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[trackIndex].get();
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex >= 0 && trackIndex < static_cast<int>(tracks_.size()))
        tracks_[trackIndex].reset();
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

void AnimationState::Update(float delta) {
    // The size is read again on each pass because a listener may clear or add tracks during the
    // loop.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // Held here: a completion listener may replace or clear the track.
        const std::shared_ptr<TrackEntry> hold = tracks_[i];
        TrackEntry* entry = hold.get();
        if (!entry) continue;
        const float step = delta * entry->timeScale;
        // A time scale of zero pauses the entry, and a negative one does not rewind it.
        if (step <= 0.0f) continue;
        const float before = entry->trackTime;
        entry->trackTime += step;
        bool completed = false;
        if (entry->animationEnd <= 0.0f) {
            // A zero-length animation completes once, on its first positive step, even when it
            // loops.
            completed = entry->completedLoops == 0;
            if (completed) entry->completedLoops = 1;
        } else if (entry->loop) {
            // Track time is never wrapped, so the quotient counts all finished cycles. With an end
            // of 0.5, a step from 0.4 to 1.6 gives 3 cycles but raises a single event.
            const int cycles = static_cast<int>(entry->trackTime / entry->animationEnd);
            if (cycles > entry->completedLoops) {
                entry->completedLoops = cycles;
                completed = true;
            }
        } else if (before < entry->animationEnd && entry->trackTime >= entry->animationEnd) {
            entry->completedLoops = 1;
            completed = true;
        }
        if (completed) Complete.Invoke(*entry);
    }
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    skeletonData_ = data;
    state_.SetData(std::move(data));
}

std::string SkeletonAnimation::currentAnimationName() {
    // Reads track 0 only. A finished single play stays on its track, so its name is still returned
    // until the track is replaced or cleared.
    TrackEntry* entry = state_.GetCurrent(0);
    return entry ? entry->animationName : std::string();
}

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime());
}

}  // namespace Platform
