// A list data source over the platform's recycling list view: 100 item view models, cells only
// for what the viewport shows, re-targeted to their new item while scrolling.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/scroll/RecyclingListView.h"
#include "shell/ui/viewmodel/ListModels_testutil.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace RecyclingBindingTest {
namespace {

using namespace Framework::Core;

using RowModel = ListTest::NamedItem;
using ListModel = ListTest::ItemList;

TEST(RecyclingListBinding, OnlyVisibleCellsAreBoundAndScrollingReTargetsThem) {
    Platform::Engine engine;
    ViewModelManager::Instance().Initialize();
    auto model = ViewModelManager::Instance().GetViewModel<ListModel>();
    // Every row gets its text before it is added and before anything is bound, so "row" + i is the
    // value to expect at index i in the checks below.
    for (int i = 0; i < 100; ++i) {
        auto row = std::make_shared<RowModel>();
        row->setName("row" + std::to_string(i));
        model->items->Add(row);
    }
    auto* screen = Platform::GameObject::CreateUI("Screen");
    auto* container = screen->AddComponent<ViewControllerContainer>();
    auto* view = Platform::GameObject::CreateUI("List");
    view->transform()->SetParent(screen->transform(), false);
    view->rectTransform()->SetSizeDelta({400, 500});
    auto* scroll = view->AddComponent<Platform::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = Platform::ScrollRect::MovementType::Clamped;
    auto* content = Platform::GameObject::CreateUI("Content");
    content->transform()->SetParent(view->transform(), false);
    scroll->content = content->rectTransform();
    auto* list = view->AddComponent<Platform::RecyclingListView>();
    // Row height 100 plus this spacing gives a pitch of 110. A 500-high viewport shows five rows
    // from the top (starting at 0, 110, 220, 330 and 440) and touches at most six when both edge
    // rows are cut, so the limit of 7 below leaves one spare.
    list->spacing = 10;
    auto* cell = Platform::GameObject::CreateUI("Row");
    cell->rectTransform()->SetSizeDelta({400, 100});
    cell->AddComponent<Platform::Text>();
    auto* b = cell->AddComponent<MemberBindingOneWay>();
    // The template cell has no item of its own. Its binding names the item class and property, and
    // each cell made from it is tied to the item at the index it shows.
    b->IsListTemplate = true;
    b->ViewPath = "Platform.Text/text : String";
    b->ViewModelPath = "ListTemplate@ListTest.NamedItem/Name : String";
    list->AddCellTemplate("row", cell);
    auto* source = view->AddComponent<ViewModelDataSourceList>();
    source->ViewModelPath = "ListTest.ItemList/Items : Object";
    engine.Tick(0.016);

    ViewController controller;
    controller.DataBindingConnect(container);
    engine.Tick(0.016);
    EXPECT_EQ(list->totalCount(), 100);
    EXPECT_LE(list->activeCellCount(), 7);  // a 500-high viewport over 110-high items
    auto text = [&](int i) { return list->CellAt(i)->GetComponent<Platform::Text>()->text(); };
    for (int i = list->firstShownIndex(); i <= list->lastShownIndex(); ++i)
        EXPECT_EQ(text(i), "row" + std::to_string(i));

    // Row i starts at i * 110, so 5500 brings row 50 to the top of the viewport. The content is
    // about 11000 high, which keeps this offset inside the clamped range.
    scroll->SetContentAnchoredPosition({0, 110 * 50});
    engine.Tick(0.016);
    // The checks after this need row 0 out of view and row 50 in view, so the test stops here if
    // the scroll had no effect.
    ASSERT_GE(list->firstShownIndex(), 45);
    for (int i = list->firstShownIndex(); i <= list->lastShownIndex(); ++i)
        EXPECT_EQ(text(i), "row" + std::to_string(i));
    (*model->items)[0]->setName("old");  // the first row scrolled away: it reaches no cell
    for (int i = list->firstShownIndex(); i <= list->lastShownIndex(); ++i)
        EXPECT_NE(text(i), "old");
    // Re-targeting a cell has to drop its handler on the old item. A handler left behind would let
    // row 0 write into a cell that now shows another row.
    EXPECT_EQ((*model->items)[0]->handlerCount(), 0u);
    (*model->items)[50]->setName("fifty");
    // No tick runs between the change and this check, so the new name has to reach the cell within
    // setName itself.
    EXPECT_EQ(text(50), "fifty");
    EXPECT_LE(list->createdCellCount(), 9);  // cells were reused, not made per item
    controller.DataBindingDisconnect(container);
}

}  // namespace
}  // namespace RecyclingBindingTest
