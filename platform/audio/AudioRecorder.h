#pragma once
// What the scene would sound like, frame by frame, for tests and diagnostics: while a recorder is
// alive, the end of every frame appends one entry per playing source (its object, clip, volume
// scaled by the listener's, position in the clip) and whether a listener hears it. Entries are
// only made while recording, so a game without a recorder pays nothing.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

class AudioSource;

struct AudioFrame {
    long frame = 0;
    int sourceId = 0;     // instance id of the AudioSource
    std::string object;   // name of the source's object
    std::string clip;     // the clip's name
    float volume = 0.0f;  // source volume x listener volume
    double time = 0.0;    // seconds into the clip
    bool heard = false;   // an active listener exists
};

class AudioRecorder {
  public:
    explicit AudioRecorder(Engine& engine);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::vector<AudioFrame>& frames() const { return frames_; }
    // The entries of one frame, in source creation order.
    std::vector<AudioFrame> FramesOf(long frame) const;
    // The entries of one source, in frame order.
    std::vector<AudioFrame> FramesOfSource(const AudioSource* source) const;
    void Clear() { frames_.clear(); }

  private:
    void Capture();
    Engine& engine_;
    HookToken hook_ = 0;
    std::vector<AudioFrame> frames_;
};

}  // namespace Platform
