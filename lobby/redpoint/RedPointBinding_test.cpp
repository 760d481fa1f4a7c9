// Red-point bindings over the client's tree with a scripted template source: registration once,
// suffixes, loading only on a positive count, counts on the same instance, and type changes.
#include "lobby/redpoint/RedPointBinding.h"

#include <gtest/gtest.h>

#include "lobby/redpoint/RedPointPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace RedPoint {
namespace {

class RedPointBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree().ResetForTests();  // the client's tree, as a new process starts it
        Framework::Core::CoroutineManager::Instance().Initialize();
        // Templates arrive two frames after they are asked for; "" or "Missing" give nothing.
        RedPointBinding::SetTemplateSource(
            [this](std::string type,
                   std::function<void(Platform::GameObject*)> receiver) -> Platform::Routine {
                return Load(std::move(type), std::move(receiver));
            });
        element = Platform::GameObject::CreateUI("Button");
        element->SetActive(false);
        binding = element->AddComponent<RedPointBinding>();
        binding->RedPointPosition = element->transform();
    }
    void TearDown() override {
        Platform::DestroyImmediate(element);
        RedPointBinding::SetTemplateSource(nullptr);
        Framework::Core::CoroutineManager::Instance().Destroy();
        tree().ResetForTests();
    }
    Platform::Routine Load(std::string type, std::function<void(Platform::GameObject*)> receiver) {
        ++loads;
        co_await Platform::NextFrame();
        co_await Platform::NextFrame();
        if (type.empty() || type == "Missing") co_return;
        Platform::GameObject* dot = Platform::GameObject::CreateUI(type);
        auto* count = dot->AddComponent<RedPointSimpleCount>();
        count->CanvasGroup = dot->AddComponent<Platform::CanvasGroup>();
        count->CountLable = dot->AddComponent<Platform::Text>();
        receiver(dot);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.1);
    }
    std::string Shown() const {
        auto* shown = dynamic_cast<RedPointSimpleCount*>(binding->shownTemplate());
        return shown ? shown->CountLable->text() : "-";
    }
    static RedPointManager& tree() { return RedPointManager::Instance(); }

    Platform::Engine engine;
    Platform::GameObject* element = nullptr;
    RedPointBinding* binding = nullptr;
    int loads = 0;
};

TEST_F(RedPointBindingTest, CountsShowOnOneInstanceAndAZeroDestroysIt) {
    binding->SetDynamicTemplateType("Count");
    binding->SetRedPointPath("T1/Mail");
    element->SetActive(true);
    ASSERT_NE(tree().TryFindNode("T1/Mail"), nullptr);  // made by the registration
    EXPECT_EQ(loads, 0);

    tree().UpdateCount("T1/Mail", 3);
    Frames(3);
    EXPECT_EQ(Shown(), "3");
    RedPointTemplate* first = binding->shownTemplate();
    tree().UpdateCount("T1/Mail", 5);
    EXPECT_EQ(Shown(), "5");
    EXPECT_EQ(binding->shownTemplate(), first);
    EXPECT_EQ(loads, 1);

    tree().UpdateCount("T1/Mail", 0);
    EXPECT_EQ(binding->shownTemplate(), nullptr);
    tree().UpdateCount("T1/Mail", 2);
    Frames(3);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(Shown(), "2");
}

TEST_F(RedPointBindingTest, ACountThatChangesWhileLoadingShowsTheStartingCountOrNoDotAtZero) {
    binding->SetDynamicTemplateType("Count");
    binding->SetRedPointPath("T2/Mail");
    element->SetActive(true);
    tree().UpdateCount("T2/Mail", 4);
    tree().UpdateCount("T2/Mail", 6);  // ignored while loading
    Frames(3);
    EXPECT_EQ(Shown(), "4");

    tree().UpdateCount("T2/Mail", 0);
    tree().UpdateCount("T2/Mail", 2);
    tree().UpdateCount("T2/Mail", 0);  // cleared while loading: the load ends, no dot
    Frames(3);
    EXPECT_EQ(Shown(), "-");
    EXPECT_FALSE(binding->isLoading());
    tree().UpdateCount("T2/Mail", 3);
    Frames(3);
    EXPECT_EQ(Shown(), "3");
}

TEST_F(RedPointBindingTest, SwitchingOffAndOnRegistersOnceAndSuffixesWaitForTheirText) {
    binding->HasSuffix = true;
    binding->SetDynamicTemplateType("Count");
    binding->SetRedPointPath("T3/Shop/GoodsFree");
    element->SetActive(true);
    EXPECT_EQ(tree().TryFindNode("T3"), nullptr);  // no suffix: nothing watched

    tree().UpdateCount("T3/Shop/GoodsFree", "7", 1);
    binding->SetSuffix("7");
    Frames(3);
    EXPECT_EQ(Shown(), "1");
    element->SetActive(false);
    EXPECT_EQ(binding->shownTemplate(), nullptr);
    element->SetActive(true);
    Frames(3);
    EXPECT_EQ(tree().TryFindNode("T3/Shop/GoodsFree_7")->GetCount(), 1);
    const int before = loads;
    tree().UpdateCount("T3/Shop/GoodsFree", "7", 6);
    EXPECT_EQ(Shown(), "6");
    EXPECT_EQ(loads, before);  // one registration: one call, no second load
}

TEST_F(RedPointBindingTest, TemplateTypesDecideWhatLoads) {
    binding->SetRedPointPath("T4/Rank");
    element->SetActive(true);
    tree().UpdateCount("T4/Rank", 2);  // empty type: never shows
    Frames(3);
    EXPECT_EQ(binding->shownTemplate(), nullptr);

    binding->SetDynamicTemplateType("Missing");
    tree().UpdateCount("T4/Rank", 3);
    Frames(3);
    EXPECT_EQ(binding->shownTemplate(), nullptr);
    EXPECT_FALSE(binding->isLoading());

    binding->SetDynamicTemplateType("Count");
    tree().UpdateCount("T4/Rank", 3);
    Frames(3);
    EXPECT_EQ(Shown(), "3");
    // A new type while shown loads it at once with the current count.
    binding->SetDynamicTemplateType("Count2");
    EXPECT_EQ(binding->shownTemplate(), nullptr);
    Frames(3);
    EXPECT_EQ(Shown(), "3");
}

// A list makes its cells as copies of a hidden template cell: each copy shows its own dot in its
// own tree, and a copy going away leaves the original's registration in place.
TEST_F(RedPointBindingTest, ACopyPlacesItsDotInItsOwnTreeAndKeepsTheOriginalsRegistration) {
    binding->SetDynamicTemplateType("Count");
    binding->SetRedPointPath("T5/Task");
    element->SetActive(true);
    Platform::GameObject* copy = Platform::Instantiate(element);
    auto* copied = copy->GetComponent<RedPointBinding>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->RedPointPosition.get(), copy->transform());
    tree().UpdateCount("T5/Task", 2);
    Frames(3);
    ASSERT_NE(copied->shownTemplate(), nullptr);
    EXPECT_EQ(copied->shownTemplate()->transform()->parent(), copy->transform());
    EXPECT_EQ(binding->shownTemplate()->transform()->parent(), element->transform());
    Platform::DestroyImmediate(copy);
    tree().UpdateCount("T5/Task", 4);
    EXPECT_EQ(Shown(), "4");  // the original still hears its node
}

// A template sets its fields in name order, the path before the position; a dot that arrives at
// once (a pooled one) goes where the position says as soon as it is set.
TEST_F(RedPointBindingTest, ATemplatesDotThatArrivesBeforeItsPlaceMovesThere) {
    RedPointBinding::SetTemplateSource(
        [](std::string type, std::function<void(Platform::GameObject*)> give) -> Platform::Routine {
            Platform::GameObject* dot = Platform::GameObject::CreateUI(type);
            dot->AddComponent<RedPointSimple>();
            give(dot);
            co_return;
        });
    tree().UpdateCount("T6/Book", 1);
    std::string error;
    auto made = UI::ObjectTemplate::Parse("Tab.prefab", R"({"name": "Tab", "rect": true,
        "$id": 1, "components": [{"type": "RedPoint.RedPointBinding", "RedPointPosition":
        {"$ref": 1}, "RedPointPath": "T6/Book", "DynamicTemplateType": "Dot"}]})",
                                          error);
    ASSERT_NE(made, nullptr) << error;
    Platform::GameObject* tab = made->Instantiate();
    Platform::GameObject* dot = Platform::GameObject::Find("Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->transform()->parent(), tab->transform());
    Platform::DestroyImmediate(tab);
}

}  // namespace
}  // namespace RedPoint
