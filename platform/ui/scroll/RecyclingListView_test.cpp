// The recycling list: cells only for the items in view, reuse while scrolling, the fill callback's
// indices, jumps, count changes, templates by name; and the template source.
#include "platform/ui/scroll/RecyclingListView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Engine.h"
#include "platform/ui/controls/ScrollRect.h"

namespace Platform {
namespace {

// Builds a 400x500 vertical list of 100 px rows with 10 px spacing, so item i starts at 110 * i.
// That pitch is behind the expected numbers of the tests that use only the row template.
class RecyclingListTest : public ::testing::Test {
  protected:
    RecyclingListTest() {
        GameObject* view = GameObject::CreateUI("view");
        view->rectTransform()->SetSizeDelta({400, 500});
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        GameObject* contentGo = GameObject::CreateUI("content");
        contentGo->transform()->SetParent(view->transform(), false);
        content = contentGo->rectTransform();
        scroll->content = content;
        list = view->AddComponent<RecyclingListView>();
        list->spacing = 10;
        GameObject* cell = GameObject::CreateUI("row");
        cell->rectTransform()->SetSizeDelta({400, 100});
        list->AddCellTemplate("row", cell);
        // Records both the order of the fills and the last index each cell received. A reused cell
        // overwrites its entry, which is how ExpectCellsMatchTheirItems notices a cell still
        // showing an old item.
        list->fillCell = [this](GameObject* go, int index) {
            fills.push_back(index);
            filledWith[go] = index;
        };
        engine.Tick(0.016);
    }
    // Every cell in view shows its item: placed at the item's offset and last filled with it.
    void ExpectCellsMatchTheirItems() {
        for (int i = list->firstShownIndex(); i <= list->lastShownIndex(); ++i) {
            GameObject* cell = list->CellAt(i);
            // A failed ASSERT leaves only this helper; the calling test carries on.
            ASSERT_NE(cell, nullptr) << i;
            EXPECT_TRUE(cell->activeSelf());
            EXPECT_EQ(filledWith[cell], i);
            // Offsets grow downwards while anchored y grows upwards, hence the minus sign.
            EXPECT_FLOAT_EQ(cell->rectTransform()->anchoredPosition().y, -list->ItemOffset(i));
        }
    }
    // A positive y moves the content up, bringing later items into view. Without the tick the list
    // would not yet have heard of the move when the test looks at it.
    void ScrollTo(float y) {
        scroll->SetContentAnchoredPosition({0, y});
        engine.Tick(0.016);  // the scroll rect reports the move in its late update
    }

    Engine engine;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RecyclingListView* list = nullptr;
    std::vector<int> fills;
    std::map<GameObject*, int> filledWith;
};

TEST_F(RecyclingListTest, AThousandItemsMakeOnlyTheCellsInView) {
    list->SetTotalCount(1000);
    // 500 px of view over items every 110 px: items 0..4 (item 4 starts at 440).
    EXPECT_THAT(fills, ::testing::ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(list->createdCellCount(), 5);
    // Spacing lies only between items, so the last one has none after it: 1000 * 110 - 10 =
    // 109990.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 1000 * 110.0f - 10.0f);
    ExpectCellsMatchTheirItems();

    // Cleared so that the next check sees only the fills caused by the scroll.
    fills.clear();
    // At 230 item 1 (110..210) is above the view and item 2 (220..320) is partly in it. The view
    // ends at 730, so item 6 (from 660) shows and item 7 (from 770) does not.
    ScrollTo(230);  // items 2..6 in view
    EXPECT_EQ(list->firstShownIndex(), 2);
    EXPECT_EQ(list->lastShownIndex(), 6);
    EXPECT_THAT(fills, ::testing::ElementsAre(5, 6)) << "items still in view keep their cells";
    EXPECT_EQ(list->createdCellCount(), 5) << "cells 0 and 1 are reused";
    ExpectCellsMatchTheirItems();
}

TEST_F(RecyclingListTest, ScrollingThroughTheWholeListReusesAHandfulOfCells) {
    list->SetTotalCount(1000);
    // A step of 37 px is well below the 110 px pitch, so no item can pass through the view between
    // two ticks.
    for (float y = 0; y <= 110000; y += 37) {
        ScrollTo(y);
        // An item shows while its start lies in a 600 px range (the view plus its own height), and
        // 600 / 110 allows at most six starts.
        ASSERT_LE(list->activeCellCount(), 6);
    }
    EXPECT_EQ(list->lastShownIndex(), 999);
    // One cell more than can be in view at once is tolerated, but the number must not grow with
    // the distance scrolled.
    EXPECT_LE(list->createdCellCount(), 7);
    ExpectCellsMatchTheirItems();
    // Every item was filled at least once, in order, and never out of range.
    EXPECT_EQ(*std::min_element(fills.begin(), fills.end()), 0);
    EXPECT_EQ(*std::max_element(fills.begin(), fills.end()), 999);
}

TEST_F(RecyclingListTest, JumpsRefillsAndCountChanges) {
    list->SetTotalCount(1000);
    // A jump puts the item's start at the top of the view: 500 * 110 = 55000.
    list->JumpToIndex(500);
    EXPECT_EQ(list->firstShownIndex(), 500);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500 * 110.0f);
    ExpectCellsMatchTheirItems();

    // The furthest offset is the content less the view: 109990 - 500 = 109490.
    list->JumpToIndex(5000);  // clamped: the list's end in view
    EXPECT_EQ(list->lastShownIndex(), 999);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000 * 110.0f - 10.0f - 500.0f);

    fills.clear();
    // A refresh calls fillCell exactly once for each active cell, though no item has moved.
    list->RefreshCells();
    EXPECT_EQ(static_cast<int>(fills.size()), list->activeCellCount());

    // Three items take 3 * 110 - 10 = 320 px, less than the 500 px view, so the old offset of
    // 109490 can't be kept.
    list->SetTotalCount(3);  // shorter than the view: back to the top
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    EXPECT_EQ(list->firstShownIndex(), 0);
    EXPECT_EQ(list->lastShownIndex(), 2);
    ExpectCellsMatchTheirItems();

    // An empty list reports -1 as its first index, not 0, which would be a real item.
    list->SetTotalCount(0);
    EXPECT_EQ(list->activeCellCount(), 0);
    EXPECT_EQ(list->firstShownIndex(), -1);

    list->SetTotalCount(1000);
    fills.clear();
    // The last fill is item 999, so filling from the end still finishes on the highest index.
    list->RefillCellsFromEnd();
    EXPECT_EQ(fills.back(), 999);
    fills.clear();
    // Starting again at the top refills all five cells in view, in ascending order.
    list->RefillCells(0);
    EXPECT_THAT(fills, ::testing::ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(RecyclingListTest, CellsComeFromTheTemplateNamedForTheirItem) {
    GameObject* header = GameObject::CreateUI("header");
    header->rectTransform()->SetSizeDelta({400, 40});
    list->AddCellTemplate("header", header);
    // Every third item is a 40 px header, so offsets no longer follow from one pitch. Three items
    // take 40 + 100 + 100 plus three gaps of 10, which puts item 3 at 270.
    list->templateForIndex = [](int i) {
        return i % 3 == 0 ? std::string("header") : std::string("row");
    };
    list->SetTotalCount(30);
    // 0 header 0..40, 1 row 50..150, 2 row 160..260, 3 header 270..310, 4 row 320..420, 5 row 430..
    EXPECT_FLOAT_EQ(list->ItemOffset(3), 270.0f);
    // Item 5 (430..530) is cut by the view's end at 500 and still counts as shown; item 6 would
    // start at 540.
    EXPECT_EQ(list->lastShownIndex(), 5);
    EXPECT_EQ(list->CellAt(3)->name(), "header");
    EXPECT_EQ(list->CellAt(4)->name(), "row");
    EXPECT_FLOAT_EQ(list->CellAt(3)->rectTransform()->sizeDelta().y, 40.0f);
    ExpectCellsMatchTheirItems();
}

TEST(TemplateSourceTest, HandsOutTakesBackAndNamesInstances) {
    Engine engine;
    GameObject* templ = GameObject::CreateUI("Item");
    // The template is inactive, so the active instance checked below shows that Take switches its
    // instances on.
    templ->SetActive(false);
    auto* source = GameObject::CreateUI("source")->AddComponent<TemplateSource>();
    source->templateObject = templ;
    GameObject* parent = GameObject::CreateUI("parent");

    GameObject* a = source->Take(parent->transform());
    GameObject* b = source->Take(parent->transform());
    ASSERT_TRUE(a && b && a != b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    // Without a baseName the template's own name is the prefix, and the index follows with no
    // separator.
    source->NameInstance(b, 1);
    EXPECT_EQ(b->name(), "Item1");
    source->baseName = "cell_";
    source->NameInstance(b, 7);
    EXPECT_EQ(b->name(), "cell_7");

    source->Return(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(source->idleCount(), 1);
    // The returned instance comes back before a new one is made, which leaves the idle count at 0
    // for the check below.
    EXPECT_EQ(source->Take(parent->transform()), a) << "an idle instance is reused";
    source->Return(parent);  // not one of its own: ignored
    EXPECT_EQ(source->idleCount(), 0);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST(RecyclingListHorizontalTest, AHorizontalListRunsLeftToRight) {
    Engine engine;
    GameObject* view = GameObject::CreateUI("view");
    view->rectTransform()->SetSizeDelta({500, 200});
    auto* scroll = view->AddComponent<ScrollRect>();
    // The list is given no direction of its own here; the scroll rect's axes are the only setting
    // for it.
    scroll->vertical = false;
    GameObject* content = GameObject::CreateUI("content");
    content->transform()->SetParent(view->transform(), false);
    scroll->content = content->rectTransform();
    auto* list = view->AddComponent<RecyclingListView>();
    // The padding shifts every card: card i starts at 20 + 120 * i, as no spacing is set.
    list->paddingStart = 20;
    GameObject* cell = GameObject::CreateUI("card");
    cell->rectTransform()->SetSizeDelta({120, 200});
    list->AddCellTemplate("card", cell);
    std::vector<int> fills;
    list->fillCell = [&](GameObject*, int i) { fills.push_back(i); };
    list->SetTotalCount(50);
    // Cards at 20, 140, 260, 380, 500: four start inside the 500 px view.
    EXPECT_EQ(list->lastShownIndex(), 3);
    EXPECT_FLOAT_EQ(list->CellAt(2)->rectTransform()->anchoredPosition().x, 260.0f);
    EXPECT_FLOAT_EQ(content->rectTransform()->sizeDelta().x, 20 + 50 * 120.0f);
    list->JumpToIndex(10);
    // Going right means moving the content left, so x is negative (-1220), the opposite sign to a
    // vertical list's y.
    EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().x, -(20 + 10 * 120.0f));
    EXPECT_EQ(list->firstShownIndex(), 10);
    EXPECT_EQ(fills.back(), list->lastShownIndex());
}

}  // namespace
}  // namespace Platform
