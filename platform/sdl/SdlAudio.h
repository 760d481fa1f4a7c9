#pragma once
// The audio model's sources heard through SDL2_mixer. Once a frame Sync() follows every
// AudioSource: a source that starts playing gets a mixer channel with its clip (looping when the
// source loops), pause and resume follow the source, a stopped or destroyed source's channel is
// halted, and the channel's volume is the source's volume times the listener's every frame, so the
// fades the audio player runs on a source's volume are heard as they are modelled.
//
// Clip samples come from a loader (the clip's name, that is its address, to the WAV bytes); clips
// are decoded once by name. Without an audio device (or without the loader finding a clip) sound
// is silent and nothing fails: one log line says why.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace Platform {

class AudioSource;

class SdlAudio {
  public:
    using ClipLoader = std::function<std::optional<std::string>(const std::string& clipName)>;

    explicit SdlAudio(ClipLoader loader);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when no device could be opened (then every Sync does nothing).
    bool open() const { return open_; }
    void Sync();

    // The mixer channel playing a source, or -1.
    [[nodiscard]] int ChannelOf(const AudioSource* source) const;
    // Mixer volume 0..128 of a channel (-1 when closed).
    [[nodiscard]] int ChannelVolume(int channel) const;
    [[nodiscard]] bool ChannelPaused(int channel) const;
    [[nodiscard]] bool ChannelPlaying(int channel) const;

  private:
    struct Voice {
        int channel = -1;
        const void* clip = nullptr;
        double lastTime = 0.0;
        bool paused = false;
        bool seen = false;
    };
    Mix_Chunk* ChunkFor(const std::string& name);
    void Halt(Voice& voice);

    ClipLoader loader_;
    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: not loadable (logged once)
    std::unordered_map<const AudioSource*, Voice> voices_;
};

}  // namespace Platform
