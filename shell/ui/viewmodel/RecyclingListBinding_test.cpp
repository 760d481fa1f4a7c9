// A list data source over the platform's recycling list view: 100 item view models, cells only
// for what the viewport shows, re-targeted to their new item while scrolling.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/scroll/RecyclingListView.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace RecyclingBindingTest {
namespace {

using namespace Framework::Core;

class RowModel : public ViewModel {
  public:
    std::string name() const { return name_; }
    void setName(std::string v) {
        name_ = std::move(v);
        PropChanged("Name");
    }

  private:
    std::string name_;
};
CLIENT_CLASS(RowModel, "RecyclingTest.RowModel", ViewModel) {
    c.Property("Name", &RowModel::name, &RowModel::setName);
}

using Rows = ObservableList<std::shared_ptr<RowModel>>;
class ListModel : public ViewModel {
  public:
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<Rows> getRows() const { return rows; }
};
CLIENT_CLASS(ListModel, "RecyclingTest.ListModel", ViewModel) {
    c.Property("Rows", &ListModel::getRows);
}

TEST(RecyclingListBinding, OnlyVisibleCellsAreBoundAndScrollingReTargetsThem) {
    Platform::Engine engine;
    ViewModelManager::Instance().Initialize();
    auto model = ViewModelManager::Instance().GetViewModel<ListModel>();
    for (int i = 0; i < 100; ++i) {
        auto row = std::make_shared<RowModel>();
        row->setName("row" + std::to_string(i));
        model->rows->Add(row);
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
    list->spacing = 10;
    auto* cell = Platform::GameObject::CreateUI("Row");
    cell->rectTransform()->SetSizeDelta({400, 100});
    cell->AddComponent<Platform::Text>();
    auto* b = cell->AddComponent<MemberBindingOneWay>();
    b->IsListTemplate = true;
    b->ViewPath = "Platform.Text/text : String";
    b->ViewModelPath = "ListTemplate@RecyclingTest.RowModel/Name : String";
    list->AddCellTemplate("row", cell);
    auto* source = view->AddComponent<ViewModelDataSourceList>();
    source->ViewModelPath = "RecyclingTest.ListModel/Rows : Object";
    engine.Tick(0.016);

    ViewController controller;
    controller.DataBindingConnect(container);
    engine.Tick(0.016);
    EXPECT_EQ(list->totalCount(), 100);
    EXPECT_LE(list->activeCellCount(), 7);  // a 500-high viewport over 110-high items
    auto text = [&](int i) { return list->CellAt(i)->GetComponent<Platform::Text>()->text(); };
    for (int i = list->firstShownIndex(); i <= list->lastShownIndex(); ++i)
        EXPECT_EQ(text(i), "row" + std::to_string(i));

    scroll->SetContentAnchoredPosition({0, 110 * 50});
    engine.Tick(0.016);
    ASSERT_GE(list->firstShownIndex(), 45);
    for (int i = list->firstShownIndex(); i <= list->lastShownIndex(); ++i)
        EXPECT_EQ(text(i), "row" + std::to_string(i));
    (*model->rows)[0]->setName("old");  // the first row scrolled away: it reaches no cell
    for (int i = list->firstShownIndex(); i <= list->lastShownIndex(); ++i)
        EXPECT_NE(text(i), "old");
    EXPECT_EQ((*model->rows)[0]->handlerCount(), 0u);
    (*model->rows)[50]->setName("fifty");
    EXPECT_EQ(text(50), "fifty");
    EXPECT_LE(list->createdCellCount(), 9);  // cells were reused, not made per item
    controller.DataBindingDisconnect(container);
}

}  // namespace
}  // namespace RecyclingBindingTest
