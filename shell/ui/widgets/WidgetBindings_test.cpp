// Widgets reached through binding paths in a screen, and the static layout tools.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/widgets/InteractionWidgets.h"
#include "shell/ui/widgets/UITool.h"

namespace Framework::UI {
namespace {

// A view model with two bindable values. The names passed to PropChanged must match those
// registered below and used in the binding paths, since a string is all that links a setter to its
// binding.
class LangModel : public Core::ViewModel {
  public:
    int id() const { return id_; }
    void setId(int v) {
        id_ = v;
        PropChanged("Id");
    }
    bool locked() const { return locked_; }
    void setLocked(bool v) {
        locked_ = v;
        PropChanged("Locked");
    }

  private:
    // A non-zero start value lets the test see that connecting alone already fills the text.
    int id_ = 1203;
    bool locked_ = false;
};
CLIENT_CLASS(LangModel, "WidgetTest.LangModel", Core::ViewModel) {
    c.Property("Id", &LangModel::id, &LangModel::setId);
    c.Property("Locked", &LangModel::locked, &LangModel::setLocked);
}

// Counts the clicks that reach the controller through the event binding, which finds OnBuy by its
// registered name.
class LangView : public Core::ViewController {
  public:
    int clicks = 0;
    void OnBuy(const Core::EventArg&) { ++clicks; }
};
CLIENT_CLASS(LangView, "WidgetTest.LangView", Core::ViewController) {
    c.Method("OnBuy", &LangView::OnBuy);
}

TEST(WidgetBindings, TemplatePathsReachWidgetPropertiesAndEvents) {
    Platform::Engine engine;
    // Collects log lines from here on, so the check near the end covers the binding setup as well
    // as the updates.
    Platform::LogCapture log;
    Core::ViewModelManager::Instance().Initialize();
    auto model = Core::ViewModelManager::Instance().GetViewModel<LangModel>();
    auto* root = Platform::GameObject::CreateUI("Shop");
    auto* container = root->AddComponent<Core::ViewControllerContainer>();

    auto* title = Platform::GameObject::CreateUI("Title");
    title->transform()->SetParent(root->transform(), false);
    auto* text = title->AddComponent<WText>();
    text->SetIsUseMultiLang(true);
    auto* b = title->AddComponent<Core::MemberBindingOneWay>();
    // A path is the registered class name, a slash, the member and its value type; both ends of
    // this binding are Int32.
    b->ViewPath = "Framework.UI.WText/MultiLangID : Int32";
    b->ViewModelPath = "WidgetTest.LangModel/Id : Int32";

    auto* buy = Platform::GameObject::CreateUI("Buy");
    buy->transform()->SetParent(root->transform(), false);
    auto* button = buy->AddComponent<Platform::Button>();
    // The assist sits on the same object as the button. The event path names the assist's onClick
    // while the test invokes the button's, so a counted click has passed through the assist.
    auto* assist = buy->AddComponent<ButtonAssist>();
    auto* lock = buy->AddComponent<Core::MemberBindingOneWay>();
    lock->ViewPath = "Framework.UI.ButtonAssist/IsInValid : Boolean";
    lock->ViewModelPath = "WidgetTest.LangModel/Locked : Boolean";
    auto* e = buy->AddComponent<Core::EventBinding>();
    e->ViewEvent = "Framework.UI.ButtonAssist/onClick";
    e->ViewModelMethod = "WidgetTest.LangView/OnBuy";
    // The event binding is listed in the container by hand, unlike the two member bindings.
    container->EventBindings.push_back(Platform::Ref<Core::EventBinding>(e));

    LangView controller;
    controller.DataBindingConnect(container);
    // No setter has run yet: this is the model's initial value, delivered by the connect.
    EXPECT_EQ(text->text(), "1203");
    model->setId(88);
    EXPECT_EQ(text->text(), "88");
    button->onClick.Invoke();
    // The one-way binding carries Locked into IsInValid, which the next line reads straight from
    // the widget.
    model->setLocked(true);
    EXPECT_TRUE(assist->IsInValid);
    button->onClick.Invoke();  // invalid: no click reaches the controller
    // The single click is the one made before the lock.
    EXPECT_EQ(controller.clicks, 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    // The controller is a local object that the bindings call into, so they are disconnected
    // before it goes out of scope.
    controller.DataBindingDisconnect(container);
}

TEST(UIToolTest, MenuCornerWhereTheMenuFits) {
    struct Case {
        glm::vec2 point, size;
        int corner;
    };
    // Half of a 1080 by 1920 canvas; the points below are measured from its centre, with y
    // upwards.
    const glm::vec2 half(540.0f, 960.0f);
    const Case cases[] = {
        {{0, 0}, {100, 100}, 2},        // right and down fit
        {{500, 0}, {100, 100}, 3},      // no room on the right
        {{500, -900}, {100, 100}, 0},   // no room right nor down
        {{-500, -900}, {100, 100}, 1},  // no room down nor left
        {{0, 0}, {2000, 2000}, 4},      // nowhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckMenuEdge(c.point, c.size, half), c.corner) << c.point.x << "," << c.point.y;
}

TEST(UIToolTest, AddChildAndDeleteChildren) {
    Platform::Engine engine;
    auto* parent = Platform::GameObject::CreateUI("List");
    auto* prefab = Platform::GameObject::CreateUI("Row");
    // A scale other than 1 tells the two add methods apart: one resets it, the other keeps 2.
    prefab->transform()->SetLocalScale(glm::vec3(2.0f));
    auto* child = Platform::GameObject::CreateUI("Inner");
    // The nested object shows that the layer reaches descendants and not just the copy itself.
    child->transform()->SetParent(prefab->transform(), false);

    auto* a = UITool::AddChild(parent, prefab, "UI");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Row");
    EXPECT_EQ(a->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(a->transform()->GetChild(0)->gameObject()->layer(), 5);
    auto* b = UITool::AddChildNoScale(parent, prefab, "UI");
    EXPECT_EQ(b->transform()->localScale(), glm::vec3(2.0f));
    EXPECT_EQ(UITool::AddChild(nullptr, prefab, "UI"), nullptr);

    // With b inactive and a active, the filtered delete must remove a and leave b.
    b->SetActive(false);
    engine.Tick(0.1);  // the copies have started
    UITool::DeleteChildren(parent->transform(), true);
    // ASSERT ends the test here on a wrong count, so GetChild(0) is not called on an empty parent.
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject(), b);
    // Without the filter the inactive copy goes too.
    UITool::DeleteChildren(parent->transform(), false);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

}  // namespace
}  // namespace Framework::UI
