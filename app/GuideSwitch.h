#pragma once
// The hidden tutorial switch of test packages: the login scene places the developer tools'
// skip-guide window (no match bot beside it), so a tester can switch the tutorial off or on
// again; the choice is stored and applies at the next start.
namespace Platform {
class GameObject;
}

namespace App {

// The tap run that shows the window: five taps, each within a second of the last, in the top
// left corner (a fifth of the width, a tenth of the height).
inline constexpr int kGuideSwitchTaps = 5;

// Places the switch in the current scene, its texts sized for the current screen.
Platform::GameObject* PlaceGuideSwitch();

}  // namespace App
