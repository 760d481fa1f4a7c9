/*
 * Binds list-valued view-model properties to list widgets and each shown cell to its item. The
 * screen entry points collect the sources, ResolveListSource finds the property and its owner and
 * watches it, and BindingList or BindingNoLoopList then attaches to the list's change handler,
 * gives the widget its fill callback and runs OnListChanged for the first fill. The widget calls
 * back into OnListViewFillCellFunc, which binds events, members and nested lists, the last through
 * the same resolve and bind steps. A source must be resolved before it is bound, since CurrentList
 * returns nothing without a property and an owner.
 */
#include "shell/ui/viewmodel/ListBinding.h"

#include "containers/GLog.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/CollectionSources.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Framework::Core {

using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// Data sources

void ViewModelDataSourceTemplate::Watch(const ViewModelPtr& vm, std::function<void()> action) {
    // Dropping the earlier watch first keeps a source at one watcher at most, and leaves it with
    // none when the model is null or the path is unresolved.
    Unwatch();
    if (!vm || !ViewModelProp) return;
    watched_ = vm;
    token_ = vm->AddPropertyWatcher(ViewModelProp->PropertyName, std::move(action));
}

void ViewModelDataSourceTemplate::Unwatch() {
    // The model is held weakly, so one that has died needs no removal, and a second Unwatch finds
    // nothing to do.
    if (auto vm = watched_.lock()) vm->RemoveHandler(token_);
    watched_.reset();
    token_ = 0;
}

BindableList ListSourceBase::CurrentList() const {
    if (!ViewModelProp || !ViewModelProp->PropertyOwner) return {};
    // The next call overwrites current_, so a BindableList from an earlier call may point at a
    // freed list when the property makes a new one per read.
    current_ = ViewModelProp->GetValue();
    return BindableListOf(current_);
}

// A list has one change handler. The sources bound to it share this chain, installed as that
// handler: the handler the list had before (kept, called first) and one entry per source. An
// entry goes when its source detaches or is gone, so the chain keeps its length however often
// the list property is announced or cells are refilled.
struct ListHandlerChain {
    struct Entry {
        // Serves as an identity to compare with; the chain does not dereference it.
        const ListSourceBase* source;
        // The source's onChanged_ is the lasting owner of the callback, so resetting that makes
        // this entry expire.
        std::weak_ptr<std::function<void()>> call;
    };
    std::function<void()> before;
    std::vector<Entry> entries;

    void Remove(const ListSourceBase* source) {
        std::erase_if(entries, [&](const Entry& e) { return e.source == source; });
    }
};

namespace {
// The list's handler: calls the chain. A call may attach or detach sources of the same list, so
// it walks a copy; an entry detached meanwhile is skipped, its callback being released.
struct ChainCall {
    std::shared_ptr<ListHandlerChain> chain;
    void operator()() const {
        // A callback may replace the list's handler and so destroy this very object; the local
        // reference keeps the chain alive, and nothing below touches the member.
        std::shared_ptr<ListHandlerChain> keep = chain;
        if (keep->before) keep->before();
        // Strong copies are gathered before the first call runs, so entries may grow or shrink
        // during the walk, and a callback that replaces its own entry does not destroy the
        // function being executed.
        std::vector<std::shared_ptr<std::function<void()>>> calls;
        calls.reserve(keep->entries.size());
        for (const auto& e : keep->entries)
            if (auto f = e.call.lock()) calls.push_back(std::move(f));
        for (const auto& f : calls) (*f)();
        std::erase_if(keep->entries, [](const auto& e) { return e.call.expired(); });
    }
};

// The chain installed in the list, installed now if the list's handler is another one.
std::shared_ptr<ListHandlerChain> ChainOf(IObservableEvent& list) {
    // The type test finds our own handler. An empty handler, or one set from outside after a chain
    // was installed, gives null, and a new chain is then wrapped around it.
    if (const auto* call = list.ChangedHandler().target<ChainCall>()) return call->chain;
    auto chain = std::make_shared<ListHandlerChain>();
    // Must be read before SetChangedHandler overwrites it; an empty one is fine, as the call tests
    // for it.
    chain->before = list.ChangedHandler();
    list.SetChangedHandler(ChainCall{chain});
    return chain;
}
}  // namespace

void ListSourceBase::Attach(const BindableList& list, std::function<void()> onChanged) {
    if (!list) {
        Detach();
        return;
    }
    std::shared_ptr<ListHandlerChain> chain = ChainOf(*list.events);
    auto call = std::make_shared<std::function<void()>>(std::move(onChanged));
    // The same chain means the same list is announced again. Replacing the entry in place keeps
    // the calling order and the length: 2000 announcements still leave one entry for this source.
    if (chain == chain_.lock()) {
        for (auto& e : chain->entries)
            if (e.source == this) {
                e.call = call;
                onChanged_ = std::move(call);
                return;
            }
    } else {
        Detach();
    }
    // Reached after joining another list's chain, or when this chain holds no entry for the
    // source.
    chain->entries.push_back({this, call});
    chain_ = chain;
    onChanged_ = std::move(call);
}

void ListSourceBase::Detach() {
    // The list's handler owns the chain, so the lock fails once the list is gone and there is
    // nothing to leave.
    if (auto chain = chain_.lock()) chain->Remove(this);
    chain_.reset();
    onChanged_.reset();  // a call under way skips it too
}

void ListSourceBase::OnDestroy() {
    // The list callback and the property watcher both capture the source by reference, so both
    // must go before it is destroyed.
    Detach();
    ViewModelDataSourceTemplate::OnDestroy();
}

namespace {
template <typename I>
I* FindOnObject(const Platform::GameObject* go) {
    // The interfaces are not component types themselves, so each component is cross-cast; the
    // first that implements the interface wins.
    for (const auto& c : go->components())
        if (auto* view = dynamic_cast<I*>(c.get())) return view;
    return nullptr;
}
}  // namespace

ViewModelDataSourceList::~ViewModelDataSourceList() = default;

IBindableListView* ViewModelDataSourceList::ListView() const {
    if (auto* own = FindOnObject<IBindableListView>(gameObject())) return own;
    // Made once and kept, because BindingList's fill callback captures the returned pointer and
    // later calls must reach the same adapter.
    if (!adapter_)
        if (auto* view = gameObject()->GetComponent<Platform::RecyclingListView>())
            adapter_ = std::make_unique<::UI::RecyclingListBindingAdapter>(view);
    return adapter_.get();
}

IBindableNoLoopList* ViewModelDataSourceListNoLoop::ListView() const {
    return FindOnObject<IBindableNoLoopList>(gameObject());
}

void ViewModelDataSourceList::OnListChanged() {
    BindableList list = CurrentList();
    IBindableListView* view = ListView();
    if (!list || !view) return;
    // The count and refresh type are copied out before the widget is touched: filling cells calls
    // CurrentList again, which replaces the value this list is seen through.
    const int count = list.list->Count();
    const auto type = list.events->RefreshType();
    // A changed count must reach the widget before any refill, and the refresh type then picks the
    // position. Going from 3 items to 4 with Refresh sets the total to 4 and fills the shown cells
    // in place; RefreshToEnd would show the end instead. With an unchanged count, RefreshToBegin
    // and RefreshToEnd are not told apart from Refresh.
    if (count != view->totalCount()) {
        view->SetTotalCount(count);
        switch (type) {
            case ObservableRefreshType::RefreshToBegin:
                view->RefillCells(0);
                break;
            case ObservableRefreshType::Refresh:
                view->RefreshShownCells();
                break;
            case ObservableRefreshType::RefreshToEnd:
                view->RefillCellsFromEnd();
                break;
            case ObservableRefreshType::RefreshStartIndex:
                view->RefillCells(list.events->StartIndex());
                break;
        }
    } else if (type == ObservableRefreshType::RefreshStartIndex) {
        view->RefillCells(list.events->StartIndex());
    } else if (!mIsListViewFilled) {
        // The count branch above leaves this flag alone. After a change from 0 to 100 items, the
        // first plain notification at 100 refills from item 0, and later ones refresh in place.
        mIsListViewFilled = true;
        view->RefillCells(0);
    } else {
        view->RefreshShownCells();
    }
    OnListChangedEvent.Invoke();
}

void ViewModelDataSourceListNoLoop::OnListChanged() {
    BindableList list = CurrentList();
    IBindableNoLoopList* view = ListView();
    if (!list || !view) return;
    // The total goes first because NewItem creates items up to it.
    view->SetTotalCount(list.list->Count());
    view->NewItem();
    OnListChangedEvent.Invoke();
}

ViewModelPtr ItemViewModel(const BindableList& list, int index) {
    // An index equal to the count is already outside: a list of 3 accepts 0 to 2.
    if (!list || index < 0 || index >= list.list->Count()) return nullptr;
    std::shared_ptr<void> held = list.list->SharedElement(index);
    if (!held) return nullptr;
    // Elements arrive as untyped pointers, so the registry's class for the element type does the
    // cast; an unregistered type yields no item.
    const ClassInfo* cls = ClassRegistry::Global().Find(list.list->SharedElementType());
    ViewModel* vm = cls ? cls->Cast<ViewModel>(held.get()) : nullptr;
    // Shares ownership with the element while pointing at its ViewModel part, whose address may
    // differ from the element's own.
    return vm ? ViewModelPtr(held, vm) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The screen's lists

bool ViewController::ResolveSource(ViewModelDataSourceTemplate& source, const ViewModelPtr& item,
                                   std::function<void()> rebind) {
    source.ViewModelProp =
        DataBindingTypeResolve::MakeViewModelDataBindingProperty(source.ViewModelPath);
    if (!source.ViewModelProp) {
        GLog::LogErrorFormat("View Model Path: {0} error..", source.ViewModelPath);
        return false;
    }
    ViewModelPtr owner;
    // An item whose class name equals the path's owner key supplies the property itself;
    // otherwise, and for screen lists that pass no item, the owner is looked up by that key.
    auto ref = InstanceRef::Of(item.get());
    if (ref && ref.classInfo()->fullName() == source.ViewModelProp->PropertyOwnerKey)
        owner = item;
    else
        owner = GetViewModel(source.ViewModelProp->PropertyOwnerKey);
    if (!owner) {
        GLog::LogErrorFormat("View Model: {0} error..", source.ViewModelPath);
        return false;
    }
    // The owner is set before watching starts, because the rebind action reads the list through
    // it.
    source.ViewModelProp->PropertyOwner = BindingOwner::OfViewModel(owner);
    // Assigning a new list object to the property binds the widget to it.
    source.Watch(owner, std::move(rebind));
    return true;
}

template <typename Source>
bool ViewController::ResolveListSource(Source& source, const ViewModelPtr& item) {
    // The action captures the controller and the source by reference. The source unwatches when
    // destroyed; the controller has to outlive the watch.
    if constexpr (std::is_same_v<Source, ViewModelDataSourceList>)
        return ResolveSource(source, item, [this, &source] { BindingList(source); });
    else
        return ResolveSource(source, item, [this, &source] { BindingNoLoopList(source); });
}

void ViewController::BindingListViewAndViewModels(const ViewControllerContainer& container) {
    for (auto* source : CollectOwnBelow<ViewModelDataSourceList>(container)) {
        // Template sources live inside cells and need an item, so they are left to
        // OnListViewFillCellFunc.
        if (source->IsListTemplate || !ResolveListSource(*source, nullptr)) continue;
        BindingList(*source);
    }
}

void ViewController::BindingNoLoopListViewAndViewModels(const ViewControllerContainer& container) {
    for (auto* source : CollectOwnBelow<ViewModelDataSourceListNoLoop>(container)) {
        if (source->IsListTemplate || !ResolveListSource(*source, nullptr)) continue;
        BindingNoLoopList(*source);
    }
}

namespace {
// "ViewModel <object>, <path> getValue is null.." when the property holds no list.
bool HasList(const ListSourceBase& source, const BindableList& list) {
    if (list) return true;
    GLog::Log("ViewModel " + source.name() + ", " + source.ViewModelPath + " getValue is null..");
    return false;
}
}  // namespace

void ViewController::BindingList(ViewModelDataSourceList& source) {
    BindableList list = source.CurrentList();
    // A missing list ends the binding here, but the watch set while resolving stays and tries
    // again when the property is announced.
    if (!HasList(source, list)) return;
    source.Attach(list, [&source] { source.OnListChanged(); });
    if (IBindableListView* view = source.ListView()) {
        // Installed before OnListChanged below, or the first fill would run without it. The list
        // is read anew at every fill, so a cell gets its item from the list the property holds
        // then.
        view->SetFillCell([this, &source, view](Platform::GameObject* cell, int index) {
            BindableList now = source.CurrentList();
            if (now) {
                // Under RefreshStartIndex the start index is the requested position, so filling
                // must not overwrite it. Otherwise the shown range is recorded: five cells
                // scrolled to item 10 give start 10 and end 14.
                if (now.events->RefreshType() != ObservableRefreshType::RefreshStartIndex)
                    now.events->SetStartIndex(view->firstShownIndex());
                now.events->SetEndIndex(view->lastShownIndex());
            }
            OnListViewFillCellFunc(cell, index, now);
        });
    }
    source.OnListChanged();
}

void ViewController::BindingNoLoopList(ViewModelDataSourceListNoLoop& source) {
    BindableList list = source.CurrentList();
    if (!HasList(source, list)) return;
    source.Attach(list, [&source] { source.OnListChanged(); });
    if (IBindableNoLoopList* view = source.ListView()) {
        // No shown range is recorded here, unlike for the recycling list.
        view->SetCreateItem([this, &source](Platform::GameObject* item, int index) {
            OnListViewFillCellFunc(item, index, source.CurrentList());
        });
    }
    source.OnListChanged();
}

// ---------------------------------------------------------------------------------------------
// One cell

bool MakeListViewModelDataBindingEvent(ViewController& controller, EventBinding& binding, int index,
                                       const ViewModelPtr& item) {
    // Only the member part of the path is used; the method is searched in the controller's own
    // class, whatever class the path names.
    auto path = ParseMethodPath(binding.ViewModelMethod);
    if (!path) return false;
    auto self = InstanceRef::Of(&controller);
    const MethodInfo* method = nullptr;
    // Without an item or a registered controller class no search takes place, and the failure is
    // logged as a method not found.
    if (self && item)
        for (auto& m : self.classInfo()->Methods())
            if (!m.isStatic && m.name == path->member) {
                method = &m;
                break;
            }
    if (!method) {
        GLog::LogErrorFormat("Can not find Method: {0} in ViewController.",
                             binding.ViewModelMethod);
        return false;
    }
    // The method may belong to a base class, so the controller pointer is adjusted to the part
    // that declares it.
    void* target = self.classInfo()->Upcast(self.get(), *method->owner);
    binding.TargetMethod = method;
    // The action must not keep a removed item alive. The index, by contrast, is fixed here: after
    // an insertion further up, the cell reports its old index until it is filled again.
    WeakViewModel weakItem = item;
    auto action = [method, target, index, weakItem](const EventArg& arg) {
        ViewModelPtr it = weakItem.lock();
        if (!it) return;  // the item is gone: the event reaches nothing
        // Read when the event fires, not when it is bound. The controller method must match:
        // (index, item, arg) for an item with a nested list, (index, arg) otherwise, so tapping
        // cell 2 passes 2 with or without its item.
        if (it->IsHaveNestList) {
            Value args[] = {Value(index), Value(it), Value(arg)};
            method->invoke(target, args);
        } else {
            Value args[] = {Value(index), Value(arg)};
            method->invoke(target, args);
        }
    };
    // A binding already connected to its event only has its action swapped, so refilling a
    // recycled cell does not subscribe again.
    if (binding.IsEventValid())
        binding.SetEventAction(action);
    else
        binding.InitEventWatcher(action);
    return true;
}

void ViewController::OnListViewFillCellFunc(Platform::GameObject* cell, int index,
                                            const BindableList& list) {
    ViewModelPtr item = ItemViewModel(list, index);
    if (!cell || !item) return;  // the cell keeps what it showed
    // Runs at every fill, before any binding reads the item.
    item->Initialize();

    for (auto* binding : RetriveOf<EventBindingRetrive>(cell).RetriveAll(false)) {
        if (!binding->IsListTemplate) continue;
        // A failed event binding is logged and the rest still connect, unlike the member bindings
        // below.
        if (!MakeListViewModelDataBindingEvent(*this, *binding, index, item))
            GLog::LogErrorFormat("Make view model binding event {0} failed..",
                                 binding->ViewModelMethod);
    }

    auto members = RetriveOf<MemberBindingAbstractRetrive>(cell).RetriveAll(false);
    // A separate pass, because the next loop may stop early; bindings after the failing one would
    // otherwise still follow the previous item and write its values into this cell.
    for (auto* b : members)
        if (b->IsListTemplate) b->Unwatch();  // detached from the item the cell showed before
    for (auto* b : members) {
        // Bindings not marked as templates connect without the item.
        const bool ok = b->IsListTemplate ? ConnectItemMember(*b, item) : ConnectMember(*b);
        if (!ok) break;  // an unresolvable template binding stops this cell
    }

    for (auto* nested : RetriveOf<ViewModelDataSourceListRetrive>(cell).RetriveAll(false)) {
        if (!nested->IsListTemplate) continue;
        // Resolving can fail before it reaches Watch, which would leave the watcher on the
        // previous item's property in place.
        nested->Unwatch();
        // BindingList moves the source from the previous item's list to the new one and fills the
        // inner cells, which come back through this function with the inner items.
        if (ResolveListSource(*nested, item)) BindingList(*nested);
    }
    for (auto* nested : RetriveOf<ViewModelDataSourceListNoLoopRetrive>(cell).RetriveAll(false)) {
        if (!nested->IsListTemplate) continue;
        nested->Unwatch();
        if (ResolveListSource(*nested, item)) BindingNoLoopList(*nested);
    }
}

// ---------------------------------------------------------------------------------------------
// Registrations

CLIENT_CLASS(ViewModelDataSourceTemplate, "Framework.Core.ViewModelDataSourceTemplate", void) {
    c.Property("ViewModelPath", &ViewModelDataSourceTemplate::ViewModelPath);
    c.Property("TemplatePath", &ViewModelDataSourceTemplate::TemplatePath);
}
CLIENT_CLASS(ListSourceBase, "Framework.Core.ListSourceBase", ViewModelDataSourceTemplate) {
    c.Property("IsListTemplate", &ListSourceBase::IsListTemplate);
    // Marked as a widget event so that an event binding can name it in its ViewEvent path; both
    // list sources inherit it.
    c.Mark(WidgetEventAttribute::Of("OnListChangedEvent", &ListSourceBase::OnListChangedEvent));
}
CLIENT_CLASS(ViewModelDataSourceList, "Framework.Core.ViewModelDataSourceList", ListSourceBase) {
    // The two concrete sources carry the component mark; their bases are registered just to share
    // properties and the event.
    c.Mark(::UI::ComponentClass::Of<ViewModelDataSourceList>());
}
CLIENT_CLASS(ViewModelDataSourceListNoLoop, "Framework.Core.ViewModelDataSourceListNoLoop",
             ListSourceBase) {
    c.Mark(::UI::ComponentClass::Of<ViewModelDataSourceListNoLoop>());
}

}  // namespace Framework::Core
