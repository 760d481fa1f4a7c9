/*
 * Turns wave bytes into an AudioClip by walking the chunk list for the format and the size of the
 * data, without touching the samples. LoadContentClip puts a process-wide cache in front of that
 * decoder and reports failures in the log, while DecodeWave only hands its error text back.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/content/ContentAddress.h"
#include "platform/content/ContentRoot.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

// Reads little-endian; the caller must have checked that four bytes exist at this offset. Without
// the unsigned char casts, bytes from 0x80 up could be sign-extended and spoil the higher bits.
std::uint32_t U32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

AudioClipPtr DecodeWave(std::string_view bytes, std::string name, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees that body is within the input, so this subtraction cannot
        // wrap, and the declared size is never added to an offset before it is checked.
        if (size > bytes.size() - body) {
            error = "chunk \"" + std::string(id) + "\" runs past the end of the file";
            return nullptr;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            const std::uint16_t tag = U16(bytes, body);
            if (tag != 1 && tag != 3 && tag != 0xFFFE) {
                error = "unsupported sample encoding " + std::to_string(tag);
                return nullptr;
            }
            channels = U16(bytes, body + 2);
            rate = static_cast<int>(U32(bytes, body + 4));
            bits = U16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A rate too large for int turns negative in the cast above and is refused here
            // together with zero.
            if (!haveFormat || channels == 0 || rate <= 0 || bits == 0 || bits % 8 != 0) {
                error = "data before a valid format chunk";
                return nullptr;
            }
            // For 176400 bytes of 16-bit stereo at 44100, a frame is 4 bytes, giving 44100 frames
            // and a length of 1.0 second.
            const double frameBytes = static_cast<double>(channels) * (bits / 8);
            const double length = static_cast<double>(size) / frameBytes / rate;
            return std::make_shared<const AudioClip>(std::move(name), length, rate, channels);
        }
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    error = "no data chunk";
    return nullptr;
}

AudioClipPtr LoadContentClip(const std::string& address) {
    static std::mutex lock;
    static std::map<std::string, AudioClipPtr> clips;
    // Held through the read and the decode, so two threads asking for the same new address cannot
    // both load it.
    std::lock_guard<std::mutex> hold(lock);
    auto found = clips.find(address);
    if (found != clips.end()) return found->second;
    constexpr size_t kMaxBytes = 16u << 20;
    std::string bytes, error;
    AudioClipPtr clip;
    if (Content::ReadAsset(Content::ContentRoot(), address, kMaxBytes, bytes, error))
        clip = DecodeWave(bytes, address, error);
    if (!clip) Debug::LogWarning("audio: the clip \"" + address + "\" cannot be read: " + error);
    // A null clip is cached too, so a bad address is logged once and not tried again in this
    // process.
    clips.emplace(address, clip);
    return clip;
}

}  // namespace Platform
