// Link tables: indexes, typed look-ups with their error lines, and the click and radio routing.
#include "shell/ui/links/UILink.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "shell/ui/kit/DefWidgets.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/DataBinding.h"
#include "shell/ui/widgets/InteractionWidgets.h"

namespace Framework::UI {
namespace {

using Platform::LogLevel;

struct LinkTable : ::testing::Test {
    // Declared first because members are initialised in order, and the objects below are created
    // after the engine.
    Platform::Engine engine;
    Platform::GameObject* root = Platform::GameObject::CreateUI("Root");
    UILink* table = root->AddComponent<UILink>();

    // Appends a child and its link together, so the new object's index is the number of links
    // there were before.
    Platform::GameObject* AddLink(const std::string& name) {
        auto* go = Platform::GameObject::CreateUI(name);
        go->transform()->SetParent(root->transform(), false);
        table->links.push_back({Platform::Ref<Platform::GameObject>(go)});
        return go;
    }
};

TEST_F(LinkTable, IndexesReachSelfEntriesAndNothingBeyond) {
    EXPECT_EQ(table->Get(UILink::SELF_INDEX), root);  // even with no links
    for (int i = 0; i < 5; ++i) AddLink("L" + std::to_string(i));
    // Empties an entry inside the table, as opposed to index 7 below, which lies beyond its five
    // entries. Both give null.
    table->links[3].gamobject = {};
    EXPECT_EQ(table->Get(0)->name(), "L0");
    EXPECT_EQ(table->Get(3), nullptr);
    EXPECT_EQ(table->Get(7), nullptr);

    Platform::LogCapture log;
    // The plain Get above is silent; the typed getter logs, and names the table's object because
    // there is no linked one to name.
    EXPECT_EQ(table->GetDefText(7), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "UILink error:Root not find gameObject link key 7"));
    // Here the link exists but lacks the component, so the line names the linked object, L0,
    // instead.
    EXPECT_EQ(table->GetDefText(0), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "UILink error:L0 not find DefText"));
    // The setters do nothing on a missing widget, after the same line.
    table->SetDefText(7, "x");
    // Three lines in all: index 7 looked up, L0 without a DefText, and the setter on index 7.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(LinkTable, GetAddsTheComponentWhenAskedAndSettersWriteIt) {
    AddLink("Title");
    auto* added = table->Get<DefText>(0, true);
    ASSERT_NE(added, nullptr);
    // Finds the component that was just added; a second look-up must not create another.
    EXPECT_EQ(table->GetDefText(0), added);
    table->SetDefText(0, 42);
    EXPECT_EQ(added->text(), "42");
    table->SetDefText(0, 1.5f);
    // No padding zeros: the float overload gives the shortest form.
    EXPECT_EQ(added->text(), "1.5");
    table->SetDefText(0, std::string("done"));
    EXPECT_EQ(added->text(), "done");
}

// A float written by the link table reads as the binding converters write it: one form, the
// shortest decimal, plain for ordinary magnitudes; and one more than the largest int is no
// overflow.
TEST_F(LinkTable, FloatTextsAreTheConvertersDefaultDecimalForm) {
    AddLink("Value");
    auto* text = table->Get<DefText>(0, true);
    // Runs a named converter as a binding would, through its method record, so that its text can
    // be compared with the table's.
    auto convert = [](const char* name, Core::Value arg) {
        const Core::MethodInfo* m =
            Core::DataBindingTypeResolve::MakeViewModelDataBindingConvertMethod(
                std::string("Framework.Core.DataConvertor/") + name);
        EXPECT_NE(m, nullptr) << name;
        Core::Value args[] = {std::move(arg)};
        // A converter that isn't found gives an empty text after the failed expectation, so the
        // remaining cases still run.
        return m ? Core::ValueAs<std::string>(m->invoke(nullptr, args)) : std::string();
    };
    // Each value is given as float and as double since both converters must agree. The rows
    // straddle the changes of form: 1e14 is plain and 1e15 has an exponent, 0.00001 is plain and
    // 2.5e-6 has one. A float can't hold 1e14 exactly, yet its text is the round number.
    const struct {
        float f;
        double d;
        const char* text;
    } cases[] = {
        {10.0f, 10.0, "10"},
        {250.0f, 250.0, "250"},
        {100.0f, 100.0, "100"},
        {0.1f, 0.1, "0.1"},
        {-2.5f, -2.5, "-2.5"},
        {0.00001f, 0.00001, "0.00001"},
        {1e14f, 1e14, "100000000000000"},
        {1e15f, 1e15, "1e+15"},
        {2.5e-6f, 2.5e-6, "2.5e-06"},
        {0.0f, 0.0, "0"},
    };
    for (const auto& c : cases) {
        table->SetDefText(0, c.f);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(convert("FloatToString", Core::Value(c.f)), c.text);
        EXPECT_EQ(convert("DoubleToString", Core::Value(c.d)), c.text);
    }
    EXPECT_EQ(convert("IntAddOneToString", Core::Value(2147483647)), "2147483648");
    // The smallest int is written as a subtraction because 2147483648 doesn't fit an int literal,
    // even with a minus sign in front.
    EXPECT_EQ(convert("IntAddOneToString", Core::Value(-2147483647 - 1)), "-2147483647");
    EXPECT_EQ(convert("IntAddOneToString", Core::Value(41)), "42");
}

TEST_F(LinkTable, CloneCopiesUnderTheLinkedParentAndActivates) {
    auto* item = AddLink("Item");
    item->AddComponent<DefText>();
    // The original is switched off, as a hidden pattern for copies would be, so an active copy
    // shows that Clone activates it.
    item->SetActive(false);
    DefText* copy = table->Clone<DefText>(0, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->gameObject(), item);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    // With no parent given, the copy lands beside its original, under the root.
    EXPECT_EQ(copy->transform()->parent(), root->transform());
    // Adds an entry without an object at index 1; cloning it gives null.
    table->links.push_back({});
    EXPECT_EQ(table->Clone<DefText>(1, nullptr), nullptr);
}

TEST_F(LinkTable, SetVisibleChangesOnlyExistingLinks) {
    auto* a = AddLink("A");
    auto* b = AddLink("B");
    // Index 9 lies beyond the two links and is passed over without disturbing the others.
    table->SetVisible(false, {0, 1, 9});
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    table->SetVisible(1, true);
    EXPECT_TRUE(b->activeSelf());
}

// Writes both kinds of call into one list, so a test can check their order relative to each other.
struct Recorder : UILinkNode::IButtonReceiver, UILinkNode::IRadioReceiver {
    std::vector<std::string> seen;
    void OnClickHandle(std::uint8_t key) override { seen.push_back("click" + std::to_string(key)); }
    void OnRadioChange(std::uint8_t key, bool isOn) override {
        seen.push_back("radio" + std::to_string(key) + (isOn ? "on" : "off"));
    }
};

// A radio change is reported around the click: the old key off before it, the new key on after it,
// and neither when the key repeats.
TEST_F(LinkTable, RadioGroupSequences) {
    struct Case {
        std::vector<std::uint8_t> clicks;
        std::vector<std::string> last;  // what the last click gives
    };
    // In {2, 9} the 2 goes off but 9, outside the group, never goes on. In {2, 9, 2} the last key
    // was 9, so 2 goes on again with nothing to switch off.
    const Case cases[] = {
        {{1}, {"click1", "radio1on"}},
        {{1, 1}, {"click1"}},
        {{1, 1, 2}, {"radio1off", "click2", "radio2on"}},
        {{2, 9}, {"radio2off", "click9"}},
        {{2, 9, 2}, {"click2", "radio2on"}},
        {{9}, {"click9"}},
    };
    for (const auto& c : cases) {
        auto* go = Platform::GameObject::CreateUI("Node");
        // A fresh node for each case starts with the last key at 255, which is not in the group,
        // so a first click sends no off.
        auto* node = go->AddComponent<UILinkNode>();
        Recorder r;
        node->btnReceiver = &r;
        node->radioReceiver = &r;
        node->RegisterRadioGroup({1, 2, 3});
        for (auto k : c.clicks) {
            // Cleared before each click, so only what the last one caused is compared.
            r.seen.clear();
            node->TriggerClickHandle(k);
        }
        EXPECT_EQ(r.seen, c.last) << "after " << c.clicks.size() << " clicks ending on "
                                  << int(c.clicks.back());
        // The node holds plain pointers to the recorder, so it is destroyed while the recorder is
        // still in scope.
        Platform::DestroyImmediate(go);
    }
}

TEST_F(LinkTable, LinkedButtonsReportTheirIndexAndMissingOnesThrow) {
    auto* go = AddLink("Buy");
    auto* button = go->AddComponent<DefButton>();
    auto* node = root->AddComponent<UILinkNode>();
    Recorder r;
    node->btnReceiver = &r;
    // The node has no link set; it finds the table on its own object, the root.
    node->RegisterButtonClick(0);
    EXPECT_EQ(button->key, 0);
    // Fires the button's own event, so the key travels through the registered listener and not the
    // event system's selection.
    button->onClick.Invoke();
    EXPECT_EQ(r.seen, std::vector<std::string>{"click0"});

    AddLink("Plain");
    try {
        // Index 1 is a valid link to an object without a DefButton, which throws just as a missing
        // link would.
        node->RegisterButtonClick(1);
        FAIL() << "no throw";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "1_RegisterButtonClick Error DefButton Not Find InFramework.UI.UILinkNode");
    }
    // Destroying the node removes its listener from the button.
    Platform::DestroyImmediate(node);
    // The button outlives the node, so invoking it again would reach a destroyed node if the
    // listener were still there.
    r.seen.clear();
    button->onClick.Invoke();
    EXPECT_TRUE(r.seen.empty());
}

}  // namespace
}  // namespace Framework::UI

namespace Framework::UI {
namespace {

// Loads a table from template text and makes two copies, to show that links are mapped into each
// copy's own tree.
TEST(LinkTemplate, ATemplateStoresItsTableAndEachCopyLinksItsOwnChildren) {
    Platform::Engine engine;
    // The first link refers to the child by its id, 10; the second is empty but still takes up an
    // index. The node names no table.
    const char* text = R"({
      "name": "Shop", "rect": true,
      "components": [{"type": "Framework.UI.UILink", "links": [{"gamobject": {"$ref": 10}}, {}]},
                     {"type": "Framework.UI.UILinkNode"}],
      "children": [{"name": "Buy", "$id": 10, "rect": true,
                    "components": [{"type": "Framework.UI.ButtonAssist", "IsInValid": true}]}]
    })";
    std::string error;
    auto tmpl = ::UI::ObjectTemplate::Parse("UI/Shop.prefab", text, error);
    ASSERT_TRUE(tmpl) << error;
    Platform::LogCapture log;
    Platform::GameObject* a = tmpl->Instantiate();
    Platform::GameObject* b = tmpl->Instantiate();
    // Capturing began after parsing, so this covers the two instantiations.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    auto* table = a->GetComponent<UILink>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->links.size(), 2u);
    EXPECT_EQ(table->Get(0), a->transform()->Find("Buy")->gameObject());
    // Compared with the child of b: a link still pointing into a or the template would fail here.
    EXPECT_EQ(b->GetComponent<UILink>()->Get(0), b->transform()->Find("Buy")->gameObject());
    EXPECT_EQ(table->Get(1), nullptr);
    // With no link in the template, the node took the table from its own object.
    EXPECT_EQ(a->GetComponent<UILinkNode>()->link.get(), table);
    // The stored true arrives on the component reached through the link, so component fields are
    // loaded along with the table.
    EXPECT_TRUE(table->Get<ButtonAssist>(0, false)->IsInValid);
}

}  // namespace
}  // namespace Framework::UI
