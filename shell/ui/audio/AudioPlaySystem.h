#pragma once
// The client's one audio player (kept across scene loads). Requests are queued by any code at any
// time and served late in each frame (LateUpdate), and only in frames that have a main camera:
//  - clips load once per resource key (a StringMap key of the clip's address, or of its name in
//    the built-in resources) and are shared by every request of that key;
//  - music plays on the main camera's audio source: each served music request waits for the music
//    routine, which fades the playing track out over fadeDurationTime, stops it, starts the new
//    one at volume 0 and fades it in to bgmVolume (several queued tracks play one after the
//    other, each faded fully in and then out for the next);
//    a track whose source is destroyed with its scene goes on, faded in again, on the next
//    scene's main camera;
//  - effects play on pooled sources (ten made in advance) and end after their clip's length, or
//    when an unload request with their requester's identity arrives (looping ones only then);
//  - every 10 s of scaled time the clip records that no sound holds are released. A record counts
//    the sounds that hold it: a served request adds one, the end of that sound (an effect that
//    ends or is stopped, a track that is replaced) gives it back, so a clip is released once
//    nothing plays it.
// Volumes start from the stored settings "SettingMusicVolume" and "SettingSoundVolume" (1 when
// unset) when the system starts.
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/ui/pools/AssetLoader.h"

namespace UI {

class AudioEffectAttach;

struct AudioLoadNode {
    int instanceId = 0;
    bool isBGM = false;
    bool isLoop = false;
    int resPath = 0;
    bool isLoadFromResource = false;
    Platform::Ref<Platform::Transform> followNode;
    glm::vec3 position{0.0f};
};

struct AudioUnloadNode {
    int instanceId = 0;
};

class AudioPlaySystem : public Platform::Component {
  public:
    static constexpr float s_CheckUnloadTime = 10.0f;
    static constexpr const char* kMusicVolumeKey = "SettingMusicVolume";
    static constexpr const char* kSoundVolumeKey = "SettingSoundVolume";

    struct AudioRes {
        AssetLoadPtr audioClip;
        Platform::AudioClipPtr resClip;
        int refCount = 0;
        bool resFailed = false;  // a built-in resource that could not be read
        Platform::AudioClipPtr clip() const;
        bool isDone() const;
    };
    struct AudioNode {
        int instanceId = 0;
        bool isBGM = false;
        bool isLoop = false;
        int resPath = 0;
        Platform::Ref<Platform::Transform> followNode;
        Platform::Ref<Platform::AudioSource> audioSource;
        float keepTime = -1.0f;
    };

    AudioPlaySystem() = default;
    AudioPlaySystem(const AudioPlaySystem&) = delete;
    ~AudioPlaySystem() override;

    static AudioPlaySystem* s_instance;
    // How the main camera's object is found (default: Camera::main()'s); null: none.
    static inline std::function<Platform::GameObject*()> mainCameraLocator;

    float fadeDurationTime = 1.0f;
    std::vector<AudioLoadNode> audioLoadQueue;
    std::vector<AudioUnloadNode> audioUnloadQueue;

    void PlayBGM(int resUrl, int instanceId, bool isLoadFromResource);
    void PlayEffect(const AudioLoadNode& request) { audioLoadQueue.push_back(request); }
    void StopAudio(int instanceId) { audioUnloadQueue.push_back(AudioUnloadNode{instanceId}); }

    float bgmVolume() const { return bgmVolume_; }
    float effectVolume() const { return effectVolume_; }
    void ApplyBGMVolume(float value);
    void ApplyEffectVolume(float value);
    // Applies the stored music and effect volumes (1 when unset).
    void ApplyStoredVolumes();

    Platform::AudioSource* AllocateAudioSource(const Platform::AudioClipPtr& clip, float volume);
    void FreeAdudioSource(Platform::AudioSource* audioSource);

    std::vector<Platform::Ref<AudioEffectAttach>>& effectAttachNodes() {
        return effectAttachNodes_;
    }
    const std::vector<AudioNode>& playingEffects() const { return currentAudioQueue_; }
    const AudioNode& currentBGM() const { return currentBGMNode_; }
    const AudioRes* FindClipRecord(int key) const;
    size_t clipRecordCount() const { return currentAudioResMap_.size(); }
    size_t idleSourceCount() const { return audioSourcePool_.size(); }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    static Platform::GameObject* MainCamera();
    Platform::Routine MusicRoutine();
    Platform::Routine FadeMusic(Platform::Ref<Platform::AudioSource> source, float volume,
                                float durtion);
    void ServeLoads();
    void ServeStops();
    void AdvanceEffects();
    void SweepClips();
    void GiveBack(int key);
    void EndEffect(size_t index);
    void ResumeLostMusic();

    float bgmVolume_ = 1.0f;
    float effectVolume_ = 1.0f;
    Platform::Ref<Platform::AudioSource> currentAudioPrefab_;
    std::vector<Platform::Ref<Platform::AudioSource>> audioSourcePool_;
    float currentCheckTime_ = 0.0f;
    std::vector<AudioNode> currentAudioQueue_;
    std::unordered_map<int, AudioRes> currentAudioResMap_;
    std::vector<int> sweepKeys_;
    AudioNode currentBGMNode_;
    AudioLoadNode currentBGMRequest_;  // the request that currentBGMNode_ plays
    std::deque<AudioLoadNode> currentBGMAudioQueue_;
    std::vector<Platform::Ref<AudioEffectAttach>> effectAttachNodes_;
    Platform::Ref<Platform::Transform> mainCameraTransform_;
};

// Makes the audio source on its own object follow the effect volume.
class AudioEffectAttach : public Platform::Component {
  public:
    void OnEffectVolumeChanged(float value);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

  private:
    Platform::Ref<Platform::AudioSource> source_;
};

}  // namespace UI
