#pragma once
// Fast path of sdl_frame_bench BM_DrawFrame (1080 x 1920, ~50 widgets): picture regions without
// any transparent pixel (whole pictures, or the centre slices of framed ones), drawn at full
// alpha, are copied without blending, which lets SDL's software
// renderer stretch them straight into the frame instead of through a blended temporary surface.
// The blended copy (DrawListRenderer::SetOpaqueCopies(false)) stays the reference path; a test
// compares the frames of the two.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// True when every pixel's alpha (RGBA8) is 255.
[[nodiscard]] bool AllOpaque(const std::vector<std::uint8_t>& rgba);

// The same for a rectangle of a picture whose rows run bottom-up (Texture2D), the rectangle given
// in top-down rows (SDL's); a rectangle reaching outside the picture is not opaque.
[[nodiscard]] bool RegionOpaque(const std::vector<std::uint8_t>& rgba, int width, int height, int x,
                                int y, int w, int h);

}  // namespace Platform
