#pragma once
// The window tour (client --window-tour DIR, after --click-through has reached home): opens every
// lobby screen from home by pointer with mouse events on SDL's queue, does each screen's main
// action (typing through SDL's text events where a name is entered), and writes one PNG per step
// into DIR ("NN-step.png"). A step fails when the window it opens does not show, or a widget it
// taps is missing or hidden; each step that should send a request logs
// "window-tour: expects REQ_..." so that scripts/window-tour can check the server received it.
#include <memory>
#include <string>

namespace Platform {
class SdlFrontEnd;
}

namespace App {

class WindowTour {
  public:
    WindowTour(Platform::SdlFrontEnd& fe, std::string dir);
    ~WindowTour();
    // Runs at the end of each frame, after it was drawn.
    void OnFrameEnd();
    [[nodiscard]] bool done() const;
    [[nodiscard]] bool succeeded() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace App
