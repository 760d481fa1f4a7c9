/*
 * Joins an engine to SDL: queued events go in at the start of a frame and the composed draw list
 * comes out at its end, on a window or an offscreen surface. Create runs Init, which builds the
 * pieces in dependency order and then hooks PollEvents and Render into the engine. PollEvents
 * keeps Screen in step with the output size and passes input on to FeedSdlEvent. The Push methods
 * work the other way round, turning screen points into SDL events that a later PollEvents reads
 * like real ones.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include <cstring>

#include <cmath>

#include "platform/app/Application.h"
#include "platform/imgui/GUIDrawList.h"
#include "platform/input/InputDevice.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/render2d/WorldDrawList.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlInput.h"
#include "platform/text/CompositeFormat.h"
#include "platform/ui/UISystem.h"

namespace Platform {

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Create(Engine& engine, const FrontEndOptions& options) {
    std::unique_ptr<SdlFrontEnd> fe(new SdlFrontEnd(engine, options));
    // On failure the half-built object is destroyed here, so the destructor has to cope with Init
    // having stopped at any step.
    if (!fe->Init()) return nullptr;
    return fe;
}

SdlFrontEnd::SdlFrontEnd(Engine& engine, const FrontEndOptions& options)
    : engine_(engine), options_(options) {}

bool SdlFrontEnd::Init() {
    // A zero or negative size in the options becomes 1, so a window or surface is never asked for
    // without an area.
    const int w = std::max(1, options_.width), h = std::max(1, options_.height);
    // The event queue works without a display (tests and scripts inject events into it).
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("front end: SDL events not available: ") + SDL_GetError());
        return false;
    }
    // Set only after SDL accepted the subsystem: the destructor quits just what was started, which
    // matters because SDL counts the inits of each subsystem.
    eventsInit_ = true;
    if (options_.mode == FrontEndOptions::Mode::Window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Debug::LogWarning(std::string("front end: no display (") + SDL_GetError() + ")");
            return false;
        }
        videoInit_ = true;
        // SDL falls back to its offscreen driver when there is no display; a window nobody sees
        // is no window unless that driver was asked for by name (as tests do).
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        // With SDL_VIDEODRIVER set to "offscreen" and that driver in use, the names match and Init
        // goes on; with the variable unset, the same driver counts as no display and Create
        // returns null.
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            Debug::LogWarning("front end: no display (only SDL's " + driver + " video driver)");
            return false;
        }
        window_ =
            SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Debug::LogWarning(std::string("front end: no window (") + SDL_GetError() + ")");
            return false;
        }
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        // The vsynced renderer comes first; the software one is the second chance where SDL cannot
        // provide it.
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, so ReadPixels
        // can copy rows without converting them.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (!sdlRenderer_) {
        Debug::LogError(std::string("front end: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    drawer_ = std::make_unique<DrawListRenderer>(sdlRenderer_);
    // Screen takes the renderer's real output size here, before any frame runs; on a high-DPI
    // display that can be larger than the w by h asked for.
    UpdateScreenFromOutput();
    if (options_.audio) audio_ = std::make_unique<SdlAudio>(options_.clipLoader);
    // Both hooks capture this, so they must not outlive the object. They are added last, once
    // nothing in Init can fail any more.
    pollHook_ = engine_.AddFrameHook([this] { PollEvents(); });
    drawHook_ = engine_.AddPhaseHook(FramePhase::EndOfFrame, [this] {
        // Sound is synced before Render and apart from it, so sources are followed even on frames
        // whose picture is skipped as unchanged.
        if (audio_) audio_->Sync();
        Render();
    });
    return true;
}

// Takes things down in the reverse of Init's order: hooks first so the engine cannot call back,
// then the drawer before the renderer it draws with, and the renderer before its surface or
// window. Each step is guarded, since Init may have stopped before reaching it.
SdlFrontEnd::~SdlFrontEnd() {
    if (framesDrawn_ + framesUnchanged_ > 0)
        Debug::Log(Format("front end: {0} frames drawn, {1} equal to the one on show not drawn",
                          framesDrawn_, framesUnchanged_));
    if (pollHook_) engine_.RemoveFrameHook(pollHook_);
    if (drawHook_) engine_.RemovePhaseHook(drawHook_);
    audio_.reset();
    drawer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlFrontEnd::UpdateScreenFromOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    // An output without an area leaves Screen at its last good size.
    if (w <= 0 || h <= 0) return;
    // SetResolution is called only on a real change, not each time this method is reached.
    if (Screen::width() != w || Screen::height() != h) Screen::SetResolution(w, h);
}

// This can differ from the renderer's output size: with high DPI a window of 540 by 960 may have
// an output of 1080 by 1920, while mouse events still count in 540 by 960.
glm::ivec2 SdlFrontEnd::EventSpaceSize() const {
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    else
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlFrontEnd::EventPoint(glm::vec2 screenPoint) const {
    // The inverse of the event feed's mapping: window coordinates from the top-left.
    const glm::ivec2 win = EventSpaceSize();
    // With a 540 by 960 window and a 1080 by 1920 Screen both factors are 0.5, so screen point
    // (200, 120) becomes x = 100 and y = 960 - 60 = 900. FeedSdlEvent turns that back into (200,
    // 120).
    const float sx = Screen::width() > 0 ? float(win.x) / float(Screen::width()) : 1.0f;
    const float sy = Screen::height() > 0 ? float(win.y) / float(Screen::height()) : 1.0f;
    return {int(std::lround(screenPoint.x * sx)),
            int(std::lround(float(win.y) - screenPoint.y * sy))};
}

bool SdlFrontEnd::PushMouseDrag(glm::vec2 screenPoint) {
    const glm::ivec2 at = EventPoint(screenPoint);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    // Marks the left button as held in the event itself; no press is pushed here, so a drag needs
    // PushMouseButton before and after it.
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = at.x;
    motion.motion.y = at.y;
    return SDL_PushEvent(&motion) == 1;
}

bool SdlFrontEnd::PushText(const std::string& utf8) {
    SDL_Event typed{};
    // SDL's array has 32 bytes including the terminating zero, so 31 bytes pass and 32 are refused
    // rather than cut, which could split a UTF-8 character.
    if (utf8.size() >= sizeof(typed.text.text)) return false;
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    std::memcpy(typed.text.text, utf8.data(), utf8.size());
    return SDL_PushEvent(&typed) == 1;
}

bool SdlFrontEnd::PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The key code is enough, because FeedSdlEvent maps keys by sym and does not look at the
    // scancode.
    event.key.keysym.sym = key;
    return SDL_PushEvent(&event) == 1;
}

bool SdlFrontEnd::PushMouseButton(glm::vec2 screenPoint, bool down) {
    const glm::ivec2 at = EventPoint(screenPoint);
    const int x = at.x, y = at.y;
    const Uint32 windowId = window_ ? SDL_GetWindowID(window_) : 0;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_Event button{};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = windowId;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    // The motion has to be queued first. If SDL refuses it, the button event is not pushed at all,
    // so no click lands without its move.
    return SDL_PushEvent(&motion) == 1 && SDL_PushEvent(&button) == 1;
}

void SdlFrontEnd::FollowFullScreenRequest() {
    // Compares the request with the last one handled, so the window is touched only when the
    // request changes; an offscreen front end has nothing to switch.
    if (!window_ || !options_.allowFullScreen || Screen::fullScreen() == fullScreenApplied_) return;
    // Recorded before SDL is asked, so a refused switch is logged once and not tried again every
    // frame.
    fullScreenApplied_ = Screen::fullScreen();
    if (SDL_SetWindowFullscreen(window_, fullScreenApplied_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0))
        Debug::LogWarning(std::string("front end: full screen refused (") + SDL_GetError() + ")");
    UpdateScreenFromOutput();
}

// Drains SDL's queue once a frame. The full-screen request is followed first, so the event size
// read next already belongs to the switched window.
void SdlFrontEnd::PollEvents() {
    FollowFullScreenRequest();
    glm::ivec2 size = EventSpaceSize();
    InputDevice& device = InputDevice::Current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            Debug::Log("front end: window closed");
            engine_.RequestQuit();
            // The loop goes on after a close request, so events queued behind it are still
            // delivered.
            continue;
        }
        // The window's pixels were lost (uncovered) or its size changed: draw the next frame.
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            shown_.Forget();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateScreenFromOutput();
            // Events later in the same queue are given in the new window size, so the mapping has
            // to change in the middle of the loop.
            size = EventSpaceSize();
            continue;
        }
        // A minimised window is the desktop's "in the background": the client's pause listeners
        // (the long-absence return to login among them) see it as a phone app sent away.
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                          e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            // Minimising reports a pause (true) and restoring reports its end (false).
            Application::NotifyPause(e.window.event == SDL_WINDOWEVENT_MINIMIZED);
            continue;
        }
        FeedSdlEvent(e, device, glm::vec2(size), glm::vec2(Screen::width(), Screen::height()));
    }
}

const DrawList& SdlFrontEnd::FrameList() {
    // The battle scene's renderers first, then the user interface, then the immediate-mode
    // overlay (debug windows) on top of both.
    WorldDrawList::ComposeFrame(UISystem::Current().drawList(), frame_);
    // Must follow ComposeFrame, since later items are painted over earlier ones. The height is
    // needed because immediate-mode rectangles count from the top and the draw list from the
    // bottom.
    AppendGUIItems(GUI::items(), float(Screen::height()), frame_);
    // The list is a member that the next call rebuilds, so the reference holds one frame only.
    return frame_;
}

void SdlFrontEnd::Render() {
    const DrawList& list = FrameList();
    const glm::vec2 screen(Screen::width(), Screen::height());
    glm::ivec2 output{0};
    SDL_GetRendererOutputSize(sdlRenderer_, &output.x, &output.y);
    // When the list, output size, Screen size, background and materials all equal the last
    // frame's, drawing and presenting are both skipped and the old picture stays up. Whatever else
    // destroys the picture has to call shown_.Forget(), as PollEvents does for an exposed window.
    if (skipUnchanged_ &&
        shown_.SameAsLast(list, output, screen, options_.background, drawer_->materials())) {
        ++framesUnchanged_;
        return;
    }
    drawer_->Draw(list, screen, options_.background);
    // Offscreen there is nothing to present: the software renderer has already painted into
    // surface_.
    if (window_) SDL_RenderPresent(sdlRenderer_);
    ++framesDrawn_;
}

std::vector<std::uint8_t> SdlFrontEnd::ReadPixels(int& width, int& height) {
    // The redraw is not presented, so the window's visible picture and the frame counters stay as
    // they were. Offscreen, the surface still holds the last drawn frame.
    if (window_)
        drawer_->Draw(FrameList(), glm::vec2(Screen::width(), Screen::height()),
                      options_.background);
    width = height = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
    // Four bytes a pixel: 540 by 960 gives 2,073,600 bytes.
    std::vector<std::uint8_t> pixels(size_t(std::max(0, width)) * std::max(0, height) * 4);
    if (pixels.empty()) return pixels;
    if (surface_) {
        // The software renderer draws straight into the surface (rows may be padded).
        SDL_LockSurface(surface_);
        for (int y = 0; y < height; ++y) {
            // Rows are found by pitch, which may exceed width * 4, while the result is packed
            // without gaps.
            const auto* row =
                static_cast<const std::uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch;
            std::copy(row, row + size_t(width) * 4, pixels.data() + size_t(y) * width * 4);
        }
        SDL_UnlockSurface(surface_);
    } else if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                    width * 4) != 0) {
        Debug::LogError(std::string("front end: pixels not read: ") + SDL_GetError());
        pixels.clear();
        // A failed read yields an empty vector and a size of 0 by 0, so callers can test either.
        width = height = 0;
    }
    return pixels;
}

bool SdlFrontEnd::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> pixels = ReadPixels(w, h);
    // The result is WritePngFile's own; a failed read reaches it as no pixels and a size of 0 by
    // 0.
    const bool ok = WritePngFile(path, w, h, pixels);
    if (ok) Debug::Log("front end: screenshot written to " + path);
    return ok;
}

}  // namespace Platform
