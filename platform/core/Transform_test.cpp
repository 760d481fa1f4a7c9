// Transform math (local/world, SetParent with and without keeping the world pose, sibling order)
// and rect transform layout (anchors, pivot, size delta, offsets, computed rect).
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

// Compares component by component, so a failure names the axis that differs. The default tolerance
// of 1e-4 absorbs float rounding from quaternion and scale products; exact equality would fail on
// values such as the cosine of 90 degrees.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own Engine and scene.
// The sibling test depends on this when it expects exact root indices.
class TransformTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    Transform* parent = GameObject::Create("p")->transform();
    Transform* child = GameObject::Create("c")->transform();
    child->SetParent(parent, false);
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});  // x axis turns onto y
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({1, 0, 0});

    // The child's local point is scaled, rotated, then translated by the parent: (1,0,0) becomes
    // (2,0,0), turns onto y as (0,2,0), and lands at (10,2,0).
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(child->right(), {0, 1, 0});
    ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});

    // Setting a world position runs the chain backwards: (10,0,4) minus the parent's (10,0,0) is
    // (0,0,4), which the rotation about z leaves alone, and dividing by scale 2 gives (0,0,2).
    child->SetPosition({10, 0, 4});
    ExpectNear(child->localPosition(), {0, 0, 2});
    // glm::quat takes w first, so this is the identity. To cancel the parent's 90 degrees the
    // local rotation must be -90 about z, which is read back as 270 because the angles are
    // expected in the 0 to 360 range.
    child->SetRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(child->localEulerAngles(), {0, 0, 270});
    ExpectNear(child->eulerAngles(), {0, 0, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripInZxyOrder) {
    Transform* t = GameObject::Create()->transform();
    // The samples stay away from a pitch of 90, where yaw and roll turn about the same axis and
    // the angles are no longer unique. That pose is checked below through its forward direction
    // instead.
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 300)}) {
        t->SetLocalEulerAngles(e);
        ExpectNear(t->localEulerAngles(), e, 1e-3f);
    }
    // Yaw then pitch: forward of (pitch 90, yaw 0) points down.
    t->SetLocalEulerAngles({90, 0, 0});
    ExpectNear(t->forward(), {0, -1, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPosition({5, 5, 0});
    parent->SetLocalScale({2, 1, 1});
    Transform* a = GameObject::Create("a")->transform();
    a->SetPosition({1, 1, 0});
    // Keeping the world pose rewrites the local values: x is (1 - 5) / 2 = -2, y is 1 - 5 = -4,
    // and the local x scale becomes 0.5 to cancel the parent's 2.
    a->SetParent(parent, true);
    ExpectNear(a->position(), {1, 1, 0});
    ExpectNear(a->localPosition(), {-2, -4, 0});
    ExpectNear(a->lossyScale(), {1, 1, 1});
    ExpectNear(a->localScale(), {0.5f, 1, 1});

    Transform* b = GameObject::Create("b")->transform();
    b->SetPosition({1, 1, 0});
    // Without keeping the pose the local values stay and the object moves in the world: x is 1 * 2
    // + 5 = 7 and y is 1 + 5 = 6.
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 1, 0});
    ExpectNear(b->position(), {7, 6, 0});

    // A null parent makes the object a root again, and it must still belong to the active scene
    // afterwards.
    b->SetParent(nullptr, true);
    ExpectNear(b->position(), {7, 6, 0});
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->gameObject()->scene(), engine.sceneManager().activeScene());
}

TEST_F(TransformTest, SetParentRefusesCyclesAndUpdatesActivity) {
    LogCapture capture;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // This first link is valid. The next two calls would put a under its own child and under
    // itself; each must log one error and leave a without a parent, hence the count of 2.
    b->transform()->SetParent(a->transform());
    a->transform()->SetParent(b->transform());
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);

    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    // Moving b under an inactive parent changes only its effective state: its own flag stays true
    // while the hierarchy reports it inactive.
    b->transform()->SetParent(off->transform());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
}

TEST_F(TransformTest, SiblingOrderAmongChildrenAndRoots) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = GameObject::Create(std::string(1, char('a' + i)))->transform();
        c[i]->SetParent(p);
    }
    // The order goes from a, b, c to c, a, b, so c[0] is now at index 1.
    c[2]->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c[2]);
    EXPECT_EQ(c[0]->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, giving a, b, c again with c[2] at 2.
    // Reading a child past the end gives null instead of clamping.
    c[2]->SetSiblingIndex(99);
    EXPECT_EQ(c[2]->GetSiblingIndex(), 2);
    EXPECT_EQ(p->GetChild(3), nullptr);
    EXPECT_EQ(p->Find("b"), c[1]);
    EXPECT_EQ(p->Find("zz"), nullptr);

    Transform* r1 = GameObject::Create("r1")->transform();
    EXPECT_EQ(r1->GetSiblingIndex(), 1);  // after p among the scene's roots
    r1->SetAsFirstSibling();
    EXPECT_EQ(engine.sceneManager().activeScene()->GetRootGameObjects().front(), r1->gameObject());
}

class RectTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the engine must stay above the two objects, whose
    // initialisers need it to be running.
    Engine engine;
    RectTransform* parent = GameObject::CreateUI("parent")->rectTransform();
    RectTransform* child = GameObject::CreateUI("child")->rectTransform();
    void SetUp() override {
        parent->SetSizeDelta({200, 100});  // root: size = sizeDelta; pivot centre
        child->SetParent(parent, false);
    }
};

// Size is the anchor span times the parent's size plus sizeDelta, and the rect is placed relative
// to the pivot. The local position is the anchor reference point plus the anchored position. For
// the bottom-left case the reference is (-100,-50), so adding (5,6) gives (-95,-44).
TEST_F(RectTest, SizeAndPositionFollowAnchorsPivotAndSizeDelta) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;
        glm::vec3 local;
    };
    const Case cases[] = {
        // centred fixed size
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {-10, -5, 20, 10}, {0, 0, 0}},
        // stretched, inset 10 on each side horizontally
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 0}, {0, 0}, {-90, -50, 180, 100}, {0, 0, 0}},
        // anchored to the bottom-left corner, pivot bottom-left
        {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {5, 6}, {0, 0, 30, 40}, {-95, -44, 0}},
        // top-right anchor, pivot top-right
        {{1, 1}, {1, 1}, {1, 1}, {30, 40}, {-5, -6}, {-30, -40, 30, 40}, {95, 44, 0}},
        // stretch horizontally, pivot left: reference point is the left edge
        {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 10}, {0, 0}, {0, -5, 200, 10}, {-100, 0, 0}},
    };
    // One child serves all the cases, so each case sets all five inputs; a value left out would
    // carry over from the case before.
    for (const Case& c : cases) {
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(child->rect(), c.rect);
        ExpectNear(child->localPosition(), c.local);
    }
}

TEST_F(RectTest, OffsetsMoveCornersAndAPositionFollowsAResizedParent) {
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    // In the parent's space the corners are (-100+10, -50+20) = (-90,-30) and (100-30, 50-40) =
    // (70,10), so the size is 160 by 40. The centre pivot lies at (-10,-10), and the rect starts
    // half a size before it, at (-80,-20).
    EXPECT_EQ(child->rect(), (Rect{-80, -20, 160, 40}));
    EXPECT_EQ(child->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(child->offsetMax(), glm::vec2(-30, -40));
    EXPECT_EQ(child->sizeDelta(), glm::vec2(-40, -60));
    ExpectNear(child->localPosition(), {-10, -10, 0});

    // World corners: the parent sits at (1000, 0).
    parent->SetPosition({1000, 0, 0});
    auto corners = child->GetWorldCorners();
    ExpectNear(corners[0], {910, -30, 0});  // bottom-left = parent's min (-100,-50) + offsetMin
    ExpectNear(corners[2], {1070, 10, 0});  // top-right = parent's max (100, 50) + offsetMax

    // The same anchors in a wider parent: the rect stretches, the offsets stay.
    parent->SetSizeDelta({400, 100});
    // The width is the full anchor span plus sizeDelta: 400 - 40 = 360.
    EXPECT_EQ(child->rect().width, 360.0f);
    EXPECT_EQ(child->offsetMin(), glm::vec2(10, 20));
}

TEST_F(RectTest, SettingPositionsConvertsToAnchoredPosition) {
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0, 0});
    child->SetPivot({0.5f, 0.5f});
    // The anchors sit at the parent's bottom-left corner, (-100,-50), so a pivot at the parent's
    // centre is (100,50) away from them. Depth has no anchor and passes through as 3.
    child->SetLocalPosition({0, 0, 3});
    EXPECT_EQ(child->anchoredPosition(), glm::vec2(100, 50));
    EXPECT_EQ(child->anchoredPosition3D(), glm::vec3(100, 50, 3));
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 64);
    EXPECT_EQ(child->rect().width, 64.0f);
    // The top edge is at y = 50. An inset of 10 puts the rect's top at 40, and half of the height
    // 20 puts the centre pivot at 30. The expected x is read from the child itself, so only y and
    // z are really checked here.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 20);
    EXPECT_EQ(child->anchorMin().y, 1.0f);
    ExpectNear(child->localPosition(), {child->localPosition().x, 50 - 10 - 10, 3});

    // Re-parenting with the world pose kept re-derives the anchored position.
    RectTransform* other = GameObject::CreateUI("other")->rectTransform();
    other->SetPosition({7, 7, 0});
    // The world position has to be read before the parent changes, or the comparison below would
    // prove nothing.
    const glm::vec3 world = child->position();
    child->SetParent(other, true);
    ExpectNear(child->position(), world);
}

TEST_F(RectTest, AddingARectTransformToAPlainObjectReplacesItsTransform) {
    GameObject* go = GameObject::Create("plain");
    GameObject* kid = GameObject::Create("kid");
    kid->transform()->SetParent(go->transform());
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition({3, 4, 0});
    EXPECT_EQ(go->rectTransform(), nullptr);
    // The new component takes over the old transform's place: parent, children, sibling index and
    // local position. Index 1 is expected because the fixture's child already holds index 0.
    // Pointers to the former transform no longer match go->transform(), so callers must fetch it
    // again.
    RectTransform* rt = go->AddComponent<RectTransform>();
    EXPECT_EQ(go->rectTransform(), rt);
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(rt->parent(), parent);
    EXPECT_EQ(kid->transform()->parent(), rt);
    EXPECT_EQ(parent->GetChild(1), rt);
    ExpectNear(rt->localPosition(), {3, 4, 0});
    // Adding it a second time returns the existing component instead of replacing it once more.
    EXPECT_EQ(go->AddComponent<RectTransform>(), rt);
}

}  // namespace
}  // namespace Platform
