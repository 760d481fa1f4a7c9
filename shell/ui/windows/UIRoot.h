#pragma once
// The interface root: one object "UIRoot" (kept across scene loads) with the static canvas
// "StaticCanvas" (the root's StaticSubCanvasParent: sub-canvases it adopts fill the screen below
// the windows until the next scene unload) and one child per window layer, each carrying its
// manager: "FixedLayer" (FixedUIManager), "SingleLayer"
// (SingleModeUIManager), "PopupLayer" (PopupUIManager, whose rectangle the popups fill) and
// "GuideLayer" (where the tutorial puts its overlay). The tutorial searches this tree; it also
// relies on the object layers "GuideUI" and "GuideScene", which the root defines when they are
// not defined yet.
//
// Windows are also reached by class name through the root (the battle opens lobby panels so):
// each operation goes to the manager the class is registered with.
#include <any>
#include <string_view>

#include "platform/core/GameObject.h"

namespace Platform {
class StaticSubCanvasParent;
}

namespace UI {

class FixedUIManager;
class PopupUIManager;
class SingleModeUIManager;
class SimpleModeUI;

class UIRoot {
  public:
    static constexpr const char* kRootName = "UIRoot";
    static constexpr const char* kFixedLayer = "FixedLayer";
    static constexpr const char* kSingleLayer = "SingleLayer";
    static constexpr const char* kPopupLayer = "PopupLayer";
    static constexpr const char* kGuideLayer = "GuideLayer";
    static constexpr const char* kStaticCanvas = "StaticCanvas";
    static constexpr int kGuideUILayer = 8;
    static constexpr int kGuideSceneLayer = 9;

    // Builds the root (1080 x 1920 reference size) with its layers and managers; a second call
    // returns the existing root. The window layers keep to the screen's safe area; the guide's
    // layer covers the whole screen.
    static Platform::GameObject* Create();
    static Platform::GameObject* root();
    // The static canvas's component, or null before Create.
    static Platform::StaticSubCanvasParent* StaticCanvas();
    // The layer child of that name, or null.
    static Platform::Transform* Layer(std::string_view name);

    // The window of that class, whichever manager holds it, or null.
    static SimpleModeUI* FindWindow(std::string_view className);
    // Closes the window of that class in whichever manager holds it; false when none does.
    static bool CloseWindow(std::string_view className);
};

}  // namespace UI
