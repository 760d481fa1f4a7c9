#pragma once
// A decoded sound: its name (the address it was loaded from), its length in seconds and the PCM
// format it was decoded from. The audio model only needs the length; the samples stay with the
// decoder until a device front end plays them.
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class AudioClip {
  public:
    AudioClip(std::string name, double length, int frequency = 44100, int channels = 2)
        : name_(std::move(name)),
          length_(length < 0.0 ? 0.0 : length),
          frequency_(frequency),
          channels_(channels) {}

    const std::string& name() const { return name_; }
    // Seconds of playback at the clip's own rate.
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

  private:
    std::string name_;
    double length_;
    int frequency_;
    int channels_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Reads the length and format of a RIFF/WAVE file (PCM or IEEE float). Null, with `error` set,
// for anything else: a truncated header, a chunk that runs past the end, a zero rate or width.
AudioClipPtr DecodeWave(std::string_view bytes, std::string name, std::string& error);

// A clip of the shipped content, read at once by its address under the content root (the sounds
// that scenes and templates give their controls), decoded once per address and then shared. Null,
// with one log line, for an address that is refused, missing or holds no wave.
AudioClipPtr LoadContentClip(const std::string& address);

}  // namespace Platform
