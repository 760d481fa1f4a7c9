#pragma once
// The binding components that object templates carry: the screen's container (controller class,
// view-model sources, event and member bindings) and the bindings on the widgets' objects. Their
// fields are the texts stored in the template; their resolved ends are cached on connecting.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "shell/ui/viewmodel/DataBinding.h"

namespace Framework::Core {

class ViewController;

// A view model a screen uses: its class full name.
class ViewModelDataSource : public Platform::Component {
  public:
    std::string ViewModelPath;

    // Authoring: the view-model class names offered for ViewModelPath. GetPaths fills the list;
    // CheckPaths refreshes it (fills it when it is empty).
    std::vector<std::string> ViewModelClasses;
    void GetPaths();
    void CheckPaths();
};

// Base of the member bindings: one widget property bound to one view-model property.
class MemberBindingAbstract : public Platform::Component {
  public:
    MemberBindingAbstract() = default;
    // A copy carries the texts only: ends are resolved and watchers chained when its panel binds.
    MemberBindingAbstract(const MemberBindingAbstract& o)
        : Platform::Component(o),
          IsListTemplate(o.IsListTemplate),
          ViewPath(o.ViewPath),
          IsDataConvert(o.IsDataConvert),
          DataConverterMethodPath(o.DataConverterMethodPath),
          ViewModelPath(o.ViewModelPath),
          NotInitFromViewModel(o.NotInitFromViewModel) {}
    bool IsListTemplate = false;
    std::string ViewPath;
    bool IsDataConvert = false;
    std::string DataConverterMethodPath;
    std::string ViewModelPath;
    bool NotInitFromViewModel = false;

    std::optional<DataBindingProperty> ViewProp;
    std::optional<DataBindingProperty> ViewModelProp;

    // Writes the view-model end's value into the widget end (nothing when an end is missing).
    void SyncFromViewModel();
    // Builds the typed copy of the view-model end into the widget end once both owners are set
    // (the boxed copy serves the types it does not cover).
    void PrepareSync();
    // Writes the widget end's value into the view-model end.
    void SyncFromView();

    // Chains the watcher into the view model (replacing an earlier one).
    void Watch(const ViewModelPtr& vm);
    // Removes the watcher from its view model, if both still exist.
    void Unwatch();
    // Runs when the component is destroyed and when its panel disconnects.
    virtual void OnBindingDestroy() {}
    bool isWatching() const { return watchToken_ != 0 && !watched_.expired(); }

    // Authoring: the widget paths of this object, the view-model paths whose type fits the widget
    // property (list-item paths for a list template) and the converters, as choices.
    std::vector<std::string> ViewPaths;
    std::vector<std::string> ModelPaths;
    std::vector<std::string> ModelConvertMethods;
    virtual void GetPaths();
    // Whether the authoring view hides the widget path (never, for these bindings).
    [[nodiscard]] virtual bool IsHideViewPath() const { return false; }
    // The two ends' types differ, so the value needs a converter.
    [[nodiscard]] bool IsNeedDataConverter() const;
    // Whether the authoring view shows the converter: one is needed or set.
    [[nodiscard]] bool IsDisplayConverter() const;

  protected:
    void OnDestroy() override;

  private:
    WeakViewModel watched_;
    ViewModel::Token watchToken_ = 0;
    std::function<void()> typedSync_;
};

class MemberBindingOneWay : public MemberBindingAbstract {};

// Also writes widget changes back; never converts.
class MemberBindingTwoWay : public MemberBindingAbstract {
  public:
    MemberBindingTwoWay() = default;
    // A copy (a template instantiated) carries the texts, never the connection.
    MemberBindingTwoWay(const MemberBindingTwoWay& o)
        : MemberBindingAbstract(o), EventPath(o.EventPath) {}
    std::string EventPath;
    std::unique_ptr<EventWatcher> watcher;
    // Authoring: the widget events of this object, for EventPath.
    std::vector<std::string> EventPaths;
    void GetPaths() override;
    void OnBindingDestroy() override { watcher.reset(); }

  protected:
    void Awake() override { IsDataConvert = false; }
};

// A widget event bound to a controller method.
class EventBinding : public Platform::Component {
  public:
    EventBinding() = default;
    // A copy (a template instantiated) carries the texts, never the connection.
    EventBinding(const EventBinding& o)
        : Platform::Component(o),
          IsListTemplate(o.IsListTemplate),
          ViewEvent(o.ViewEvent),
          ViewModelMethod(o.ViewModelMethod) {}
    bool IsListTemplate = false;
    std::string ViewEvent;
    std::string ViewModelMethod;
    const MethodInfo* TargetMethod = nullptr;

    // Connects the widget event with the action; logs "Can not parse bound event: <path>." when
    // it does not resolve.
    void InitEventWatcher(WidgetEventAttribute::Action action);
    void SetEventAction(WidgetEventAttribute::Action action);
    [[nodiscard]] bool IsEventValid() const { return watcher_ && !watcher_->disposed(); }

    // Authoring: the widget events of this object and the handlers of the screen's controller
    // (the nearest container at or above this object).
    std::vector<std::string> ViewEvents;
    std::vector<std::string> ViewModelMethods;
    void GetPaths();
    void OnBindingDestroy() { watcher_.reset(); }

  protected:
    void OnDestroy() override { OnBindingDestroy(); }

  private:
    std::unique_ptr<EventWatcher> watcher_;
};

// The declarative description of a screen on its template's root.
class ViewControllerContainer : public Platform::Component {
  public:
    std::string ViewControllerClass;
    std::vector<Platform::Ref<ViewModelDataSource>> ViewModels;
    std::vector<Platform::Ref<EventBinding>> EventBindings;
    std::vector<Platform::Ref<MemberBindingAbstract>> MemberBindings;
    // Authoring: the controller class names offered for ViewControllerClass.
    std::vector<std::string> ViewControllerClasses;
    void GetPaths();

    [[nodiscard]] bool IsViewControllerClassNull() const { return ViewControllerClass.empty(); }
    [[nodiscard]] bool IsViewModelKeyRepeated() const;
};

// Components of type T of the container's own screen: depth-first in child order, inactive ones
// included, never entering an object that carries a container of its own (a nested screen).
template <typename T>
void CollectOwnBelow(const Platform::Transform* t, bool isRoot, std::vector<T*>& out) {
    Platform::GameObject* go = t->gameObject();
    if (!isRoot && go->GetComponent<ViewControllerContainer>()) return;
    for (auto* c : go->GetComponents<T>()) out.push_back(c);
    for (const Platform::Transform* child : t->children()) CollectOwnBelow(child, false, out);
}
template <typename T>
std::vector<T*> CollectOwnBelow(const ViewControllerContainer& container) {
    std::vector<T*> out;
    CollectOwnBelow(container.transform(), true, out);
    return out;
}
// Every component of type T below the container's object, nested screens included.
template <typename T>
std::vector<T*> CollectAllBelow(const ViewControllerContainer& container) {
    return container.gameObject()->GetComponentsInChildren<T>(true);
}

}  // namespace Framework::Core
