/*
 * Samples the live audio sources from an end-of-frame hook and keeps the results as plain values,
 * so entries stay readable after a source is gone.
 */
#include "platform/audio/AudioRecorder.h"

#include "platform/audio/AudioSource.h"

namespace Platform {

AudioRecorder::AudioRecorder(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::EndOfFrame, [this] { Capture(); });
}

AudioRecorder::~AudioRecorder() {
    // The hook captures this, so it must not outlive the recorder; it is removed only while the
    // engine is still the current one.
    if (Engine::TryCurrent() == &engine_) engine_.RemovePhaseHook(hook_);
}

void AudioRecorder::Capture() {
    const bool heard = AudioListener::active() != nullptr;
    const long frame = engine_.time().frameCount;
    for (AudioSource* s : AudioSource::all()) {
        // A source that is paused, stopped or inactive when the hook runs leaves no entry for that
        // frame.
        if (!s->isPlaying() || !s->isActiveAndEnabled()) continue;
        frames_.push_back(AudioFrame{frame, s->GetInstanceID(), s->name(),
                                     s->clip() ? s->clip()->name() : std::string(),
                                     s->volume() * AudioListener::volume(), s->time(), heard});
    }
}

std::vector<AudioFrame> AudioRecorder::FramesOf(long frame) const {
    std::vector<AudioFrame> out;
    for (const auto& f : frames_)
        if (f.frame == frame) out.push_back(f);
    return out;
}

std::vector<AudioFrame> AudioRecorder::FramesOfSource(const AudioSource* source) const {
    std::vector<AudioFrame> out;
    if (!source) return out;
    for (const auto& f : frames_)
        if (f.sourceId == source->GetInstanceID()) out.push_back(f);
    return out;
}

}  // namespace Platform
