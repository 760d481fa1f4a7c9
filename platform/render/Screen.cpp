/*
 * Keeps one process-wide record of the screen, created on first use, which the static getters read
 * and the setters change. Code that caches a layout compares version() with the number it last
 * saw.
 */
#include "platform/render/Screen.h"

#include "platform/log/Log.h"

namespace Platform {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 0.0f;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    unsigned version = 0;
    bool fullScreen = false;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
Rect Screen::safeArea() {
    return State().safeArea;
}
unsigned Screen::version() {
    return State().version;
}

void Screen::SetResolution(int width, int height) {
    // A refused size leaves the old size, safe area and version as they were.
    if (width < 1 || height < 1) {
        Debug::LogError("Screen::SetResolution refused " + std::to_string(width) + " x " +
                        std::to_string(height));
        return;
    }
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    s.safeArea = Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    ++s.version;
}

bool Screen::fullScreen() {
    return State().fullScreen;
}

void Screen::SetFullScreen(bool on) {
    State().fullScreen = on;
}

void Screen::SetDpi(float dpi) {
    // Negative input, and NaN too, is stored as 0. The version does not move for this.
    State().dpi = dpi > 0.0f ? dpi : 0.0f;
}

void Screen::SetSafeArea(const Rect& area) {
    State().safeArea = area;
    // Counts even when the same area is set again.
    ++State().version;
}

}  // namespace Platform
