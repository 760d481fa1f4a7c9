/*
 * RGBA8 alpha bytes are scanned, stopping at the first below 255, to tell whether a picture or a
 * rectangle of it is fully opaque.
 */
#include "platform/sdl/OpaqueCopy.h"

namespace Platform {

bool AllOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

bool RegionOpaque(const std::vector<std::uint8_t>& rgba, int width, int height, int x, int y, int w,
                  int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height ||
        rgba.size() != std::size_t(width) * height * 4)
        return false;
    for (int row = y; row < y + h; ++row) {
        // Turns the top-down row into the stored bottom-up one: with height 3, row 0 reads stored
        // row 2.
        const std::uint8_t* p = rgba.data() + (std::size_t(height - 1 - row) * width + x) * 4;
        for (int i = 0; i < w; ++i)
            if (p[i * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace Platform
