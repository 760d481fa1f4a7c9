// A screen whose bindings come from its template file: opened through the panel base, its texts
// follow the view model (through a converter), its button calls the controller, its toggle writes
// back, and destroying the panel disconnects every watcher.
#include <gtest/gtest.h>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace ScreenTemplateTest {
namespace {

using namespace Framework::Core;

class ShopModel : public ViewModel {
  public:
    int level() const { return level_; }
    // The value is stored before the notification, because a handler that reads the property back
    // must see the new one. Setting an equal value notifies as well.
    void setLevel(int v) {
        level_ = v;
        PropChanged("Level");
    }
    bool sound() const { return sound_; }
    void setSound(bool v) {
        sound_ = v;
        PropChanged("Sound");
    }

  private:
    // The starting level gives the first expected text, "Lv.5".
    int level_ = 5;
    // This is the opposite of the template's "isOn": true, so an unchecked toggle after connection
    // proves that the model's value was applied.
    bool sound_ = false;
};
// The class and property names registered here are the ones the template's paths are made of, as
// in "Home.ShopModel/Level", so renaming either side alone breaks the binding.
CLIENT_CLASS(ShopModel, "Home.ShopModel", ViewModel) {
    c.Property("Level", &ShopModel::level, &ShopModel::setLevel).Mark(DataBindingAttribute{});
    c.Property("Sound", &ShopModel::sound, &ShopModel::setSound).Mark(DataBindingAttribute{});
}

class ShopView : public ViewController {
  public:
    // The count is static because the controller is created from its class name in the template
    // and the test never holds the instance. It outlives a panel, so the test compares against an
    // earlier reading.
    static inline int buys = 0;
    void OnBuy(const EventArg&) { ++buys; }
};
CLIENT_CLASS(ShopView, "Home.ShopView", ViewController) {
    c.Method("OnBuy", &ShopView::OnBuy);
}

class ShopUI : public UI::DoTweenMode {};
CLIENT_CLASS(ShopUI, "Home.ShopUI", UI::DoTweenMode) {
    c.Mark(UI::ComponentClass::Of<ShopUI>());
}

// A "$ref" points to the component carrying the same "$id": 2 is the view model source on the
// root, and 21 is the event binding on the Buy child, which appears later in the text. The two
// member bindings are not listed in the container and sit only on their own widgets.
const char* kShop = R"({
  "name": "ShopUI", "rect": true,
  "components": [
    {"type": "Framework.Core.ViewControllerContainer", "ViewControllerClass": "Home.ShopView",
     "ViewModels": [{"$ref": 2}], "EventBindings": [{"$ref": 21}]},
    {"type": "Framework.Core.ViewModelDataSource", "$id": 2, "ViewModelPath": "Home.ShopModel"},
    {"type": "Home.ShopUI"}],
  "children": [
    {"name": "Level", "rect": true,
     "components": [{"type": "Platform.Text", "text": "?"},
                    {"type": "Framework.Core.MemberBindingOneWay",
                     "ViewPath": "Platform.Text/text : String",
                     "ViewModelPath": "Home.ShopModel/Level : Int32", "IsDataConvert": true,
                     "DataConverterMethodPath": "Framework.Core.DataConvertor/IntToLvString"}]},
    {"name": "Buy", "rect": true,
     "components": [{"type": "Platform.Button"},
                    {"type": "Framework.Core.EventBinding", "$id": 21,
                     "ViewEvent": "Platform.Button/onClick",
                     "ViewModelMethod": "Home.ShopView/OnBuy"}]},
    {"name": "Sound", "rect": true,
     "components": [{"type": "Platform.Toggle", "isOn": true},
                    {"type": "Framework.Core.MemberBindingTwoWay",
                     "ViewPath": "Platform.Toggle/isOn : Boolean",
                     "ViewModelPath": "Home.ShopModel/Sound : Boolean",
                     "EventPath": "Platform.Toggle/onValueChanged"}]}]})";

class ScreenTemplate : public UI::Testing::ContentFixture {};

TEST_F(ScreenTemplate, BindingsFromTheTemplateConnectWhenThePanelShows) {
    ViewModelManager::Instance().Initialize();
    content->Add("UI/Shop/ShopUI.prefab", kShop);
    auto load = UI::AssetLoader::Load<UI::ObjectTemplate>("UI/Shop/ShopUI.prefab");
    // The load completes over a frame, so its result is read only after this.
    Frames(1);
    auto tmpl = load->Get<UI::ObjectTemplate>();
    ASSERT_TRUE(tmpl) << load->error();
    Platform::GameObject* panel = tmpl->Instantiate();
    auto* ui = panel->GetComponent<ShopUI>();
    ASSERT_NE(ui, nullptr);
    // OnShow is a routine that needs frames to advance. The bindings are checked only once it has
    // finished, which the three frames must be enough for.
    auto show = ui->StartRoutine(ui->OnShow({}));
    Frames(3);
    EXPECT_TRUE(show.isDone());
    // This has to be the same instance the panel's bindings use, since the test changes the
    // widgets through it and reads the toggle's value back from it.
    auto vm = ViewModelManager::Instance().GetViewModel<ShopModel>();
    auto* level = panel->transform()->Find("Level")->gameObject()->GetComponent<Platform::Text>();
    EXPECT_EQ(level->text(), "Lv.5");
    vm->setLevel(6);
    // The text follows within setLevel, with no frame in between.
    EXPECT_EQ(level->text(), "Lv.6");

    const int before = ShopView::buys;
    panel->transform()
        ->Find("Buy")
        ->gameObject()
        ->GetComponent<Platform::Button>()
        ->onClick.Invoke();
    EXPECT_EQ(ShopView::buys, before + 1);

    auto* sound = panel->transform()->Find("Sound")->gameObject()->GetComponent<Platform::Toggle>();
    EXPECT_FALSE(sound->isOn());  // from the view model at connection
    // Changing the toggle raises onValueChanged, the event named by the binding's EventPath, and
    // that carries the value back to the model.
    sound->SetIsOn(true);
    EXPECT_TRUE(vm->sound());  // written back

    // One handler belongs to the Level binding and one to the Sound binding. The Buy button's
    // event binding calls the controller and adds none here.
    EXPECT_EQ(vm->handlerCount(), 2u);
    // Immediate destruction runs the teardown before the next line, while vm still keeps the model
    // alive so that its handlers can be counted.
    Platform::DestroyImmediate(panel);
    EXPECT_EQ(vm->handlerCount(), 0u);
    vm->setLevel(7);  // nothing is bound any more
}

}  // namespace
}  // namespace ScreenTemplateTest
