// Lists bound to list-valued view-model properties: cells filled per item, re-targeted on reuse.
#include "shell/ui/viewmodel/ListBinding.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "shell/ui/viewmodel/ListModels_testutil.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Framework::Core {
namespace {

using ItemModel = ListTest::NamedItem;
using Items = ListTest::NamedItems;
using BagModel = ListTest::ItemList;

class Cell : public Platform::Component {
  public:
    std::string text = "empty";
    Platform::Event<> onTap;
};
CLIENT_CLASS(Cell, "ListTest.Cell", void) {
    c.Property("text", &Cell::text);
    c.Mark(WidgetEventAttribute::Of("onTap", &Cell::onTap));
}

class BagView : public ViewController {
  public:
    std::vector<std::string> taps;
    void OnTap(int index, const EventArg&) { taps.push_back("tap" + std::to_string(index)); }
    void OnNestTap(int index, ViewModelPtr item, const EventArg&) {
        taps.push_back("nest" + std::to_string(index) + ":" +
                       std::static_pointer_cast<ItemModel>(item)->name());
    }
};
CLIENT_CLASS(BagView, "ListTest.BagView", ViewController) {
    c.Method("OnTap", &BagView::OnTap);
    c.Method("OnNestTap", &BagView::OnNestTap);
}

// A list widget that shows `visible` cells from `first` on, reusing its cell objects.
class FakeListView : public Platform::Component, public IBindableListView {
  public:
    int visible = 5;
    int first = 0;
    int total = 0;
    int fills = 0;
    bool nested = false;  // each cell holds a list bound to its item's children
    std::vector<Platform::GameObject*> cells;
    std::vector<FakeListView*> inner;  // the cells' lists, when nested
    FillCell fill;

    int totalCount() const override { return total; }
    void SetTotalCount(int count) override { total = count; }
    void RefillCells(int index) override {
        first = index;
        Show();
    }
    void RefillCellsFromEnd() override { RefillCells(std::max(0, total - visible)); }
    void RefreshShownCells() override { Show(); }
    int firstShownIndex() const override { return first; }
    int lastShownIndex() const override { return std::min(total, first + visible) - 1; }
    void SetFillCell(FillCell f) override { fill = std::move(f); }

    void Show() {
        const int shown = std::max(0, std::min(visible, total - first));
        while (static_cast<int>(cells.size()) < shown) cells.push_back(MakeCell());
        for (int i = 0; i < shown; ++i) {
            ++fills;
            if (fill) fill(cells[static_cast<size_t>(i)], first + i);
        }
    }
    std::string Text(int i) const {
        return cells.at(static_cast<size_t>(i))->GetComponent<Cell>()->text;
    }

  private:
    Platform::GameObject* MakeCell() {
        auto* go = Platform::GameObject::Create("cell");
        go->transform()->SetParent(transform());
        go->AddComponent<Cell>();
        auto* b = go->AddComponent<MemberBindingOneWay>();
        b->IsListTemplate = true;
        b->ViewPath = "ListTest.Cell/text : String";
        b->ViewModelPath = "ListTemplate@ListTest.NamedItem/Name : String";
        auto* e = go->AddComponent<EventBinding>();
        e->IsListTemplate = true;
        e->ViewEvent = "ListTest.Cell/onTap";
        e->ViewModelMethod = "ListTest.BagView/OnTap";
        if (nested) {
            auto* list = Platform::GameObject::Create("Children");
            list->transform()->SetParent(go->transform());
            inner.push_back(list->AddComponent<FakeListView>());
            auto* source = list->AddComponent<ViewModelDataSourceList>();
            source->IsListTemplate = true;
            source->ViewModelPath = "ListTemplate@ListTest.Parent/Children : Object";
        }
        return go;
    }
};

// An item with a list of its own, and a view model holding a list of them.
class Parent : public ViewModel {
  public:
    std::shared_ptr<Items> children = std::make_shared<Items>();
    std::shared_ptr<Items> getChildren() const { return children; }
};
CLIENT_CLASS(Parent, "ListTest.Parent", ViewModel) {
    c.Property("Children", &Parent::getChildren);
}
using Parents = ObservableList<std::shared_ptr<Parent>>;
class Family : public ViewModel {
  public:
    std::shared_ptr<Parents> parents = std::make_shared<Parents>();
    std::shared_ptr<Parents> getParents() const { return parents; }
};
CLIENT_CLASS(Family, "ListTest.Family", ViewModel) {
    c.Property("Parents", &Family::getParents);
}

// A list property that makes a new list at each read, as a window's award list does while
// nothing is open.
class FreshLists : public ViewModel {
  public:
    mutable std::weak_ptr<Items> lastMade;
    std::shared_ptr<Items> getItems() const {
        auto list = std::make_shared<Items>();
        lastMade = list;
        return list;
    }
};
CLIENT_CLASS(FreshLists, "ListTest.FreshLists", ViewModel) {
    c.Property("Items", &FreshLists::getItems);
}

struct BoundList : ::testing::Test {
    Platform::Engine engine;
    Platform::LogCapture log;
    Platform::GameObject* root = nullptr;
    ViewControllerContainer* container = nullptr;
    FakeListView* view = nullptr;
    std::shared_ptr<BagModel> bag;
    BagView controller;

    void SetUp() override {
        ViewModelManager::Instance().Initialize();
        bag = ViewModelManager::Instance().GetViewModel<BagModel>();
        for (int i = 0; i < 100; ++i) bag->items->Add(Item("item" + std::to_string(i)));
        root = Platform::GameObject::Create("BagPanel");
        container = root->AddComponent<ViewControllerContainer>();
        auto* listGo = Platform::GameObject::Create("List");
        listGo->transform()->SetParent(root->transform());
        view = listGo->AddComponent<FakeListView>();
        auto* source = listGo->AddComponent<ViewModelDataSourceList>();
        source->ViewModelPath = "ListTest.ItemList/Items : Object";
    }
    static std::shared_ptr<ItemModel> Item(std::string name) {
        auto item = std::make_shared<ItemModel>();
        item->setName(std::move(name));
        return item;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (int i = 0; i < std::min(view->visible, view->total - view->first); ++i)
            out.push_back(view->Text(i));
        return out;
    }
};

// The binding keeps the list it attached to alive (it was freed right after the read and the
// attach wrote its handler into freed memory).
TEST_F(BoundList, AListMadeAtEachReadStaysAliveWhileBound) {
    auto fresh = ViewModelManager::Instance().GetViewModel<FreshLists>();
    view->gameObject()->GetComponent<ViewModelDataSourceList>()->ViewModelPath =
        "ListTest.FreshLists/Items : Object";
    controller.DataBindingConnect(container);
    EXPECT_FALSE(fresh->lastMade.expired());
    EXPECT_TRUE(view->cells.empty());
}

TEST_F(BoundList, OnlyTheShownCellsAreMadeAndScrollingReTargetsTheirBindings) {
    controller.DataBindingConnect(container);
    EXPECT_EQ(view->cells.size(), 5u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"item0", "item1", "item2", "item3", "item4"}));

    view->RefillCells(10);  // scrolled: cell 0 now shows item 10
    EXPECT_EQ(view->Text(0), "item10");
    EXPECT_EQ(bag->items->StartIndex(), 10);
    EXPECT_EQ(bag->items->EndIndex(), 14);
    (*bag->items)[0]->setName("old");  // the old item no longer reaches its former cell
    EXPECT_EQ(view->Text(0), "item10");
    (*bag->items)[10]->setName("ten");
    EXPECT_EQ(view->Text(0), "ten");
    EXPECT_EQ((*bag->items)[0]->handlerCount(), 0u);
}

TEST_F(BoundList, OneRefreshAfterListEditsRedrawsTheCellsInOrderOnce) {
    controller.DataBindingConnect(container);
    view->fills = 0;
    bag->items->Insert(0, Item("new"));
    bag->items->RemoveAt(3);
    EXPECT_EQ(view->Text(0), "item0");  // the list notifies nothing by itself
    EXPECT_EQ(view->fills, 0);
    bag->items->Refresh();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"new", "item0", "item1", "item3", "item4"}));
    EXPECT_EQ(view->fills, 5);  // one redraw of the five shown cells

    bag->items->Clear();
    for (int i = 0; i < 3; ++i) bag->items->Add(Item("r" + std::to_string(i)));
    bag->items->Refresh();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"r0", "r1", "r2"}));
}

TEST_F(BoundList, AnEmptyListFillsNothingAndItsFirstNotificationRefillsOnce) {
    bag->Replace(std::make_shared<Items>());
    controller.DataBindingConnect(container);
    EXPECT_TRUE(view->cells.empty());
    bag->items->Add(Item("late"));
    bag->items->Refresh();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"late"}));

    auto other = std::make_shared<Items>();
    other->Add(Item("swapped"));
    bag->Replace(other);  // a new list object rebinds the widget
    EXPECT_EQ(view->Text(0), "swapped");
}

TEST_F(BoundList, ItemEventsReachTheControllerWithTheIndexAndNestedItemsWithTheItem) {
    controller.DataBindingConnect(container);
    view->cells[1]->GetComponent<Cell>()->onTap.Invoke();
    (*bag->items)[2]->IsHaveNestList = true;
    for (auto* e : view->cells[2]->GetComponents<EventBinding>())
        e->ViewModelMethod = "ListTest.BagView/OnNestTap";
    view->RefreshShownCells();
    view->cells[2]->GetComponent<Cell>()->onTap.Invoke();
    EXPECT_EQ(controller.taps, (std::vector<std::string>{"tap1", "nest2:item2"}));
}

TEST_F(BoundList, DisconnectingDetachesTheListTheWidgetAndTheItems) {
    controller.DataBindingConnect(container);
    controller.DataBindingDisconnect(container);
    EXPECT_FALSE(view->fill);
    view->fills = 0;
    bag->items->Refresh();
    EXPECT_EQ(view->fills, 0);
    (*bag->items)[0]->setName("after");
    EXPECT_EQ(view->Text(0), "item0");
    EXPECT_EQ(bag->handlerCount(), 0u);
}

// How deep the stack is where this is called (a smaller address is deeper).
[[gnu::noinline]] std::uintptr_t StackMark() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Every announcement of the list property rebinds the list: each source keeps one entry in the
// list's handler, a source that is gone leaves it, and a handler set before any source stays
// first. The walk of a refresh does not deepen with the announcements.
TEST_F(BoundList, RebindsKeepOneEntryPerSourceAndTheListsOwnHandler) {
    int before = 0;
    std::uintptr_t mark = 0;
    bag->items->SetChangedHandler([&] {
        ++before;
        mark = StackMark();
    });
    auto* otherGo = Platform::GameObject::Create("Other");
    otherGo->transform()->SetParent(root->transform());
    auto* other = otherGo->AddComponent<FakeListView>();
    otherGo->AddComponent<ViewModelDataSourceList>()->ViewModelPath =
        "ListTest.ItemList/Items : Object";
    controller.DataBindingConnect(container);

    auto announceAndRefresh = [&](int announcements) {
        for (int i = 0; i < announcements; ++i) bag->Replace(bag->items);
        view->fills = other->fills = before = 0;
        bag->items->Refresh();
        EXPECT_EQ(before, 1);
        EXPECT_EQ(view->fills, 5);
        EXPECT_EQ(other->fills, 5);
        return mark;
    };
    const std::uintptr_t shallow = announceAndRefresh(10);
    const std::uintptr_t afterMany = announceAndRefresh(2000);
    const auto deeper = static_cast<std::intptr_t>(shallow) - static_cast<std::intptr_t>(afterMany);
    EXPECT_LT(deeper, 512) << "the refresh walks a longer chain";

    Platform::DestroyImmediate(otherGo);
    view->fills = before = 0;
    bag->items->Refresh();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(view->fills, 5);
}

// Every fill of a cell rebinds the list inside it to the item the cell now shows: the source
// leaves the list of the item it showed before and keeps one entry in the new one, however often
// the cells are refilled.
TEST_F(BoundList, NestedListsKeepOneEntryPerSourceAcrossCellFills) {
    auto family = ViewModelManager::Instance().GetViewModel<Family>();
    for (int i = 0; i < 20; ++i) {
        auto parent = std::make_shared<Parent>();
        for (int k = 0; k < 3; ++k) parent->children->Add(Item("child" + std::to_string(k)));
        family->parents->Add(parent);
    }
    Items& firstChildren = *(*family->parents)[0]->children;
    int before = 0;
    std::uintptr_t mark = 0;
    firstChildren.SetChangedHandler([&] {
        ++before;
        mark = StackMark();
    });
    auto* panel = Platform::GameObject::Create("FamilyPanel");
    auto* familyContainer = panel->AddComponent<ViewControllerContainer>();
    auto* listGo = Platform::GameObject::Create("Parents");
    listGo->transform()->SetParent(panel->transform());
    auto* outer = listGo->AddComponent<FakeListView>();
    outer->nested = true;
    listGo->AddComponent<ViewModelDataSourceList>()->ViewModelPath =
        "ListTest.Family/Parents : Object";
    BagView familyController;
    familyController.DataBindingConnect(familyContainer);
    ASSERT_EQ(outer->inner.size(), 5u);

    auto scrollAndRefresh = [&](int scrolls) {
        for (int i = 0; i < scrolls; ++i) {
            outer->RefillCells(10);  // the first cell shows parent 10, then parent 0 again
            outer->RefillCells(0);
        }
        for (auto* list : outer->inner) list->fills = 0;
        before = 0;
        firstChildren.Refresh();
        EXPECT_EQ(before, 1);
        EXPECT_EQ(outer->inner[0]->fills, 3);
        EXPECT_EQ(outer->inner[1]->fills, 0);
        (*family->parents)[10]->children->Refresh();  // shown by no cell now
        EXPECT_EQ(outer->inner[0]->fills, 3);
        return mark;
    };
    const std::uintptr_t shallow = scrollAndRefresh(5);
    const std::uintptr_t afterMany = scrollAndRefresh(1000);
    const auto deeper = static_cast<std::intptr_t>(shallow) - static_cast<std::intptr_t>(afterMany);
    EXPECT_LT(deeper, 512) << "the refresh walks a longer chain";
    familyController.DataBindingDisconnect(familyContainer);
}

}  // namespace
}  // namespace Framework::Core
