/*
 * Checks the camera's point conversions against positions built from the transform's own axes, for
 * both projections and for full and partial viewports. A second test pins the orthographic scale
 * to known pixels and checks the tag lookup. Each test needs a live Engine before it creates
 * objects and a fixed screen resolution, because pixel results depend on it.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace Platform {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One parameter set: projection, pose as Euler angles in degrees, and viewport in fractions of the
// screen.
struct CameraCase {
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
    Rect viewport;
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {
  protected:
    void SetUp() override { Screen::SetResolution(1080, 1920); }
    Engine engine_;
};

TEST_P(CameraTest, WorldAndScreenPointsRoundTrip) {
    const CameraCase& c = GetParam();
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(c.position);
    go->transform()->SetEulerAngles(c.euler);
    Camera* cam = go->AddComponent<Camera>();
    cam->SetOrthographic(c.orthographic);
    cam->SetOrthographicSize(7.5f);
    cam->SetFieldOfView(50.0f);
    cam->SetRect(c.viewport);
    const glm::vec3 forward = go->transform()->forward();
    const glm::vec3 right = go->transform()->right();
    const glm::vec3 up = go->transform()->up();
    for (float d : {0.5f, 3.0f, 40.0f})
        for (glm::vec2 off : {glm::vec2(0.0f), glm::vec2(1.0f, -2.0f), glm::vec2(-0.3f, 0.7f)}) {
            // Built from the axes rather than the camera's matrices, so a wrong sign or handedness
            // there cannot cancel itself out.
            const glm::vec3 world = c.position + forward * d + right * off.x + up * off.y;
            const glm::vec3 screen = cam->WorldToScreenPoint(world);
            // Sideways offsets must not change z, since it is the distance along the forward axis
            // and not the length of the line to the point.
            EXPECT_NEAR(screen.z, d, 1e-4f);
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-4f);
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world, 1e-4f);
        }
    // The point straight ahead is at the centre of the viewport; a ray through it goes forward.
    const glm::vec3 centre = cam->WorldToScreenPoint(c.position + forward * 10.0f);
    const Rect px = cam->pixelRect();
    EXPECT_NEAR(centre.x, px.center().x, 1e-2f);
    EXPECT_NEAR(centre.y, px.center().y, 1e-2f);
    const Ray ray = cam->ScreenPointToRay(glm::vec2(centre));
    ExpectNear(ray.direction, forward, 1e-4f);
}

// The last two cases combine a turned camera with a partial viewport: on 1080 x 1920 their pixel
// rects are 540 x 1536 from (270, 192) and 540 x 1920 from (540, 0).
INSTANTIATE_TEST_SUITE_P(
    Projections, CameraTest,
    ::testing::Values(CameraCase{false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      CameraCase{true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      CameraCase{false, {3, 5, -2}, {20, 35, 10}, {0.25f, 0.1f, 0.5f, 0.8f}},
                      CameraCase{true, {-4, 1, 8}, {-15, 190, 5}, {0.5f, 0, 0.5f, 1}}));

TEST(CameraProjectionTest, OrthographicSizeSpansHalfTheHeightAndMainIsTagged) {
    Engine engine;
    Screen::SetResolution(1000, 500);
    GameObject* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5.0f);
    // The top edge of the view is 5 units above the axis; aspect 2 puts the right edge at 10.
    const glm::vec3 top = cam->WorldToScreenPoint({0.0f, 5.0f, 1.0f});
    // Height 5 over size 5 is the top of the view, viewport y 1, and so pixel 500.
    EXPECT_NEAR(top.y, 500.0f, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint({10.0f, 0.0f, 1.0f}).x, 1000.0f, 1e-3f);
    // The camera is enabled but its object has no matching tag yet.
    EXPECT_EQ(Camera::main(), nullptr);
    go->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    // The resolution is shared state, so it is put back for tests that run later.
    Screen::SetResolution(1080, 1920);
}

}  // namespace
}  // namespace Platform
