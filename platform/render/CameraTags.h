#pragma once
// Cameras found by their object's tag: "MainCamera" is Camera::main(); the user interface's
// camera carries "UICamera".
#include <string_view>

#include "platform/render/Camera.h"

namespace Platform {

inline constexpr std::string_view kUICameraTag = "UICamera";

// The first enabled camera (in depth order) whose object has `tag`, else null.
[[nodiscard]] Camera* FindCameraWithTag(std::string_view tag);

}  // namespace Platform
