/*
 * Builds small panels under a canvas, runs a frame and compares the resulting rects with
 * hand-computed numbers, covering the vertical, horizontal and grid groups, the content size
 * fitter, cloned panels and wrapped text. A test sets up objects and properties first and then
 * calls Frame(), which performs the layout; one check forces an immediate rebuild instead. The
 * fixture keeps the canvas, the panel and the column's children, so a test can change them and run
 * another frame. Expected rects are in the parent's space with the origin at its centre and y
 * pointing up, so x and y name the lower-left corner.
 */
#include "platform/ui/layout/LayoutGroup.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestFixture_testutil.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace Platform {
namespace {

using testing::ExpectRect;

// GetChild() hands back a plain Transform, while the rect helpers need the RectTransform of the
// same object.
RectTransform* AsRectOf(Transform* t) {
    return t->gameObject()->rectTransform();
}

class LayoutTest : public testing::UITest {
  protected:
    // A 400 x 600 panel in the canvas with three children preferring the given sizes.
    VerticalLayoutGroup* Column(std::initializer_list<glm::vec2> preferred) {
        // Nothing is laid out here: the caller can still change the returned group, and the first
        // Frame() afterwards applies everything at once.
        canvas_ = MakeCanvas();
        panel_ = Child(canvas_->transform(), "Panel", {400.0f, 600.0f});
        auto* group = panel_->gameObject()->AddComponent<VerticalLayoutGroup>();
        int i = 0;
        for (glm::vec2 p : preferred) {
            RectTransform* c = Child(panel_, "Item" + std::to_string(i++));
            auto* e = c->gameObject()->AddComponent<LayoutElement>();
            e->SetPreferredWidth(p.x);
            e->SetPreferredHeight(p.y);
            // Kept in sibling order, which is also the order in which the group stacks them, so
            // children_[i] matches the i-th size passed in.
            children_.push_back(c);
        }
        return group;
    }
    Canvas* canvas_ = nullptr;
    RectTransform* panel_ = nullptr;
    std::vector<RectTransform*> children_;
};

// One parameter set for the column test. The children and paddings are the same in each case;
// alignment and the two expand flags account for the differences between the rects.
struct ColumnCase {
    const char* name;
    TextAnchor alignment;
    bool expandHeight;
    bool expandWidth;
    // Expected rects in the panel's space (the panel spans -200..200 x -300..300).
    Rect expected[3];
};

// The parameter comes in through WithParamInterface because LayoutTest already brings the gtest
// base class; TestWithParam would add a second one.
class VerticalLayoutTest : public LayoutTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(VerticalLayoutTest, SpacingAndPaddingPlaceTheChildren) {
    const ColumnCase& c = GetParam();
    VerticalLayoutGroup* group = Column({{200, 100}, {300, 50}, {500, 70}});
    // The order is left, right, top, bottom. It leaves an inner area of 400 - 10 - 20 = 370 by 600
    // - 30 - 40 = 530, spanning x -190..180 and y -260..270.
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5.0f);
    group->SetChildAlignment(c.alignment);
    group->SetChildForceExpandHeight(c.expandHeight);
    group->SetChildForceExpandWidth(c.expandWidth);
    Frame();
    for (int i = 0; i < 3; ++i) {
        // Puts the case name and child number into a failure message, since the rect comparison is
        // shared by all children.
        SCOPED_TRACE(std::string(c.name) + " child " + std::to_string(i));
        ExpectRect(RectInParent(children_[i]), c.expected[i]);
    }
    // Totals: padding 30 + 40, spacing 2 x 5, heights 220.
    EXPECT_FLOAT_EQ(group->preferredHeight(), 300.0f);
    // The widest child (500) plus the horizontal padding 10 + 20. The preferred width is reported
    // in full even though the panel is only 400 wide, and is the same in each case.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 530.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerticalLayoutTest,
    ::testing::Values(
        // Top-left, no expansion: stacked from the top padding, widths capped by the inner 370.
        ColumnCase{"upper left",
                   TextAnchor::UpperLeft,
                   false,
                   false,
                   {{-190, 170, 200, 100}, {-190, 115, 300, 50}, {-190, 40, 370, 70}}},
        // Middle-centre: the 300-high column sits in the middle of the 600, each row centred.
        ColumnCase{"middle center",
                   TextAnchor::MiddleCenter,
                   false,
                   false,
                   {{-105, 20, 200, 100}, {-155, -35, 300, 50}, {-190, -110, 370, 70}}},
        // Expanded: 300 spare height shared as 100 each, widths fill the inner width.
        ColumnCase{"expanded",
                   TextAnchor::UpperLeft,
                   true,
                   true,
                   {{-190, 70, 370, 200}, {-190, -85, 370, 150}, {-190, -260, 370, 170}}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameterized test names, so
        // "upper left" has to become "upper_left".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(LayoutTest, HorizontalAndGridGroupsPlaceTheirChildren) {
    canvas_ = MakeCanvas();
    RectTransform* row = Child(canvas_->transform(), "Row", {500.0f, 100.0f});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The inner area is 490 x 80, from x -245 to 245 and y -40 to 40.
    h->SetPadding({5, 5, 10, 10});
    h->SetSpacing(10.0f);
    h->SetChildForceExpandHeight(true);
    RectTransform* a = Child(row, "A");
    a->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(100.0f);
    RectTransform* b = Child(row, "B");
    auto* be = b->gameObject()->AddComponent<LayoutElement>();
    be->SetPreferredWidth(50.0f);
    be->SetFlexibleWidth(3.0f);
    // Spare 500 - 170 = 330 over flexible 1 (A, forced) + 3 (B): A gets 82.5, B 247.5.
    RectTransform* grid = Child(canvas_->transform(), "Grid", {330.0f, 400.0f});
    // The column count isn't set, so it follows from the width: a fourth cell would need 435 of
    // the 330 available.
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100.0f, 50.0f});
    g->SetSpacing({10.0f, 20.0f});
    g->SetPadding({5, 0, 7, 0});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(grid, "Cell" + std::to_string(i)));
    Frame();
    // A is its preferred 100 plus 82.5. B starts at -245 + 182.5 + 10 = -52.5 and, with 50 +
    // 247.5, ends exactly at the right padding edge, 245. Both take the full inner height of 80
    // because height expansion is on.
    ExpectRect(RectInParent(a), {-245, -40, 182.5f, 80});
    ExpectRect(RectInParent(b), {-52.5f, -40, 297.5f, 80});
    // Three cells per row (5 + 3 x 100 + 2 x 10 = 325 <= 330), two rows.
    ExpectRect(RectInParent(cells[0]), {-160, 200 - 7 - 50, 100, 50});
    // Third column: two steps of cell width plus spacing, 2 x (100 + 10) = 220, to the right of
    // the first cell.
    ExpectRect(RectInParent(cells[2]), {-160 + 220, 143, 100, 50});
    // Index 4 is the second cell of the second row, one column step of 110 to the right and one
    // row step of 50 + 20 = 70 down.
    ExpectRect(RectInParent(cells[4]), {-160 + 110, 143 - 70, 100, 50});
}

TEST_F(LayoutTest, FitterSizesToContentAndChangesRebuildOncePerFrame) {
    VerticalLayoutGroup* group = Column({{100, 100}, {100, 50}});
    group->SetSpacing(10.0f);
    auto* fitter = panel_->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frame();
    // 100 + 50 plus one spacing of 10; the fitter replaces the panel's original height of 600.
    EXPECT_FLOAT_EQ(panel_->rect().height, 160.0f);
    // Baselines are taken after the first layout, so the comparisons below count only what later
    // frames do.
    const auto rebuilds = ui().layoutRebuilds();
    const auto draws = ui().drawRebuilds();

    Frame();  // nothing changed: no layout, no draw
    EXPECT_EQ(ui().layoutRebuilds(), rebuilds);
    EXPECT_EQ(ui().drawRebuilds(), draws);

    // Several changes in one frame give one rebuild of the root.
    children_[0]->GetComponent<LayoutElement>()->SetPreferredHeight(30.0f);
    children_[1]->GetComponent<LayoutElement>()->SetPreferredHeight(20.0f);
    Frame();
    // Two marks were made on two different children, but both lead up to the same layout root,
    // which is rebuilt a single time.
    EXPECT_EQ(ui().layoutRebuilds(), rebuilds + 1);
    // 30 + 20 + 10 spacing.
    EXPECT_FLOAT_EQ(panel_->rect().height, 60.0f);

    // Structure changes are noticed without a mark: a new child, then a child deactivated.
    RectTransform* extra = Child(panel_, "Extra", {100.0f, 40.0f});
    extra->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40.0f);
    Frame();
    // 30 + 20 + 40 with two spacings of 10.
    EXPECT_FLOAT_EQ(panel_->rect().height, 110.0f);
    children_[0]->gameObject()->SetActive(false);
    Frame();
    // An inactive child drops out together with its spacing: 20 + 10 + 40.
    EXPECT_FLOAT_EQ(panel_->rect().height, 70.0f);
    // The panel is now 70 high and spans -35..35, so the first remaining row, 20 high, starts at
    // 35 - 20 = 15. Its width is the panel's 400 rather than the preferred 100, as this group
    // expands widths.
    ExpectRect(RectInParent(children_[1]), {-200, 15, 400, 20});
    // An ignored child is left out.
    extra->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Frame();
    // Only the 20-high child still counts, so no spacing is left either.
    EXPECT_FLOAT_EQ(panel_->rect().height, 20.0f);
}

TEST_F(LayoutTest, CopiesOfALaidOutPanelLayOutAndDrawOnTheirOwn) {
    VerticalLayoutGroup* group = Column({{100, 40}, {100, 60}});
    group->SetSpacing(10.0f);
    group->SetChildForceExpandHeight(false);
    // Gives each child something to draw, so that the draw list can be counted at the end.
    for (RectTransform* c : children_) c->gameObject()->AddComponent<Image>();
    Frame();
    // Cloned after a frame, so the source panel has already been laid out when the copy is made.
    GameObject* copy = Instantiate(panel_->gameObject(), canvas_->transform());
    RectTransform* copied = copy->rectTransform();
    copied->SetAnchoredPosition({300.0f, 0.0f});
    // Changes the copy only. If it shared its element or group with the source, the original's
    // second child would shrink from 60 to 20 as well.
    copied->GetChild(1)->gameObject()->GetComponent<LayoutElement>()->SetPreferredHeight(20.0f);
    Frame();
    ExpectRect(RectInParent(AsRectOf(copied->GetChild(1))), {-200, 300 - 40 - 10 - 20, 400, 20});
    ExpectRect(RectInParent(children_[1]), {-200, 300 - 40 - 10 - 60, 400, 60});
    // Two images in the original panel and two in the copy.
    EXPECT_EQ(ui().drawList().size(), 4u);
}

TEST_F(LayoutTest, TextInAGroupWrapsAtTheWidthItIsGiven) {
    // The font is dereferenced below, so the test has to stop here if there is none; EXPECT would
    // carry on.
    ASSERT_TRUE(Font::Default());
    canvas_ = MakeCanvas();
    panel_ = Child(canvas_->transform(), "Panel", {300.0f, 100.0f});
    auto* group = panel_->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto* fitter = panel_->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* label = Child(panel_, "Label");
    Text* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetText("one two three four five six seven eight nine ten eleven twelve");
    Frame();
    const float lh = Font::Default()->AtSize(24).lineHeight();
    // The wrap width comes from the group. Widths are settled before heights, which is why the
    // label's height can depend on how many lines fit into 300.
    EXPECT_FLOAT_EQ(label->rect().width, 300.0f);
    const size_t lines = text->layout().lines.size();
    // Guards the two height checks below: with a single line they would hold even without
    // wrapping.
    EXPECT_GT(lines, 1u);
    EXPECT_NEAR(label->rect().height, lines * lh, 1e-3f);
    EXPECT_NEAR(panel_->rect().height, lines * lh, 1e-3f);
    text->SetText("short");
    Frame();
    // One line is left, so the panel shrinks to a single line height.
    EXPECT_NEAR(panel_->rect().height, lh, 1e-3f);
    // An immediate rebuild lays out without waiting for the frame.
    text->SetText("one two three four five six seven eight nine ten eleven twelve");
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel_);
    EXPECT_NEAR(panel_->rect().height, lines * lh, 1e-3f);

    // A label sized by its own fitter, outside any group, follows its text.
    RectTransform* tag = Child(canvas_->transform(), "Tag");
    Text* tagText = tag->gameObject()->AddComponent<Text>();
    tagText->SetFontSize(24);
    // Without wrapping, the preferred width is the advance of the whole string, whatever width the
    // label had before.
    tagText->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto* tagFitter = tag->gameObject()->AddComponent<ContentSizeFitter>();
    tagFitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    tagFitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    tagText->SetText("金币 x 99");
    Frame();
    EXPECT_NEAR(tag->rect().width, Font::Default()->AtSize(24).MeasureAdvance("金币 x 99"), 1e-3f);
    EXPECT_NEAR(tag->rect().height, lh, 1e-3f);
}

}  // namespace
}  // namespace Platform
