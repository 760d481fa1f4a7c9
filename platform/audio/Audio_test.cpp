// The audio model: clip lengths from wave headers, source playback in unscaled time (end, loop,
// pause), the listener, and the recorder's frame-by-frame view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// Writes the low byte first, the order that U32 in the decoder expects: 36 becomes 24 00 00 00 in
// hex.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A PCM wave file: `dataBytes` of samples; `declared` overrides the data chunk's size.
std::string Wave(int rate, int channels, int bits, std::uint32_t dataBytes,
                 std::int64_t declared = -1) {
    // Builds the smallest layout DecodeWave accepts: the 12-byte file header, a 16-byte format
    // chunk and one data chunk.
    std::string s = "RIFF";
    // The 36 is 4 bytes for "WAVE", 24 for the format chunk with its header and 8 for the data
    // chunk's header.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<std::uint16_t>(channels));
    Put32(s, static_cast<std::uint32_t>(rate));
    Put32(s, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(s, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(s, static_cast<std::uint16_t>(bits));
    s += "data";
    // Only the size field is overridden; the bytes appended below stay at dataBytes, which is how
    // a test gets a chunk that claims more than it has.
    Put32(s, declared < 0 ? dataBytes : static_cast<std::uint32_t>(declared));
    s.append(dataBytes, '\0');
    return s;
}

TEST(AudioClipTest, WaveLengthFollowsTheFormat) {
    // Each length is bytes / (channels * bits / 8) / rate. The last row has 72000 bytes in frames
    // of 6, so 12000 frames at 48000 give 0.25 seconds.
    const struct {
        int rate, channels, bits;
        std::uint32_t bytes;
        double length;
    } cases[] = {
        {44100, 2, 16, 44100 * 4, 1.0},
        {22050, 1, 8, 22050 * 3 / 2, 1.5},
        {48000, 2, 24, 48000 * 6 / 4, 0.25},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = DecodeWave(Wave(c.rate, c.channels, c.bits, c.bytes), "Audio/x.wav", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_DOUBLE_EQ(clip->length(), c.length);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->name(), "Audio/x.wav");
    }
}

TEST(AudioClipTest, BrokenWavesAreRefused) {
    // A data chunk with no format chunk before it; the 12 covers "WAVE" and the empty chunk's
    // 8-byte header.
    std::string withoutFormat = "RIFF";
    Put32(withoutFormat, 12);
    withoutFormat += "WAVEdata";
    Put32(withoutFormat, 0);
    // The first two inputs are shorter than the file header and the third has the wrong tag. Then
    // come a data size past the end, a zero rate and zero channels. Cutting at 30 bytes leaves 10
    // of the format chunk's 16, so its size check fails.
    const std::string cases[] = {"",
                                 "RIFF",
                                 "RIFX0000WAVE",
                                 Wave(44100, 2, 16, 8, 1 << 30),
                                 Wave(0, 2, 16, 8),
                                 Wave(44100, 0, 16, 8),
                                 Wave(44100, 2, 16, 16).substr(0, 30),
                                 withoutFormat};
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWave(bytes, "bad", error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}

class AudioSourceTest : public ::testing::Test {
  protected:
    Engine engine;
    // One second long, so the tick lengths in the tests read directly as fractions of the clip.
    AudioClipPtr clip = std::make_shared<const AudioClip>("Audio/Click", 1.0);
    AudioSource* Make(const char* name) {
        auto* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysInUnscaledTimeAndStopsAtTheEndOrLoops) {
    AudioSource* once = Make("once");
    AudioSource* looped = Make("looped");
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    Time::SetTimeScale(0.0f);  // sound is not slowed by the time scale
    engine.Tick(0.4);
    engine.Tick(0.4);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.8, 1e-9);
    // The third tick brings the total to 1.2 seconds: the plain source passes the end and rewinds
    // to 0, while the looping one wraps to 0.2.
    engine.Tick(0.4);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.2, 1e-9);
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopRewinds) {
    AudioSource* s = Make("s");
    s->SetVolume(1.7f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->Play();
    engine.Tick(0.25);
    s->Pause();
    // This quarter second passes while paused and must not be added, so the position reaches 0.5
    // only after the tick that follows UnPause.
    engine.Tick(0.25);
    EXPECT_TRUE(s->isPaused());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, 1e-9);
    s->UnPause();
    engine.Tick(0.25);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    s->gameObject()->SetActive(false);  // an inactive source does not advance
    engine.Tick(0.25);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    s->Stop();
    EXPECT_EQ(s->time(), 0.0);
    AudioSource* silent = GameObject::Create("silent")->AddComponent<AudioSource>();
    silent->Play();  // no clip: stays stopped
    EXPECT_FALSE(silent->isPlaying());
}

TEST_F(AudioSourceTest, RecorderListsWhatPlaysEachFrameAndWhetherItIsHeard) {
    // Being local to the test, the recorder is destroyed before the fixture's engine, so its
    // destructor can still remove the hook.
    AudioRecorder recorder(engine);
    AudioSource* s = Make("music");
    s->SetVolume(0.5f);
    s->Play();
    // No listener exists yet, so frame 1 is recorded but marked as unheard.
    engine.Tick(0.1);
    auto* ear = GameObject::Create("camera")->AddComponent<AudioListener>();
    AudioListener::SetVolume(0.5f);
    engine.Tick(0.1);
    // The listener volume is static and shared by later tests, so it goes back to its default
    // here.
    AudioListener::SetVolume(1.0f);
    s->Stop();
    engine.Tick(0.1);
    auto frames = recorder.FramesOfSource(s);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].frame, 1);
    EXPECT_FALSE(frames[0].heard);
    EXPECT_FLOAT_EQ(frames[0].volume, 0.5f);
    EXPECT_EQ(frames[0].clip, "Audio/Click");
    EXPECT_TRUE(frames[1].heard);
    // The source's 0.5 times the listener's 0.5.
    EXPECT_FLOAT_EQ(frames[1].volume, 0.25f);
    EXPECT_NEAR(frames[1].time, 0.2, 1e-9);
    EXPECT_EQ(AudioListener::active(), ear);
    EXPECT_TRUE(recorder.FramesOf(3).empty());
}

}  // namespace
}  // namespace Platform
