#pragma once
// A sound player on a scene object: a clip, a volume (0..1), a loop flag, and the play state with
// the position in the clip. Playback is modelled, not heard: each frame the position advances by
// the unscaled frame time (sound is not slowed by the time scale) while the source is playing
// and active; a clip that reaches its end stops, or starts over when looping. A device front end
// reads the same state to mix real sound.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Platform {

class AudioSource : public Component {
  public:
    AudioSource();
    // A copy has the clip and settings, and does not play until asked.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Starts from the beginning (also when paused or already playing). Without a clip it logs a
    // warning and stays stopped.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    double time() const { return time_; }
    void SetTime(double seconds);

    // Every source alive, in creation order (the recorder and a mixer read them).
    static const std::vector<AudioSource*>& all();

  protected:
    void Update() override;

  private:
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
};

// Hears the sources; one enabled listener on an active object (normally the main camera's) is the
// ear of the scene. `volume` scales every source.
class AudioListener : public Component {
  public:
    static float volume() { return s_volume; }
    static void SetVolume(float v) { s_volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    // The first enabled listener on an object active in the hierarchy, or null.
    static AudioListener* active();

    AudioListener();
    AudioListener(const AudioListener& other);
    ~AudioListener() override;

  private:
    static inline float s_volume = 1.0f;
};

}  // namespace Platform
