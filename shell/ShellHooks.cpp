/*
 * Keeps one process-wide set of hooks and gives callers the installed hook of a kind, or a
 * built-in default object when its slot is empty. Setters swap the shared pointer and accessors
 * look it up again on each call, so a reference kept across a setter or Reset can outlive its
 * hook. The default settings hook goes through the same lookup to reach the audio hook.
 */
#include "shell/ShellHooks.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/utility/PlatformUtility.h"

namespace Game {

namespace {

// The fallback is held by value, so T must be default constructible and not abstract. Installing a
// null pointer empties the slot again.
template <typename T>
struct Slot {
    std::shared_ptr<T> installed;
    T fallback;
    T& get() { return installed ? *installed : fallback; }
};

struct Slots {
    Slot<ITipHook> tips;
    Slot<ISettingsHook> settings;
    Slot<IAudioHook> audio;
    Slot<ILobbyModelRegistry> lobbyModels;
    Slot<IPlayerDataHook> playerData;
    Slot<IStartupServices> startup;
    // Has no fallback object: test it before calling, since an empty std::function throws.
    ShellHooks::TutorialFactory tutorialFactory;
};

Slots& slots() {
    // Built on first use, so a hook can be installed even during static initialisation.
    static Slots s;
    return s;
}

}  // namespace

void ISettingsHook::SetPlayerPrefsParams() {
    using Platform::PlayerPrefs;
    // Install the audio hook before this runs, or the volumes go to the default that ignores them.
    ShellHooks::audio().ApplyBGMVolume(PlayerPrefs::GetFloat("SettingMusicVolume", kDefaultVolume));
    ShellHooks::audio().ApplyEffectVolume(
        PlayerPrefs::GetFloat("SettingSoundVolume", kDefaultVolume));
    // The stored number is used directly as the frame rate: 60 asks for 60 frames.
    Platform::Application::SetTargetFrameRate(
        PlayerPrefs::GetInt("SettingImageQuality", kDefaultFrameRate));
    Common::PlatformUtility::SetChangeLanguageIndex(
        PlayerPrefs::GetInt("SettingLanguage", kDefaultLanguage));
}

std::shared_ptr<ILobbyModels> ILobbyModelRegistry::Fetch() {
    // Calls share this one object, so the result is non-null and compares equal each time.
    static const auto none = std::make_shared<ILobbyModels>();
    return none;
}

std::shared_ptr<Platform::AsyncOperation> IStartupServices::LoadStateScene(
    const std::string& address) {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    // Without a running engine there is no scene manager to ask, so that case also gives null.
    if (!engine || !engine->sceneManager().HasScene(address)) return nullptr;
    return engine->sceneManager().LoadSceneAsync(address, Platform::LoadSceneMode::Single);
}

ITipHook& ShellHooks::tips() {
    return slots().tips.get();
}
ISettingsHook& ShellHooks::settings() {
    return slots().settings.get();
}
IAudioHook& ShellHooks::audio() {
    return slots().audio.get();
}
ILobbyModelRegistry& ShellHooks::lobbyModels() {
    return slots().lobbyModels.get();
}
IPlayerDataHook& ShellHooks::playerData() {
    return slots().playerData.get();
}
IStartupServices& ShellHooks::startup() {
    return slots().startup.get();
}
const ShellHooks::TutorialFactory& ShellHooks::tutorialFactory() {
    return slots().tutorialFactory;
}

void ShellHooks::SetTips(std::shared_ptr<ITipHook> hook) {
    slots().tips.installed = std::move(hook);
}
void ShellHooks::SetSettings(std::shared_ptr<ISettingsHook> hook) {
    slots().settings.installed = std::move(hook);
}
void ShellHooks::SetAudio(std::shared_ptr<IAudioHook> hook) {
    slots().audio.installed = std::move(hook);
}
void ShellHooks::SetLobbyModels(std::shared_ptr<ILobbyModelRegistry> hook) {
    slots().lobbyModels.installed = std::move(hook);
}
void ShellHooks::SetPlayerData(std::shared_ptr<IPlayerDataHook> hook) {
    slots().playerData.installed = std::move(hook);
}
void ShellHooks::SetStartup(std::shared_ptr<IStartupServices> hook) {
    slots().startup.installed = std::move(hook);
}
void ShellHooks::SetTutorialFactory(TutorialFactory factory) {
    slots().tutorialFactory = std::move(factory);
}

void ShellHooks::Reset() {
    Slots& s = slots();
    s.tips.installed.reset();
    s.settings.installed.reset();
    s.audio.installed.reset();
    s.lobbyModels.installed.reset();
    s.playerData.installed.reset();
    s.startup.installed.reset();
    s.tutorialFactory = nullptr;
}

}  // namespace Game
