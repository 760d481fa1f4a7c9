/*
 * Mirrors the state of the audio sources onto mixer channels. Each Sync compares every source with
 * the voice remembered for it, starts, halts, pauses or resumes its channel, then drops the voices
 * whose source is gone. If the device does not open, `open_` stays false and the public calls do
 * nothing or return -1 or false.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// Upper limit on sources heard at once. A source that finds no free channel is tried again on each
// Sync.
constexpr int kChannels = 32;

}  // namespace

SdlAudio::SdlAudio(ClipLoader loader) : loader_(std::move(loader)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("audio: no audio device (") + SDL_GetError() +
                          "); sound is silent");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogWarning(std::string("audio: no audio device (") + Mix_GetError() +
                          "); sound is silent");
        // Undoes the first step here, because the destructor returns early when `open_` is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Channels stop before their chunks are freed, since a playing channel still reads its chunk.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const std::string& name) {
    auto found = chunks_.find(name);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    std::optional<std::string> bytes = loader_ ? loader_(name) : std::nullopt;
    if (!bytes) {
        Debug::LogWarning("audio: clip \"" + name + "\" has no samples to play; it is silent");
    } else {
        // The stream reads `bytes` in place, so decoding must finish while they live; the 1 makes
        // the mixer close the stream itself.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk)
            Debug::LogWarning("audio: clip \"" + name + "\" not decoded (" + Mix_GetError() +
                              "); it is silent");
    }
    // A null result is stored too, so a failing clip is loaded and logged only once.
    chunks_[name] = chunk;
    return chunk;
}

void SdlAudio::Halt(Voice& voice) {
    if (voice.channel >= 0) Mix_HaltChannel(voice.channel);
    voice.channel = -1;
    voice.paused = false;
}

void SdlAudio::Sync() {
    if (!open_) return;
    for (auto& [src, voice] : voices_) voice.seen = false;
    const float master = AudioListener::volume();
    for (const AudioSource* src : AudioSource::all()) {
        const bool playing = src->isPlaying() || src->isPaused();
        auto it = voices_.find(src);
        if (!playing || !src->clip()) {
            if (it != voices_.end()) {
                Halt(it->second);
                voices_.erase(it);
            }
            continue;
        }
        Voice& voice = it != voices_.end() ? it->second : voices_[src];
        voice.seen = true;
        // A new clip, or a one-shot clip started again from the beginning.
        const bool restarted = !src->loop() && src->time() + 1e-6 < voice.lastTime;
        // A one-shot last seen at 1.80 s and now at 0.02 s has restarted. Loops are exempt because
        // their time wraps.
        if (voice.channel >= 0 && (voice.clip != src->clip().get() || restarted)) Halt(voice);
        voice.lastTime = src->time();
        if (voice.channel < 0) {
            Mix_Chunk* chunk = ChunkFor(src->clip()->name());
            voice.clip = src->clip().get();
            if (!chunk) continue;
            voice.channel = Mix_PlayChannel(-1, chunk, src->loop() ? -1 : 0);
            if (voice.channel < 0) continue;  // every channel busy
        }
        // Source volume 0.5 with listener volume 0.8 gives 0.5 * 0.8 * 128 = 51.2, rounded to 51.
        const int volume = int(std::lround(double(src->volume()) * master * MIX_MAX_VOLUME));
        Mix_Volume(voice.channel, volume);
        if (src->isPaused() && !voice.paused) Mix_Pause(voice.channel);
        if (!src->isPaused() && voice.paused) Mix_Resume(voice.channel);
        voice.paused = src->isPaused();
    }
    // Sources destroyed since the last frame.
    for (auto it = voices_.begin(); it != voices_.end();) {
        // The key may point to a destroyed source here, so it must not be dereferenced.
        if (!it->second.seen) {
            Halt(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

int SdlAudio::ChannelOf(const AudioSource* source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? -1 : it->second.channel;
}

int SdlAudio::ChannelVolume(int channel) const {
    // Passing -1 as the volume reads it without changing it.
    return open_ && channel >= 0 ? Mix_Volume(channel, -1) : -1;
}

bool SdlAudio::ChannelPaused(int channel) const {
    return open_ && channel >= 0 && Mix_Paused(channel) != 0;
}

bool SdlAudio::ChannelPlaying(int channel) const {
    // A negative channel must not reach the mixer, which would take it as a question about all
    // channels. A paused channel still counts as playing.
    return open_ && channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace Platform
