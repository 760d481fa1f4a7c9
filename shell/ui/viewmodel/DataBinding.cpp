/*
 * Resolves binding ends from text paths, reads and writes through them, connects listeners to
 * widget events and registers the standard converters. A path is parsed, its class matched by full
 * name, and its member looked up among registered properties, methods or event marks. Property
 * ends keep a raw object pointer beside a weak owner, and each access asks the owner first.
 * View-model ends come out with a class name but no owner, and give no values until one is set.
 * Paths that cannot be resolved give an empty result, in some cases with a logged error.
 */
#include "shell/ui/viewmodel/DataBinding.h"

#include <cstdint>

#include "containers/GLog.h"
#include "platform/text/CompositeFormat.h"
#include "platform/text/DecimalText.h"

namespace Framework::Core {

using Qk::GLog;

namespace {
ClassRegistry& Registry() {
    return ClassRegistry::Global();
}

const ClassInfo* ViewModelBase() {
    // The look-up runs on the first call only, so ViewModel has to be registered by then.
    static const ClassInfo* base = Registry().Find<ViewModel>();
    return base;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Owners and ends

BindingOwner BindingOwner::OfComponent(Platform::Component* component) {
    BindingOwner o;
    auto ref = InstanceRef::Of(component);
    // Without an instance reference the result is a default owner: no class, a null self(), and
    // false when tested.
    if (!ref) return o;
    o.component_ = component;
    // Stored as the object's own registered class, which is the starting point Upcast needs when a
    // property belongs to a base.
    o.self_ = ref.get();
    o.cls_ = ref.classInfo();
    return o;
}

BindingOwner BindingOwner::OfViewModel(const ViewModelPtr& vm) {
    BindingOwner o;
    auto ref = InstanceRef::Of(vm.get());
    if (!ref) return o;
    o.viewModel_ = vm;
    // Directs self() to the weak pointer's expiry, since component_ stays null for a view model.
    o.isViewModel_ = true;
    o.self_ = ref.get();
    o.cls_ = ref.classInfo();
    return o;
}

DataBindingProperty::DataBindingProperty(BindingOwner owner, std::string name)
    : PropertyOwner(std::move(owner)), PropertyName(std::move(name)) {
    // Uses the member because the parameter has already been moved from. An unknown name leaves
    // Property null, which turns later reads and writes into no-ops.
    if (PropertyOwner.classInfo()) Property = PropertyOwner.classInfo()->FindProperty(PropertyName);
}

DataBindingProperty::DataBindingProperty(std::string key, std::string name,
                                         const PropertyInfo* property)
    : PropertyOwnerKey(std::move(key)), PropertyName(std::move(name)), Property(property) {}

Value DataBindingProperty::GetValue() const {
    void* self = PropertyOwner.self();
    // A dead owner, an unresolved property and an unreadable one all give an empty Value, and the
    // converter is not run on it.
    if (!self || !Property || !Property->canRead()) return {};
    // The getter expects the address of the class that declares the property, which can differ
    // from self when that is a base class.
    void* as = PropertyOwner.classInfo()->Upcast(self, *Property->owner);
    Value v = Property->getter(as);
    if (!ConvertMethod) return v;
    return ConvertMethod->invoke(nullptr, std::span<Value>(&v, 1));
}

void DataBindingProperty::SetValue(const Value& value) const {
    void* self = PropertyOwner.self();
    if (!self || !Property || !Property->canWrite()) return;
    Property->setter(PropertyOwner.classInfo()->Upcast(self, *Property->owner), value);
}

// ---------------------------------------------------------------------------------------------
// Event connections

EventWatcher::EventWatcher(BindableEvent event, WidgetEventAttribute::Action action)
    : event_(std::move(event)),
      action_(std::make_shared<WidgetEventAttribute::Action>(std::move(action))) {
    // With nothing to listen to, the watcher starts out disposed, so Dispose never calls remove
    // with a token that was not handed out.
    if (!event_.Component.get() || !event_.WidgetEvent) {
        disposed_ = true;
        return;
    }
    // The listener reads the current action, so SetEventAction re-targets it; a failing action is
    // logged and never reaches the widget that fired.
    std::weak_ptr<WidgetEventAttribute::Action> weak = action_;
    // Capturing the weak pointer keeps the widget from prolonging the action's life: once the
    // watcher is destroyed, the lock fails and the call does nothing. The locked copy holds the
    // action while it runs, even if it destroys the watcher.
    token_ = event_.WidgetEvent->add(event_.self, [weak](const EventArg& arg) {
        auto action = weak.lock();
        if (!action || !*action) return;
        try {
            (*action)(arg);
        } catch (const std::exception& e) {
            GLog::LogException(e);
        }
    });
}

void EventWatcher::Dispose() {
    if (disposed_) return;
    // Set first, so the destructor's call after an explicit Dispose returns at once. If the
    // component is gone, event_.self no longer points to a live object and the removal is skipped.
    disposed_ = true;
    if (event_.Component.get()) event_.WidgetEvent->remove(event_.self, token_);
}

// ---------------------------------------------------------------------------------------------
// Resolution

namespace DataBindingTypeResolve {

std::optional<DataBindingProperty> MakeViewDataBindingProperty(Platform::GameObject* object,
                                                               std::string_view viewPath) {
    if (!object) return std::nullopt;
    auto path = ParsePropertyPath(viewPath);
    if (!path) return std::nullopt;
    for (const auto& c : object->components()) {
        auto owner = BindingOwner::OfComponent(c.get());
        // Compares the component's own class name, so a component of a derived class does not
        // match a path that names its base.
        if (!owner.classInfo() || owner.classInfo()->fullName() != path->className) continue;
        if (!owner.classInfo()->FindProperty(path->member)) continue;
        return DataBindingProperty(std::move(owner), path->member);
    }
    return std::nullopt;
}

std::optional<DataBindingProperty> MakeViewModelDataBindingProperty(
    std::string_view viewModelPath) {
    auto path = ParsePropertyPath(viewModelPath);
    if (!path) return std::nullopt;
    const PropertyInfo* property = nullptr;
    if (const ClassInfo* cls = Registry().Find(path->className)) {
        // Climbs from the named class, so its own declaration wins over one of the same name in a
        // base. Properties declared on ViewModel itself are not found.
        for (const ClassInfo* c = cls; c && c != ViewModelBase(); c = c->base()) {
            for (auto& p : c->ownProperties())
                if (p.name == path->member) {
                    // The end keeps this address, so the registry's entries must stay where they
                    // are while bindings exist.
                    property = &p;
                    break;
                }
            if (property) break;
        }
    }
    // An unknown class and a missing property both end here with the same message, whereas a path
    // that cannot be parsed has already returned without a log.
    if (!property) {
        GLog::LogError("ViewModelClass: " + std::string(viewModelPath) + " get property error.");
        return std::nullopt;
    }
    // className becomes PropertyOwnerKey; PropertyOwner is still empty.
    return DataBindingProperty(path->className, path->member, property);
}

const MethodInfo* MakeViewModelDataBindingConvertMethod(std::string_view converterPath) {
    auto path = ParseMemberPath(converterPath);
    if (!path) return nullptr;
    const ClassInfo* cls = Registry().Find(path->className);
    if (!cls) return nullptr;
    // GetValue invokes the converter without an instance and with one value, so methods of the
    // right name but another shape are passed over.
    for (auto& m : cls->Methods())
        if (m.name == path->member && m.isStatic && m.arity() == 1) return &m;
    return nullptr;
}

std::optional<BindableEvent> GetBoundEvent(std::string_view eventName,
                                           Platform::Component* component) {
    // A null component or an empty name returns without a log; a failed look-up on a real
    // component is reported below.
    if (!component || eventName.empty()) return std::nullopt;
    auto ref = InstanceRef::Of(component);
    if (ref) {
        for (const WidgetEventAttribute* e : ref.classInfo()->FindMarks<WidgetEventAttribute>()) {
            if (e->name != eventName) continue;
            // The event's add and remove work on the component as its declaring class, so the
            // pointer is converted once here and kept. A mark whose class cannot be reached is
            // skipped and the search goes on.
            const ClassInfo* declaring = Registry().Find(e->declaringType);
            void* self = declaring ? ref.classInfo()->Upcast(ref.get(), *declaring) : nullptr;
            if (!self) continue;
            return BindableEvent{component, e, e->name, self};
        }
    }
    GLog::LogErrorFormat("Could not bind to event \"{0}\" on component \"{1}\".", eventName,
                         ref ? ref.classInfo()->fullName() : std::string("?"));
    return std::nullopt;
}

std::optional<BindableEvent> MakeViewDataBindingEvent(Platform::GameObject* object,
                                                      std::string_view eventPath) {
    if (!object) return std::nullopt;
    auto path = ParseMemberPath(eventPath);
    if (!path) return std::nullopt;
    for (const auto& c : object->components()) {
        auto ref = InstanceRef::Of(c.get());
        // The first component of the class decides: if it lacks the event, GetBoundEvent logs that
        // and no later component is tried.
        if (ref && ref.classInfo()->fullName() == path->className)
            return GetBoundEvent(path->member, c.get());
    }
    return std::nullopt;
}

}  // namespace DataBindingTypeResolve

// ---------------------------------------------------------------------------------------------
// Converters

CLIENT_CLASS(DataConvertor, "Framework.Core.DataConvertor", void) {
    // Adds the converter mark to each method registered below. Converter paths name them by
    // string, as in "Framework.Core.DataConvertor/IntToString", so a renamed method is no longer
    // found by existing paths.
    auto mark = [](auto&& builder) { builder.Mark(DataBindingConvertAttribute{}); };
    mark(c.StaticMethod("IntToString", [](int v) { return std::to_string(v); }));
    mark(c.StaticMethod("UIntToString", [](std::uint32_t v) { return std::to_string(v); }));
    mark(c.StaticMethod("LongToString", [](std::int64_t v) { return std::to_string(v); }));
    mark(c.StaticMethod("ULongToString", [](std::uint64_t v) { return std::to_string(v); }));
    mark(c.StaticMethod("FloatToString", [](float v) { return Platform::DecimalText(v); }));
    mark(c.StaticMethod("DoubleToString", [](double v) { return Platform::DecimalText(v); }));
    // Widened first, so the largest int gives the next number rather than overflowing.
    mark(c.StaticMethod("IntAddOneToString",
                        [](int v) { return std::to_string(static_cast<std::int64_t>(v) + 1); }));
    mark(c.StaticMethod("BoolToFloat", [](bool v) { return v ? 1.0f : 0.0f; }));
    // This and the next three put their text in front of the number as it stands: 5 gives "x5",
    // "-5", "+5" and "Lv.5".
    mark(c.StaticMethod("IntToXValueString", [](int v) { return "x" + std::to_string(v); }));
    mark(c.StaticMethod("IntToMinusValueString", [](int v) { return "-" + std::to_string(v); }));
    mark(c.StaticMethod("IntToPlusString", [](int v) { return "+" + std::to_string(v); }));
    mark(c.StaticMethod("IntToLvString", [](int v) { return "Lv." + std::to_string(v); }));
}

}  // namespace Framework::Core
