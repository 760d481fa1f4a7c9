#pragma once
// The client's visible front end, chosen by the command line: a window on a desktop (the default),
// an offscreen frame written as a PNG (--screenshot FILE), or none (--headless). Without a display
// the window falls back to headless with one log line; a build without SDL is always headless.
#include <memory>
#include <string>

namespace Platform {
class Engine;
}

namespace App {

struct FrontEndOptions {
    enum class Mode { Window, Screenshot, Headless };
    Mode mode = Mode::Window;
    std::string screenshotPath;
    // The window's size in pixels (0: the front end's default, 540 x 960); a screenshot without a
    // window is always drawn at the design size, 1080 x 1920.
    int windowWidth = 0, windowHeight = 0;
    // Lets the window go full screen when the interface asks (the safe-area anchors do, as on a
    // phone); without it the client stays a window, as a desktop player expects.
    bool fullScreen = false;
    // Shows the front end's sample window (panel, toggles, button, cards) over the client's scene.
    bool sampleWindow = false;
    // Clicks through the login window as a person would, with mouse events put on SDL's queue:
    // once the login panel is up it ticks both agreement toggles, writes `loginShot` (when set),
    // presses the start button, and once the home state has settled writes `homeShot` (when set)
    // and quits. Finish() is false when a step failed or the home state was not reached.
    bool clickThrough = false;
    std::string loginShot, homeShot;
    // Pictures each guide step the demo run's new player meets ("demo.followGuide") as
    // DIR/<NN-step>.png.
    std::string guideShots;
    // With the click-through: once home, the window tour (app/WindowTour.h) writes its pictures
    // into this folder; Finish() is false when a step of it failed.
    std::string tourDir;
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // After the run: writes the screenshot (when asked); false when it could not be written or
    // the click-through did not reach the home state.
    [[nodiscard]] virtual bool Finish() = 0;
};

// Null when running headless (asked, no display, or no SDL in the build).
[[nodiscard]] std::unique_ptr<FrontEnd> StartFrontEnd(Platform::Engine& engine,
                                                      const FrontEndOptions& options);

}  // namespace App
