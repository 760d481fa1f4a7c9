// A window made from a template end to end: loaded by address on a later frame, instantiated,
// laid out by its vertical group, and clicked through the event system with scripted input.
#include <gtest/gtest.h>

#include "platform/input/InputDevice.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/InputModule.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace TemplateTest {
namespace {

using namespace Platform;

// A 1080 x 1920 overlay canvas; the column sits at the top-left corner, its children keep their
// sizes (200 x 100 and 300 x 60) and are placed with padding (10, 30) and spacing 20. "Back" is a
// button at the bottom, partly under "Cover", which lies under a group that blocks no raycasts.
const char* kWindow = R"({
  "name": "ShopWindow", "rect": true, "sizeDelta": [1080, 1920],
  "components": [{"type": "Platform.Canvas"}],
  "children": [
    {"name": "Column", "rect": true, "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
     "sizeDelta": [600, 800],
     "components": [{"type": "Platform.VerticalLayoutGroup", "spacing": 20,
                     "padding": {"left": 10, "top": 30}, "childAlignment": 0,
                     "childControlWidth": false, "childControlHeight": false,
                     "childForceExpandWidth": false, "childForceExpandHeight": false}],
     "children": [
       {"name": "Ok", "rect": true, "sizeDelta": [200, 100],
        "components": [{"type": "Platform.Image", "$id": 1},
                       {"type": "Platform.Button", "targetGraphic": {"$ref": 1}}]},
       {"name": "Title", "rect": true, "sizeDelta": [300, 60],
        "components": [{"type": "Platform.Text", "text": "商店", "fontSize": 30}]}]},
    {"name": "Back", "rect": true, "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "anchoredPosition": [100, 100], "sizeDelta": [400, 200],
     "components": [{"type": "Platform.Image"}, {"type": "Platform.Button"}]},
    {"name": "Cover", "rect": true, "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "anchoredPosition": [0, 0], "sizeDelta": [1080, 400],
     "components": [{"type": "Platform.CanvasGroup", "blocksRaycasts": false},
                    {"type": "Platform.Image", "color": [0, 0, 0, 0.5]}]}]})";

class WindowTemplate : public UI::Testing::ContentFixture {
  protected:
    InputDevice input;

    GameObject* Load() {
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        content->Add("UI/Shop/ShopWindow.prefab", kWindow, 2);
        auto load = UI::AssetLoader::Load<UI::ObjectTemplate>("UI/Shop/ShopWindow.prefab");
        engine.Tick(0.016);
        EXPECT_FALSE(load->isDone());  // a later frame, not the frame of the request
        engine.Tick(0.016);
        auto tmpl = load->Get<UI::ObjectTemplate>();
        EXPECT_TRUE(tmpl) << load->error();
        if (!tmpl) return nullptr;
        GameObject* window = tmpl->Instantiate();
        window->AddComponent<GraphicRaycaster>();
        engine.Tick(0.016);  // one layout and draw pass
        return window;
    }
    Button* ButtonAt(GameObject* window, const char* path) {
        return window->transform()->Find(path)->gameObject()->GetComponent<Button>();
    }
    void Press(glm::vec2 p) {
        input.MoveMouse(p);
        input.PressMouse();
        engine.Tick(0.016);
    }
    void Release() {
        input.ReleaseMouse();
        engine.Tick(0.016);
    }
};

TEST_F(WindowTemplate, LoadsLaysOutAndTakesClicksLikeAWindow) {
    GameObject* window = Load();
    ASSERT_NE(window, nullptr);
    // Layout: children placed from the column's top-left corner (y grows upwards).
    auto* ok = window->transform()->Find("Column/Ok")->gameObject()->rectTransform();
    auto* title = window->transform()->Find("Column/Title")->gameObject()->rectTransform();
    EXPECT_NEAR(ok->anchoredPosition().x, 10 + 100, 1e-3);
    EXPECT_NEAR(ok->anchoredPosition().y, -(30 + 50), 1e-3);
    EXPECT_NEAR(title->anchoredPosition().x, 10 + 150, 1e-3);
    EXPECT_NEAR(title->anchoredPosition().y, -(30 + 100 + 20 + 30), 1e-3);
    EXPECT_EQ(window->transform()->Find("Column/Title")->gameObject()->GetComponent<Text>()->text(),
              "商店");

    int okClicks = 0, backClicks = 0;
    ButtonAt(window, "Column/Ok")->onClick.Add([&] { ++okClicks; });
    ButtonAt(window, "Back")->onClick.Add([&] { ++backClicks; });
    const glm::vec2 okCentre{110, 1920 - 80};
    Press(okCentre);
    Release();
    EXPECT_EQ(okClicks, 1);  // once

    Press(okCentre);  // a drag past the threshold is no click
    for (int i = 1; i <= 4; ++i) {
        input.MoveMouse(okCentre + glm::vec2(0, -25.0f * i));
        engine.Tick(0.016);
    }
    Release();
    EXPECT_EQ(okClicks, 1);

    Press({300, 200});  // under the cover, whose group lets raycasts through
    Release();
    EXPECT_EQ(backClicks, 1);
    window->transform()
        ->Find("Cover")
        ->gameObject()
        ->GetComponent<CanvasGroup>()
        ->SetBlocksRaycasts(true);
    engine.Tick(0.016);
    Press({300, 200});
    Release();
    EXPECT_EQ(backClicks, 1);  // now the cover takes the press
}

}  // namespace
}  // namespace TemplateTest
