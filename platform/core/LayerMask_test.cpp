/*
 * Checks that Define accepts new names and refuses a taken name or a bad index, and that lookups
 * and masks tolerate unknown names. The names defined here stay in the shared table for the rest
 * of the process.
 */
#include "platform/core/LayerMask.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace Platform {
namespace {

TEST(LayerMask, NamesAndMasks) {
    LogCapture capture;
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_TRUE(LayerMask::Define(8, "GuideUI"));
    EXPECT_TRUE(LayerMask::Define(9, "GuideScene"));
    EXPECT_FALSE(LayerMask::Define(10, "GuideUI"));  // name taken by layer 8
    EXPECT_FALSE(LayerMask::Define(32, "Far"));
    // One error for the taken name and one for index 32.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_EQ(LayerMask::LayerToName(9), "GuideScene");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    const auto mask = LayerMask::GetMask({"Default", "GuideUI", "Nope"});
    // "Nope" adds no bit, so the mask is 1 + 256 = 257.
    EXPECT_EQ(mask, (1u << 0) | (1u << 8));
    EXPECT_TRUE(LayerMask::Contains(mask, 8));
    EXPECT_FALSE(LayerMask::Contains(mask, 9));
    EXPECT_FALSE(LayerMask::Contains(mask, -1));
}

}  // namespace
}  // namespace Platform
