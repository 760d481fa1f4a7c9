#pragma once
// The device screen: size in pixels, dots per inch and the safe area (the part not covered by
// notches and rounded corners). Headless by default at 1080 x 1920 with the whole screen safe;
// the window layer (or a test) sets what the device reports.
#include "platform/core/Rect.h"

namespace Platform {

class Screen {
  public:
    static int width();
    static int height();
    // Sizes below 1 are refused with an error; the safe area is reset to the whole screen.
    static void SetResolution(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);
    // In pixels from the bottom-left corner.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    // Counts every change of size or safe area, so per-frame code can notice one cheaply.
    static unsigned version();
    // Whether the application asked to run full screen. A front end follows the request only
    // when it was started allowing it (the desktop client's --fullscreen); the request itself
    // changes nothing here.
    static bool fullScreen();
    static void SetFullScreen(bool on);
};

}  // namespace Platform
