// The light controller host and the authoring lists of bindings: a View runs a screen's controller
// without a panel (bound once initialised, shown and hidden through its root, disconnected when
// disposed), and the lists offer exactly the members a binding can name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/BindingListing.h"
#include "shell/ui/viewmodel/View.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace ViewHostTest {
namespace {

using namespace Framework::Core;
namespace Resolve = DataBindingTypeResolve;

// The model behind the hosted screen. Each setter announces the name under which the property is
// registered, because bindings watch by that string; a mismatch would leave the widget stale
// without any error.
class HostModel : public ViewModel {
  public:
    int level() const { return level_; }
    void setLevel(int v) {
        level_ = v;
        PropChanged("Level");
    }
    std::string title() const { return title_; }
    void setTitle(std::string v) {
        title_ = std::move(v);
        PropChanged("Title");
    }
    // Exists only to be registered without DataBindingAttribute, so that the listing test can show
    // that an unmarked property is left out.
    int hidden() const { return 0; }
    void setHidden(int) {}

  private:
    int level_ = 5;
    // The starting value the first sync has to put into the label, chosen to differ from the "?"
    // authored in kScreen.
    std::string title_ = "t";
};
CLIENT_CLASS(HostModel, "HostTest.HostModel", ViewModel) {
    c.Property("Level", &HostModel::level, &HostModel::setLevel).Mark(DataBindingAttribute{});
    c.Property("Title", &HostModel::title, &HostModel::setTitle).Mark(DataBindingAttribute{});
    c.Property("Hidden", &HostModel::hidden, &HostModel::setHidden);  // not offered
}

// Counts its lifecycle calls and clicks. The counters are static and never reset, so tests take a
// snapshot first and compare differences.
class HostView : public ViewController {
  public:
    static inline int inits = 0, shows = 0, hides = 0, closes = 0, clicks = 0;
    // Has the exact void(const EventArg&) form, which MakeViewModelDataBindingEvent calls
    // directly.
    void OnBuy(const EventArg&) { ++clicks; }
    // Takes a leading argument before the event, a form the handler list must also offer.
    void OnItem(int, const EventArg&) {}
    // Has no EventArg parameter, so the handler list must leave it out even though it is
    // registered like the others.
    void NotAHandler(int) {}

  protected:
    TaskPtr OnInitialize() override {
        ++inits;
        return Task::Completed();
    }
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
    void OnClose() override { ++closes; }
};
// Registration makes the class creatable by the name kScreen gives and its methods findable by the
// name in a binding path.
CLIENT_CLASS(HostView, "HostTest.HostView", ViewController) {
    c.Method("OnBuy", &HostView::OnBuy);
    c.Method("OnItem", &HostView::OnItem);
    c.Method("NotAHandler", &HostView::NotAHandler);
}

// The smallest screen that exercises both directions: a label fed by the model and a button
// calling the controller. The container refers to its data source and event binding by $id, while
// the member binding is not listed and has to be found by the search below the container. Note
// that the object named Level shows the Title property.
const char* kScreen = R"({
  "name": "Hosted", "rect": true,
  "components": [
    {"type": "Framework.Core.ViewControllerContainer", "ViewControllerClass": "HostTest.HostView",
     "ViewModels": [{"$ref": 2}], "EventBindings": [{"$ref": 21}]},
    {"type": "Framework.Core.ViewModelDataSource", "$id": 2, "ViewModelPath": "HostTest.HostModel"}],
  "children": [
    {"name": "Level", "rect": true,
     "components": [{"type": "Platform.Text", "text": "?"},
                    {"type": "Framework.Core.MemberBindingOneWay",
                     "ViewPath": "Platform.Text/text : String",
                     "ViewModelPath": "HostTest.HostModel/Title : String"}]},
    {"name": "Buy", "rect": true,
     "components": [{"type": "Platform.Button"},
                    {"type": "Framework.Core.EventBinding", "$id": 21,
                     "ViewEvent": "Platform.Button/onClick",
                     "ViewModelMethod": "HostTest.HostView/OnBuy"}]}]})";

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class ViewHost : public UI::Testing::ContentFixture {
  protected:
    // Builds a fresh tree for each call. A parse error is reported here with its text and null is
    // returned, so callers assert on the result before using it; they also destroy the tree
    // themselves.
    Platform::GameObject* Make() {
        std::string error;
        auto tmpl = UI::ObjectTemplate::Parse("Hosted.prefab", kScreen, error);
        EXPECT_TRUE(tmpl) << error;
        return tmpl ? tmpl->Instantiate() : nullptr;
    }
    // Assumes the child named Level exists, as it does in kScreen; renaming it there would end in
    // a null dereference rather than a failed expectation.
    Platform::Text* LevelText(Platform::GameObject* root) {
        return root->transform()->Find("Level")->gameObject()->GetComponent<Platform::Text>();
    }
    // Collects log output for the length of a test, so an expected line can be checked.
    Platform::LogCapture log;
};

TEST_F(ViewHost, RunsTheContainersControllerBindsItOnceInitialisedAndDisconnectsOnDispose) {
    // Drops instances left by earlier tests, so HostModel is created anew with the title "t"
    // instead of carrying over a changed one.
    ViewModelManager::Instance().Initialize();
    EXPECT_EQ(View::CreateView(nullptr), nullptr);
    Platform::GameObject* root = Make();
    ASSERT_NE(root, nullptr);
    auto view = View::CreateView(root);
    ASSERT_NE(view, nullptr);
    const int inits = HostView::inits;
    TaskPtr init = view->Initialize("Hosted", "guid-1", View::State::Popup);
    // Gives the initialisation a frame to finish, since the bindings are connected only after it
    // completes.
    Frames(1);
    EXPECT_TRUE(init->isDone());
    EXPECT_EQ(HostView::inits, inits + 1);
    EXPECT_EQ(view->ViewName, "Hosted");
    EXPECT_EQ(view->CurState, View::State::Popup);
    ASSERT_NE(view->ViewController, nullptr);
    // The back pointer is what lets GUID() answer with the host's id, as the next check shows.
    EXPECT_EQ(view->ViewController->View, view.get());
    EXPECT_EQ(view->ViewController->GUID(), "guid-1");

    // The registry keeps one instance per class, so this is the very model the controller bound,
    // and changing it here must reach the label.
    auto vm = ViewModelManager::Instance().GetViewModel<HostModel>();
    // The authored "?" is already gone: Attach pushed the model's value when it connected, without
    // any announcement.
    EXPECT_EQ(LevelText(root)->text(), "t");
    // The setter announces "Title", the binding's watcher runs, and the label changes within the
    // call, so no frame is needed before the check.
    vm->setTitle("six");
    EXPECT_EQ(LevelText(root)->text(), "six");
    const int clicks = HostView::clicks;
    // Invoking onClick directly stands for a user's click and follows the watcher to
    // HostView::OnBuy.
    root->transform()
        ->Find("Buy")
        ->gameObject()
        ->GetComponent<Platform::Button>()
        ->onClick.Invoke();
    EXPECT_EQ(HostView::clicks, clicks + 1);

    const int shows = HostView::shows, hides = HostView::hides, closes = HostView::closes;
    // Hiding must do two things, switch off the root object and call the controller's OnHide; Show
    // is checked for the same pair.
    view->Hide();
    EXPECT_FALSE(view->IsActived());
    EXPECT_EQ(HostView::hides, hides + 1);
    view->Show();
    EXPECT_TRUE(view->IsActived());
    EXPECT_EQ(HostView::shows, shows + 1);
    view->Close();
    EXPECT_EQ(HostView::closes, closes + 1);
    EXPECT_TRUE(view->Open()->isDone());

    view->Dispose();
    // The model outlives the view, being held by the registry and by vm, so a listener left behind
    // would still be counted here.
    EXPECT_EQ(vm->handlerCount(), 0u);
    // Announces a change after the disconnect; the label has to keep "six", which shows that the
    // widget is no longer reached.
    vm->setTitle("seven");
    EXPECT_EQ(LevelText(root)->text(), "six");
    Platform::DestroyImmediate(root);
}

TEST_F(ViewHost, AnObjectWithoutContainerIsHostedUnboundWithItsLine) {
    auto* plain = Platform::GameObject::Create("Plain");
    auto view = View::CreateView(plain);
    // No frame is run here: without a container there is nothing to wait for, so the task must
    // already be done on return.
    EXPECT_TRUE(view->Initialize("Plain", "g", View::State::Fixing)->isDone());
    // The missing container is reported in the log and not by an exception, and the host stays
    // usable with a null controller.
    EXPECT_EQ(view->ViewController, nullptr);
    EXPECT_TRUE(log.Contains("Prefab Plain has not ViewContainer Component.."));
    EXPECT_EQ(view->ViewController.get(), nullptr);
    // A controller built directly has no host View, which is the case where GUID() falls back to
    // an empty string.
    ViewController bare;
    EXPECT_EQ(bare.GUID(), "");
}

TEST_F(ViewHost, TheListsOfferWhatABindingCanNameAndNothingElse) {
    Platform::GameObject* root = Make();
    ASSERT_NE(root, nullptr);
    Platform::GameObject* level = root->transform()->Find("Level")->gameObject();
    Platform::GameObject* buy = root->transform()->Find("Buy")->gameObject();

    const auto viewPaths = Resolve::GetAllViewPaths(level);
    EXPECT_TRUE(Has(viewPaths, "Platform.Text/text : String"));
    // The binding components themselves are never offered.
    for (const auto& p : viewPaths) EXPECT_EQ(p.find("MemberBinding"), std::string::npos) << p;

    const auto modelPaths = Resolve::GetAllViewModelPaths();
    EXPECT_TRUE(Has(modelPaths, "HostTest.HostModel/Level : Int32"));
    EXPECT_TRUE(Has(modelPaths, "HostTest.HostModel/Title : String"));
    EXPECT_FALSE(Has(modelPaths, "HostTest.HostModel/Hidden : Int32"));  // not marked
    // Filtered by the widget property's type.
    const auto strings = Resolve::GetAllViewModelPaths(typeid(std::string));
    EXPECT_TRUE(Has(strings, "HostTest.HostModel/Title : String"));
    EXPECT_FALSE(Has(strings, "HostTest.HostModel/Level : Int32"));
    // Item templates name the same properties with a "ListTemplate@" prefix, which sets them apart
    // from screen-wide paths.
    EXPECT_TRUE(Has(Resolve::GetListItemAllViewModelPaths(),
                    "ListTemplate@HostTest.HostModel/Level : Int32"));

    EXPECT_TRUE(
        Has(Resolve::GetAllConvertMethodPaths(), "Framework.Core.DataConvertor/IntToLvString"));
    EXPECT_TRUE(Has(Resolve::GetBindableEventPaths(buy), "Platform.Button/onClick"));
    // The label object carries a text and a member binding, neither of which has an event to
    // offer.
    EXPECT_TRUE(Resolve::GetBindableEventPaths(level).empty());

    // Only the member names are gathered, because the three handlers differ in signature and not
    // in class.
    std::vector<std::string> handlers;
    for (const auto& m :
         Resolve::GetViewModelBindingEvents(*ClassRegistry::Global().Find<HostView>()))
        handlers.push_back(m.Member);
    EXPECT_TRUE(Has(handlers, "OnBuy"));
    EXPECT_TRUE(Has(handlers, "OnItem"));
    EXPECT_FALSE(Has(handlers, "NotAHandler"));

    EXPECT_TRUE(Has(Resolve::GetAllViews(), "HostTest.HostView"));
    EXPECT_TRUE(Has(Resolve::GetAllViewModels(), "HostTest.HostModel"));
    const auto* text = ClassRegistry::Global().Find("Platform.Text");
    // Takes the text's registered base class, so the checks below have a real parent and child
    // pair to compare.
    const auto* graphic = text ? text->base() : nullptr;
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(Resolve::IsBaseTypeEquals(*text, *text));
    // The relation has a direction: a text counts as its base, but the base does not count as a
    // text.
    EXPECT_TRUE(Resolve::IsBaseTypeEquals(*text, *graphic));
    EXPECT_FALSE(Resolve::IsBaseTypeEquals(*graphic, *text));
    Platform::DestroyImmediate(root);
}

// The choice lists start empty and are filled on request, which is why emptiness is checked before
// some of the calls. Nothing is connected in this test; the components are used straight from the
// instantiated tree.
TEST_F(ViewHost, TheBindingComponentsFillTheirAuthoringChoices) {
    Platform::GameObject* root = Make();
    ASSERT_NE(root, nullptr);
    auto* container = root->GetComponent<ViewControllerContainer>();
    container->GetPaths();
    EXPECT_TRUE(Has(container->ViewControllerClasses, "HostTest.HostView"));
    auto* source = root->GetComponent<ViewModelDataSource>();
    EXPECT_TRUE(source->ViewModelClasses.empty());
    source->CheckPaths();
    EXPECT_TRUE(Has(source->ViewModelClasses, "HostTest.HostModel"));

    // Asking for the abstract base finds the one-way binding, the only member binding on that
    // object.
    auto* member =
        root->transform()->Find("Level")->gameObject()->GetComponent<MemberBindingAbstract>();
    EXPECT_TRUE(member->ViewPaths.empty());
    member->GetPaths();
    EXPECT_TRUE(Has(member->ViewPaths, "Platform.Text/text : String"));
    // A text shows strings: an int needs a converter.
    EXPECT_TRUE(Has(member->ModelPaths, "HostTest.HostModel/Title : String"));
    // Title matches the text's type directly. Level would need converting, so it is missing from
    // the plain choices, while IntToString is offered among the converters.
    EXPECT_FALSE(Has(member->ModelPaths, "HostTest.HostModel/Level : Int32"));
    EXPECT_TRUE(Has(member->ModelConvertMethods, "Framework.Core.DataConvertor/IntToString"));
    EXPECT_FALSE(member->IsNeedDataConverter());
    EXPECT_FALSE(member->IsDisplayConverter());
    EXPECT_FALSE(member->IsHideViewPath());
    // Pointing the binding at an integer property while the widget still takes a string is what
    // turns both converter answers from false to true.
    member->ViewModelPath = "HostTest.HostModel/Level : Int32";
    EXPECT_TRUE(member->IsNeedDataConverter());
    EXPECT_TRUE(member->IsDisplayConverter());

    auto* event = root->transform()->Find("Buy")->gameObject()->GetComponent<EventBinding>();
    event->GetPaths();
    EXPECT_TRUE(Has(event->ViewEvents, "Platform.Button/onClick"));
    EXPECT_TRUE(Has(event->ViewModelMethods, "HostTest.HostView/OnBuy"));
    // The event binding's own list applies the same signature filter as the handler listing tested
    // above.
    EXPECT_FALSE(Has(event->ViewModelMethods, "HostTest.HostView/NotAHandler"));
    Platform::DestroyImmediate(root);
}

}  // namespace
}  // namespace ViewHostTest
