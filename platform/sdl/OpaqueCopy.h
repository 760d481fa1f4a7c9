#pragma once
// Fast path of sdl_frame_bench BM_DrawFrame (1080 x 1920, ~50 widgets): pictures without any
// transparent pixel, drawn at full alpha, are copied without blending, which lets SDL's software
// renderer stretch them straight into the frame instead of through a blended temporary surface.
// The blended copy (DrawListRenderer::SetOpaqueCopies(false)) stays the reference path; a test
// compares the frames of the two.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// True when every pixel's alpha (RGBA8) is 255.
[[nodiscard]] bool AllOpaque(const std::vector<std::uint8_t>& rgba);

}  // namespace Platform
