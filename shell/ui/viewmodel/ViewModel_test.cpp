// View models, their registry and the binding of a screen's widgets to them.
#include "shell/ui/viewmodel/ViewModel.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "shell/ui/viewmodel/BindingComponents.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Framework::Core {
namespace {

// ---------------------------------------------------------------------------------------------
// Fixture classes: a view model, two widgets and a controller

class ProfileModel : public ViewModel {
  public:
    // Level is plain stored state. It starts at 5, and the tests use that default to tell a fresh
    // instance from a changed one.
    int level() const { return level_; }
    void setLevel(int v) {
        // The field is stored before the announcement because handlers receive just the property
        // name and read the value back. Announcing first would hand them the old level.
        level_ = v;
        PropChanged("Level");
    }
    std::string nick() const { return nick_; }
    void setNick(std::string v) {
        nick_ = std::move(v);
        PropChanged("Nick");
    }
    // Computed on each read from both fields, so there is no setter and nothing here announces it.
    // With the defaults it gives "ann@5".
    std::string title() const { return nick_ + "@" + std::to_string(level_); }
    std::string badge() const { return "badge" + std::to_string(level_); }

  private:
    int level_ = 5;
    std::string nick_ = "ann";
};
CLIENT_CLASS(ProfileModel, "Test.ProfileModel", ViewModel) {
    // Level and Nick carry the plain binding mark, as their setters announce them by these exact
    // names. A name that differs from the string passed to PropChanged would leave its watchers
    // silent.
    c.Property("Level", &ProfileModel::level, &ProfileModel::setLevel).Mark(DataBindingAttribute{});
    c.Property("Nick", &ProfileModel::nick, &ProfileModel::setNick).Mark(DataBindingAttribute{});
    // The related mark lists the source properties in one comma-separated string. Title hangs on
    // both Level and Nick, Badge on Level alone, so the map built from the marks has Level leading
    // to Title and Badge, and Nick to Title.
    c.Property("Title", &ProfileModel::title).Mark(DataBindingRelatedAttribute{"Level, Nick"});
    c.Property("Badge", &ProfileModel::badge).Mark(DataBindingRelatedAttribute{"Level"});
}

// A model that nobody asks for by name. The mark below makes the registry's Initialize construct
// it, and the constructor counter makes that visible.
class EagerModel : public ViewModel {
  public:
    // Static, so it keeps growing across tests in the same process. Compare differences, not
    // absolute values.
    static inline int created = 0;
    EagerModel() { ++created; }
};
CLIENT_CLASS(EagerModel, "Test.EagerModel", ViewModel) {
    c.Mark(ViewModelInitializeAttribute{});
}

// A widget with a readable and writable text. The initial "authored" stands for text set in the
// editor, so a test can tell an untouched label from a bound one.
class Label : public Platform::Component {
  public:
    std::string text = "authored";
    // Counts setter calls, which also reveals a redundant write that leaves the text the same.
    int sets = 0;
    const std::string& getText() const { return text; }
    void setText(std::string v) {
        text = std::move(v);
        ++sets;
    }
};
CLIENT_CLASS(Label, "Test.Label", void) {
    c.Property("text", &Label::getText, &Label::setText);
}

// A widget that raises events. Writing the value property goes straight to the field and raises
// nothing, so a binding that updates the widget does not trigger its own change event.
class Input : public Platform::Component {
  public:
    std::string value;
    Platform::Event<std::string> onValueChanged;
    Platform::Event<> onSubmit;
    void Type(std::string v) {
        // The value is stored before the event fires, so a listener that reads the widget's
        // property sees the new text.
        value = v;
        onValueChanged.Invoke(v);
    }
};
CLIENT_CLASS(Input, "Test.Input", void) {
    c.Property("value", &Input::value);
    c.Mark(WidgetEventAttribute::Of("onValueChanged", &Input::onValueChanged));
    c.Mark(WidgetEventAttribute::Of("onSubmit", &Input::onSubmit));
}

class ProfileView : public ViewController {
  public:
    std::vector<std::string> calls;
    // Records how many arguments the event wrapper delivered, which tells onSubmit (0) from
    // onValueChanged (1).
    void OnSubmit(const EventArg& arg) { calls.push_back("submit/" + std::to_string(arg.count())); }
};
CLIENT_CLASS(ProfileView, "Test.ProfileView", ViewController) {
    c.Method("OnSubmit", &ProfileView::OnSubmit);
}

// ---------------------------------------------------------------------------------------------
// The registry and announcements

struct ViewModels : ::testing::Test {
    // The registry is a process-wide singleton, so each test restarts it to avoid inheriting
    // models changed by an earlier one.
    void SetUp() override { ViewModelManager::Instance().Initialize(); }
};

TEST_F(ViewModels, TheRegistryHandsOutOneInstancePerClassAndAFreshOneAfterARestart) {
    auto& registry = ViewModelManager::Instance();
    auto a = registry.GetViewModel<ProfileModel>();
    // Lookup by registered name and lookup by type must lead to the same object.
    auto b = registry.ReceiveViewModel("Test.ProfileModel");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_TRUE(a->isInited());
    // Moves the level off its default, so that the 5 read further down can only come from a new
    // instance.
    a->setLevel(9);
    registry.Initialize();
    auto fresh = registry.GetViewModel<ProfileModel>();
    // The test still holds the old instance here, so its address cannot have been reused and the
    // pointer comparison is meaningful.
    EXPECT_NE(fresh.get(), a.get());
    EXPECT_EQ(fresh->level(), 5);
    EXPECT_FALSE(a->isInited());  // the old instance was disposed
}

TEST_F(ViewModels, EagerClassesAreCreatedByInitializeAndUnknownNamesFail) {
    // SetUp has already run Initialize once, so the baseline is taken here and the second run must
    // add exactly one.
    const int before = EagerModel::created;
    ViewModelManager::Instance().Initialize();
    EXPECT_EQ(EagerModel::created, before + 1);
    EXPECT_NE(ViewModelManager::Instance().Find("Test.EagerModel"), nullptr);
    // Two different failures: an unregistered name is a missing member, while a registered class
    // that is not a view model, such as Test.Label, is a bad cast. Find reports the latter with
    // null instead of throwing.
    EXPECT_THROW(ViewModelManager::Instance().ReceiveViewModel("Test.NoSuchModel"),
                 MissingMemberError);
    EXPECT_THROW(ViewModelManager::Instance().ReceiveViewModel("Test.Label"), InvalidCastError);
    EXPECT_EQ(ViewModelManager::Instance().Find("Test.Label"), nullptr);
}

TEST_F(ViewModels, AnAnnouncementCarriesItsDependantsOneLevelDeepInCollectionOrder) {
    auto vm = ViewModelManager::Instance().GetViewModel<ProfileModel>();
    std::vector<std::string> heard;
    auto token = vm->AddPropChangedHandler([&](const std::string& n) { heard.push_back(n); });
    // Level gives Level, Title, Badge; Nick gives Nick, Title; Title has no dependants and gives
    // just itself. That makes the six entries expected below, with Title before Badge because it
    // is registered first.
    vm->PropChanged("Level");
    vm->PropChanged("Nick");
    vm->PropChanged("Title");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"Level", "Title", "Badge", "Nick", "Title", "Title"}));
    vm->RemoveHandler(token);
    heard.clear();
    vm->PropChanged("Level");  // no listener: nothing, no failure
    EXPECT_TRUE(heard.empty());
    // Dispose empties the dependency map and Initialize builds it again from the class marks, so a
    // disposed model can be brought back into use.
    vm->Dispose();
    EXPECT_TRUE(vm->propMaps().empty());
    vm->Initialize();
    EXPECT_EQ(vm->propMaps().at("Level"), (std::vector<std::string>{"Title", "Badge"}));
}

// ---------------------------------------------------------------------------------------------
// A bound screen

struct BoundScreen : ::testing::Test {
    // Declared first and therefore destroyed last, after the view, the model pointer and the log
    // capture are gone.
    Platform::Engine engine;
    Platform::LogCapture log;
    Platform::GameObject* root = nullptr;
    ViewControllerContainer* container = nullptr;
    std::unique_ptr<ProfileView> view;
    std::shared_ptr<ProfileModel> vm;

    void SetUp() override {
        ViewModelManager::Instance().Initialize();
        // This is the registry's shared instance, the same one the data source resolves by path,
        // so setters called on vm drive the bound widgets.
        vm = ViewModelManager::Instance().GetViewModel<ProfileModel>();
        root = Platform::GameObject::Create("ProfilePanel");
        container = root->AddComponent<ViewControllerContainer>();
        container->ViewControllerClass = "Test.ProfileView";
        auto* source = root->AddComponent<ViewModelDataSource>();
        source->ViewModelPath = "Test.ProfileModel";
        // The data source is listed on the container by hand; adding the component alone does not
        // put it there.
        container->ViewModels.push_back(source);
    }
    // Without a parent argument the child goes directly under the panel root.
    Platform::GameObject* Child(const char* name, Platform::GameObject* parent = nullptr) {
        auto* go = Platform::GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : root)->transform());
        return go;
    }
    // Adds a member binding to go and fills in its paths. The container is not told about it, so
    // bindings must be in the hierarchy before Connect runs.
    template <typename B = MemberBindingOneWay>
    B* Bind(Platform::GameObject* go, std::string viewPath, std::string vmPath,
            std::string converter = "") {
        auto* b = go->AddComponent<B>();
        b->ViewPath = std::move(viewPath);
        b->ViewModelPath = std::move(vmPath);
        // Must be read before the next line moves the converter away; afterwards the string could
        // be empty and conversion would be switched off.
        b->IsDataConvert = !converter.empty();
        b->DataConverterMethodPath = std::move(converter);
        return b;
    }
    void Connect() {
        auto created = CreateViewController(container->ViewControllerClass);
        // A fatal assertion in a helper returns from the helper alone, so the calling test carries
        // on with a null view.
        ASSERT_NE(created, nullptr);
        // Ownership passes from the base pointer to view. The downcast holds because SetUp fixed
        // the controller class to Test.ProfileView.
        view.reset(static_cast<ProfileView*>(created.release()));
        // The models are attached first, since connecting the members looks up their properties on
        // them.
        view->BindingViewModels(container);
        view->DataBindingConnect(container);
    }
};

TEST_F(BoundScreen, MembersFollowTheirPropertyThroughConvertersAndRelatedProperties) {
    auto* level = Child("Level")->AddComponent<Label>();
    Bind(level->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Level : Int32",
         "Framework.Core.DataConvertor/IntToLvString");
    auto* title = Child("Title")->AddComponent<Label>();
    Bind(title->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Title : String");
    auto* quiet = Child("Quiet")->AddComponent<Label>();
    Bind(quiet->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Nick : String")
        ->NotInitFromViewModel = true;
    // Connecting copies the current values into the widgets, except where NotInitFromViewModel is
    // set.
    Connect();
    EXPECT_EQ(level->text, "Lv.5");
    EXPECT_EQ(title->text, "ann@5");
    EXPECT_EQ(quiet->text, "authored");  // keeps its authored text until the first announcement

    // Announces Level, then Title and Badge. The quiet label watches Nick, so its setter count
    // stays 0.
    vm->setLevel(12);
    EXPECT_EQ(level->text, "Lv.12");
    EXPECT_EQ(title->text, "ann@12");  // Title depends on Level
    EXPECT_EQ(quiet->sets, 0);         // a change reaches only the bindings that watch it
    vm->setNick("bo");
    EXPECT_EQ(quiet->text, "bo");
    EXPECT_EQ(title->text, "bo@12");
    // One write from connecting and one from setLevel(12). The nick change adds none.
    EXPECT_EQ(level->sets, 2);
}

TEST_F(BoundScreen, ATwoWayBindingWritesWidgetChangesBackAndNeverConverts) {
    auto* input = Child("Nick")->AddComponent<Input>();
    // A converter is passed on purpose: Bind turns IsDataConvert on, and connecting has to turn it
    // off again for a two-way binding.
    auto* b = Bind<MemberBindingTwoWay>(input->gameObject(), "Test.Input/value : String",
                                        "Test.ProfileModel/Nick : String",
                                        "Framework.Core.DataConvertor/IntToLvString");
    b->EventPath = "Test.Input/onValueChanged";
    Connect();
    EXPECT_FALSE(b->IsDataConvert);
    EXPECT_EQ(input->value, "ann");
    // Typing raises onValueChanged, which carries the text into setNick. The later setNick("di")
    // checks the opposite direction.
    input->Type("cy");
    EXPECT_EQ(vm->nick(), "cy");
    vm->setNick("di");
    EXPECT_EQ(input->value, "di");
}

TEST_F(BoundScreen, ABadBindingIsLoggedAndTheBindingsAfterItStillConnect) {
    // Three bindings fail for different reasons: unknown widget class, unknown model property,
    // unknown converter. The good one is added last, so it connects only if none of the failures
    // ends the pass.
    auto* first = Child("Bad")->AddComponent<Label>();
    Bind(first->gameObject(), "Test.Missing/text : String", "Test.ProfileModel/Level : Int32");
    auto* second = Child("BadModel")->AddComponent<Label>();
    Bind(second->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Nope : Int32");
    auto* third = Child("BadConverter")->AddComponent<Label>();
    Bind(third->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Level : Int32",
         "Framework.Core.DataConvertor/NoSuchConverter");
    auto* good = Child("Good")->AddComponent<Label>();
    Bind(good->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Nick : String");
    Connect();
    EXPECT_TRUE(
        log.Has(Platform::LogLevel::Error, "View Path: Bad,Test.Missing/text : String error.."));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error,
                        "ViewModelClass: Test.ProfileModel/Nope : Int32 get property error."));
    EXPECT_TRUE(
        log.Has(Platform::LogLevel::Error,
                "Cannot find convert method: Framework.Core.DataConvertor/NoSuchConverter.."));
    EXPECT_EQ(first->text, "authored");
    EXPECT_EQ(good->text, "ann");
    // The surviving binding must also follow later changes, not just receive its initial value.
    vm->setNick("eve");
    EXPECT_EQ(good->text, "eve");
}

TEST_F(BoundScreen, EventBindingsCallTheControllerAndAMissingMethodLeavesTheEventUnconnected) {
    auto* input = Child("Submit")->AddComponent<Input>();
    auto* ok = input->gameObject()->AddComponent<EventBinding>();
    ok->ViewEvent = "Test.Input/onSubmit";
    ok->ViewModelMethod = "Test.ProfileView/OnSubmit";
    // The same controller method serves events of different arity, because the arguments arrive
    // wrapped in one EventArg.
    auto* typed = input->gameObject()->AddComponent<EventBinding>();
    typed->ViewEvent = "Test.Input/onValueChanged";
    typed->ViewModelMethod = "Test.ProfileView/OnSubmit";
    auto* missing = input->gameObject()->AddComponent<EventBinding>();
    missing->ViewEvent = "Test.Input/onSubmit";
    missing->ViewModelMethod = "Test.ProfileView/OnGone";
    // Unlike member bindings, event bindings are listed explicitly on the container here.
    container->EventBindings = {ok, typed, missing};
    Connect();
    input->onSubmit.Invoke();
    input->Type("x");
    // The missing binding shares onSubmit with ok, so an exact match on two entries also shows
    // that it added no call.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"submit/0", "submit/1"}));
    EXPECT_FALSE(missing->IsEventValid());
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error,
                        "Can not find Method: Submit,Test.ProfileView/OnGone in ViewController."));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error,
                        "Make view model binding event Test.ProfileView/OnGone failed.."));
}

TEST_F(BoundScreen, DisconnectingOrDestroyingThePanelRemovesEveryWatcher) {
    auto* level = Child("Level")->AddComponent<Label>();
    Bind(level->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Level : Int32",
         "Framework.Core.DataConvertor/IntToString");
    auto* input = Child("Nick")->AddComponent<Input>();
    Bind<MemberBindingTwoWay>(input->gameObject(), "Test.Input/value : String",
                              "Test.ProfileModel/Nick : String")
        ->EventPath = "Test.Input/onValueChanged";
    Connect();
    // One handler for each of the two bindings, the two-way one included.
    EXPECT_EQ(vm->handlerCount(), 2u);
    view->DataBindingDisconnect(container);
    view->DataBindingDisconnect(container);  // twice is harmless
    EXPECT_EQ(vm->handlerCount(), 0u);
    // The widget's own event listener must be gone as well, otherwise "zed" would reach the model.
    input->Type("zed");
    EXPECT_EQ(vm->nick(), "ann");

    // The models stay attached across a disconnect, so connecting again needs no new
    // BindingViewModels call.
    view->DataBindingConnect(container);
    EXPECT_EQ(vm->handlerCount(), 2u);
    // The panel goes without an explicit disconnect, so the bindings have to take their handlers
    // off the model, which outlives them.
    Platform::DestroyImmediate(root);
    EXPECT_EQ(vm->handlerCount(), 0u);
    vm->setLevel(3);  // nothing bound any more, nothing touched
}

TEST_F(BoundScreen, BindingsOfADroppedViewModelGoInertAndANestedScreenBindsItsOwnMembers) {
    auto* level = Child("Level")->AddComponent<Label>();
    Bind(level->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Level : Int32",
         "Framework.Core.DataConvertor/IntToString");
    auto* nested = Child("Nested");
    // A container of its own makes this subtree a separate screen, so the outer Connect must skip
    // the Inner label, which keeps "authored".
    nested->AddComponent<ViewControllerContainer>();
    auto* inner = Child("Inner", nested)->AddComponent<Label>();
    Bind(inner->gameObject(), "Test.Label/text : String", "Test.ProfileModel/Nick : String");
    Connect();
    EXPECT_EQ(inner->text, "authored");
    EXPECT_EQ(level->text, "5");

    // A weak pointer observes the model without keeping it alive. It expires only when the last
    // owner lets go, which shows that the bindings still in the panel do not own it.
    auto old = std::weak_ptr<ProfileModel>(vm);
    vm.reset();
    view.reset();
    ViewModelManager::Instance().Initialize();  // a restart drops the instance
    EXPECT_TRUE(old.expired());
    // The binding component is still alive under the panel while its model is gone, so a sync has
    // to cope with a missing source and leave the "5" alone.
    auto* b = level->gameObject()->GetComponent<MemberBindingAbstract>();
    b->SyncFromViewModel();  // the end reads nothing: no crash, no change
    EXPECT_EQ(level->text, "5");
    EXPECT_FALSE(b->isWatching());
}

}  // namespace
}  // namespace Framework::Core
