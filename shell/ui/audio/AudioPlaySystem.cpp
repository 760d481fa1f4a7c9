/*
 * Plays queued music and effects from a table of shared clip records. A request goes from
 * audioLoadQueue through ServeLoads, which finds or makes the record, counts the new sound on it,
 * and then starts a pooled source or hands the track to MusicRoutine through
 * currentBGMAudioQueue_. LateUpdate drives loads, stops, effects and clip release, while music
 * advances in its own coroutine; both sides share the records and their refCount. GiveBack returns
 * a count, and SweepClips later drops records left at zero. AudioEffectAttach objects reach the
 * system through s_instance, which Start sets.
 */
#include "shell/ui/audio/AudioPlaySystem.h"

#include <algorithm>

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "platform/content/Resources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/text/CompositeFormat.h"
#include "platform/time/Time.h"

namespace UI {

AudioPlaySystem* AudioPlaySystem::s_instance = nullptr;

namespace {

// The result holds an AudioClipPtr; bytes that do not decode give an empty std::any, with
// DecodeWave having been handed error for the reason.
std::any DecodeClip(const std::string& address, const std::string& bytes, std::string& error) {
    Platform::AudioClipPtr clip = Platform::DecodeWave(bytes, address, error);
    if (!clip) return {};
    return clip;
}

// Clips decode from the bytes of their asset (RIFF/WAVE).
const bool kClipDecoder = [] {
    AssetLoader::RegisterDecoder(typeid(Platform::AudioClip), &DecodeClip);
    return true;
}();

// Removes in constant time by moving the last element into the gap, so order is lost: removing
// index 0 of [a, b, c] leaves [c, b]. A loop must look at the same index again afterwards.
template <typename T>
void SwapRemove(std::vector<T>& list, size_t index) {
    if (index + 1 != list.size()) list[index] = std::move(list.back());
    list.pop_back();
}

}  // namespace

// ---- records ----------------------------------------------------------------------------------

Platform::AudioClipPtr AudioPlaySystem::AudioRes::clip() const {
    if (resClip) return resClip;
    return audioClip ? audioClip->Get<const Platform::AudioClip>() : nullptr;
}

bool AudioPlaySystem::AudioRes::isDone() const {
    // Done includes failed, so a caller must still check clip() for null.
    return resClip || resFailed || (audioClip && audioClip->isDone());
}

// ---- lifecycle --------------------------------------------------------------------------------

AudioPlaySystem::~AudioPlaySystem() {
    if (s_instance == this) s_instance = nullptr;
}

void AudioPlaySystem::Awake() {
    (void)kClipDecoder;
    // The root is kept, not just this object, because a child goes when its parent is unloaded.
    Platform::DontDestroyOnLoad(transform()->root()->gameObject());
    bgmVolume_ = 1.0f;
    effectVolume_ = 1.0f;
    effectAttachNodes_.reserve(16);
    StartRoutine(MusicRoutine());
}

void AudioPlaySystem::Start() {
    audioLoadQueue.reserve(16);
    audioUnloadQueue.reserve(16);
    currentAudioQueue_.reserve(16);
    sweepKeys_.reserve(16);
    currentCheckTime_ = 0.0f;
    auto* prefabObject = Platform::GameObject::Create("AudioPlayNode");
    Platform::DontDestroyOnLoad(prefabObject);
    currentAudioPrefab_ = prefabObject->AddComponent<Platform::AudioSource>();
    audioSourcePool_.reserve(16);
    for (int i = 0; i < 10; ++i) {
        auto* copy = Platform::Instantiate(currentAudioPrefab_.get());
        Platform::DontDestroyOnLoad(copy->gameObject());
        copy->gameObject()->SetActive(false);
        audioSourcePool_.emplace_back(copy);
    }
    ApplyStoredVolumes();
    // Set last, when the pool and the volumes are ready; until then AudioEffectAttach finds no
    // system and does nothing.
    s_instance = this;
}

void AudioPlaySystem::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
    for (auto& [key, record] : currentAudioResMap_) AssetLoader::Release(record.audioClip);
    currentAudioResMap_.clear();
    currentAudioPrefab_.reset();
    audioSourcePool_.clear();
    effectAttachNodes_.clear();
}

// ---- requests and volumes ---------------------------------------------------------------------

void AudioPlaySystem::PlayBGM(int resUrl, int instanceId, bool isLoadFromResource) {
    // Only queues the request. Music cannot be ended by instanceId, because ServeStops searches
    // the playing effects alone; a track gives way when another one is served.
    AudioLoadNode node;
    node.instanceId = instanceId;
    node.isBGM = true;
    node.isLoop = true;
    node.resPath = resUrl;
    node.isLoadFromResource = isLoadFromResource;
    audioLoadQueue.push_back(node);
}

// During a fade this value lasts only until the next fade step, which heads for the target it was
// started with; MusicRoutine sets bgmVolume_ again once the fade-in ends.
void AudioPlaySystem::ApplyBGMVolume(float value) {
    bgmVolume_ = value;
    if (auto* source = currentBGMNode_.audioSource.get()) source->SetVolume(value);
}

void AudioPlaySystem::ApplyEffectVolume(float value) {
    effectVolume_ = value;
    for (auto& node : currentAudioQueue_)
        if (auto* source = node.audioSource.get()) source->SetVolume(value);
    for (size_t i = 0; i < effectAttachNodes_.size();) {
        if (auto* attach = effectAttachNodes_[i].get()) {
            attach->OnEffectVolumeChanged(value);
            ++i;
        } else {
            // Attachments whose object is gone are dropped here, and the index stays because the
            // next entry slides into its place.
            effectAttachNodes_.erase(effectAttachNodes_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void AudioPlaySystem::ApplyStoredVolumes() {
    ApplyBGMVolume(Platform::PlayerPrefs::GetFloat(kMusicVolumeKey, 1.0f));
    ApplyEffectVolume(Platform::PlayerPrefs::GetFloat(kSoundVolumeKey, 1.0f));
}

// Null when the key has no record. Later inserts leave the pointer valid, but the sweep that
// erases the record ends it.
const AudioPlaySystem::AudioRes* AudioPlaySystem::FindClipRecord(int key) const {
    auto it = currentAudioResMap_.find(key);
    return it == currentAudioResMap_.end() ? nullptr : &it->second;
}

// ---- sources ----------------------------------------------------------------------------------

Platform::AudioSource* AudioPlaySystem::AllocateAudioSource(const Platform::AudioClipPtr& clip,
                                                            float volume) {
    // Pool entries are weak references, so ones whose source has been destroyed are popped and
    // skipped.
    Platform::AudioSource* source = nullptr;
    while (!source && !audioSourcePool_.empty()) {
        source = audioSourcePool_.back().get();
        audioSourcePool_.pop_back();
    }
    // With ten sources busy, an eleventh is made from the prefab. It joins the pool when freed, so
    // the pool grows to the highest number in use at once.
    if (!source) {
        if (!currentAudioPrefab_) return nullptr;
        source = Platform::Instantiate(currentAudioPrefab_.get());
        Platform::DontDestroyOnLoad(source->gameObject());
    }
    source->gameObject()->SetActive(true);
    source->SetVolume(volume);
    source->SetClip(clip);
    source->Play();
    return source;
}

// Clip, volume and loop flag are left as they were: AllocateAudioSource sets the first two on
// reuse and ServeLoads the third.
void AudioPlaySystem::FreeAdudioSource(Platform::AudioSource* audioSource) {
    if (!audioSource) return;
    audioSource->Stop();
    audioSource->gameObject()->SetActive(false);
    audioSourcePool_.emplace_back(audioSource);
}

// ---- per-frame service ------------------------------------------------------------------------

Platform::GameObject* AudioPlaySystem::MainCamera() {
    if (mainCameraLocator) return mainCameraLocator();
    Platform::Camera* camera = Platform::Camera::main();
    return camera ? camera->gameObject() : nullptr;
}

void AudioPlaySystem::LateUpdate() {
    // Without a camera the whole service pauses: requests and stops stay queued, and neither
    // effect times nor the sweep clock move.
    if (!MainCamera()) return;
    // Loads go before stops, so a play and a stop queued in the same frame cancel out if the clip
    // is ready. The sweep goes last and sees the counts given back in this frame.
    ServeLoads();
    ServeStops();
    AdvanceEffects();
    SweepClips();
}

void AudioPlaySystem::ServeLoads() {
    for (size_t i = 0; i < audioLoadQueue.size();) {
        const AudioLoadNode& request = audioLoadQueue[i];
        auto it = currentAudioResMap_.find(request.resPath);
        // The first request of a key only creates the record and is served in a later frame at the
        // earliest, even for a built-in clip. A second request of that key in the same pass finds
        // this record, so nothing loads twice.
        if (it == currentAudioResMap_.end()) {
            AudioRes record;
            const std::string& path = Qk::StringMap::instance().GetValue(request.resPath);
            if (request.isLoadFromResource) {
                std::string error;
                if (auto bytes = Platform::Resources::LoadText(path))
                    record.resClip = Platform::DecodeWave(*bytes, path, error);
                record.resFailed = !record.resClip;
            } else {
                record.audioClip = AssetLoader::Load<Platform::AudioClip>(path);
            }
            currentAudioResMap_.emplace(request.resPath, std::move(record));
            ++i;
            continue;
        }
        AudioRes& record = it->second;
        if (!record.isDone()) {
            ++i;
            continue;
        }
        Platform::AudioClipPtr clip = record.clip();
        // A failed clip is dropped before any count is taken, so its record stays at zero and goes
        // with the next sweep; a later request then tries the load again.
        if (!clip) {
            Qk::GLog::LogError(Platform::Format("audio clip \"{0}\" cannot be played: {1}",
                                                Qk::StringMap::instance().GetValue(request.resPath),
                                                record.audioClip
                                                    ? record.audioClip->error()
                                                    : std::string("not in the resources")));
            SwapRemove(audioLoadQueue, i);
            continue;
        }
        // Counted before a track enters the music queue, so the sweep cannot release its clip
        // while it waits for earlier tracks to fade.
        ++record.refCount;
        if (request.isBGM) {
            currentBGMAudioQueue_.push_back(request);
        } else if (auto* source = AllocateAudioSource(clip, effectVolume_)) {
            AudioNode node;
            node.instanceId = request.instanceId;
            node.isLoop = request.isLoop;
            node.resPath = request.resPath;
            node.followNode = request.followNode;
            node.audioSource = source;
            // One-shot effects carry their remaining seconds here; looping ones keep -1, which
            // AdvanceEffects does not count down.
            node.keepTime = request.isLoop ? -1.0f : static_cast<float>(clip->length());
            source->SetLoop(request.isLoop);
            if (!request.followNode) source->transform()->SetPosition(request.position);
            currentAudioQueue_.push_back(std::move(node));
        }
        SwapRemove(audioLoadQueue, i);
    }
}

// The node is a reference into the list, so its source and count are returned before SwapRemove
// overwrites the slot. The caller must not advance its index.
void AudioPlaySystem::EndEffect(size_t index) {
    AudioNode& node = currentAudioQueue_[index];
    if (!node.isBGM) FreeAdudioSource(node.audioSource.get());
    GiveBack(node.resPath);
    SwapRemove(currentAudioQueue_, index);
}

// Each stop ends at most one effect, the first in the list with that instanceId, and a stop that
// matches nothing is discarded.
void AudioPlaySystem::ServeStops() {
    for (const auto& stop : audioUnloadQueue) {
        for (size_t i = 0; i < currentAudioQueue_.size(); ++i) {
            if (currentAudioQueue_[i].instanceId != stop.instanceId) continue;
            EndEffect(i);
            break;
        }
    }
    audioUnloadQueue.clear();
}

// One-shots end by the clock, not by the state of their source. New effects are charged for the
// frame they start in: a 1.5 s clip with 0.25 s frames drops to 1.25 at once and ends five frames
// later.
void AudioPlaySystem::AdvanceEffects() {
    const float dt = Platform::Time::deltaTime();
    for (size_t i = 0; i < currentAudioQueue_.size();) {
        AudioNode& node = currentAudioQueue_[i];
        if (node.isBGM) {
            ++i;
            continue;
        }
        auto* source = node.audioSource.get();
        if (auto* follow = node.followNode.get(); follow && source)
            source->transform()->SetPosition(follow->position());
        if (!node.isLoop) {
            node.keepTime -= dt;
            if (node.keepTime <= 0.0f) {
                EndEffect(i);
                continue;
            }
        }
        ++i;
    }
}

// Only lowers the count, never below zero; the clip stays loaded until a sweep, so replaying it
// soon needs no new load.
void AudioPlaySystem::GiveBack(int key) {
    auto it = currentAudioResMap_.find(key);
    if (it != currentAudioResMap_.end() && it->second.refCount > 0) --it->second.refCount;
}

void AudioPlaySystem::SweepClips() {
    currentCheckTime_ += Platform::Time::deltaTime();
    if (currentCheckTime_ < s_CheckUnloadTime) return;
    if (!currentAudioResMap_.empty()) {
        for (auto& [key, record] : currentAudioResMap_)
            if (record.refCount == 0) sweepKeys_.push_back(key);
        // Keys are gathered first because erasing inside the loop over the map would invalidate
        // its iterator.
        for (int key : sweepKeys_) {
            AssetLoader::Release(currentAudioResMap_[key].audioClip);
            currentAudioResMap_.erase(key);
        }
        sweepKeys_.clear();
    }
    currentCheckTime_ = 0.0f;
}

// ---- music ------------------------------------------------------------------------------------

Platform::Routine AudioPlaySystem::MusicRoutine() {
    for (;;) {
        // Polls every 0.2 s while idle, and uses the idle time to notice a track whose source has
        // gone.
        while (currentBGMAudioQueue_.empty()) {
            ResumeLostMusic();
            if (!currentBGMAudioQueue_.empty()) break;
            co_await Platform::WaitForSeconds(0.2);
        }
        // The cached transform turns null when its camera is destroyed, which forces a new lookup;
        // until one succeeds the request stays at the front of the queue.
        if (!mainCameraTransform_) {
            Platform::GameObject* camera = MainCamera();
            if (!camera) {
                co_await Platform::WaitForSeconds(0.2);
                continue;
            }
            mainCameraTransform_ = camera->transform();
        }
        if (currentBGMNode_.audioSource) {
            // The fade spans several frames in which the source may be destroyed, so a Ref is held
            // and tested again before Stop.
            Platform::Ref<Platform::AudioSource> old = currentBGMNode_.audioSource;
            co_await FadeMusic(old, 0.0f, fadeDurationTime);
            if (old) old->Stop();
            GiveBack(currentBGMNode_.resPath);
        }
        AudioLoadNode request = currentBGMAudioQueue_.front();
        currentBGMAudioQueue_.pop_front();
        // There is no co_await between this lookup and SetClip, so no sweep can erase the record
        // and invalidate the iterator.
        auto it = currentAudioResMap_.find(request.resPath);
        currentBGMNode_ = AudioNode{};
        currentBGMRequest_ = request;
        if (it == currentAudioResMap_.end() || !mainCameraTransform_) continue;  // swept meanwhile
        Platform::GameObject* camera = mainCameraTransform_->gameObject();
        auto* source = camera->GetComponent<Platform::AudioSource>();
        if (!source) source = camera->AddComponent<Platform::AudioSource>();
        currentBGMNode_.instanceId = request.instanceId;
        currentBGMNode_.isBGM = true;
        currentBGMNode_.isLoop = true;
        currentBGMNode_.resPath = request.resPath;
        currentBGMNode_.audioSource = source;
        // Silenced before Play, so the track does not start with the volume the source had before.
        source->SetVolume(0.0f);
        source->SetLoop(true);
        source->SetClip(it->second.clip());
        source->Play();
        co_await FadeMusic(source, bgmVolume_, fadeDurationTime);
        // Picks up a volume changed during the fade: with a target of 0.5 and a setting moved to
        // 0.8, the fade ends at 0.5 and this sets 0.8 in the same frame.
        if (auto* s = currentBGMNode_.audioSource.get()) s->SetVolume(bgmVolume_);
    }
}

// The track's source went with its scene (a scene load replaced the camera that carried it): the
// track goes on, faded in again, on the next scene's main camera. Its clip record still counts
// it, so it is queued as served, without a new load.
void AudioPlaySystem::ResumeLostMusic() {
    // Key 0 is what a fresh AudioNode holds, meaning no track has started; a live source means
    // nothing was lost.
    if (currentBGMNode_.resPath == 0 || currentBGMNode_.audioSource) return;
    if (!MainCamera()) return;
    if (!currentAudioResMap_.count(currentBGMNode_.resPath)) return;
    currentBGMNode_ = AudioNode{};
    currentBGMAudioQueue_.push_front(currentBGMRequest_);
}

// Moves linearly from the source's current volume: 0 to 1 over 1 s with 0.25 s frames sets 0,
// 0.25, 0.5, 0.75 and 1. It ends quietly if the source is destroyed on the way.
Platform::Routine AudioPlaySystem::FadeMusic(Platform::Ref<Platform::AudioSource> source,
                                             float volume, float durtion) {
    if (!source) co_return;
    const float start = source->volume();
    float elapsed = 0.0f;
    bool last = false;
    for (;;) {
        auto* s = source.get();
        if (!s) co_return;
        const float t = durtion > 0.0f ? elapsed / durtion : 1.0f;
        s->SetVolume(start + (volume - start) * t);
        if (last) co_return;
        elapsed += Platform::Time::deltaTime();
        if (elapsed >= durtion) {
            // Clamped so that the final pass lands exactly on the target however long the frame
            // was; that pass returns without waiting, so the caller goes on in the same frame.
            elapsed = durtion;
            last = true;
        }
        co_await Platform::NextFrame();
    }
}

// ---- AudioEffectAttach ------------------------------------------------------------------------

void AudioEffectAttach::Awake() {
    source_ = GetComponent<Platform::AudioSource>();
}

void AudioEffectAttach::OnEnable() {
    // Each enabling adds another entry and disabling removes none; a duplicate merely receives the
    // same volume twice.
    if (auto* system = AudioPlaySystem::s_instance) system->effectAttachNodes().emplace_back(this);
}

void AudioEffectAttach::Start() {
    // Takes the current volume once, since ApplyEffectVolume reports only later changes.
    if (auto* system = AudioPlaySystem::s_instance)
        if (auto* s = source_.get()) s->SetVolume(system->effectVolume());
}

void AudioEffectAttach::OnEffectVolumeChanged(float value) {
    if (auto* s = source_.get()) s->SetVolume(value);
}

}  // namespace UI
