#pragma once
// The immediate-mode pass as quads for a front end: each visible item of the last pass becomes a
// plate (windows dark and translucent, buttons grey) with its text in the item's style on top,
// appended after the frame's other quads so the overlay is drawn last. Tap areas (invisible
// styles) add nothing. Needs no window system: the SDL front end calls it, tests read the list.
#include <vector>

#include "platform/imgui/ImmediateGUI.h"
#include "platform/render/DrawList.h"

namespace Platform {

// Font size of items whose style leaves it at 0.
inline constexpr int kGUIDefaultFontSize = 24;
inline constexpr Color kGUIWindowPlate{0.1f, 0.1f, 0.12f, 0.85f};
inline constexpr Color kGUIButtonPlate{0.55f, 0.55f, 0.58f, 0.95f};

// `screenHeight` turns the items' top-left origin into the draw list's bottom-left one.
void AppendGUIItems(const std::vector<GUIItem>& items, float screenHeight, DrawList& out);

}  // namespace Platform
