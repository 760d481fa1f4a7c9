// SDL's events reach the event system through the input device exactly as scripted input does,
// and the audio model's sources are heard through the mixer (or silently without a device).
#include <cstring>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/sdl/SampleWindow.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlTestSupport_testutil.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"

namespace Platform::testing {
namespace {

using SdlInputTest = SampleWindowTest;

// Drives the whole path from SDL's queue to the controls: each click must change its own control
// and leave the others alone.
TEST_F(SdlInputTest, ClicksFromTheEventQueueTickTogglesAndPressTheButton) {
    const PixelBox a = BoxOf(window_->toggleBoxes[0]);
    const PixelBox b = BoxOf(window_->toggleBoxes[1]);
    const PixelBox start = BoxOf(window_->startImage);
    ClickAt(a.cx(), a.cy());
    EXPECT_TRUE(window_->toggles[0]->isOn());
    EXPECT_FALSE(window_->toggles[1]->isOn());
    ClickAt(b.cx(), b.cy());
    EXPECT_TRUE(window_->toggles[1]->isOn());
    ClickAt(start.cx(), start.cy());
    EXPECT_EQ(window_->startClicks, 1);
    // A click off every control changes nothing; a second click turns a toggle off.
    ClickAt(2, 2);
    // This is the second click on the first toggle; the click at (2, 2) in between must not have
    // counted as one.
    ClickAt(a.cx(), a.cy());
    EXPECT_FALSE(window_->toggles[0]->isOn());
    EXPECT_EQ(window_->startClicks, 1);
    // The frame shows the state.
    EXPECT_TRUE(Near(At(b.cx(), b.cy()), SampleArt::kToggleCheck));
}

TEST_F(SdlInputTest, PushedMouseButtonsLandOnTheScreenPointGiven) {
    // The front end's own clicks (screen pixels from the bottom-left) hit what is drawn there.
    auto centre = [](const Graphic* g) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the rectangle.
        const auto c = g->rectTransform()->GetWorldCorners();
        return glm::vec2((c[0] + c[2]) * 0.5f);
    };
    auto click = [&](glm::vec2 at) {
        // Press and release go into separate frames, so the event system sees the button down in
        // one and up in the next. A failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(frontEnd_->PushMouseButton(at, true));
        Frame();
        ASSERT_TRUE(frontEnd_->PushMouseButton(at, false));
        Frame();
    };
    click(centre(window_->toggleBoxes[1]));
    EXPECT_FALSE(window_->toggles[0]->isOn());
    EXPECT_TRUE(window_->toggles[1]->isOn());
    click(centre(window_->startImage));
    EXPECT_EQ(window_->startClicks, 1);
    // Just outside the button (its bottom edge, in screen pixels) is no press.
    const auto c = window_->startImage->rectTransform()->GetWorldCorners();
    // Three pixels below corner 0, the bottom edge. A mapping with y flipped or shifted by more
    // than a few pixels could pass the centre clicks yet be caught here.
    click(glm::vec2(centre(window_->startImage).x, c[0].y - 3.0f));
    EXPECT_EQ(window_->startClicks, 1);
}

TEST_F(SdlInputTest, TouchesAreSeenOnceAndWithoutTheirMouseCopies) {
    const PixelBox a = BoxOf(window_->toggleBoxes[0]);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // Finger positions are fractions of the window, so the box's pixel centre is divided by the
    // frame size.
    e.tfinger.x = float(a.cx()) / float(w_);
    e.tfinger.y = float(a.cy()) / float(h_);
    SDL_PushEvent(&e);
    // SDL's synthesised mouse copy of the touch must not count as a second press.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // This id is the only mark by which FeedSdlEvent tells the copy from a real mouse press.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = a.cx();
    m.button.y = a.cy();
    SDL_PushEvent(&m);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // Box rows count from the top and Input's positions from the bottom, hence the subtraction;
    // the tolerance allows for rounding on the way through fractions.
    EXPECT_NEAR(Input::GetTouch(0).position.y, float(Screen::height() - a.cy()), 1.5f);
    // (touch 0 doubles as the mouse pointer by the device's own rule; the copy adds no press,
    // which the single toggle below shows)
    e.type = SDL_FINGERUP;
    // The event is reused with only its type changed, so the finger lifts where it went down and
    // the pair counts as a tap.
    SDL_PushEvent(&e);
    m.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&m);
    Frame();
    Frame();
    // A second press from the copy would have switched the toggle off again.
    EXPECT_TRUE(window_->toggles[0]->isOn());
}

TEST_F(SdlInputTest, WheelKeysAndTextReachTheDevice) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The precise fields are set because FeedSdlEvent reads those and not the whole-number wheel
    // steps.
    e.wheel.preciseY = 2.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // One three-byte character and one single-byte one, to show that multi-byte UTF-8 arrives
    // whole.
    std::strcpy(t.text.text, "好a");
    SDL_PushEvent(&t);
    // A single frame delivers the three queued events together; their per-frame values have to be
    // read before the next one.
    Frame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "好a");
    k.type = SDL_KEYUP;
    SDL_PushEvent(&k);
    Frame();
    // The release shows up as GetKeyUp for this frame, while GetKey already says the key is no
    // longer held.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(SdlKeyMap, MapsTheKeysTheClientReads) {
    // Checks both ends of each range that MapSdlKey computes by offset, where a slip would show,
    // plus single keys from the switch. Caps Lock and F13, one past the last range, must give
    // None.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_CAPSLOCK, KeyCode::None},
        {SDLK_F13, KeyCode::None},
    };
    for (const auto& [sdl, key] : cases) EXPECT_EQ(MapSdlKey(sdl), key) << SDL_GetKeyName(sdl);
}

// A mono 16-bit PCM tone of `seconds`.
std::string Wave(double seconds, int rate = 22050) {
    // Half a second at the default rate is 11025 frames, or 22050 bytes of samples at two bytes
    // each.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    // Both helpers append the number's bytes as they lie in memory. WAV fields are little-endian,
    // so this holds on little-endian hosts.
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. For 0.5 seconds that is 22086.
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, sample rate, bytes per second, 2 bytes
    // a frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    // A square wave of 25 samples up and 25 down: 22050 / 50 gives 441 Hz.
    for (std::uint32_t i = 0; i < frames; ++i) u16(std::uint16_t((i % 50) < 25 ? 8000 : -8000));
    return out;
}

// Supplies sources and clip bytes for the mixer tests. The loader covers three cases by name: a
// playable tone, bytes that are no complete WAV, and no clip at all.
class SdlAudioTest : public OffscreenTest {
  protected:
    AudioSource* MakeSource(const std::string& clip, double length) {
        auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // The length given here belongs to the audio model and is independent of the bytes the
        // loader returns, so a clip without samples still has a duration.
        src->SetClip(std::make_shared<AudioClip>(clip, length));
        return src;
    }
    static std::optional<std::string> Loader(const std::string& name) {
        if (name == "Audio/tone.wav") return Wave(0.5);
        if (name == "Audio/broken.wav") return std::string("RIFF....");
        return std::nullopt;
    }
};

TEST_F(SdlAudioTest, SourcesPlayPauseFadeAndStopOnTheMixer) {
    Open(true, &SdlAudioTest::Loader);
    SdlAudio* audio = frontEnd_->audio();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->open());
    AudioSource* music = MakeSource("Audio/tone.wav", 0.5);
    // Looping keeps the half-second tone from running out while the test steps through its frames.
    music->SetLoop(true);
    music->SetVolume(0.5f);
    music->Play();
    Frame();
    // The channel is assigned when the front end syncs audio at the end of a frame, so it can be
    // asked for only after Frame().
    const int ch = audio->ChannelOf(music);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(audio->ChannelPlaying(ch));
    // SDL_mixer's full volume is 128, so 0.5 gives 64.
    EXPECT_EQ(audio->ChannelVolume(ch), 64);
    // A fade is the model's volume changing frame by frame; the listener's volume scales it.
    music->SetVolume(0.25f);
    AudioListener::SetVolume(0.5f);
    Frame();
    // Source and listener multiply: 0.25 * 0.5 * 128 = 16.
    EXPECT_EQ(audio->ChannelVolume(ch), 16);
    // The listener's volume is shared by every source, so it is put back before the test goes on.
    AudioListener::SetVolume(1.0f);
    music->Pause();
    Frame();
    EXPECT_TRUE(audio->ChannelPaused(ch));
    music->UnPause();
    Frame();
    EXPECT_FALSE(audio->ChannelPaused(ch));
    music->Stop();
    Frame();
    EXPECT_EQ(audio->ChannelOf(music), -1);
    // The channel number was kept from before, because ChannelOf no longer finds one for the
    // stopped source.
    EXPECT_FALSE(audio->ChannelPlaying(ch));

    // A destroyed source's channel is halted too.
    AudioSource* effect = MakeSource("Audio/tone.wav", 0.5);
    effect->SetLoop(true);
    effect->Play();
    Frame();
    const int ech = audio->ChannelOf(effect);
    ASSERT_GE(ech, 0);
    // From here on the effect pointer is dead; the test goes on with the saved channel number
    // only.
    DestroyImmediate(effect->gameObject());
    Frame();
    EXPECT_FALSE(audio->ChannelPlaying(ech));
}

TEST_F(SdlAudioTest, ClipsWithoutSamplesAreSilentWithOneLogLine) {
    Open(true, &SdlAudioTest::Loader);
    LogCapture log;
    for (const char* name : {"Audio/missing.wav", "Audio/broken.wav"}) {
        AudioSource* src = MakeSource(name, 1.0);
        src->Play();
        Frame();
        // The second frame syncs the same playing source again; a failure that was not remembered
        // would log a second line.
        Frame();
        EXPECT_EQ(frontEnd_->audio()->ChannelOf(src), -1) << name;
        EXPECT_TRUE(src->isPlaying()) << name;  // the model plays on
        size_t lines = 0;
        // Adds 1 for each entry that names the clip, so other log lines do not disturb the count.
        for (const LogEntry& e : log.entries()) lines += e.text.find(name) != std::string::npos;
        EXPECT_EQ(lines, 1u) << name;
    }
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceSoundIsSilentAndNothingFails) {
    // Must come before Open, because the front end creates its SdlAudio while it is being set up.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before Open here, as the line looked for is logged while the audio is
    // opened.
    LogCapture log;
    Open(true, &SdlAudioTest::Loader);
    ASSERT_FALSE(frontEnd_->audio()->open());
    EXPECT_TRUE(log.Contains("sound is silent"));
    AudioSource* src = MakeSource("Audio/tone.wav", 0.5);
    src->Play();
    Frame();
    EXPECT_EQ(frontEnd_->audio()->ChannelOf(src), -1);
    EXPECT_TRUE(src->isPlaying());
    // Frames are still drawn: a missing audio device does not stop the front end from being
    // created or from rendering.
    EXPECT_GT(frontEnd_->framesDrawn(), 0);
}

}  // namespace
}  // namespace Platform::testing
