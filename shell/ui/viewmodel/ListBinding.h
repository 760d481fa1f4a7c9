#pragma once
// Lists bound to list-valued view-model properties: a data source on the list widget names the
// property; connecting the screen fills the widget with one cell per item and binds each cell to
// its item view model. A recycled cell is re-targeted to its new item (and detached from the old
// one) every time the widget fills it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/BindingComponents.h"

namespace Framework::Core {

// What the list binding needs of a recycling list widget (the widget implements it).
class IBindableListView {
  public:
    using FillCell = std::function<void(Platform::GameObject* cell, int index)>;
    virtual ~IBindableListView() = default;
    virtual int totalCount() const = 0;
    virtual void SetTotalCount(int count) = 0;
    virtual void RefillCells(int firstIndex) = 0;  // shows the list from this item on
    virtual void RefillCellsFromEnd() = 0;         // shows the list's end
    virtual void RefreshShownCells() = 0;          // fills the shown cells again in place
    virtual int firstShownIndex() const = 0;
    virtual int lastShownIndex() const = 0;
    virtual void SetFillCell(FillCell fill) = 0;  // null clears it
};

// What the list binding needs of a non-recycling list widget.
class IBindableNoLoopList {
  public:
    using CreateItem = std::function<void(Platform::GameObject* item, int index)>;
    virtual ~IBindableNoLoopList() = default;
    virtual void SetTotalCount(int count) = 0;
    virtual void NewItem() = 0;                         // makes exactly the wanted number of items
    virtual void SetCreateItem(CreateItem create) = 0;  // null clears it
};

// Base of the list data sources: the path of the list-valued property.
class ViewModelDataSourceTemplate : public Platform::Component {
  public:
    ViewModelDataSourceTemplate() = default;
    ViewModelDataSourceTemplate(const ViewModelDataSourceTemplate& o)
        : Platform::Component(o), ViewModelPath(o.ViewModelPath), TemplatePath(o.TemplatePath) {}
    std::string ViewModelPath;
    std::string TemplatePath;
    std::optional<DataBindingProperty> ViewModelProp;

    void Watch(const ViewModelPtr& vm, std::function<void()> action);
    void Unwatch();

  protected:
    void OnDestroy() override { Unwatch(); }

  private:
    WeakViewModel watched_;
    ViewModel::Token token_ = 0;
};

// The change handlers of the sources bound to one list (ListBinding.cpp).
struct ListHandlerChain;

// The bound list and its change callback, shared by both list sources.
class ListSourceBase : public ViewModelDataSourceTemplate {
  public:
    ListSourceBase() = default;
    ListSourceBase(const ListSourceBase& o)
        : ViewModelDataSourceTemplate(o), IsListTemplate(o.IsListTemplate) {}
    bool IsListTemplate = false;
    Platform::Event<> OnListChangedEvent;

    // The list the property holds now (empty when it holds none).
    [[nodiscard]] BindableList CurrentList() const;
    // Chains the change callback into the list's handler, after the handler the list had before
    // any source and those of the other sources. Each source keeps one entry: attaching again
    // replaces it (in place for the same list, else after leaving the earlier list).
    void Attach(const BindableList& list, std::function<void()> onChanged);
    // Takes the source's entry out of the list's handler.
    void Detach();

  protected:
    void OnDestroy() override;

  private:
    std::weak_ptr<ListHandlerChain> chain_;
    std::shared_ptr<std::function<void()>> onChanged_;
    // The value last read from the property: a list seen as a BindableList is not owned by it,
    // and a property may make a new list at each read (an empty one while nothing is open).
    mutable Value current_;
};

// A recycling list bound to a list of item view models.
class ViewModelDataSourceList : public ListSourceBase {
  public:
    ViewModelDataSourceList() = default;
    ViewModelDataSourceList(const ViewModelDataSourceList& o) : ListSourceBase(o) {}
    ~ViewModelDataSourceList() override;
    // The list widget on the source's object: one that implements the interface, else the
    // platform's recycling list view through an adapter.
    [[nodiscard]] IBindableListView* ListView() const;
    void OnListChanged();
    bool mIsListViewFilled = false;

  private:
    mutable std::unique_ptr<IBindableListView> adapter_;
};

// A non-recycling list bound to a list of item view models.
class ViewModelDataSourceListNoLoop : public ListSourceBase {
  public:
    [[nodiscard]] IBindableNoLoopList* ListView() const;
    void OnListChanged();
};

// The item view model at `index` of the list, or none (outside the list, or not a view model).
[[nodiscard]] ViewModelPtr ItemViewModel(const BindableList& list, int index);

}  // namespace Framework::Core
