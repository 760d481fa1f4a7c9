// The spline probe: samples at 0, 0.05, ..., 1 on each Hermite segment, checked against the
// curve's ends and end slopes and against a direct evaluation; a refresh replaces the patches.
#include "devtools/testkit/TestSplinePatches.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace DevTools {
namespace {

TEST(TestSplinePatchesTest, SampleParametersStepByOneTwentiethAndEndAtOne) {
    const std::vector<float> ts = SplineSampleParameters();
    ASSERT_EQ(ts.size(), 21u);
    for (size_t i = 0; i < ts.size(); ++i) EXPECT_NEAR(ts[i], 0.05f * i, 1e-6f);
    EXPECT_EQ(ts.back(), 1.0f);
}

TEST(TestSplinePatchesTest, HermiteSegmentMeetsItsNodesWithTheirSlopes) {
    const glm::vec3 p0{0, 0, 0}, p1{2, 1, 0};
    const float g0 = 0.5f, g1 = -2.0f;
    EXPECT_EQ(HermitePoint(p0, g0, p1, g1, 0.0f), p0);
    const glm::vec3 end = HermitePoint(p0, g0, p1, g1, 1.0f);
    EXPECT_NEAR(end.x, p1.x, 1e-5f);
    EXPECT_NEAR(end.y, p1.y, 1e-5f);
    // Slopes by central differences: the tangents (1, g, 0).
    const float h = 1e-3f;
    const glm::vec3 d0 = (HermitePoint(p0, g0, p1, g1, h) - p0) / h;
    const glm::vec3 d1 = (end - HermitePoint(p0, g0, p1, g1, 1.0f - h)) / h;
    EXPECT_NEAR(d0.x, 1.0f, 1e-2f);
    EXPECT_NEAR(d0.y, g0, 1e-2f);
    EXPECT_NEAR(d1.x, 1.0f, 1e-2f);
    EXPECT_NEAR(d1.y, g1, 1e-2f);
    // The midpoint by hand: a3 = 2(p0 - p1) + T0 + T1, a2 = p1 - p0 - T0 - a3.
    // a3 = (-4+2, -2+0.5-2) = (-2, -3.5); a2 = (2-1+2, 1-0.5+3.5) = (3, 4).
    const glm::vec3 mid = HermitePoint(p0, g0, p1, g1, 0.5f);
    EXPECT_NEAR(mid.x, 0.5f + 3 * 0.25f - 2 * 0.125f, 1e-6f);
    EXPECT_NEAR(mid.y, 0.25f + 4 * 0.25f - 3.5f * 0.125f, 1e-6f);
}

TEST(TestSplinePatchesTest, RefreshPlacesOnePatchPerSampleAndReplacesTheOldOnes) {
    Platform::Engine engine;
    auto node = [](glm::vec3 at) {
        auto* go = Platform::GameObject::Create("node");
        go->transform()->SetPosition(at);
        return go->transform();
    };
    auto* probe = Platform::GameObject::Create("spline")->AddComponent<TestSplinePatches>();
    probe->patchTemplate = Platform::GameObject::Create("patch");
    probe->pPositions = {
        {node({0, 0, 0}), 0.0f}, {node({1, 1, 0}), 1.0f}, {node({3, 0, 0}), -1.0f}};
    probe->RefreshPatches();
    ASSERT_EQ(probe->patches().size(), 42u);
    const auto ts = SplineSampleParameters();
    for (size_t i = 0; i < 21; ++i) {
        const glm::vec3 want = HermitePoint({1, 1, 0}, 1.0f, {3, 0, 0}, -1.0f, ts[i]);
        const glm::vec3 got = probe->patches()[21 + i]->transform()->position();
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
    }
    Platform::Ref<Platform::GameObject> first = probe->patches().front();
    probe->RefreshPatches();
    EXPECT_EQ(first.get(), nullptr);  // destroyed at once
    EXPECT_EQ(probe->patches().size(), 42u);
}

}  // namespace
}  // namespace DevTools
