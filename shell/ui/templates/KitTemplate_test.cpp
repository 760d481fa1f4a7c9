// One window template holding every kit widget and screen-fitting component with its fields set:
// it instantiates without a field left unresolved, each field arrives, references point into the
// instance, and the components then behave on those fields (sprite switching, the root match
// and the safe-area anchors on a tall screen with a notch).
#include <gtest/gtest.h>

#include "platform/helpers/CoroutineExtension.h"
#include "platform/helpers/DontDestroy.h"
#include "platform/helpers/StaticSubCanvasParent.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/render2d/SpriteLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/layout/LayoutElement.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/kit/ButtonPosHelper.h"
#include "shell/ui/kit/DefWidgets.h"
#include "shell/ui/kit/HyperlinkText.h"
#include "shell/ui/kit/QuillInputModule.h"
#include "shell/ui/kit/ScreenAdaptation.h"
#include "shell/ui/kit/TextFitting.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/DataBinding.h"

namespace Framework::UI {
namespace {

using namespace Platform;

// Ids 11, 13 and 20 are used before the entries that carry them: DefButton names its child label
// and icon, and the label's line feed names TglMusic, a later sibling. They resolve because fields
// are set after the whole tree is made. Odd spellings such as atuoLineFeed and
// enableTextAtuoLineFeed are the registered property names; a key spelt otherwise here would be
// reported as unresolved and fail the first test.
constexpr const char* kKitWindow = R"({
  "name": "KitCanvas", "rect": true, "sizeDelta": [1080, 1920],
  "components": [
    {"type": "Platform.Canvas"},
    {"type": "Platform.CanvasScaler", "$id": 2, "uiScaleMode": 1,
     "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    {"type": "Framework.UI.AutoUIRootMatch", "mCanvasScaler": {"$ref": 2}},
    {"type": "Framework.UI.QuillInputModule"}
  ],
  "children": [{
    "name": "SafeArea", "rect": true, "anchorMin": [0, 0], "anchorMax": [1, 1],
    "sizeDelta": [0, 0], "components": [{"type": "Framework.UI.AnchorSafeArea"}],
    "children": [
      {"name": "BtnStart", "rect": true, "sizeDelta": [300, 120],
       "components": [
         {"type": "Platform.Image", "sprite": "Art/Login/button_round.png"},
         {"type": "Framework.UI.DefButton", "label": {"$ref": 11}, "icon": {"$ref": 13},
          "key": 7, "switchSprite": true, "nativeSizeAuto": true,
          "sprites": ["Art/Login/button_start.png", "Art/Login/toggle_box.png"]},
         {"type": "Framework.UI.ButtonPosHelper"}
       ],
       "children": [
         {"name": "Label", "rect": true, "sizeDelta": [200, 60], "components": [
           {"type": "Framework.UI.DefText", "$id": 11, "text": "开始", "fontSize": 40,
            "enableTextAtuoLineFeed": true,
            "atuoLineFeed": {"TextMaxWidth": 480, "TextMinHeight": 64,
                             "ContentSizeFitter": {"$ref": 12}, "SetRectSize": {"$ref": 20}}},
           {"type": "Platform.ContentSizeFitter", "$id": 12}]},
         {"name": "Icon", "rect": true, "sizeDelta": [64, 64], "components": [
           {"type": "Framework.UI.DefImage", "$id": 13, "sprite": "Art/Login/icon_close.png",
            "switchSprite": true, "nativeSizeAuto": false,
            "sprites": ["Art/Login/icon_notice.png"], "AlphaHitTestMinimumThreshold": 0.5}]}
       ]},
      {"name": "TglMusic", "rect": true, "$id": 20, "sizeDelta": [400, 80], "components": [
        {"type": "Platform.Image"},
        {"type": "Framework.UI.DefToggle", "label": {"$ref": 21}, "data": 3, "isOn": true}],
       "children": [{"name": "Label", "rect": true, "components": [
         {"type": "Framework.UI.DefText", "$id": 21, "text": "音乐"}]}]},
      {"name": "Reward", "rect": true, "components": [
        {"type": "Framework.UI.DefImageText", "label": {"$ref": 31}, "image": {"$ref": 32}}],
       "children": [
         {"name": "Count", "rect": true, "components": [
           {"type": "Framework.UI.DefText", "$id": 31, "text": "x5"}]},
         {"name": "Icon", "rect": true, "components": [
           {"type": "Framework.UI.DefImage", "$id": 32}]}]},
      {"name": "Photo", "rect": true, "components": [
        {"type": "Framework.UI.DefRawImage", "color": [1, 0.5, 0.5, 1], "raycastTarget": false}]},
      {"name": "Title", "rect": true, "components": [
        {"type": "Platform.Text", "text": "标题"},
        {"type": "Platform.ContentSizeFitter", "horizontalFit": 2},
        {"type": "Framework.UI.DefTextSizeFitter", "MaxWidth": 320, "MaxHeight": 72,
         "RefreshParentLayout": true}]},
      {"name": "Frame", "rect": true, "components": [
        {"type": "Platform.Image"},
        {"type": "Framework.UI.MultiplyMaterial", "otherMaterials": [
          {"shader": "UI/Default_Gray", "keywords": ["UI_GRAY"], "floats": {"_Darkness": 0.5}},
          null]}]}
    ]
  }]
})";

// The sprite root and the screen size are static state that outlives a test, so the fixture sets
// the root on construction and puts both back on destruction, also after an ASSERT has left the
// test body early.
class KitTemplate : public ::UI::Testing::ContentFixture {
  protected:
    // Must be in place before a template is instantiated, since the sprite paths in the JSON are
    // relative to this content directory.
    KitTemplate() { SpriteLibrary::SetRoot(CLIENT_CONTENT_DIR); }
    ~KitTemplate() override {
        SpriteLibrary::SetRoot({});
        // Undoes the 1080x2400 screen of the notch test; for the other tests it sets the size that
        // the window's referenceResolution also has.
        Screen::SetResolution(1080, 1920);
    }
    // Parses anew on each call, so each tree comes from its own template and a report of
    // unresolved fields can't be swallowed by an earlier instance. The template may be freed on
    // return while the tree lives on. Null means the text was refused, so callers assert on the
    // result.
    GameObject* Instantiate() {
        std::string error;
        auto tmpl = ::UI::ObjectTemplate::Parse("UI/Test/KitWindow.prefab", kKitWindow, error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // don't compile in a function that returns a pointer.
        EXPECT_TRUE(tmpl) << error;
        return tmpl ? tmpl->Instantiate() : nullptr;
    }
    // The path starts below the root and leaves out the root's own name: "SafeArea/BtnStart", not
    // "KitCanvas/SafeArea/BtnStart". Null comes back both for a path that finds nothing and for an
    // object without a T, so a caller that dereferences the result checks it first.
    template <typename T>
    static T* At(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
};

// The error count comes first, since one unresolved field is enough to log a line; the checks
// after it then compare what arrived with the JSON, going down the tree widget by widget.
TEST_F(KitTemplate, EveryKitComponentTakesItsFieldsFromOneTemplate) {
    // Capturing has to start before Instantiate, which writes its line about unresolved fields
    // while it runs.
    LogCapture log;
    GameObject* root = Instantiate();
    ASSERT_NE(root, nullptr);
    // Runs a frame before the count, so errors that the components log in their first frame fail
    // the test as well.
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u)
        << (log.entries().empty() ? "" : log.entries()[0].text);

    auto* button = At<DefButton>(root, "SafeArea/BtnStart");
    ASSERT_NE(button, nullptr);
    // Comparing with the component found by path shows that id 11 was turned into the label of
    // this very tree, not just into some DefText.
    EXPECT_EQ(button->label.get(), At<DefText>(root, "SafeArea/BtnStart/Label"));
    EXPECT_EQ(button->icon.get(), At<DefImage>(root, "SafeArea/BtnStart/Icon"));
    EXPECT_EQ(button->key, 7);
    EXPECT_TRUE(button->switchSprite);
    EXPECT_TRUE(button->nativeSizeAuto);
    ASSERT_EQ(button->sprites.size(), 2u);
    // A size of 2 alone would also hold for two empty entries, so both sprites are checked to have
    // been found.
    ASSERT_TRUE(button->sprites[0] && button->sprites[1]);
    EXPECT_EQ(button->SwitchSpritesCount(), 2);
    EXPECT_NE(At<ButtonPosHelper>(root, "SafeArea/BtnStart"), nullptr);

    auto* label = button->label.get();
    EXPECT_EQ(label->text(), "开始");
    EXPECT_TRUE(label->enableTextAtuoLineFeed);
    EXPECT_FLOAT_EQ(label->atuoLineFeed.TextMaxWidth, 480.0f);
    EXPECT_FLOAT_EQ(label->atuoLineFeed.TextMinHeight, 64.0f);
    // The reference sits inside a nested record and names a component listed after the text on the
    // same object, so it covers both the nested case and the forward case.
    EXPECT_EQ(label->atuoLineFeed.ContentSizeFitter.get(),
              At<ContentSizeFitter>(root, "SafeArea/BtnStart/Label"));
    // Id 20 belongs to the TglMusic object, not to one of its components; a field that holds a
    // RectTransform receives that object's own.
    EXPECT_EQ(label->atuoLineFeed.SetRectSize.get(),
              root->transform()->Find("SafeArea/TglMusic")->gameObject()->rectTransform());

    auto* icon = button->icon.get();
    EXPECT_TRUE(icon->switchSprite);
    // The template states false here and true on the button, so the two widgets show that the flag
    // is read from JSON rather than left at one shared default.
    EXPECT_FALSE(icon->nativeSizeAuto);
    EXPECT_EQ(icon->sprites.size(), 1u);
    EXPECT_FLOAT_EQ(icon->AlphaHitTestMinimumThreshold, 0.5f);
    EXPECT_FLOAT_EQ(icon->alphaHitTestMinimumThreshold(), 0.5f);  // copied when created

    auto* toggle = At<DefToggle>(root, "SafeArea/TglMusic");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->label.get(), At<DefText>(root, "SafeArea/TglMusic/Label"));
    EXPECT_EQ(toggle->data, 3);
    // isOn is read back through its accessor, unlike label and data, which are plain members.
    EXPECT_TRUE(toggle->isOn());

    auto* reward = At<DefImageText>(root, "SafeArea/Reward");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->label.get(), At<DefText>(root, "SafeArea/Reward/Count"));
    EXPECT_EQ(reward->image.get(), At<DefImage>(root, "SafeArea/Reward/Icon"));

    auto* photo = At<DefRawImage>(root, "SafeArea/Photo");
    ASSERT_NE(photo, nullptr);
    // A JSON array of four numbers becomes the colour in the order red, green, blue, alpha.
    EXPECT_EQ(photo->color(), Color(1, 0.5f, 0.5f, 1));
    EXPECT_FALSE(photo->raycastTarget());

    auto* fitter = At<DefTextSizeFitter>(root, "SafeArea/Title");
    ASSERT_NE(fitter, nullptr);
    EXPECT_FLOAT_EQ(fitter->MaxWidth, 320.0f);
    EXPECT_FLOAT_EQ(fitter->MaxHeight, 72.0f);
    EXPECT_TRUE(fitter->RefreshParentLayout);

    auto* swap = At<MultiplyMaterial>(root, "SafeArea/Frame");
    ASSERT_NE(swap, nullptr);
    // The null in the JSON list keeps its place: the size stays 2 and the second entry is empty.
    // Dropping it would shift the indices that ApplyMaterial takes.
    ASSERT_EQ(swap->otherMaterials.size(), 2u);
    ASSERT_TRUE(swap->otherMaterials[0]);
    EXPECT_EQ(swap->otherMaterials[0]->shaderName(), "UI/Default_Gray");
    EXPECT_FALSE(swap->otherMaterials[1]);

    EXPECT_NE(root->GetComponent<QuillInputModule>(), nullptr);
    auto* match = root->GetComponent<AutoUIRootMatch>();
    ASSERT_NE(match, nullptr);
    // Id 2 names a component on the root itself, so the reference has to lead back to the scaler
    // beside the match component.
    EXPECT_EQ(match->mCanvasScaler.get(), root->GetComponent<CanvasScaler>());
    EXPECT_NE(At<AnchorSafeArea>(root, "SafeArea"), nullptr);
    DestroyImmediate(root);
}

// The link text is a kit text (its line feed fields and text setter), the press helper's event is
// bindable, the safe area carries its per-device table, and the scene-object helpers are made.
constexpr const char* kMoreKit = R"({
  "name": "More", "rect": true,
  "components": [{"type": "Framework.UI.AnchorSafeArea",
                  "mSuitData": {"Data": [{"DeviceName": "Phone X", "WidthPlus": 12,
                                          "HightPlus": -30}]}},
                 {"type": "Platform.StaticSubCanvasParent"},
                 {"type": "Platform.DontDestroy"},
                 {"type": "Platform.CoroutineExtension"}],
  "children": [
    {"name": "Link", "rect": true, "components": [
      {"type": "Platform.ContentSizeFitter", "$id": 41},
      {"type": "Framework.UI.HyperlinkText", "text": "读<ahref=1,terms><color=#0000ff>协议</color></a>",
       "enableTextAtuoLineFeed": true, "atuoLineFeed": {"TextMaxWidth": 900, "ContentSizeFitter": {"$ref": 41}}}]},
    {"name": "Press", "rect": true, "components": [{"type": "Framework.UI.ButtonPosHelper"}]}]
})";

// This test is stricter than the one above: warnings count as well as errors, so a component that
// merely complains about its template data also fails it.
TEST_F(KitTemplate, LinkTextsPressEventsScreenDataAndSceneHelpersComeFromTemplates) {
    LogCapture log;
    std::string error;
    auto tmpl = ::UI::ObjectTemplate::Parse("UI/Test/More.prefab", kMoreKit, error);
    ASSERT_TRUE(tmpl) << error;
    GameObject* root = tmpl->Instantiate();
    ASSERT_NE(root, nullptr);
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u)
        << (log.entries().empty() ? "" : log.entries()[0].text);

    auto* link = At<HyperlinkText>(root, "Link");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->enableTextAtuoLineFeed);
    EXPECT_FLOAT_EQ(link->atuoLineFeed.TextMaxWidth, 900.0f);
    EXPECT_TRUE(link->IsShortText);  // the kit text's setter laid the short text out
    // The link markup is cut from the shown text while the colour tag inside it stays, so the tags
    // within a link still reach the text's own formatting.
    EXPECT_EQ(link->text(), "读<color=#0000ff>协议</color>");
    ASSERT_EQ(link->hrefInfos().size(), 1u);
    // From "href=1,terms" the info is the part after the comma.
    EXPECT_EQ(link->hrefInfos()[0].info, "terms");

    GameObject* press = root->transform()->Find("Press")->gameObject();
    // The path has the form class name, slash, member name. It is resolved against the components
    // of the given object, so a renamed class or member would give an empty event here.
    auto event = Framework::Core::DataBindingTypeResolve::MakeViewDataBindingEvent(
        press, "Framework.UI.ButtonPosHelper/ButtonEvent");
    ASSERT_TRUE(event);
    std::vector<Framework::Core::EventArg> seen;
    // The callback writes to seen by reference, so seen is declared first: locals are destroyed in
    // reverse order, and the watcher is gone before the vector it fills.
    Framework::Core::EventWatcher watcher(
        *event, [&](const Framework::Core::EventArg& arg) { seen.push_back(arg); });
    // The watcher is called within Invoke, so no frame is needed before the check. The two
    // arguments arrive packed in one EventArg and are read by position, the vector at 0 and the
    // flag at 1.
    At<ButtonPosHelper>(root, "Press")->ButtonEvent.Invoke(glm::vec3(1, 2, 0), true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Get<glm::vec3>(0), glm::vec3(1, 2, 0));
    EXPECT_TRUE(seen[0].Get<bool>(1));

    auto* safe = root->GetComponent<AnchorSafeArea>();
    ASSERT_EQ(safe->mSuitData.Data.size(), 1u);
    EXPECT_EQ(safe->mSuitData.Data[0].DeviceName, "Phone X");
    EXPECT_EQ(safe->mSuitData.Data[0].WidthPlus, 12);
    EXPECT_EQ(safe->mSuitData.Data[0].HightPlus, -30);

    EXPECT_NE(root->GetComponent<StaticSubCanvasParent>(), nullptr);
    EXPECT_NE(root->GetComponent<DontDestroy>(), nullptr);
    // Being made from a template is enough for the component to become the one that the static
    // accessor returns.
    EXPECT_EQ(CoroutineExtension::instance(), root->GetComponent<CoroutineExtension>());
    DestroyImmediate(root);
}

// Uses the same window, but now calls the widgets' methods, which must work from the fields that
// the template filled in.
TEST_F(KitTemplate, TheInstantiatedWidgetsActOnTheirTemplateFields) {
    GameObject* root = Instantiate();
    ASSERT_NE(root, nullptr);
    Frames(1);
    auto* button = At<DefButton>(root, "SafeArea/BtnStart");
    auto* image = button->gameObject()->GetComponent<Image>();
    // Kept before any switching, as this is the sprite that index -1 has to bring back.
    const auto shown = image->sprite();
    // Without this check the last comparison could pass with both sides empty.
    ASSERT_TRUE(shown);

    // The listed sprites by index, at their own size; -1 gives back the template's sprite.
    button->SetSpriteIndex(0);
    EXPECT_EQ(image->sprite(), button->sprites[0]);
    // The template gave the button 300x120; with nativeSizeAuto on, choosing sprite 0 resizes it
    // to that sprite's 160x96.
    EXPECT_EQ(button->gameObject()->rectTransform()->sizeDelta(), glm::vec2(160, 96));
    // The list has indices 0 and 1, so 2 is just past its end: the call is ignored and the sprite
    // chosen before stays.
    button->SetSpriteIndex(2);
    EXPECT_EQ(image->sprite(), button->sprites[0]);
    button->SetSpriteIndex(-1);
    EXPECT_EQ(image->sprite(), shown);

    // The swapped material is the template's; reverting leaves the default.
    auto* frame = At<Image>(root, "SafeArea/Frame");
    // Index 0 is the UI_GRAY entry of otherMaterials; index 1 is the null entry, which would give
    // the checks below no keyword to find.
    At<MultiplyMaterial>(root, "SafeArea/Frame")->ApplyMaterial(0);
    ASSERT_TRUE(frame->material());
    EXPECT_TRUE(frame->material()->IsKeywordEnabled("UI_GRAY"));
    At<MultiplyMaterial>(root, "SafeArea/Frame")->Revert();
    DestroyImmediate(root);
}

// The numbers are chosen so that the two components have something to change: the template says
// match 0.5 and full anchors 0 to 1, and both must differ after the frames have run.
TEST_F(KitTemplate, OnATallScreenWithANotchTheRootMatchesWidthAndTheSafeAreaClearsTheInsets) {
    // The screen is set before the window is made, so the components meet the tall size from their
    // first frame on.
    Screen::SetResolution(1080, 2400);
    // The rect is x, y, width, height with y counted from the bottom: it starts at 96 and is 2172
    // high, so its top edge lies at 2268, which is 132 below the screen's 2400.
    Screen::SetSafeArea(Rect{0, 96, 1080, 2400 - 96 - 132});  // 132 px notch, 96 px home bar
    GameObject* root = Instantiate();
    ASSERT_NE(root, nullptr);
    Frames(2);
    // The screen's height to width is 2400/1080, about 2.22, against 1920/1080, about 1.78, for
    // the reference. On the taller screen the match goes to 0, so that the width alone sets the
    // scale.
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight(), 0.0f);
    RectTransform* safe = root->transform()->Find("SafeArea")->gameObject()->rectTransform();
    // 96 / 2400 = 0.04 for the lower anchor, and 2268 / 2400 = 0.945 for the upper one below.
    EXPECT_NEAR(safe->anchorMin().y, 96.0f / 2400.0f, 1e-6);
    EXPECT_NEAR(safe->anchorMax().y, (2400.0f - 132.0f) / 2400.0f, 1e-6);
    // The safe rect spans the full 1080 width, so the horizontal anchors stay at 0 and 1.
    EXPECT_FLOAT_EQ(safe->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(safe->anchorMax().x, 1.0f);
    DestroyImmediate(root);
}

}  // namespace
}  // namespace Framework::UI
