// Scroll fillers: the recycling filler's visible cells, the non-recycling list, the carousel.
#include "shell/ui/scroll/ScrollFillers.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "shell/framework/EventManager.h"

namespace UI {
namespace {

// Keeps the last data it was handed, so the tests can read what a cell shows.
class FillItem : public Platform::Component, public IScrollViewFillItem {
  public:
    // Starts at -2 to tell a cell that was never filled from a recycled one, which gets -1.
    int index = -2;
    std::string shown;
    void SetFillParam(const std::any& p, int idx) override {
        index = idx;
        // any_cast throws on an empty value, which is what a recycled cell receives.
        shown = p.has_value() ? std::any_cast<std::string>(p) : "";
    }
};

struct Scroll : ::testing::Test {
    // A member, so it exists before SetUp creates the first object and lives until the test is
    // over.
    Platform::Engine engine;
    Platform::ScrollRect* rect = nullptr;

    // A scroll view of a 500 x 500 viewport with a content rectangle.
    void SetUp() override {
        auto* view = Platform::GameObject::CreateUI("view");
        view->rectTransform()->SetSizeDelta({500, 500});
        auto* viewport = Platform::GameObject::CreateUI("viewport");
        viewport->transform()->SetParent(view->transform(), false);
        viewport->rectTransform()->SetSizeDelta({500, 500});
        auto* content = Platform::GameObject::CreateUI("content");
        content->transform()->SetParent(viewport->transform(), false);
        rect = view->AddComponent<Platform::ScrollRect>();
        rect->viewport = viewport->rectTransform();
        rect->content = content->rectTransform();
        // Vertical by default, so the filler lays its cells out along y; the carousel test
        // switches both flags.
        rect->horizontal = false;
        rect->vertical = true;
    }
    std::vector<int> Shown(const ScrollViewFiller& f) {
        std::vector<int> out;
        // Reads the index each cell was given, not the one the filler keeps, so wrong filling
        // would show up too. Each cell must carry a FillItem.
        for (auto& c : f.ActiveItems()) out.push_back(static_cast<FillItem*>(c.item)->index);
        return out;
    }
};

TEST_F(Scroll, TheFillerMakesOnlyTheCellsTheViewportShowsAndRecyclesTheRest) {
    auto* templ = Platform::GameObject::CreateUI("cell");
    templ->AddComponent<FillItem>();
    // The copies are switched on by MakeCell, so the template itself can stay hidden.
    templ->SetActive(false);
    auto* go = Platform::GameObject::CreateUI("filler");
    auto* filler = go->AddComponent<ScrollViewFiller>();
    filler->ScrollView = rect;
    filler->CellSize = 100;
    filler->CellSpace = 10;
    filler->Template = templ;
    for (int i = 0; i < 100; ++i) filler->ItemsParams.emplace_back("item" + std::to_string(i));
    // Called directly, so the checks need no frame to pass.
    filler->RefreshItems();
    // A step of 110 in a height of 500 gives ceil(4.55) = 5 cells, the last one cut off.
    EXPECT_EQ(Shown(*filler), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(rect->content->sizeDelta().y, 100 * 110 - 10);
    EXPECT_EQ(filler->ActiveItems()[1].go->name(), "item_1");
    EXPECT_FLOAT_EQ(filler->ActiveItems()[1].go->transform()->localPosition().y, -110);

    // 230 / 110 = 2.09 makes cell 2 the first, and 730 / 110 = 6.64 makes 7 the end.
    rect->content->SetAnchoredPosition({0, 230});
    filler->RefreshItems();
    EXPECT_EQ(Shown(*filler), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(filler->freeCount(), 0u);  // two recycled at the front, reused at the back
    EXPECT_EQ(static_cast<FillItem*>(filler->ActiveItems()[4].item)->shown, "item6");
    // Back at the top, cells 5 and 6 leave at the back and serve as 0 and 1 at the front, so this
    // checks the order after a front insert.
    rect->content->SetAnchoredPosition({0, 0});
    filler->RefreshItems();
    EXPECT_EQ(Shown(*filler), (std::vector<int>{0, 1, 2, 3, 4}));

    filler->ItemsParams.clear();
    filler->RefreshItems();
    EXPECT_TRUE(filler->ActiveItems().empty());
    // The five active cells are kept for reuse, not destroyed.
    EXPECT_EQ(filler->freeCount(), 5u);
    EXPECT_FLOAT_EQ(rect->content->sizeDelta().y, 100 * 110 - 10);  // keeps its size
    EXPECT_EQ(filler->CurShowItemCount(), 0);
}

TEST_F(Scroll, TheNonRecyclingListMakesAndGivesBackExactlyTheWantedItems) {
    auto* templ = Platform::GameObject::CreateUI("card");
    templ->SetActive(false);
    auto* go = Platform::GameObject::CreateUI("list");
    auto* source = go->AddComponent<Platform::TemplateSource>();
    source->templateObject = templ;
    source->baseName = "card_";
    auto* list = go->AddComponent<CreatListItemNoLoop>();
    list->source = source;
    list->itemParent = go->transform();
    std::vector<int> created;
    list->OnCreatFunc = [&](Platform::GameObject*, int i) { created.push_back(i); };
    list->totalCount = 5;
    list->NewItem();
    ASSERT_EQ(list->ItemList().size(), 5u);
    // The names are one off from the list positions: these are the items at indexes 3 and 4. Both
    // pointers are read again after the list shrinks, which works because returned items are
    // switched off and kept idle.
    Platform::GameObject* third = list->ItemList()[3].get();
    Platform::GameObject* fourth = list->ItemList()[4].get();
    list->totalCount = 3;
    list->NewItem();
    EXPECT_EQ(list->ItemList().size(), 3u);
    EXPECT_FALSE(third->activeSelf());  // items 4 and 3 went back
    EXPECT_FALSE(fourth->activeSelf());
    EXPECT_EQ(source->idleCount(), 2);
    EXPECT_EQ(list->ItemTypeEnd(), 3);
    // The second call reports the three kept items again, though none of them is new.
    EXPECT_EQ(created, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2}));
    // A negative count returns before the list is touched, so three items remain.
    list->totalCount = -1;
    list->NewItem();  // nothing
    EXPECT_EQ(list->ItemList().size(), 3u);
}

TEST_F(Scroll, TheCarouselSnapsToTheNearestPageInTheDragsDirectionAndAnnouncesIt) {
    rect->horizontal = true;
    rect->vertical = false;
    for (int i = 0; i < 4; ++i) {
        auto* page = Platform::GameObject::CreateUI("page" + std::to_string(i));
        page->transform()->SetParent(rect->content->transform(), false);
    }
    // Added to the scroll view's own object, because Awake looks for the ScrollRect there.
    auto* carousel = rect->gameObject()->AddComponent<ScrollViewPage>();
    carousel->mDirection = ScrollDirection::Horizontal;
    carousel->sensitivity = 0.1f;
    carousel->ListPageValueInit();
    ASSERT_EQ(carousel->listPageValue().size(), 4u);
    // Four children at one per page put the pages at 0, 1/3, 2/3 and 1.
    EXPECT_FLOAT_EQ(carousel->listPageValue()[1], 1.0f / 3);
    std::vector<int> pages;
    // Named, because the same listener has to be passed again to unbind it.
    Framework::Core::EventCallback listener(
        [&](const Framework::Core::EventArg& a) { pages.push_back(a.Get<int>(0)); });
    Framework::Core::EventManager::Instance().Binding(ScrollViewPage::kEventCardPackShowPage,
                                                      listener);
    // Stands in for OnBeginDrag, which the test does not call.
    carousel->beginDragPos = 0.2f;
    carousel->endDragPos = 0.45f;
    // OnEndDrag records the position from the scroll view, so place it there first
    rect->content->SetSizeDelta({2000, 0});
    rect->SetHorizontalNormalizedPosition(0.45f);
    Platform::PointerEventData data;
    carousel->OnEndDrag(data);
    // The drag went up from 0.2, so the aim is 0.45 + 0.1 = 0.55, which is nearer to 2/3 than to
    // 1/3. Without the sensitivity page 1 would win.
    EXPECT_EQ(carousel->nowindex(), 2);
    // There is no page 7 among four, so the carousel returns to the first.
    carousel->ScrollToIndex(7);
    EXPECT_EQ(carousel->nowindex(), 0);
    // Both events arrive without a frame running, since they are sent as each move starts.
    EXPECT_EQ(pages, (std::vector<int>{2, 0}));
    // The event manager outlives the test, while the listener refers to the local pages vector, so
    // it must be unbound here.
    Framework::Core::EventManager::Instance().Unbinding(ScrollViewPage::kEventCardPackShowPage,
                                                        listener);
}

}  // namespace
}  // namespace UI
