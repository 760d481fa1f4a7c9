// Circle layouts: the child angles of every mode, the placement, and the scroller's snapping.
#include "shell/ui/widgets/CircleLayout.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/events/PointerEventData.h"

namespace Framework::UI {
namespace {

using Mode = CircleLayoutGroup::LayoutMode;

// Shared setup: an engine, then an object carrying the group. The engine is declared first because
// members are built in declaration order, so it exists before the object is created and outlives
// the raw pointers held here.
struct Circle : ::testing::Test {
    Platform::Engine engine;
    Platform::GameObject* root = Platform::GameObject::CreateUI("Wheel");
    CircleLayoutGroup* group = root->AddComponent<CircleLayoutGroup>();
    // Starts from no children so a test picks its own count. The 20 by 10 size lets a test check
    // that arranging moves children without resizing them.
    void AddChildren(int n) {
        for (int i = 0; i < n; ++i) {
            auto* go = Platform::GameObject::CreateUI("c" + std::to_string(i));
            go->transform()->SetParent(root->transform(), false);
            go->rectTransform()->SetSizeDelta({20.0f, 10.0f});
        }
    }
};

TEST_F(Circle, ChildAnglesFollowTheModeAndSectorSettings) {
    const float pi = 3.14159265f;
    struct Case {
        const char* what;
        Mode mode;
        int n;
        float initAngle, sectorAngle;
        bool keepRadLen, alignCenter, anticlockwise;
        float keepRadLenVal;
        std::vector<float> degrees;
    };
    // The steps behind the numbers: all round adds 360 / 4 = 90 and does not wrap 360 to 0. A
    // plain sector spans first to last child, 90 / (3 - 1) = 45. A centred one leaves a gap at
    // both ends, 120 / (3 + 1) = 30. With keepRadLen the step is the arc over the radius, (100 *
    // pi / 6) / 100 = pi / 6, or 30 degrees, whatever the sector angle. One child stays at
    // initAngle, where n - 1 would be zero.
    const Case cases[] = {
        {"all round", Mode::Hypodispersion, 4, 90, 0, false, false, false, 0, {90, 180, 270, 360}},
        {"sector clockwise", Mode::Sector, 3, 0, 90, false, false, false, 0, {0, -45, -90}},
        {"sector anticlockwise", Mode::Sector, 3, 0, 90, false, false, true, 0, {0, 45, 90}},
        {"one child", Mode::Sector, 1, 15, 90, false, false, false, 0, {15}},
        {"none", Mode::Sector, 0, 0, 90, false, false, false, 0, {}},
        {"centred clockwise", Mode::Sector, 3, 0, 120, false, true, false, 0, {-30, -60, -90}},
        {"centred anticlockwise", Mode::Sector, 3, 0, 120, false, true, true, 0, {30, 60, 90}},
        {"arc length", Mode::Sector, 3, 10, 120, true, false, false, 100 * pi / 6, {10, -20, -50}},
        {"arc length centred",
         Mode::Sector,
         3,
         0,
         120,
         true,
         true,
         false,
         100 * pi / 6,
         {-30, -60, -90}},
        {"arc length centred anticlockwise",
         Mode::Sector,
         3,
         0,
         120,
         true,
         true,
         true,
         100 * pi / 6,
         {30, 60, 90}},
    };
    // One group serves all the rows, so each field is written again for each row and nothing
    // carries over from the row before.
    for (const auto& c : cases) {
        group->mode = c.mode;
        group->radius = 100.0f;
        group->initAngle = c.initAngle;
        group->sectorAngle = c.sectorAngle;
        group->keepRadLen = c.keepRadLen;
        group->keepRadLenVal = c.keepRadLenVal;
        group->sectorAlignCenter = c.alignCenter;
        group->sectorAnticlockwise = c.anticlockwise;
        const auto angles = group->ChildAngles(c.n);
        // Stops the test on a wrong count, since the loop below indexes the expected list by the
        // size of the returned one.
        ASSERT_EQ(angles.size(), c.degrees.size()) << c.what;
        // ChildAngles gives radians, while the table is in degrees.
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i] * 180.0f / pi, c.degrees[i], 1e-3f) << c.what << " child " << i;
    }
}

TEST_F(Circle, ChildrenSitOnTheCircleAndCanFaceItsCentre) {
    AddChildren(4);
    group->radius = 50.0f;
    group->childLookCenter = true;
    group->Arrange();
    ASSERT_EQ(group->ChildDegList.size(), 4u);
    // Child 1 sits a quarter turn round: 50 * cos 90 = 0 and 50 * sin 90 = 50. A swap of the two
    // axes or a wrong step would show here.
    auto* c1 = root->transform()->GetChild(1)->gameObject()->rectTransform();
    EXPECT_NEAR(c1->anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(c1->anchoredPosition().y, 50.0f, 1e-3f);
    EXPECT_EQ(c1->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(c1->sizeDelta(), glm::vec2(20.0f, 10.0f));
    EXPECT_NEAR(c1->localEulerAngles().z, 0.0f, 1e-3f);  // 90 - 90
}

// The drag turns the wheel 0.05 degrees per unit: -1600 * 0.05 = -80. The children then show at
// -80, 10, 100 and 190, so the one at 10 is nearest to zero and the wheel must go on to -90.
TEST_F(Circle, EndingADragSnapsTheNearestChildToAngleZero) {
    AddChildren(4);  // at 0, 90, 180, 270
    group->Arrange();
    auto* scroller = root->AddComponent<CircleScroller>();
    Platform::PointerEventData e;
    e.position = {0.0f, 0.0f};
    scroller->OnBeginDrag(e);
    e.position = {-1600.0f, 0.0f};  // -80 degrees: the child at 90 now shows at 10
    scroller->OnDrag(e);
    EXPECT_NEAR(scroller->ContentAngle(), -80.0f, 1e-3f);
    scroller->OnEndDrag(e);
    ASSERT_TRUE(scroller->scrolling());
    bool done = false;
    // Attached before the first frame runs, so the end of the scroll cannot slip by unseen.
    scroller->autoScrollState.OnComplete = [&] { done = true; };
    scroller->rotationSpeed = 10.0f;  // 0.1 of the way each 0.01 s frame
    // The limit of 200 frames makes a scroll that does not settle fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 200 && scroller->scrolling(); ++i) engine.Tick(0.01);
    EXPECT_FALSE(scroller->scrolling());
    EXPECT_TRUE(done);
    EXPECT_NEAR(scroller->ContentAngle(), -90.0f, 1e-3f);

    scroller->SetTargetIndex(2);
    for (int i = 0; i < 200 && scroller->scrolling(); ++i) engine.Tick(0.01);
    // Bringing the child at 180 to zero may end at 180 or -180, which are the same turn, so the
    // sign is dropped.
    EXPECT_NEAR(std::abs(scroller->ContentAngle()), 180.0f, 1e-3f);
    scroller->SetTargetIndex(9);  // not a child: nothing
    EXPECT_FALSE(scroller->scrolling());
}

}  // namespace
}  // namespace Framework::UI
