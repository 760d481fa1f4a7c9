// The audio player: music fades frame by frame, queued tracks one after the other, stored
// volumes, pooled effect sources that end with their clip or on request, and clip records
// released once nothing plays them.
#include "shell/ui/audio/AudioPlaySystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "containers/StringMap.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "shell/ui/UiSupport_testutil.h"
#include "testing/TempFolder.h"

namespace AudioTest {

using namespace Platform;
using UI::AudioLoadNode;
using UI::AudioPlaySystem;

// A silent 16-bit mono wave of `seconds` at 8 kHz.
std::string Wave(double seconds) {
    const auto bytes = static_cast<std::uint32_t>(seconds * 8000) * 2;
    std::string s = "RIFF";
    auto put32 = [&s](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    auto put16 = [&s](std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    put32(36 + bytes);
    s += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    s += "data";
    put32(bytes);
    s.append(bytes, '\0');
    return s;
}

class AudioPlaySystemTest : public UI::Testing::ContentFixture {
  protected:
    AudioPlaySystemTest() {
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferenceStore>());
        content->Add("Audio/Home.wav", Wave(30.0));
        content->Add("Audio/Battle.wav", Wave(30.0));
        content->Add("Audio/Click.wav", Wave(1.5));
        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        music = camera->AddComponent<AudioSource>();
        camera->AddComponent<AudioListener>();
    }
    ~AudioPlaySystemTest() override { PlayerPrefs::SetStore(nullptr); }

    AudioPlaySystem* StartSystem() {
        auto* s = GameObject::Create("AudioPlaySystem")->AddComponent<AudioPlaySystem>();
        engine.Tick(0.25);  // Start runs in the first frame
        return s;
    }
    static int Key(const char* address) { return Qk::StringMap::instance().GetKey(address); }

    GameObject* camera;
    AudioSource* music;
};

TEST_F(AudioPlaySystemTest, TwoTracksInOneFrameFadeTheFirstInAndOutThenTheSecondIn) {
    AudioPlaySystem* system = StartSystem();
    AudioRecorder recorder(engine);
    system->PlayBGM(Key("Audio/Home.wav"), 1, false);
    system->PlayBGM(Key("Audio/Battle.wav"), 1, false);
    struct Step {
        const char* clip;
        float volume;
    };
    std::vector<Step> seen;
    for (int i = 0; i < 16; ++i) {
        engine.Tick(0.25);
        if (music->isPlaying()) seen.push_back({music->clip()->name().c_str(), music->volume()});
    }
    // Frames of 0.25 s: each 1 s fade sets 0, 1/4, 2/4, 3/4 and then exactly its end. A fade's
    // last frame is the next one's first (the routine goes on at once), so the frame that ends
    // the fade-in starts the fade-out, and the frame that silences the first track starts the
    // second on the same source.
    const std::vector<std::pair<std::string, float>> want = {
        {"Audio/Home.wav", 0.0f},    {"Audio/Home.wav", 0.25f},  {"Audio/Home.wav", 0.5f},
        {"Audio/Home.wav", 0.75f},   {"Audio/Home.wav", 1.0f},   {"Audio/Home.wav", 0.75f},
        {"Audio/Home.wav", 0.5f},    {"Audio/Home.wav", 0.25f},  {"Audio/Battle.wav", 0.0f},
        {"Audio/Battle.wav", 0.25f}, {"Audio/Battle.wav", 0.5f}, {"Audio/Battle.wav", 0.75f},
        {"Audio/Battle.wav", 1.0f},  {"Audio/Battle.wav", 1.0f},
    };
    ASSERT_GE(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(seen[i].clip, want[i].first) << i;
        EXPECT_FLOAT_EQ(seen[i].volume, want[i].second) << i;
    }
    EXPECT_TRUE(music->loop());
    EXPECT_FALSE(recorder.frames().empty());
    EXPECT_TRUE(recorder.frames().back().heard);
}

// A scene load replaces the camera that carried the music: the track goes on, faded in again, on
// the next scene's main camera, without a new request (each scene's camera carries its own
// source, and the states load their scenes after they asked for their music).
TEST_F(AudioPlaySystemTest, TheTrackGoesOnOnTheNextScenesMainCameraWhenItsSourceGoes) {
    AudioPlaySystem* system = StartSystem();
    system->PlayBGM(Key("Audio/Home.wav"), 1, false);
    for (int i = 0; i < 8; ++i) engine.Tick(0.25);
    ASSERT_TRUE(music->isPlaying());
    Destroy(camera);
    engine.Tick(0.25);
    GameObject* next = GameObject::Create("Main Camera");
    next->SetTag("MainCamera");
    next->AddComponent<Camera>();
    auto* nextMusic = next->AddComponent<AudioSource>();
    for (int i = 0; i < 8; ++i) engine.Tick(0.25);
    ASSERT_TRUE(nextMusic->isPlaying());
    EXPECT_EQ(nextMusic->clip()->name(), "Audio/Home.wav");
    EXPECT_TRUE(nextMusic->loop());
    EXPECT_FLOAT_EQ(nextMusic->volume(), system->bgmVolume());
    ASSERT_NE(system->FindClipRecord(Key("Audio/Home.wav")), nullptr);
    EXPECT_EQ(system->FindClipRecord(Key("Audio/Home.wav"))->refCount, 1);  // one track, one count
}

TEST_F(AudioPlaySystemTest, StoredVolumesApplyAndAVolumeSetDuringAFadeWinsAfterIt) {
    PlayerPrefs::SetFloat(AudioPlaySystem::kMusicVolumeKey, 0.5f);
    PlayerPrefs::SetFloat(AudioPlaySystem::kSoundVolumeKey, 0.25f);
    AudioPlaySystem* system = StartSystem();
    EXPECT_FLOAT_EQ(system->bgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(system->effectVolume(), 0.25f);
    system->PlayBGM(Key("Audio/Home.wav"), 1, false);
    for (int i = 0; i < 4; ++i) engine.Tick(0.25);
    EXPECT_FLOAT_EQ(music->volume(), 0.125f);  // a quarter of the way to 0.5
    system->ApplyBGMVolume(0.8f);
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);  // the fade goes on towards its own target
    for (int i = 0; i < 4; ++i) engine.Tick(0.25);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);

    AudioLoadNode click;
    click.resPath = Key("Audio/Click.wav");
    click.instanceId = 5;
    system->PlayEffect(click);
    Frames(2, 0.25);
    ASSERT_EQ(system->playingEffects().size(), 1u);
    EXPECT_FLOAT_EQ(system->playingEffects()[0].audioSource->volume(), 0.25f);
}

TEST_F(AudioPlaySystemTest, EffectsEndWithTheirClipOrOnRequestAndTheirSourcesAreReused) {
    AudioPlaySystem* system = StartSystem();
    EXPECT_EQ(system->idleSourceCount(), 10u);
    AudioLoadNode once;
    once.resPath = Key("Audio/Click.wav");
    once.instanceId = 1;
    AudioLoadNode looped = once;
    looped.instanceId = 2;
    looped.isLoop = true;
    system->PlayEffect(once);
    system->PlayEffect(looped);
    engine.Tick(0.25);  // the load starts
    engine.Tick(0.25);  // done: both start in this frame's service
    ASSERT_EQ(system->playingEffects().size(), 2u);
    EXPECT_EQ(system->idleSourceCount(), 8u);
    EXPECT_EQ(system->FindClipRecord(once.resPath)->refCount, 2);
    for (int i = 0; i < 4; ++i) engine.Tick(0.25);  // 1.25 s of 1.5
    EXPECT_EQ(system->playingEffects().size(), 2u);
    engine.Tick(0.25);
    ASSERT_EQ(system->playingEffects().size(), 1u);
    EXPECT_EQ(system->playingEffects()[0].instanceId, 2);
    EXPECT_EQ(system->FindClipRecord(once.resPath)->refCount, 1);
    system->StopAudio(99);  // matches nothing
    system->StopAudio(2);
    engine.Tick(0.25);
    EXPECT_TRUE(system->playingEffects().empty());
    EXPECT_EQ(system->idleSourceCount(), 10u);
    // Nothing plays the clip any more: the next sweep releases it.
    for (int i = 0; i < 40 && system->clipRecordCount() > 0; ++i) engine.Tick(0.25);
    EXPECT_EQ(system->clipRecordCount(), 0u);
    EXPECT_EQ(content->releases("Audio/Click.wav"), 1);
}

TEST_F(AudioPlaySystemTest, NothingIsServedWithoutAMainCameraAndABrokenClipIsDropped) {
    AudioPlaySystem* system = StartSystem();
    camera->SetTag("Untagged");
    system->PlayBGM(Key("Audio/Home.wav"), 1, false);
    Frames(8, 0.25);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(system->clipRecordCount(), 0u);
    camera->SetTag("MainCamera");
    Frames(3, 0.25);
    EXPECT_TRUE(music->isPlaying());

    LogCapture log;
    content->Add("Audio/Broken.wav", "not a wave");
    AudioLoadNode broken;
    broken.resPath = Key("Audio/Broken.wav");
    system->PlayEffect(broken);
    Frames(3, 0.25);
    EXPECT_TRUE(system->audioLoadQueue.empty());
    EXPECT_TRUE(log.Contains("Audio/Broken.wav"));
}

TEST_F(AudioPlaySystemTest, BuiltInTracksLoadAtOnceAndAMissingOneIsDropped) {
    TempFolder folder("audio");
    std::filesystem::create_directories(folder / "Sound");
    std::ofstream(folder / "Sound/Login.wav", std::ios::binary) << Wave(2.0);
    Resources::SetRoot(folder.path());
    AudioPlaySystem* system = StartSystem();
    LogCapture log;
    system->PlayBGM(Key("Sound/Nothing.wav"), 1, true);
    system->PlayBGM(Key("Sound/Login.wav"), 1, true);
    Frames(3, 0.25);  // record made, request served, music routine starts it
    EXPECT_TRUE(log.Contains("Sound/Nothing.wav"));
    EXPECT_TRUE(system->audioLoadQueue.empty());
    ASSERT_TRUE(music->clip());
    EXPECT_EQ(music->clip()->name(), "Sound/Login.wav");
    EXPECT_DOUBLE_EQ(music->clip()->length(), 2.0);
    EXPECT_EQ(content->loads("Sound/Login.wav"), 0);  // not through the content system
    Resources::SetRoot({});
}

TEST_F(AudioPlaySystemTest, AttachedSourcesFollowTheEffectVolumeUntilTheirObjectGoes) {
    AudioPlaySystem* system = StartSystem();
    auto* go = GameObject::Create("npc");
    auto* source = go->AddComponent<AudioSource>();
    go->AddComponent<UI::AudioEffectAttach>();
    go->SetActive(false);
    go->SetActive(true);  // enabled twice: listed twice
    EXPECT_EQ(system->effectAttachNodes().size(), 2u);
    system->ApplyEffectVolume(0.3f);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    DestroyImmediate(go);
    system->ApplyEffectVolume(0.6f);
    EXPECT_TRUE(system->effectAttachNodes().empty());
}

}  // namespace AudioTest
