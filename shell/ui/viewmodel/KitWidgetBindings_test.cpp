// The shipped templates write their texts and buttons as the kit's (Framework.UI.DefText,
// Framework.UI.DefButton) where they once wrote the platform's, with the binding paths naming
// the kit's classes. Where a template sets nothing kit-specific, the kit's widgets must act as the
// plain ones did: the same screen, once with each pair of types, binds its text to the model, its
// button's interactable flag and click to the model and the controller, keeps its label's text
// and colours, and logs no error. The kit's button also reports its click by name (the guide
// listens there); the plain one does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/PointerEventData.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/kit/DefWidgets.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace KitWidgetBindingsTest {
namespace {

using namespace Framework::Core;

class BuyModel : public ViewModel {
  public:
    int price() const { return price_; }
    void setPrice(int v) {
        price_ = v;
        PropChanged("Price");
    }
    bool canBuy() const { return canBuy_; }
    void setCanBuy(bool v) {
        canBuy_ = v;
        PropChanged("CanBuy");
    }

  private:
    int price_ = 100;
    bool canBuy_ = false;
};
CLIENT_CLASS(BuyModel, "KitParity.BuyModel", ViewModel) {
    c.Property("Price", &BuyModel::price, &BuyModel::setPrice).Mark(DataBindingAttribute{});
    c.Property("CanBuy", &BuyModel::canBuy, &BuyModel::setCanBuy).Mark(DataBindingAttribute{});
}

class BuyView : public ViewController {
  public:
    static inline int buys = 0;
    void OnBuy(const EventArg&) { ++buys; }
};
CLIENT_CLASS(BuyView, "KitParity.BuyView", ViewController) {
    c.Method("OnBuy", &BuyView::OnBuy);
}

class BuyUI : public UI::DoTweenMode {};
CLIENT_CLASS(BuyUI, "KitParity.BuyUI", UI::DoTweenMode) {
    c.Mark(UI::ComponentClass::Of<BuyUI>());
}

// A price bound through a converter and a guarded buy button with its label, as the lobby
// builders write them; TEXT and BUTTON stand for the component types.
const char* kBuy = R"({
  "name": "BuyUI", "rect": true,
  "components": [
    {"type": "Framework.Core.ViewControllerContainer", "ViewControllerClass": "KitParity.BuyView",
     "ViewModels": [{"$ref": 2}], "EventBindings": [{"$ref": 21}]},
    {"type": "Framework.Core.ViewModelDataSource", "$id": 2, "ViewModelPath": "KitParity.BuyModel"},
    {"type": "KitParity.BuyUI"}],
  "children": [
    {"name": "Price", "rect": true,
     "components": [{"type": "TEXT", "text": "?", "fontSize": 34, "color": [1, 0.82, 0.38, 1]},
                    {"type": "Framework.Core.MemberBindingOneWay", "ViewPath": "TEXT/text : String",
                     "ViewModelPath": "KitParity.BuyModel/Price : Int32", "IsDataConvert": true,
                     "DataConverterMethodPath": "Framework.Core.DataConvertor/IntToString"}]},
    {"name": "BtnBuy", "rect": true,
     "components": [{"type": "Platform.Image", "$id": 11, "color": [0.93, 0.52, 0.16, 1]},
                    {"type": "BUTTON", "targetGraphic": {"$ref": 11},
                     "colors": {"normalColor": [1, 1, 1, 1], "pressedColor": [0.8, 0.8, 0.8, 1],
                                "disabledColor": [0.45, 0.45, 0.5, 0.8], "fadeDuration": 0}},
                    {"type": "Framework.Core.MemberBindingOneWay",
                     "ViewPath": "BUTTON/interactable : Boolean",
                     "ViewModelPath": "KitParity.BuyModel/CanBuy : Boolean"},
                    {"type": "Framework.Core.EventBinding", "$id": 21,
                     "ViewEvent": "BUTTON/onClick", "ViewModelMethod": "KitParity.BuyView/OnBuy"}],
     "children": [
       {"name": "Label", "rect": true,
        "components": [{"type": "TEXT", "text": "购买", "fontSize": 36, "color": [1, 1, 1, 1]}]}]}]})";

struct Types {
    const char* text;
    const char* button;
    bool reportsClicks;  // on the kit's global click event
};

std::string WithTypes(std::string json, const Types& types) {
    for (auto [from, to] : {std::pair<std::string, std::string>{"TEXT", types.text},
                            std::pair<std::string, std::string>{"BUTTON", types.button}})
        for (size_t at = json.find(from); at != std::string::npos; at = json.find(from, at))
            json.replace(at, from.size(), to), at += to.size();
    return json;
}

class KitWidgetBindings : public UI::Testing::ContentFixture,
                          public ::testing::WithParamInterface<Types> {};

TEST_P(KitWidgetBindings, ActLikeThePlatformsWidgetsWhereNothingKitSpecificIsSet) {
    ViewModelManager::Instance().Initialize();
    std::vector<std::string> reported;
    const auto token = Framework::UI::DefButton::globalButtonClickEvent().Add(
        [&](const std::string& name) { reported.push_back(name); });
    Platform::LogCapture log;
    content->Add("UI/Shop/BuyUI.prefab", WithTypes(kBuy, GetParam()));
    auto load = UI::AssetLoader::Load<UI::ObjectTemplate>("UI/Shop/BuyUI.prefab");
    Frames(1);
    auto tmpl = load->Get<UI::ObjectTemplate>();
    ASSERT_TRUE(tmpl) << load->error();
    Platform::GameObject* panel = tmpl->Instantiate();
    auto* ui = panel->GetComponent<BuyUI>();
    ASSERT_NE(ui, nullptr);
    ui->StartRoutine(ui->OnShow({}));
    Frames(3);
    const auto find = [&](const char* path) {
        return panel->transform()->Find(path)->gameObject();
    };
    auto* price = find("Price")->GetComponent<Platform::Text>();
    auto* button = find("BtnBuy")->GetComponent<Platform::Button>();
    auto* label = find("BtnBuy/Label")->GetComponent<Platform::Text>();
    auto* image = find("BtnBuy")->GetComponent<Platform::Image>();
    ASSERT_TRUE(price && button && label && image);
    auto vm = ViewModelManager::Instance().GetViewModel<BuyModel>();

    EXPECT_EQ(price->text(), "100");
    vm->setPrice(120);
    EXPECT_EQ(price->text(), "120");
    EXPECT_EQ(price->fontSize(), 34);
    EXPECT_EQ(price->color(), Platform::Color(1, 0.82f, 0.38f, 1));

    // Guarded: a click before the model allows it does nothing.
    EXPECT_FALSE(button->interactable());
    Platform::PointerEventData click;
    const int before = BuyView::buys;
    button->OnPointerClick(click);
    EXPECT_EQ(BuyView::buys, before);
    vm->setCanBuy(true);
    EXPECT_TRUE(button->interactable());
    button->OnPointerClick(click);
    EXPECT_EQ(BuyView::buys, before + 1);
    EXPECT_EQ(reported, GetParam().reportsClicks ? std::vector<std::string>{"BtnBuy"}
                                                 : std::vector<std::string>{});

    // The label and the button's picture keep what the template wrote.
    EXPECT_EQ(label->text(), "购买");
    EXPECT_EQ(label->fontSize(), 36);
    EXPECT_EQ(label->color(), Platform::Color(1, 1, 1, 1));
    EXPECT_EQ(image->color(), Platform::Color(0.93f, 0.52f, 0.16f, 1));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u)
        << (log.entries().empty() ? "" : log.entries()[0].text);

    Platform::DestroyImmediate(panel);
    EXPECT_EQ(vm->handlerCount(), 0u);
    Framework::UI::DefButton::globalButtonClickEvent().Remove(token);
}

INSTANTIATE_TEST_SUITE_P(Types, KitWidgetBindings,
                         ::testing::Values(Types{"Platform.Text", "Platform.Button", false},
                                           Types{"Framework.UI.DefText", "Framework.UI.DefButton",
                                                 true}),
                         [](const ::testing::TestParamInfo<Types>& info) {
                             return info.param.reportsClicks ? std::string("Kit")
                                                             : std::string("Platform");
                         });

}  // namespace
}  // namespace KitWidgetBindingsTest
