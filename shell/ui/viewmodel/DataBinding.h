#pragma once
// The resolved ends of bindings and their resolution from text paths. Every end is resolved once,
// when its panel binds: a class look-up by full name and a property (or method) look-up on it.
// An end holds its owner weakly (a widget through the engine's Ref, a view model through a weak
// pointer): once the owner is gone the end reads nothing and writes nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/viewmodel/BindingPath.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace Framework::Core {

class ViewController;

// What a binding end reads and writes: a widget component or a view model, held weakly.
class BindingOwner {
  public:
    BindingOwner() = default;
    static BindingOwner OfComponent(Platform::Component* component);
    static BindingOwner OfViewModel(const ViewModelPtr& vm);

    // The object as its own registered class, or null once it is gone.
    [[nodiscard]] void* self() const {
        if (component_.get()) return self_;
        if (isViewModel_ && !viewModel_.expired()) return self_;
        return nullptr;
    }
    const ClassInfo* classInfo() const { return cls_; }
    ViewModelPtr viewModel() const { return viewModel_.lock(); }
    bool isViewModel() const { return isViewModel_; }
    explicit operator bool() const { return self() != nullptr; }

  private:
    Platform::Ref<Platform::Component> component_;
    WeakViewModel viewModel_;
    bool isViewModel_ = false;
    void* self_ = nullptr;
    const ClassInfo* cls_ = nullptr;
};

class DataBindingProperty {
  public:
    DataBindingProperty() = default;
    // A widget end: the property looked up on the owner's class.
    DataBindingProperty(BindingOwner owner, std::string name);
    // A view-model end before its owner is known: the property looked up on the named class.
    DataBindingProperty(std::string key, std::string name, const PropertyInfo* property);

    // The property's value (empty without owner or property), passed through the converter.
    [[nodiscard]] Value GetValue() const;
    // Writes the property when it exists and the owner lives; no converter on this path.
    void SetValue(const Value& value) const;

    std::string PropertyOwnerKey;
    BindingOwner PropertyOwner;
    std::string PropertyName;
    const PropertyInfo* Property = nullptr;
    const MethodInfo* ConvertMethod = nullptr;
};

// A widget event resolved on one component.
struct BindableEvent {
    Platform::Ref<Platform::Component> Component;
    const WidgetEventAttribute* WidgetEvent = nullptr;
    std::string Name;
    void* self = nullptr;  // the component as the event's declaring class
};

// One connection to a widget event; disposing it (or destroying the watcher) removes the listener.
class EventWatcher {
  public:
    EventWatcher(BindableEvent event, WidgetEventAttribute::Action action);
    ~EventWatcher() { Dispose(); }
    EventWatcher(const EventWatcher&) = delete;
    EventWatcher& operator=(const EventWatcher&) = delete;
    // Re-targets the connection to another action.
    void SetEventAction(WidgetEventAttribute::Action action) { *action_ = std::move(action); }
    void Dispose();
    bool disposed() const { return disposed_; }

  private:
    BindableEvent event_;
    std::shared_ptr<WidgetEventAttribute::Action> action_;
    Platform::ListenerToken token_ = 0;
    bool disposed_ = false;
};

namespace DataBindingTypeResolve {
// The first component of the object whose class full name is the path's class and whose class has
// the property; none for a malformed path or when no component qualifies.
[[nodiscard]] std::optional<DataBindingProperty> MakeViewDataBindingProperty(
    Platform::GameObject* object, std::string_view viewPath);
// The view-model end (no owner yet); logs "ViewModelClass: <path> get property error." when the
// class (or its bases, before ViewModel) lacks the property.
[[nodiscard]] std::optional<DataBindingProperty> MakeViewModelDataBindingProperty(
    std::string_view viewModelPath);
// The static converter method of the path; null for a bad path or class.
[[nodiscard]] const MethodInfo* MakeViewModelDataBindingConvertMethod(std::string_view path);
// The widget event of the path on the object (the component found by its class full name).
[[nodiscard]] std::optional<BindableEvent> MakeViewDataBindingEvent(Platform::GameObject* object,
                                                                    std::string_view eventPath);
// The named event of the component; logs when the component has none of that name.
[[nodiscard]] std::optional<BindableEvent> GetBoundEvent(std::string_view eventName,
                                                         Platform::Component* component);
}  // namespace DataBindingTypeResolve

// Registered value converters (class "Framework.Core.DataConvertor", static methods).
struct DataConvertor {};

}  // namespace Framework::Core
