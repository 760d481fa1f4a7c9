/*
 * Models playback as a position that Update moves forward while a source plays. Sources and
 * listeners enter static registries in their constructors and leave them in their destructors;
 * AudioSource::all and AudioListener::active read those lists. The registries have no lock, so
 * components must not be created or destroyed concurrently.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

AudioSource::AudioSource() {
    Sources().push_back(this);
}

// A copy constructor does not run the default one, so the copy has to register itself.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), loop_(other.loop_) {
    Sources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Sources(), this);
}

const std::vector<AudioSource*>& AudioSource::all() {
    return Sources();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves playback running.
    if (clip != clip_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!clip_) {
        Debug::LogWarning("AudioSource on \"" + name() + "\": Play without a clip");
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::Pause() {
    // Ignored on a stopped source, so a later Play is not needed to clear a stale pause.
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::SetTime(double seconds) {
    const double length = clip_ ? clip_->length() : 0.0;
    time_ = std::clamp(seconds, 0.0, length);
}

void AudioSource::Update() {
    if (!isPlaying()) return;
    const double length = clip_ ? clip_->length() : 0.0;
    time_ += Engine::Current().time().unscaledDeltaTime;  // double: no float drift
    // Landing exactly on the length already counts as the end.
    if (time_ < length) return;
    // With a length of 1.0, a position of 1.2 wraps to 0.2, keeping the overshoot. A looping clip
    // of zero length stops instead, since fmod by zero gives NaN.
    if (loop_ && length > 0.0) {
        time_ = std::fmod(time_, length);
    } else {
        Stop();
    }
}

AudioListener::AudioListener() {
    Listeners().push_back(this);
}

AudioListener::AudioListener(const AudioListener& other) : Component(other) {
    Listeners().push_back(this);
}

AudioListener::~AudioListener() {
    std::erase(Listeners(), this);
}

AudioListener* AudioListener::active() {
    for (AudioListener* l : Listeners())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace Platform
