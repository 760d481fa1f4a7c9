#include "platform/sdl/OpaqueCopy.h"

namespace Platform {

bool AllOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

}  // namespace Platform
