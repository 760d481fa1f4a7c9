#pragma once
// View controllers: the "View" of a screen. A panel creates its controller by the class name its
// container names, fetches the screen's view models into it, and connects the bindings below the
// container; destroying the panel disconnects them.
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shell/framework/FrameworkObject.h"
#include "shell/ui/viewmodel/BindingComponents.h"
#include "shell/ui/viewmodel/ListBinding.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Framework::Core {

class View;
class ViewModelDataSourceTab;
class ViewModelDataSourceArray;

class ViewController : public FrameworkObject {
  public:
    Platform::Ref<Platform::GameObject> UIObj;
    // The host when a View runs the controller; null when a panel does.
    Framework::Core::View* View = nullptr;
    std::unordered_map<std::string, ViewModelPtr> ViewModels;

    // Fetches the view models the container names into ViewModels; logs
    // "Can not find ViewModel <path>." for one the registry cannot give.
    void BindingViewModels(const ViewControllerContainer* container);
    // Event bindings, then member bindings (list, tab and array sources follow them).
    void DataBindingConnect(const ViewControllerContainer* container);
    void DataBindingDisconnect(const ViewControllerContainer* container);

    // From ViewModels, else from the registry (without adding it); none when neither has it.
    [[nodiscard]] ViewModelPtr GetViewModel(const std::string& key);
    // InvalidOperationError for a key already present.
    void AddViewModel(const std::string& key, ViewModelPtr viewModel);

    void Show() { OnShow(); }
    void Hide() { OnHide(); }
    void Closing() { OnClose(); }
    TaskPtr Open() { return OnOpen(); }
    // The host View's id, or "" without a host.
    std::string GUID() const;

    // Lists bound to list-valued properties (recycling and non-recycling widgets).
    void BindingListViewAndViewModels(const ViewControllerContainer& container);
    void BindingList(ViewModelDataSourceList& source);
    void BindingNoLoopListViewAndViewModels(const ViewControllerContainer& container);
    void BindingNoLoopList(ViewModelDataSourceListNoLoop& source);
    // Tab strips and fixed arrays bound to list-valued properties: one tab or item per element.
    void BindingTabViewAndViewModels(const ViewControllerContainer& container);
    void FillTabItems(ViewModelDataSourceTab& source);
    void BindingArrayViewAndViewModels(const ViewControllerContainer& container);
    void FillArrayItems(ViewModelDataSourceArray& source);
    // Binds one cell to the list's item at `index` (nothing when that is not a view model).
    void OnListViewFillCellFunc(Platform::GameObject* cell, int index, const BindableList& list);

  protected:
    TaskPtr OnInitialize() override { return Task::Completed(); }
    void OnDispose() override { ViewModels.clear(); }
    virtual TaskPtr OnOpen() { return Task::Completed(); }
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnClose() {}

  private:
    void ConnectMembers(const ViewControllerContainer& container);
    // Binds one member binding to the screen's view models; false (logged) when it cannot.
    bool ConnectMember(MemberBindingAbstract& binding);
    // Binds one member binding of a list item template to the item; false (logged) when its
    // paths do not resolve.
    bool ConnectItemMember(MemberBindingAbstract& binding, const ViewModelPtr& item);
    template <typename Source>
    bool ResolveListSource(Source& source, const ViewModelPtr& item);
    // Resolves the source's property and owner (the item when the property is the item's) and
    // watches it with `rebind`; false (logged) when either is missing.
    bool ResolveSource(ViewModelDataSourceTemplate& source, const ViewModelPtr& item,
                       std::function<void()> rebind);
};

// Connects one event binding to the controller method it names; false (and a log line) when the
// path is bad or the controller has no such method.
[[nodiscard]] bool MakeViewModelDataBindingEvent(ViewController& controller, EventBinding& binding);

// Creates a controller of the registered class (null and a log line when the class is unknown or
// not a controller).
[[nodiscard]] std::unique_ptr<ViewController> CreateViewController(const std::string& className);

}  // namespace Framework::Core
