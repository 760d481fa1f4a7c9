// Box colliders and the physics queries: first hit by distance, layer masks, colliders that start
// inside the sweep, disabled colliders, and the event system's physics raycaster.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/NamedLayers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/CameraTags.h"

namespace Platform {
namespace {

// Each test gets its own engine, and the boxes made by the helper live in that engine's scene.
class PhysicsTest : public ::testing::Test {
  protected:
    // The size is the full edge length, so a box of size 1 reaches 0.5 to either side of its
    // position. Layer 0 is used unless a test names another.
    BoxCollider* Box(const char* name, glm::vec3 at, glm::vec3 size, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    Engine engine;
};

TEST_F(PhysicsTest, WorldBoundsFollowTheTransform) {
    BoxCollider* c = Box("a", {1, 2, 3}, {2, 4, 6});
    c->SetCenter({1, 0, 0});
    c->transform()->SetLocalScale({2, 1, 1});
    // The local centre is scaled before the position is added: x = 1 + 2 * 1 = 3. Extents are half
    // sizes times scale, so x gives 2 * 2 / 2 = 2, while the unscaled y and z give 4 / 2 and 6 /
    // 2.
    const Bounds b = c->bounds();
    EXPECT_NEAR(b.center.x, 3.f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 2.f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 2.f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 3.f, 1e-5f);
}

TEST_F(PhysicsTest, BoxCastGivesTheNearestHitOnTheMask) {
    NamedLayers::Ensure();
    const int zone = NamedLayers::kBattleWarZone;
    Box("self", {0, 0, 0}, {1, 1, 0.1f}, zone);  // the sweep starts inside: never hit
    Box("far", {0, 0, 10}, {4, 4, 1}, zone);
    Box("near", {0.8f, 0, 5}, {1, 1, 1}, zone);  // reached only thanks to the box's width
    Box("other", {0, 0, 2}, {4, 4, 1}, 0);
    RaycastHit hit;
    // The swept box spans x from -0.5 to 0.5 and "near" begins at x = 0.3, so they touch. The
    // distance is the travel of the box's centre: the face at z = 4.5 less the half depth 0.05
    // gives 4.45.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.05f}, {0, 0, 1}, hit, 1000, 1u << zone));
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_NEAR(hit.distance, 4.45f, 1e-4f);
    // With every layer the nearer collider of the other layer comes first.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.05f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "other");
    // A ray of no width misses "near" and the disabled "other".
    GameObject::Find("other")->GetComponent<BoxCollider>()->SetEnabled(false);
    // Starting at z = -5 the ray is outside "self", so that box counts this time and is hit before
    // the others.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->name(), "self");
    // Zero extents turn the sweep into a ray. It starts inside "self" again and passes "near" at x
    // = 0, which leaves the face of "far" at 9.5.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, hit, 1000, 1u << zone));
    EXPECT_EQ(hit.collider->name(), "far");
    // The same sweep limited to 5 stops short of 9.5. A zero direction, checked next, gives no hit
    // either.
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, hit, 5, 1u << zone));
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {1, 1, 1}, {0, 0, 0}, hit));
}

TEST_F(PhysicsTest, RaycasterReportsCollidersUnderThePointerNearestFirst) {
    auto* camGo = GameObject::Create("cam");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    auto* caster = camGo->AddComponent<PhysicsRaycaster>();
    auto* uiGo = GameObject::Create("ui");
    uiGo->SetTag(std::string(kUICameraTag));
    uiGo->AddComponent<Camera>()->SetDepth(5);
    Box("back", {0, 0, 5}, {2, 2, 1});
    Box("front", {0, 0, 1}, {2, 2, 1});
    Box("aside", {50, 0, 1}, {2, 2, 1});
    PointerEventData data(nullptr);
    // Projecting the origin puts the pointer on the line from the camera through x = 0, y = 0,
    // where "front" and "back" lie one behind the other and "aside" is far off.
    data.position = cam->WorldToScreenPoint({0, 0, 0});
    std::vector<RaycastResult> out;
    caster->Raycast(data, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].gameObject->name(), "front");
    EXPECT_EQ(out[1].gameObject->name(), "back");
    EXPECT_LT(out[0].distance, out[1].distance);
    // A mask of 0 admits no layer, so the same pointer position now reports nothing.
    caster->SetEventMask(0);
    out.clear();
    caster->Raycast(data, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(FindCameraWithTag(kUICameraTag), uiGo->GetComponent<Camera>());
    EXPECT_EQ(FindCameraWithTag("none"), nullptr);
}

TEST(NamedLayersTest, BattleLayersHaveTheirNames) {
    NamedLayers::Ensure();
    EXPECT_EQ(NamedLayers::Layer("Hidden"), 3);
    EXPECT_EQ(NamedLayers::Layer("UI"), 5);
    for (const char* name :
         {"Battle_WarZone", "Battle_HandArea", "TopCard", "RTHandle", "TopCamera", "GuideUI"})
        EXPECT_GE(NamedLayers::Layer(name), 0) << name;
    // An unknown name gives -1, which is why the checks above accept any index from 0 up.
    EXPECT_EQ(NamedLayers::Layer("nope"), -1);
}

}  // namespace
}  // namespace Platform
