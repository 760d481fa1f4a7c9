#include "app/GuideSwitch.h"

#include <algorithm>

#include "devtools/testkit/SkipGuideWindow.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace App {

Platform::GameObject* PlaceGuideSwitch() {
    auto* go = Platform::GameObject::Create("SkipGuide");
    auto* window = go->AddComponent<DevTools::SkipGuideWindow>();
    // The window draws in screen pixels: a fortieth of the height keeps its prompt on one line
    // per sentence inside the window's 0.7 screen widths (24 px at 540 x 960, 48 at 1080 x 1920).
    window->fontSize = std::max(20, Platform::Screen::height() / 40);
    window->maxClickCount = kGuideSwitchTaps;
    window->timeClickToZero = 1.0f;
    window->clickRangeXPercent = 0.2f;
    window->clickRangeYPercent = 0.1f;
    return go;
}

}  // namespace App
