/*
 * Joins a screen's widgets to its view models. BindingViewModels fills the ViewModels map, and
 * DataBindingConnect then wires events and members, looking models up through GetViewModel, before
 * it hands over to the list, tab and array steps. Screen-wide and list-item member bindings
 * resolve their ends differently but finish through the same ResolveConverter and Attach. A
 * failure is logged and costs only the binding concerned. Event watchers hold raw pointers to the
 * controller, so DataBindingDisconnect has to run while controller and container still exist.
 */
#include "shell/ui/viewmodel/ViewController.h"

#include "shell/ui/viewmodel/View.h"

#include <algorithm>

#include "containers/GLog.h"
#include "shell/ui/viewmodel/CollectionSources.h"

namespace Framework::Core {

using Qk::GLog;

// No members are registered here, but the registration itself matters: CreateViewController looks
// this base up and refuses every class name when it is not found.
CLIENT_CLASS(ViewController, "Framework.Core.ViewController", void) {}

// ---------------------------------------------------------------------------------------------
// View models of a controller

void ViewController::BindingViewModels(const ViewControllerContainer* container) {
    if (!container) return;
    for (const auto& source : container->ViewModels) {
        ViewModelDataSource* s = source.get();
        if (!s) continue;
        ViewModelPtr vm;
        // ReceiveViewModel throws for an unknown class or one that is not a view model. Swallowing
        // the exception leaves vm null, so both cases end in the log line below and the remaining
        // sources are still fetched.
        try {
            vm = ViewModelManager::Instance().ReceiveViewModel(s->ViewModelPath);
        } catch (const std::exception&) {
        }
        if (!vm) {
            GLog::LogErrorFormat("Can not find ViewModel {0}.", s->ViewModelPath);
            continue;
        }
        // Assignment rather than emplace: a path listed twice simply stores the registry's one
        // instance again, and an entry put there earlier under the same key is replaced.
        ViewModels[s->ViewModelPath] = std::move(vm);
    }
}

ViewModelPtr ViewController::GetViewModel(const std::string& key) {
    // The controller's own map wins, so a model added through AddViewModel hides the registry's
    // instance of the same key for this screen.
    if (auto it = ViewModels.find(key); it != ViewModels.end()) return it->second;
    try {
        // This is more than a lookup: the registry creates and initialises the model when it does
        // not have it yet.
        return ViewModelManager::Instance().ReceiveViewModel(key);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ViewController::AddViewModel(const std::string& key, ViewModelPtr viewModel) {
    // emplace leaves an existing entry untouched and reports false, so after the exception the
    // first model is still the one in use.
    if (!ViewModels.emplace(key, std::move(viewModel)).second)
        throw InvalidOperationError("An item with the same key has already been added: " + key);
}

// ---------------------------------------------------------------------------------------------
// Connecting

bool MakeViewModelDataBindingEvent(ViewController& controller, EventBinding& binding) {
    // Only the member part of the path is used for the search; the class part is not compared with
    // the controller's class. "HostTest.HostView/OnBuy" therefore binds whatever instance method
    // called OnBuy this controller has.
    auto path = ParseMethodPath(binding.ViewModelMethod);
    if (!path) return false;
    auto self = InstanceRef::Of(&controller);
    const MethodInfo* method = nullptr;
    if (self)
        for (auto& m : self.classInfo()->Methods())
            if (!m.isStatic && m.name == path->member) {
                // The first instance method with the name is taken and parameters are not
                // compared, so among overloads the order of Methods() decides.
                method = &m;
                break;
            }
    if (!method) {
        GLog::LogErrorFormat("Can not find Method: {0},{1} in ViewController.", binding.name(),
                             binding.ViewModelMethod);
        return false;
    }
    // The method may be registered on a base class, and its invoker expects a pointer to that
    // class. Passing the controller's own address unadjusted would be wrong wherever the base sits
    // at another offset.
    void* target = self.classInfo()->Upcast(self.get(), *method->owner);
    binding.TargetMethod = method;
    // The watcher keeps the raw target and owns nothing, so it must be gone before the controller
    // is. DataBindingDisconnect sees to that through OnBindingDestroy.
    binding.InitEventWatcher([method, target](const EventArg& arg) {
        // A handler declared exactly as void(const EventArg&) is called directly. Any other
        // signature goes through the reflective call, with the argument boxed as a single Value.
        if (auto* typed = method->Typed<void, const EventArg&>()) {
            (*typed)(target, arg);
        } else {
            Value v = arg;
            method->invoke(target, std::span<Value>(&v, 1));
        }
    });
    return true;
}

void ViewController::DataBindingConnect(const ViewControllerContainer* container) {
    if (!container) return;
    // Order: event bindings, member bindings, recycling lists, tabs, arrays, non-recycling lists.
    for (const auto& ref : container->EventBindings) {
        EventBinding* binding = ref.get();
        // Template bindings have no item to act on at this point, so the screen-wide pass leaves
        // them out; ConnectMembers applies the same test.
        if (!binding || binding->IsListTemplate) continue;
        if (!MakeViewModelDataBindingEvent(*this, *binding))
            GLog::LogErrorFormat("Make view model binding event {0} failed..",
                                 binding->ViewModelMethod);
    }
    ConnectMembers(*container);
    BindingListViewAndViewModels(*container);
    BindingTabViewAndViewModels(*container);
    BindingArrayViewAndViewModels(*container);
    BindingNoLoopListViewAndViewModels(*container);
}

void ViewController::ConnectMembers(const ViewControllerContainer& container) {
    // One bad binding is logged and skipped: the bindings after it still connect.
    for (MemberBindingAbstract* b : CollectOwnBelow<MemberBindingAbstract>(container))
        if (!b->IsListTemplate) (void)ConnectMember(*b);
}

namespace {
// The converter (when the binding converts) and the two-way event: the steps that screen-wide
// and item bindings share once their ends are resolved. False when the converter is missing.
bool ResolveConverter(MemberBindingAbstract& b) {
    // Needs b.ViewModelProp to be set, which both callers ensure. The flag is cleared on the
    // component itself, so a two-way binding stays unconverted on later passes too.
    auto* twoWay = dynamic_cast<MemberBindingTwoWay*>(&b);
    if (twoWay) b.IsDataConvert = false;  // two-way bindings never convert
    if (!b.IsDataConvert) {
        b.ViewModelProp->ConvertMethod = nullptr;
        return true;
    }
    // An item binding keeps its ViewModelProp from one item to the next, so the converter is
    // resolved on the first pass and reused afterwards.
    if (!b.ViewModelProp->ConvertMethod)
        b.ViewModelProp->ConvertMethod =
            DataBindingTypeResolve::MakeViewModelDataBindingConvertMethod(
                b.DataConverterMethodPath);
    if (b.ViewModelProp->ConvertMethod) return true;
    GLog::LogErrorFormat("Cannot find convert method: {0}..", b.DataConverterMethodPath);
    return false;
}

// The order matters. The owner is set first because the sync reads through it, the first value is
// pushed before watching starts, and the view's event is hooked up last, so on a first attach the
// initial push cannot come back as a user edit.
void Attach(MemberBindingAbstract& b, const ViewModelPtr& vm) {
    b.ViewModelProp->PropertyOwner = BindingOwner::OfViewModel(vm);
    b.PrepareSync();
    // With NotInitFromViewModel set, the widget keeps its authored value until the property is
    // next announced.
    if (!b.NotInitFromViewModel) b.SyncFromViewModel();
    b.Watch(vm);
    auto* twoWay = dynamic_cast<MemberBindingTwoWay*>(&b);
    if (!twoWay) return;
    auto event =
        DataBindingTypeResolve::MakeViewDataBindingEvent(twoWay->gameObject(), twoWay->EventPath);
    // The model-to-view half is already working here, so a bad event path only costs the way back,
    // and ConnectMember still reports success.
    if (!event) {
        GLog::LogErrorFormat("Can not parse bound event: {0}.", twoWay->EventPath);
        return;
    }
    // The binding owns the watcher whose callback points back at it, and assigning a new watcher
    // destroys the one from an earlier attach.
    twoWay->watcher = std::make_unique<EventWatcher>(
        std::move(*event), [twoWay](const EventArg&) { twoWay->SyncFromView(); });
}
}  // namespace

bool ViewController::ConnectMember(MemberBindingAbstract& b) {
    // Both ends are resolved anew on every call, unlike in ConnectItemMember, so changed paths
    // take effect at the next connect.
    b.ViewProp = DataBindingTypeResolve::MakeViewDataBindingProperty(b.gameObject(), b.ViewPath);
    if (!b.ViewProp) {
        GLog::LogErrorFormat("View Path: {0},{1} error..", b.name(), b.ViewPath);
        return false;
    }
    b.ViewModelProp = DataBindingTypeResolve::MakeViewModelDataBindingProperty(b.ViewModelPath);
    if (!b.ViewModelProp) {
        GLog::LogErrorFormat("View Model Path: {0},{1} error..", b.name(), b.ViewModelPath);
        return false;
    }
    ViewModelPtr vm = GetViewModel(b.ViewModelProp->PropertyOwnerKey);
    if (!vm) {
        GLog::LogErrorFormat("View Model: {0},{1} error..", b.name(), b.ViewModelPath);
        return false;
    }
    if (!ResolveConverter(b)) return false;
    Attach(b, vm);
    return true;
}

bool ViewController::ConnectItemMember(MemberBindingAbstract& b, const ViewModelPtr& item) {
    // Cells are bound again and again as items change, so the resolved ends are kept on the
    // binding and path parsing happens only once per binding.
    if (!b.ViewProp) {
        b.ViewProp =
            DataBindingTypeResolve::MakeViewDataBindingProperty(b.gameObject(), b.ViewPath);
        if (!b.ViewProp) {
            GLog::LogErrorFormat("List template View Path: {0} {1} error..", b.name(), b.ViewPath);
            return false;
        }
    }
    if (!b.ViewModelProp) {
        b.ViewModelProp = DataBindingTypeResolve::MakeViewModelDataBindingProperty(b.ViewModelPath);
        if (!b.ViewModelProp) {
            GLog::LogErrorFormat("View Model {0} Path: {1} error..", b.name(), b.ViewModelPath);
            return false;
        }
    }
    // A template may hold bindings for several item classes: only this item's class binds.
    auto ref = InstanceRef::Of(item.get());
    // An item of another class is no error: the binding is left as it is and true is returned, so
    // nothing is logged.
    if (!ref || ref.classInfo()->fullName() != b.ViewModelProp->PropertyOwnerKey) return true;
    if (!ResolveConverter(b)) return false;
    Attach(b, item);
    return true;
}

void ViewController::DataBindingDisconnect(const ViewControllerContainer* container) {
    if (!container) return;
    // Watching stops before the binding is torn down, so an announcement can no longer reach a
    // binding that has lost its ends.
    for (auto* b : CollectAllBelow<MemberBindingAbstract>(*container)) {
        b->Unwatch();
        b->OnBindingDestroy();
    }
    for (auto* source : CollectOwnBelow<ViewModelDataSourceList>(*container)) {
        source->Unwatch();
        source->Detach();
        // Clearing the callback as well keeps the widget from asking for cells after its source is
        // detached; the non-recycling lists get the same treatment below.
        if (auto* view = source->ListView()) view->SetFillCell(nullptr);
    }
    for (auto* source : CollectOwnBelow<ViewModelDataSourceListNoLoop>(*container)) {
        source->Unwatch();
        source->Detach();
        if (auto* view = source->ListView()) view->SetCreateItem(nullptr);
    }
    for (auto* source : CollectAllBelow<ViewModelDataSourceTab>(*container)) source->Unwatch();
    for (auto* source : CollectAllBelow<ViewModelDataSourceArray>(*container)) source->Unwatch();
    for (auto* e : CollectAllBelow<EventBinding>(*container)) e->OnBindingDestroy();
}

std::string ViewController::GUID() const {
    return View ? View->GUID : std::string();
}

std::unique_ptr<ViewController> CreateViewController(const std::string& className) {
    const ClassInfo* cls = ClassRegistry::Global().Find(className);
    const ClassInfo* base = ClassRegistry::Global().Find<ViewController>();
    // Four cases share one log line: an unknown name, an unregistered base, a class that is not a
    // controller, and one that cannot be created.
    if (!cls || !base || !cls->IsA(*base) || !cls->canCreate()) {
        GLog::LogErrorFormat("Can not find ViewModel Type: {0}", className);
        return nullptr;
    }
    return cls->Create<ViewController>();
}

}  // namespace Framework::Core
