#pragma once
// The visible front end of an engine: a resizable window when a display exists, or an offscreen
// surface drawn by SDL's software renderer (no display needed). Attached to an engine it
//  - polls SDL's events at the start of each frame (before the input phase, so the event system
//    reads them that frame) and feeds the current input device; a window's size goes to Screen
//    (size and safe area), a close request asks the engine to quit;
//  - draws the frame's draw list at the end of each frame and shows it;
//  - follows the audio model's sources through SDL2_mixer (silent without an audio device).
// One front end at a time per process (SDL's state is global).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/UnchangedFrame.h"

namespace Platform {

struct FrontEndOptions {
    enum class Mode { Window, Offscreen };
    Mode mode = Mode::Window;
    // The window's (or surface's) size in pixels; Screen takes this size.
    int width = 540;
    int height = 960;
    std::string title = "Card Client";
    bool audio = true;
    // Clip name to WAV bytes (see SdlAudio); empty: every clip is silent.
    SdlAudio::ClipLoader clipLoader;
    Color background = Colors::black;
    // Whether the window follows the application's full-screen request (Screen::fullScreen):
    // off, it stays a window whatever the interface asks.
    bool allowFullScreen = false;
};

class SdlFrontEnd {
  public:
    // Null, with one log line, when the mode cannot be had (no display for a window).
    [[nodiscard]] static std::unique_ptr<SdlFrontEnd> Create(Engine& engine,
                                                             const FrontEndOptions& options);
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // Draws the current draw list now (the end-of-frame hook does it every frame).
    void Render();
    // The last drawn frame, RGBA8 rows top-down. A window's frame is drawn again first (a shown
    // buffer cannot be read back).
    [[nodiscard]] std::vector<std::uint8_t> ReadPixels(int& width, int& height);
    [[nodiscard]] bool SaveScreenshot(const std::string& path);
    // Puts a left mouse button press (or release) at a screen point (pixels from the bottom-left)
    // on SDL's event queue, after a motion to that point, as a person's mouse would; the next
    // frame's input phase reads them. False when SDL's queue refused them.
    bool PushMouseButton(glm::vec2 screenPoint, bool down);
    // A motion to a screen point with the left button held (a drag's middle), and typed UTF-8
    // text (at most 31 bytes, as SDL's text event holds), put on SDL's queue the same way.
    bool PushMouseDrag(glm::vec2 screenPoint);
    bool PushText(const std::string& utf8);
    // A key press (or release) put on SDL's queue the same way.
    bool PushKey(SDL_Keycode key, bool down);

    bool windowed() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    DrawListRenderer& renderer() { return *drawer_; }
    SdlAudio* audio() { return audio_.get(); }
    long framesDrawn() const { return framesDrawn_; }
    // Frames not drawn because they equalled the one on show (UnchangedFrame.h).
    long framesUnchanged() const { return framesUnchanged_; }
    // Unchanged frames are drawn again all the same (on by default: off).
    void SetSkipUnchanged(bool on) {
        skipUnchanged_ = on;
        shown_.Forget();
    }

  private:
    SdlFrontEnd(Engine& engine, const FrontEndOptions& options);
    bool Init();
    void PollEvents();
    void UpdateScreenFromOutput();
    // Switches the window to (or from) full screen when allowed and the request changed.
    void FollowFullScreenRequest();
    // This frame's world quads followed by the user interface's.
    const DrawList& FrameList();
    // The size SDL's mouse events are given in: the window's, or the surface's offscreen.
    glm::ivec2 EventSpaceSize() const;
    // A screen point (pixels from the bottom-left) in SDL's event coordinates.
    glm::ivec2 EventPoint(glm::vec2 screenPoint) const;

    Engine& engine_;
    FrontEndOptions options_;
    bool eventsInit_ = false;
    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<DrawListRenderer> drawer_;
    std::unique_ptr<SdlAudio> audio_;
    HookToken pollHook_ = 0;
    HookToken drawHook_ = 0;
    long framesDrawn_ = 0;
    long framesUnchanged_ = 0;
    bool skipUnchanged_ = true;
    UnchangedFrame shown_;
    bool fullScreenApplied_ = false;
    DrawList frame_;
};

}  // namespace Platform
