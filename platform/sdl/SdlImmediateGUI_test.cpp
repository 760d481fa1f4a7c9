// The immediate-mode overlay on the offscreen front end: a window and its button are painted over
// the frame at their top-left based rectangles, and a tap area (invisible style) paints nothing.
#include "platform/imgui/GUIDrawList.h"
#include "platform/sdl/SdlTestSupport_testutil.h"

namespace Platform::testing {
namespace {

class Overlay : public GUIBehaviour {
  public:
    void OnGUI() override {
        GUIStyle tap = GUI::skin().button;
        tap.visible = false;
        GUI::Button(Rect{0, 0, 100, 100}, "", tap);
        GUI::Window(
            0, Rect{100, 200, 300, 200},
            [](int) {
                GUI::Button(Rect{20, 120, 100, 60}, "OK");
            },
            "Title", GUI::skin().window);
    }
};

using SdlImmediateGUITest = OffscreenTest;

TEST_F(SdlImmediateGUITest, WindowAndButtonArePaintedAtTheirPlaces) {
    Open();
    GameObject::Create("overlay")->AddComponent<Overlay>();
    Frame();
    Frame();
    const float sx = float(w_) / float(Screen::width()), sy = float(h_) / float(Screen::height());
    auto at = [&](float x, float y) { return At(int(x * sx), int(y * sy)); };
    const Color w = kGUIWindowPlate;
    EXPECT_TRUE(Near(at(380, 210), Color{w.r * w.a, w.g * w.a, w.b * w.a, 1}, 12));  // over black
    EXPECT_TRUE(Near(at(210, 370), kGUIButtonPlate, 12));  // the button, inside the window
    EXPECT_TRUE(Near(at(50, 50), Colors::black));          // the tap area
    EXPECT_TRUE(Near(at(50, 500), Colors::black));         // outside
}

}  // namespace
}  // namespace Platform::testing
