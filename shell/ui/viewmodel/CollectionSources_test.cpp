// Tab strips and fixed arrays bound to list-valued view-model properties.
#include "shell/ui/viewmodel/CollectionSources.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "shell/ui/viewmodel/ListModels_testutil.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/widgets/InteractionWidgets.h"

namespace Framework::Core {
namespace {

using RewardModel = ListTest::NamedItem;
using Rewards = ListTest::NamedItems;
using ChestModel = ListTest::ItemList;

// Plays the part of a text widget. The initial "empty" makes a label that no binding has written
// stand out in a failed comparison.
class RewardLabel : public Platform::Component {
  public:
    std::string text = "empty";
};
// The registered name is the class part of the ViewPath strings below and must match them in full,
// or the labels stay unbound.
CLIENT_CLASS(RewardLabel, "CollTest.RewardLabel", void) {
    c.Property("text", &RewardLabel::text);
}

class ChestView : public ViewController {};
CLIENT_CLASS(ChestView, "CollTest.ChestView", ViewController) {}

// Shared fixture: a panel with a container, and a chest model holding gold, gem and card. Tests
// add sources below root, connect the controller, then change the model and check that the
// children follow. The engine is declared ahead of root, so it exists when the first object is
// created.
struct Collections : ::testing::Test {
    Platform::Engine engine;
    Platform::LogCapture log;
    Platform::GameObject* root = Platform::GameObject::CreateUI("ChestPanel");
    ViewControllerContainer* container = root->AddComponent<ViewControllerContainer>();
    std::shared_ptr<ChestModel> chest;
    ChestView controller;

    void SetUp() override {
        ViewModelManager::Instance().Initialize();
        // The sources reach the model through the class name in their path, so the tests have to
        // edit the manager's instance and not one made separately.
        chest = ViewModelManager::Instance().GetViewModel<ChestModel>();
        for (const char* n : {"gold", "gem", "card"}) chest->items->Add(Reward(n));
    }
    static std::shared_ptr<RewardModel> Reward(std::string name) {
        auto r = std::make_shared<RewardModel>();
        r->setName(std::move(name));
        return r;
    }
    // An inactive item template under `parent` whose label shows the reward's name.
    static Platform::GameObject* Template(Platform::Transform* parent) {
        auto* go = Platform::GameObject::CreateUI("Template");
        go->transform()->SetParent(parent, false);
        go->AddComponent<RewardLabel>();
        auto* b = go->AddComponent<MemberBindingOneWay>();
        // The flag and the ListTemplate@ prefix together tie this binding to a list element, here
        // a NamedItem, rather than to the screen's view model.
        b->IsListTemplate = true;
        b->ViewPath = "CollTest.RewardLabel/text : String";
        b->ViewModelPath = "ListTemplate@ListTest.NamedItem/Name : String";
        // Hidden, so that clearing the active children leaves the template in place and Shown does
        // not list it.
        go->SetActive(false);
        return go;
    }
    // Lists the visible children as name=text in child order. Objects awaiting destruction are
    // left out, because they stay attached until the frame ends and would mix with their
    // replacements.
    static std::vector<std::string> Shown(Platform::Transform* t) {
        std::vector<std::string> out;
        for (auto* child : t->children()) {
            auto* go = child->gameObject();
            if (!go->activeSelf() || go->isPendingDestroy()) continue;
            out.push_back(go->name() + "=" + go->GetComponent<RewardLabel>()->text);
        }
        return out;
    }
};

TEST_F(Collections, ATabSourceMakesOneTabPerItemWithTheFirstOn) {
    auto* strip = Platform::GameObject::CreateUI("Tabs");
    strip->transform()->SetParent(root->transform(), false);
    auto* view = strip->AddComponent<UI::TabView>();
    view->TabTemplateGo = Platform::Ref<Platform::GameObject>(Template(strip->transform()));
    // TabView is left unset on the source, so this also covers View() finding the one on the same
    // object.
    strip->AddComponent<ViewModelDataSourceTab>()->ViewModelPath =
        "ListTest.ItemList/Items : Object";
    controller.DataBindingConnect(container);

    EXPECT_EQ(Shown(strip->transform()),
              (std::vector<std::string>{"tab_0=gold", "tab_1=gem", "tab_2=card"}));
    ASSERT_EQ(view->TabButtons.size(), 3u);
    EXPECT_EQ(view->CurTabIndex(), 0);
    EXPECT_EQ(view->TabButtons[2]->TabIndex, 2);
    (*chest->items)[1]->setName("ruby");
    // The label follows the rename through its own binding; no list was replaced, so no refill is
    // involved.
    EXPECT_EQ(view->TabButtons[1]->GetComponent<RewardLabel>()->text, "ruby");

    auto two = std::make_shared<Rewards>();
    two->Add(Reward("a"));
    two->Add(Reward("b"));
    chest->Replace(two);  // a new list rebuilds the strip
    // Lets the frame end, so the three old tabs are really destroyed before the new ones are
    // compared.
    engine.Tick(0.1);
    EXPECT_EQ(Shown(strip->transform()), (std::vector<std::string>{"tab_0=a", "tab_1=b"}));
}

// Adds a grid with an array source on the same list. Each test chooses prepared items, pool or
// template before it connects.
struct ArrayCollections : Collections {
    Platform::GameObject* grid = nullptr;
    ViewModelDataSourceArray* source = nullptr;
    void SetUp() override {
        // This override hides the base set-up, and without the call chest would stay null.
        Collections::SetUp();
        grid = Platform::GameObject::CreateUI("Grid");
        grid->transform()->SetParent(root->transform(), false);
        source = grid->AddComponent<ViewModelDataSourceArray>();
        source->ViewModelPath = "ListTest.ItemList/Items : Object";
    }
};

TEST_F(ArrayCollections, TemplateItemsAreReboundWhileTheCountHoldsAndRemadeOtherwise) {
    source->ItemTemplateGo = Platform::Ref<Platform::GameObject>(Template(grid->transform()));
    int fills = 0;
    source->OnFillArray.Add([&] { ++fills; });
    controller.DataBindingConnect(container);
    EXPECT_EQ(Shown(grid->transform()),
              (std::vector<std::string>{"Item1=gold", "Item2=gem", "Item3=card"}));
    Platform::GameObject* first = source->ItemTransList[0]->gameObject();

    auto same = std::make_shared<Rewards>();
    for (const char* n : {"x", "y", "z"}) same->Add(Reward(n));
    chest->Replace(same);
    EXPECT_EQ(source->ItemTransList[0]->gameObject(), first);  // rebound, not recreated
    // x2 is set on the element only afterwards, so the plain names are expected here.
    EXPECT_EQ(Shown(grid->transform()),
              (std::vector<std::string>{"Item1=x", "Item2=y", "Item3=z"}));
    (*chest->items)[0]->setName("x2");
    EXPECT_EQ(first->GetComponent<RewardLabel>()->text, "x2");

    engine.Tick(0.1);  // the items have started
    Platform::DestroyImmediate(source->ItemTransList[1]->gameObject());
    // The list object is the same as before, and the test relies on Replace causing a refill all
    // the same.
    chest->Replace(same);  // one item destroyed: all are made again
    // The old item is only marked for destruction until the next tick, so its address cannot have
    // been reused and the comparison is sound.
    EXPECT_NE(source->ItemTransList[0]->gameObject(), first);
    engine.Tick(0.1);
    // The first label reads x2 because the rename changed the element that this list still holds.
    EXPECT_EQ(Shown(grid->transform()),
              (std::vector<std::string>{"Item1=x2", "Item2=y", "Item3=z"}));
    // Connecting, the first Replace and the second Replace make three fills; renaming an element
    // adds none.
    EXPECT_EQ(fills, 3);
}

TEST_F(ArrayCollections, ExistingItemsAreBoundInOrderSkippingInactiveOnes) {
    source->HasInitData = true;
    for (int i = 0; i < 4; ++i) {
        auto* go = Platform::GameObject::CreateUI("slot");
        go->transform()->SetParent(grid->transform(), false);
        go->AddComponent<RewardLabel>();
        auto* b = go->AddComponent<MemberBindingOneWay>();
        b->IsListTemplate = true;
        b->ViewPath = "CollTest.RewardLabel/text : String";
        b->ViewModelPath = "ListTemplate@ListTest.NamedItem/Name : String";
        // The hidden slot uses up a position but no element, which is why the expected names jump
        // from Item1 to Item3.
        if (i == 1) go->SetActive(false);
        source->ItemTransList.push_back(
            Platform::Ref<Platform::RectTransform>(go->rectTransform()));
    }
    controller.DataBindingConnect(container);
    EXPECT_EQ(Shown(grid->transform()),
              (std::vector<std::string>{"Item1=gold", "Item3=gem", "Item4=card"}));
}

TEST_F(ArrayCollections, PooledItemsGoBackToThePoolOnRefill) {
    // The prefab sits outside the grid, so the items shown there come from the pool.
    auto* prefab = Template(root->transform());
    auto* pool = grid->AddComponent<UI::UIArrayPool>();
    pool->PrefabObj = Platform::Ref<Platform::GameObject>(prefab);
    source->ArrayPool = Platform::Ref<UI::UIArrayPool>(pool);
    controller.DataBindingConnect(container);
    EXPECT_EQ(Shown(grid->transform()),
              (std::vector<std::string>{"Item1=gold", "Item2=gem", "Item3=card"}));
    auto one = std::make_shared<Rewards>();
    one->Add(Reward("solo"));
    chest->Replace(one);
    // Checked without a tick, since the pool branch takes its items back during the fill: three
    // are returned and one is taken out again.
    EXPECT_EQ(Shown(grid->transform()), (std::vector<std::string>{"Item1=solo"}));
}

TEST_F(Collections, ABadPathIsLoggedAndDisconnectStopsTheRebinding) {
    auto* grid = Platform::GameObject::CreateUI("Grid");
    grid->transform()->SetParent(root->transform(), false);
    auto* bad = grid->AddComponent<ViewModelDataSourceArray>();
    // With no '/' the path has a single part and cannot be parsed. This source comes first on the
    // object, which shows that its failure does not end the pass.
    bad->ViewModelPath = "CollTest.Nothing";
    auto* good = grid->AddComponent<ViewModelDataSourceArray>();
    good->ViewModelPath = "ListTest.ItemList/Items : Object";
    good->ItemTemplateGo = Platform::Ref<Platform::GameObject>(Template(grid->transform()));
    controller.DataBindingConnect(container);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "View Model Path: CollTest.Nothing error.."));
    EXPECT_EQ(good->ItemTransList.size(), 3u);  // the later source still binds

    controller.DataBindingDisconnect(container);
    // The new list is empty, so a refill would bring ItemTransList down to 0; the unchanged 3
    // proves that the source no longer listens.
    chest->Replace(std::make_shared<Rewards>());
    EXPECT_EQ(good->ItemTransList.size(), 3u);
}

}  // namespace
}  // namespace Framework::Core
