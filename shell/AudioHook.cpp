/*
 * Passes music and volume requests to the running audio player, which is looked up again on each
 * call, so the hook keeps no pointer that could go stale. Installation registers one shared hook
 * with ShellHooks. It then returns the player, creating its scene object only if none is found.
 */
#include "shell/AudioHook.h"

#include <memory>

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "platform/core/GameObject.h"
#include "shell/ui/audio/AudioPlaySystem.h"

namespace Game {

void AudioPlayHook::PlayBGM(int32_t resourceKey, int64_t ownerId, bool fromBuiltInResources) {
    UI::AudioPlaySystem* audio = UI::AudioPlaySystem::s_instance;
    if (!audio) {
        Qk::GLog::LogWarning("audio: no audio player; the music \"" +
                             Qk::StringMap::instance().GetValue(resourceKey) + "\" is not played");
        return;
    }
    audio->PlayBGM(resourceKey, static_cast<int>(ownerId), fromBuiltInResources);
}

void AudioPlayHook::ApplyBGMVolume(float volume) {
    if (UI::AudioPlaySystem* audio = UI::AudioPlaySystem::s_instance) audio->ApplyBGMVolume(volume);
}

void AudioPlayHook::ApplyEffectVolume(float volume) {
    if (UI::AudioPlaySystem* audio = UI::AudioPlaySystem::s_instance)
        audio->ApplyEffectVolume(volume);
}

UI::AudioPlaySystem* InstallAudio() {
    static const auto hook = std::make_shared<AudioPlayHook>();
    if (&ShellHooks::audio() != hook.get()) ShellHooks::SetAudio(hook);
    if (UI::AudioPlaySystem* running = UI::AudioPlaySystem::s_instance) return running;
    // s_instance can still be null after the component was added, so a repeated call finds the
    // object by name instead of creating a second player.
    if (Platform::GameObject* existing = Platform::GameObject::Find("AudioPlaySystem"))
        if (auto* audio = existing->GetComponent<UI::AudioPlaySystem>()) return audio;
    return Platform::GameObject::Create("AudioPlaySystem")->AddComponent<UI::AudioPlaySystem>();
}

}  // namespace Game
