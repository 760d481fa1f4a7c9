#pragma once
// The client's audio as the spine and the screens reach it: the one audio player, a scene
// component kept across scene loads, and the audio seam that hands it the music requests and the
// volumes of the settings.
#include <cstdint>

#include "shell/ShellHooks.h"

namespace UI {
class AudioPlaySystem;
}

namespace Game {

// Forwards to the audio player of the process. Before the player has started (or after it is
// gone) a request has nowhere to go: it is logged and dropped; the volumes are stored settings,
// which the player reads again when it starts.
class AudioPlayHook final : public IAudioHook {
  public:
    void PlayBGM(int32_t resourceKey, int64_t ownerId, bool fromBuiltInResources) override;
    void ApplyBGMVolume(float volume) override;
    void ApplyEffectVolume(float volume) override;
};

// Makes the audio player's object ("AudioPlaySystem") unless one exists, and installs the seam.
// The player publishes itself in the first frame, before the start-up asks for the home music.
UI::AudioPlaySystem* InstallAudio();

}  // namespace Game
