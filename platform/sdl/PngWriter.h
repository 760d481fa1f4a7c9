#pragma once
// Writes RGBA8 pixels (rows top-down) as a PNG file through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// False, with a log line, when the size does not match the pixels or the file cannot be written.
[[nodiscard]] bool WritePngFile(const std::string& path, int width, int height,
                                const std::vector<std::uint8_t>& rgbaTopDown);

}  // namespace Platform
