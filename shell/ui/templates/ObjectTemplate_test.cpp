// Object templates: loading by address on a later frame, instantiation through the class
// registry with nested records, arrays, binding texts and references remapped per instance;
// unresolved fields left at their defaults with one log line; malformed files refused; scenes in
// the same format.
#include "shell/ui/templates/ObjectTemplate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/templates/FieldTypes.h"

namespace TemplateTest {

using namespace Platform;
using UI::ComponentClass;
using UI::ObjectTemplate;

struct Colors {
    float normal = 1.0f;
    float pressed = 0.5f;
    glm::vec4 tint{1.0f};
};

// The size of 14 is what the test of unresolved fields expects to find again after a value that
// doesn't fit.
class Label : public Component {
  public:
    std::string text;
    int fontSize = 14;
};

// Has a member for each value form under test: references to a component and to an object, plain
// text, a nested record, a list of numbers, a list of references and a boolean. The boolean starts
// as true so that a false from JSON is noticeable.
class Clicker : public Component {
  public:
    Ref<Label> target;
    Ref<GameObject> icon;
    std::string onClick;  // a binding path, kept as text
    Colors colors;
    std::vector<int> steps;
    std::vector<Ref<GameObject>> extras;
    bool interactable = true;
};

// Registered with properties but without the ComponentClass mark, since it is a value inside a
// component and not something a template creates by itself.
CLIENT_CLASS(Colors, "Tests.Colors", void) {
    c.Property("normal", &Colors::normal);
    c.Property("pressed", &Colors::pressed);
    c.Property("tint", &Colors::tint);
}
CLIENT_CLASS(Label, "Tests.Label", void) {
    // The mark is what makes "Tests.Label" creatable from a template; the properties alone would
    // just make its members settable.
    c.Mark(ComponentClass::Of<Label>());
    c.Property("text", &Label::text);
    c.Property("fontSize", &Label::fontSize);
}
CLIENT_CLASS(Clicker, "Tests.Clicker", void) {
    c.Mark(ComponentClass::Of<Clicker>());
    c.Property("target", &Clicker::target);
    c.Property("icon", &Clicker::icon);
    c.Property("onClick", &Clicker::onClick);
    c.Property("colors", &Clicker::colors);
    c.Property("steps", &Clicker::steps);
    c.Property("extras", &Clicker::extras);
    c.Property("interactable", &Clicker::interactable);
}

// Runs during static initialization, so the two field types are known before the first test
// applies a template. Ref<Label> and Colors belong to this test and need registering; the other
// member types are not registered here.
const bool kFieldTypes = [] {
    UI::FieldTypes::RegisterReference<Label>();
    UI::FieldTypes::RegisterRecord<Colors>();
    return true;
}();

// The clicker refers to ids 11 and 20, which appear further down, and to 1, its own object, so the
// panel covers forward references and a reference to itself. The scene test embeds the same text,
// so a change here affects both tests.
const char* kPanel = R"({
  "name": "Panel", "rect": true, "sizeDelta": [400, 300], "$id": 1,
  "components": [{"type": "Tests.Clicker", "$id": 2,
                  "target": {"$ref": 11}, "icon": {"$ref": 20}, "onClick": "Home.ShopModel/OnBuy",
                  "colors": {"pressed": 0.25, "tint": [1, 0, 0, 1]},
                  "steps": [3, 1, 2], "extras": [{"$ref": 20}, {"$ref": 1}], "interactable": false}],
  "children": [
    {"name": "Content", "rect": true, "anchoredPosition": [0, -10],
     "children": [{"name": "Title", "$id": 10, "rect": true,
                   "components": [{"type": "Tests.Label", "$id": 11, "text": "商店", "fontSize": 32}]}]},
    {"name": "Icon", "$id": 20, "active": false}
  ]
})";

class ObjectTemplateTest : public UI::Testing::ContentFixture {};

// Two instances come from one template, and both go through the same checks, so a second build
// that reused ids of the first would show up.
TEST_F(ObjectTemplateTest, LoadsByAddressOnALaterFrameAndRemapsReferencesPerInstance) {
    content->Add("UI/Test/Panel.prefab", kPanel);
    auto load = UI::AssetLoader::Load<ObjectTemplate>("UI/Test/Panel.prefab");
    // The text is already there, yet the load must not finish within the call: callers may count
    // on having a frame in which to attach themselves.
    EXPECT_FALSE(load->isDone());
    engine.Tick(0.1);
    ASSERT_TRUE(load->succeeded()) << load->error();
    auto tmpl = load->Get<ObjectTemplate>();
    ASSERT_TRUE(tmpl);

    // Started after the load, so that the count at the end covers the two instantiations.
    LogCapture log;
    GameObject* a = tmpl->Instantiate();
    GameObject* b = tmpl->Instantiate();
    for (GameObject* root : {a, b}) {
        auto* clicker = root->GetComponent<Clicker>();
        ASSERT_NE(clicker, nullptr);
        Transform* title = root->transform()->Find("Content/Title");
        ASSERT_NE(title, nullptr);
        // Id 11 is the label component, not the Title object, which has id 10; the field must
        // receive the component found in this same tree.
        EXPECT_EQ(clicker->target.get(), title->gameObject()->GetComponent<Label>());
        EXPECT_EQ(clicker->icon.get(), root->transform()->Find("Icon")->gameObject());
        // Icon is declared inactive. It must stay so after the root has been activated, while
        // references and Find still reach it.
        EXPECT_FALSE(clicker->icon->activeSelf());
        ASSERT_EQ(clicker->extras.size(), 2u);
        // The second entry is {"$ref": 1}, the object that carries the clicker itself.
        EXPECT_EQ(clicker->extras[1].get(), root);
        // The text looks like a binding path but goes into a string member, so it arrives
        // unchanged and nothing is bound.
        EXPECT_EQ(clicker->onClick, "Home.ShopModel/OnBuy");
        EXPECT_FLOAT_EQ(clicker->colors.normal, 1.0f);  // untouched member keeps its default
        EXPECT_FLOAT_EQ(clicker->colors.pressed, 0.25f);
        EXPECT_EQ(clicker->colors.tint, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(clicker->steps, (std::vector<int>{3, 1, 2}));
        EXPECT_FALSE(clicker->interactable);
        EXPECT_EQ(clicker->target->text, "商店");
        EXPECT_EQ(clicker->target->fontSize, 32);
        EXPECT_EQ(root->rectTransform()->sizeDelta(), glm::vec2(400, 300));
        // Objects are made inactive and switched on at the end; this shows that the last step has
        // happened.
        EXPECT_TRUE(root->activeInHierarchy());
    }
    // The loop compares each tree with itself; this adds that the two trees share no label.
    EXPECT_NE(a->GetComponent<Clicker>()->target.get(), b->GetComponent<Clicker>()->target.get());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Structure and fields fail differently: this text is well formed, so Parse accepts it, and its
// mistakes come to light when the tree is made.
TEST_F(ObjectTemplateTest, UnresolvedFieldsKeepTheirDefaultsWithOneLogLineNamingThem) {
    // One mistake of each kind: a reference to id 99, which nothing carries, text for a boolean,
    // the unregistered name colour, a list with a wrong element, an unknown class, and 1e12, far
    // above the 2147483647 that a 32-bit int can hold. onClick is correct, to show that its
    // neighbours don't spoil it.
    const char* text = R"({"name": "Broken", "components": [
        {"type": "Tests.Clicker", "target": {"$ref": 99}, "interactable": "yes",
         "colour": 3, "steps": [1, "x"], "onClick": "Kept/Path"},
        {"type": "Tests.NoSuchWidget"},
        {"type": "Tests.Label", "fontSize": 1e12}]})";
    std::string error;
    auto tmpl = ObjectTemplate::Parse("UI/Broken.prefab", text, error);
    ASSERT_TRUE(tmpl) << error;
    LogCapture log;
    GameObject* go = tmpl->Instantiate();
    auto* clicker = go->GetComponent<Clicker>();
    ASSERT_NE(clicker, nullptr);
    EXPECT_FALSE(clicker->target);
    EXPECT_TRUE(clicker->interactable);
    // One bad element drops the whole list: the valid 1 before "x" is not kept either.
    EXPECT_TRUE(clicker->steps.empty());
    EXPECT_EQ(clicker->onClick, "Kept/Path");
    // The number is refused rather than clamped or wrapped, so the default stays.
    EXPECT_EQ(go->GetComponent<Label>()->fontSize, 14);
    // All the gaps go into a single line, whose text is then searched for each name.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string line = log.entries().back().text;
    for (const char* name : {"UI/Broken.prefab", "target", "interactable", "colour", "steps",
                             "Tests.NoSuchWidget", "fontSize"})
        EXPECT_THAT(line, ::testing::HasSubstr(name));
    // Guards against a report that simply lists every field of the component.
    EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("onClick")));
    tmpl->Instantiate();  // the same template does not repeat the line
    // The count is still 1 although the second tree has the same gaps, as the template remembers
    // that it has reported.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Covers the three values of the flag: false switches off, true changes nothing, and text in place
// of a boolean is reported and leaves the component on.
TEST_F(ObjectTemplateTest, AComponentCanBePlacedSwitchedOff) {
    const char* text = R"({"name": "Placed", "components": [
        {"type": "Tests.Clicker", "enabled": false, "onClick": "Kept/Path"},
        {"type": "Tests.Label", "enabled": true},
        {"type": "Tests.Label", "enabled": "no"}]})";
    std::string error;
    auto tmpl = ObjectTemplate::Parse("UI/Placed.prefab", text, error);
    ASSERT_TRUE(tmpl) << error;
    LogCapture log;
    GameObject* go = tmpl->Instantiate();
    auto* clicker = go->GetComponent<Clicker>();
    ASSERT_NE(clicker, nullptr);
    EXPECT_FALSE(clicker->enabled());
    EXPECT_EQ(clicker->onClick, "Kept/Path");  // its other fields still read
    const auto labels = go->GetComponents<Label>();
    // Two components of one class on one object are allowed and keep the order of the JSON, so
    // labels[1] is the one with the malformed flag.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_TRUE(labels[0]->enabled());
    EXPECT_TRUE(labels[1]->enabled());
    // Only the malformed flag is reported.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_THAT(log.entries().back().text, ::testing::HasSubstr("enabled (not a boolean)"));
}

// Refusal means a null result with a reason; nothing is built, so no scene cleanup is needed here.
TEST_F(ObjectTemplateTest, MalformedFilesAreRefused) {
    // Each text breaks one rule, and why is a fragment of the expected message, so the rest of the
    // wording may change without touching the test.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"not json", "not valid JSON"},
        {"[1, 2]", "is not an object"},
        {R"({"sizeDelta": [1]})", "sizeDelta"},
        {R"({"components": [{"$id": 1}]})", "type"},
        {R"({"$id": 1, "children": [{"$id": 1}]})", "twice"},
        {R"({"layer": 40})", "layer"},
        {R"({"children": {}})", "children"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ObjectTemplate::Parse("x.prefab", c.text, error)) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.why)) << c.text;
    }
    // 200 nested children lists around an empty object, closed by as many "]}": valid JSON that
    // must still be refused for its depth. MakeTree calls itself once per level, so this limit
    // also bounds its use of the stack.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    std::string error;
    EXPECT_FALSE(ObjectTemplate::Parse("deep.prefab", deep, error));
    EXPECT_THAT(error, ::testing::HasSubstr("deeper"));
}

// Both failures come through the load handle: text that is there but doesn't parse, and an address
// that was never added.
TEST_F(ObjectTemplateTest, AFailedTemplateLoadReportsWhy) {
    content->Add("UI/Bad.prefab", "{oops");
    auto bad = UI::AssetLoader::Load<ObjectTemplate>("UI/Bad.prefab");
    auto missing = UI::AssetLoader::Load<ObjectTemplate>("UI/Missing.prefab");
    engine.Tick(0.1);
    ASSERT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->succeeded());
    EXPECT_THAT(bad->error(), ::testing::HasSubstr("JSON"));
    EXPECT_FALSE(missing->succeeded());
    // A failed load is released like any other. The content then counts one release for the
    // address, so the raw text is not kept because decoding failed.
    UI::AssetLoader::Release(bad);
    EXPECT_EQ(content->releases("UI/Bad.prefab"), 1);
}

// The panel is embedded unchanged as the first of two roots, which shows that an object entry
// means the same in a scene file as in a template file.
TEST_F(ObjectTemplateTest, ScenesInTheSameFormatResolveReferences) {
    const std::string scene =
        std::string(R"({"loadFrames": 1, "objects": [)") + kPanel + R"(, {"name": "Second"}]})";
    ASSERT_TRUE(ObjectTemplate::RegisterScene(engine.sceneManager(), "Shop", scene));
    // "objects" must be a list; with a number in its place the scene is refused and the call
    // returns false instead of throwing.
    EXPECT_FALSE(ObjectTemplate::RegisterScene(engine.sceneManager(), "Bad", R"({"objects": 3})"));
    engine.sceneManager().LoadSceneAsync("Shop");
    // Loading runs over frames: the scene asks for one with loadFrames, and two are run before its
    // objects are looked up.
    Frames(2);
    GameObject* panel = GameObject::Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    // The label is reached through the clicker's reference and not by path, so this fails if the
    // ids were not resolved for scene roots.
    EXPECT_EQ(panel->GetComponent<Clicker>()->target->text, "商店");
}

// Uses the platform's own classes, whose registrations are linked in by ObjectTemplate.cpp. A
// control with a missing or renamed property fails either its own check or the error count at the
// end.
TEST_F(ObjectTemplateTest, EngineControlsAreMadeByNameWithTheirFields) {
    // Id 30 serves two field types: the scroll view takes the object's transform as its viewport,
    // while the tween takes the object itself as its target.
    content->Add("UI/Test/Dialog.prefab", R"({
      "name": "Dialog", "rect": true,
      "components": [{"type": "Platform.ToggleGroup", "$id": 5, "allowSwitchOff": true},
                     {"type": "Platform.AudioSource", "volume": 0.5, "loop": true},
                     {"type": "Platform.TweenAnimation", "id": "enable", "animationType": 3,
                      "duration": 0.3, "autoPlay": false, "endValueV3": [1, 1, 1],
                      "target": {"$ref": 30}},
                     {"type": "Platform.VerticalLayoutGroup", "spacing": 12,
                      "padding": {"left": 4, "top": 8}, "childAlignment": 4}],
      "children": [
        {"name": "Ok", "rect": true,
         "components": [{"type": "Platform.Image", "$id": 12, "color": [1, 0.5, 0, 1]},
                        {"type": "Platform.Button", "targetGraphic": {"$ref": 12},
                         "interactable": false, "transition": 0,
                         "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0.2}}],
         "children": [{"name": "Label", "rect": true,
                       "components": [{"type": "Platform.Text", "$id": 11, "text": "确定",
                                       "fontSize": 30, "alignment": 4},
                                      {"type": "Platform.Outline", "effectDistance": [2, -2]}]}]},
        {"name": "List", "rect": true,
         "components": [{"type": "Platform.ScrollRect", "content": {"$ref": 31},
                         "viewport": {"$ref": 30}, "horizontal": false, "movementType": 2}],
         "children": [{"name": "Viewport", "$id": 30, "rect": true,
                       "components": [{"type": "Platform.RectMask2D"}],
                       "children": [{"name": "Content", "$id": 31, "rect": true}]}]},
        {"name": "Sound", "rect": true,
         "components": [{"type": "Platform.Toggle", "group": {"$ref": 5}, "isOn": true}]}]})");
    auto load = UI::AssetLoader::Load<ObjectTemplate>("UI/Test/Dialog.prefab");
    engine.Tick(0.1);
    auto tmpl = load->Get<ObjectTemplate>();
    ASSERT_TRUE(tmpl) << load->error();
    LogCapture log;
    GameObject* dialog = tmpl->Instantiate();
    auto* ok = dialog->transform()->Find("Ok")->gameObject()->GetComponent<Button>();
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->interactable());
    // Enums are written as numbers in the JSON: transition 0 is None here, and below alignment 4
    // is MiddleCenter, movementType 2 is Clamped and animationType 3 is Scale. Reordering one of
    // these enums would change the meaning of stored templates.
    EXPECT_EQ(ok->transition, Selectable::Transition::None);
    EXPECT_EQ(ok->colors.pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(ok->colors.fadeDuration, 0.2f);
    // The template names two members of the colour block; the others must equal those of a freshly
    // made ColorBlock.
    EXPECT_EQ(ok->colors.normalColor, ColorBlock{}.normalColor);
    // Id 12 is the image on the same object, so the button's graphic has to be its neighbour and
    // not an image elsewhere.
    EXPECT_EQ(ok->targetGraphic.get(), ok->GetComponent<Image>());
    EXPECT_EQ(ok->GetComponent<Image>()->color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    auto* label = dialog->transform()->Find("Ok/Label")->gameObject()->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "确定");
    EXPECT_EQ(label->fontSize(), 30);
    EXPECT_EQ(label->alignment(), TextAnchor::MiddleCenter);
    auto* column = dialog->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(column, nullptr);
    EXPECT_FLOAT_EQ(column->spacing(), 12.0f);
    EXPECT_EQ(column->padding().left, 4);
    EXPECT_EQ(column->padding().top, 8);
    // right is absent from the padding record and so stays 0, although left and top are set.
    EXPECT_EQ(column->padding().right, 0);
    EXPECT_EQ(label->GetComponent<Outline>()->effectDistance(), glm::vec2(2.0f, -2.0f));
    auto* list = dialog->transform()->Find("List")->gameObject()->GetComponent<ScrollRect>();
    ASSERT_NE(list, nullptr);
    // Content lies inside Viewport, two levels below the list that refers to it, so both
    // references point down to objects made after the ScrollRect.
    EXPECT_EQ(list->content.get(), dialog->transform()->Find("List/Viewport/Content"));
    EXPECT_EQ(list->viewport.get(), dialog->transform()->Find("List/Viewport"));
    EXPECT_FALSE(list->horizontal);
    EXPECT_EQ(list->movementType, ScrollRect::MovementType::Clamped);
    auto* tween = dialog->GetComponent<TweenAnimation>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->id, "enable");  // a text member named like the template's ids
    EXPECT_EQ(tween->animationType, TweenAnimationType::Scale);
    EXPECT_FLOAT_EQ(tween->duration, 0.3f);
    EXPECT_FALSE(tween->autoPlay);
    EXPECT_EQ(tween->target.get(), dialog->transform()->Find("List/Viewport")->gameObject());
    auto* sound = dialog->transform()->Find("Sound")->gameObject()->GetComponent<Toggle>();
    ASSERT_NE(sound, nullptr);
    // Id 5 is a component on the root, so this reference goes up the tree, from a child to its
    // ancestor.
    EXPECT_EQ(sound->group(), dialog->GetComponent<ToggleGroup>());
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(dialog->GetComponent<ToggleGroup>()->allowSwitchOff);
    EXPECT_FLOAT_EQ(dialog->GetComponent<AudioSource>()->volume(), 0.5f);
    EXPECT_TRUE(dialog->GetComponent<AudioSource>()->loop());
    // Checked last, yet the capture began before Instantiate, so it covers members that have no
    // check of their own, such as the tween's endValueV3.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace TemplateTest
