#pragma once
// An immediate-mode interface for debug overlays: components deriving `GUIBehaviour` get
// `OnGUI()` once per frame (in the render phase, after layout), and draw with `GUI::Button` and
// `GUI::Window` in screen pixels with the origin at the top left. The pointer is the input
// layer's mouse (or first touch), so a test drives it with an `InputDevice`. Nothing is painted
// here: each call appends a `GUIItem` to the frame's list, which a front end or a test reads.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/Color.h"
#include "platform/ui/graphics/TextTypes.h"

namespace Platform {

struct GUIStyle {
    Color textColor = Colors::black;
    int fontSize = 0;  // 0: the front end's default
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool visible = true;  // false: draws nothing (a tap area)
};

// The skin's default styles (copy one and change it for a style of your own).
struct GUISkin {
    GUIStyle button{Colors::black, 0, TextAnchor::MiddleCenter, true};
    GUIStyle window{Colors::black, 0, TextAnchor::UpperCenter, true};
    GUIStyle label{Colors::black, 0, TextAnchor::UpperLeft, true};
};

// One drawn element of the frame, in screen pixels (top-left origin).
struct GUIItem {
    enum class Kind { Button, Window };
    Kind kind = Kind::Button;
    int windowId = -1;  // the window's id, or the id of the window holding the button (-1: none)
    Rect rect;
    std::string text;
    GUIStyle style;
};

class GUI {
  public:
    static const GUISkin& skin();
    // True in the frame the pointer is released over `rect` after being pressed over it.
    static bool Button(const Rect& rect, const std::string& text, const GUIStyle& style);
    static bool Button(const Rect& rect, const std::string& text) {
        return Button(rect, text, skin().button);
    }
    // Draws a window and runs `content` with coordinates relative to its top left; returns its
    // rectangle.
    static Rect Window(int id, const Rect& rect, const std::function<void(int)>& content,
                       const std::string& title, const GUIStyle& style);
    // The items of the last pass (kept until the next pass starts).
    static const std::vector<GUIItem>& items();
};

// Derive for a component drawn by the immediate-mode pass.
class GUIBehaviour : public Component {
  public:
    virtual void OnGUI() {}

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
