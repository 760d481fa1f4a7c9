/*
 * Keeps widget properties and view-model properties in step and ties widget events to actions.
 * Both ends of a member binding must be set before PrepareSync and Watch, which read them; from
 * then on a change of the watched property runs SyncFromViewModel, through the typed copy if there
 * is one and the boxed one otherwise. Destroying a binding detaches it from its view model. The
 * registrations at the end let templates create the components and fill their fields by name.
 */
#include "shell/ui/viewmodel/BindingComponents.h"

#include "containers/GLog.h"
#include "platform/core/Transform.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/TypedSync.h"

namespace Framework::Core {

using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// Member bindings

void MemberBindingAbstract::PrepareSync() {
    // Assigning null when an end is missing also drops a copy made for earlier ends.
    typedSync_ = ViewProp && ViewModelProp ? MakeTypedSync(*ViewModelProp, *ViewProp) : nullptr;
}

void MemberBindingAbstract::SyncFromViewModel() {
    // A view model dropped by a restart leaves the binding inert: the widget keeps what it shows.
    if (!ViewProp || !ViewModelProp || !ViewModelProp->PropertyOwner) return;
    try {
        // The early return keeps the boxed copy from writing the widget a second time.
        if (typedSync_) return typedSync_();
        ViewProp->SetValue(ViewModelProp->GetValue());
    } catch (const std::exception& e) {
        // A std::exception from a getter or setter stops here, so one failing binding does not
        // unwind into whoever changed the property.
        GLog::LogException(e);
    }
}

void MemberBindingAbstract::SyncFromView() {
    if (!ViewProp || !ViewModelProp || !ViewModelProp->PropertyOwner) return;
    try {
        ViewModelProp->SetValue(ViewProp->GetValue());
    } catch (const std::exception& e) {
        GLog::LogException(e);
    }
}

void MemberBindingAbstract::Watch(const ViewModelPtr& vm) {
    // Detaching comes before the null test: Watch(nullptr) just detaches, and watching twice does
    // not leave two handlers behind.
    Unwatch();
    if (!vm || !ViewModelProp) return;
    watched_ = vm;
    // The handler captures `this`, so it has to be removed before the binding goes away; OnDestroy
    // does so through Unwatch.
    watchToken_ =
        vm->AddPropertyWatcher(ViewModelProp->PropertyName, [this] { SyncFromViewModel(); });
}

void MemberBindingAbstract::Unwatch() {
    // The view model is held weakly and may already be gone, in which case there is no handler to
    // remove. Resetting both fields makes a second call do nothing.
    if (auto vm = watched_.lock()) vm->RemoveHandler(watchToken_);
    watched_.reset();
    watchToken_ = 0;
}

void MemberBindingAbstract::OnDestroy() {
    // The watcher goes first, then the subclass hook runs, which in a two-way binding drops the
    // widget event watcher.
    Unwatch();
    OnBindingDestroy();
}

// ---------------------------------------------------------------------------------------------
// Event bindings

void EventBinding::InitEventWatcher(WidgetEventAttribute::Action action) {
    auto event = DataBindingTypeResolve::MakeViewDataBindingEvent(gameObject(), ViewEvent);
    if (!event) {
        // On a first call that fails, watcher_ stays null: IsEventValid returns false and
        // SetEventAction does nothing.
        GLog::LogErrorFormat("Can not parse bound event: {0}.", ViewEvent);
        return;
    }
    watcher_ = std::make_unique<EventWatcher>(std::move(*event), std::move(action));
}

void EventBinding::SetEventAction(WidgetEventAttribute::Action action) {
    if (watcher_) watcher_->SetEventAction(std::move(action));
}

// ---------------------------------------------------------------------------------------------
// Container

bool ViewControllerContainer::IsViewModelKeyRepeated() const {
    // Compares each pair once and skips null references. With [A, null, A] the pair (0, 2) gives
    // true; [null, null] gives false.
    for (size_t i = 0; i < ViewModels.size(); ++i)
        for (size_t j = i + 1; j < ViewModels.size(); ++j)
            if (ViewModels[i].get() && ViewModels[i] == ViewModels[j]) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Registrations (templates create these components by name and set their fields)

// Templates name these components in the container's lists.
const bool kBindingReferences = [] {
    ::UI::FieldTypes::RegisterReference<ViewModelDataSource>();
    ::UI::FieldTypes::RegisterReference<EventBinding>();
    ::UI::FieldTypes::RegisterReference<MemberBindingAbstract>();
    ::UI::FieldTypes::RegisterArray<Platform::Ref<ViewModelDataSource>>();
    ::UI::FieldTypes::RegisterArray<Platform::Ref<EventBinding>>();
    ::UI::FieldTypes::RegisterArray<Platform::Ref<MemberBindingAbstract>>();
    // The value only gives the lambda a variable to initialise, so the registrations run during
    // static initialisation.
    return true;
}();

CLIENT_CLASS(ViewModelDataSource, "Framework.Core.ViewModelDataSource", void) {
    c.Mark(::UI::ComponentClass::Of<ViewModelDataSource>());
    c.Property("ViewModelPath", &ViewModelDataSource::ViewModelPath);
}
CLIENT_CLASS(MemberBindingAbstract, "Framework.Core.MemberBindingAbstract", void) {
    // Only the stored texts and flags are registered; the resolved ends and the watcher are
    // connection state and stay out of templates.
    c.Property("IsListTemplate", &MemberBindingAbstract::IsListTemplate);
    c.Property("ViewPath", &MemberBindingAbstract::ViewPath);
    c.Property("IsDataConvert", &MemberBindingAbstract::IsDataConvert);
    c.Property("DataConverterMethodPath", &MemberBindingAbstract::DataConverterMethodPath);
    c.Property("ViewModelPath", &MemberBindingAbstract::ViewModelPath);
    c.Property("NotInitFromViewModel", &MemberBindingAbstract::NotInitFromViewModel);
}
CLIENT_CLASS(MemberBindingOneWay, "Framework.Core.MemberBindingOneWay", MemberBindingAbstract) {
    c.Mark(::UI::ComponentClass::Of<MemberBindingOneWay>());
}
CLIENT_CLASS(MemberBindingTwoWay, "Framework.Core.MemberBindingTwoWay", MemberBindingAbstract) {
    c.Mark(::UI::ComponentClass::Of<MemberBindingTwoWay>());
    c.Property("EventPath", &MemberBindingTwoWay::EventPath);
}
CLIENT_CLASS(EventBinding, "Framework.Core.EventBinding", void) {
    c.Mark(::UI::ComponentClass::Of<EventBinding>());
    c.Property("IsListTemplate", &EventBinding::IsListTemplate);
    c.Property("ViewEvent", &EventBinding::ViewEvent);
    c.Property("ViewModelMethod", &EventBinding::ViewModelMethod);
}
CLIENT_CLASS(ViewControllerContainer, "Framework.Core.ViewControllerContainer", void) {
    c.Mark(::UI::ComponentClass::Of<ViewControllerContainer>());
    c.Property("ViewControllerClass", &ViewControllerContainer::ViewControllerClass);
    c.Property("ViewModels", &ViewControllerContainer::ViewModels);
    c.Property("EventBindings", &ViewControllerContainer::EventBindings);
    c.Property("MemberBindings", &ViewControllerContainer::MemberBindings);
}

}  // namespace Framework::Core
