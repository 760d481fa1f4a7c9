// Which picture regions may be copied without blending.
#include <gtest/gtest.h>

#include "platform/sdl/OpaqueCopy.h"

namespace Platform {
namespace {

TEST(OpaqueCopy, RegionsAreOpaqueOnlyWhenEveryPixelInsideIs) {
    // 4 x 3, rows bottom-up; one transparent pixel at the top-left corner (row 2 bottom-up).
    std::vector<std::uint8_t> rgba(4 * 3 * 4, 255);
    rgba[(2 * 4 + 0) * 4 + 3] = 0;
    EXPECT_FALSE(AllOpaque(rgba));
    struct Case {
        int x, y, w, h;
        bool opaque;
    };
    const Case cases[] = {
        {0, 0, 4, 3, false},   // whole picture
        {0, 0, 1, 1, false},   // the corner itself (top-down row 0)
        {1, 0, 3, 3, true},    // right of it
        {0, 1, 4, 2, true},    // below it
        {3, 2, 2, 1, false},   // reaches past the right edge
        {-1, 0, 1, 1, false},  // starts outside
        {1, 1, 0, 1, false},   // empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionOpaque(rgba, 4, 3, c.x, c.y, c.w, c.h), c.opaque)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_FALSE(RegionOpaque(rgba, 5, 3, 0, 0, 1, 1));  // size does not match the pixels
}

}  // namespace
}  // namespace Platform
