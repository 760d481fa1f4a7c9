/*
 * Turns list-valued view-model properties into child objects, one tab or one array item per
 * element. A screen-wide pass collects the sources below a container, resolves each one, hands
 * over a callback that repeats the fill, and then fills once itself. A fill reads the current list
 * through ListOf, rebuilds or rebinds the children, and passes each child with its index and the
 * list to OnListViewFillCellFunc. The array fill chooses between prepared items, a pool and
 * template copies, and keeps ItemTransList as the record of what it shows.
 */
#include "shell/ui/viewmodel/CollectionSources.h"

#include "containers/GLog.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/widgets/InteractionWidgets.h"

namespace Framework::Core {

using Qk::GLog;

UI::TabView* ViewModelDataSourceTab::View() {
    // A view assigned beforehand wins over the one on the source's own object; if neither exists,
    // the search is repeated on the next call.
    if (!TabView) TabView = GetComponent<UI::TabView>();
    return TabView.get();
}

void ViewModelDataSourceTab::OnCloned(const Platform::CloneMap& map) {
    TabView = map.Map(TabView);
}

void ViewModelDataSourceArray::OnCloned(const Platform::CloneMap& map) {
    ItemTemplateGo = map.Map(ItemTemplateGo);
    ArrayPool = map.Map(ArrayPool);
    // Entries are replaced in place, because the item names are derived from their positions.
    for (auto& t : ItemTransList) t = map.Map(t);
}

namespace {
// The list the source's property holds now (empty when it holds none or no list).
BindableList ListOf(const ViewModelDataSourceTemplate& source) {
    // An owner that has been destroyed tests false here, so a late fill sees an empty list.
    if (!source.ViewModelProp || !source.ViewModelProp->PropertyOwner) return {};
    try {
        return BindableListOf(source.ViewModelProp->GetValue());
    } catch (const std::exception&) {
        return {};  // not a list: no items
    }
}

int CountOf(const BindableList& list) {
    return list ? list.list->Count() : 0;
}

// Destroys the active children at the end of the frame; inactive ones (a hidden template) stay.
void DestroyActiveChildren(Platform::Transform* parent) {
    for (Platform::Transform* child : parent->children())
        if (child->gameObject()->activeSelf()) Platform::Destroy(child->gameObject());
}

// An object waiting for destruction still has a live reference until the frame ends, so a null
// check alone would let a refill reuse it.
bool Gone(const Platform::Ref<Platform::RectTransform>& item) {
    return !item || item->gameObject()->isPendingDestroy();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Screen-wide passes

void ViewController::BindingTabViewAndViewModels(const ViewControllerContainer& container) {
    for (auto* source : CollectAllBelow<ViewModelDataSourceTab>(container)) {
        // A source that does not resolve is skipped and the loop goes on, so one bad path does not
        // keep the later sources from binding.
        if (!ResolveSource(*source, nullptr, [this, source] { FillTabItems(*source); })) continue;
        FillTabItems(*source);
    }
}

void ViewController::BindingArrayViewAndViewModels(const ViewControllerContainer& container) {
    for (auto* source : CollectAllBelow<ViewModelDataSourceArray>(container)) {
        if (!ResolveSource(*source, nullptr, [this, source] { FillArrayItems(*source); })) continue;
        FillArrayItems(*source);
    }
}

// ---------------------------------------------------------------------------------------------
// Tabs

void ViewController::FillTabItems(ViewModelDataSourceTab& source) {
    UI::TabView* view = source.View();
    if (!view) {
        GLog::LogErrorFormat("View Model Path: {0} has no tab view..", source.ViewModelPath);
        return;
    }
    const BindableList list = ListOf(source);
    const int count = CountOf(list);
    // The old tabs go before the template check, so an empty list leaves a cleared strip. A
    // template kept inside the strip survives only while it is inactive.
    DestroyActiveChildren(view->transform());
    view->TabButtons.clear();
    if (count > 0 && !view->TabTemplateGo) {
        GLog::LogErrorFormat("View Model Path: {0} has no tab template..", source.ViewModelPath);
        return;
    }
    for (int i = 0; i < count; ++i) {
        Platform::GameObject* go =
            Platform::Instantiate(view->TabTemplateGo.get(), view->transform(), false);
        // Needed for copies of a hidden template; a later refill also clears active children only.
        go->SetActive(true);
        go->SetName("tab_" + std::to_string(i));
        OnListViewFillCellFunc(go, i, list);
        auto* button = go->GetComponent<UI::TabButton>();
        if (!button) button = go->AddComponent<UI::TabButton>();
        // Off before joining the group, so that joining does not take the selection.
        button->SetIsOnWithoutNotify(false);
        button->SetGroup(view);
        button->TabIndex = i;
        // The group and TabIndex are set by now, so whatever reacts to the selection finds both.
        // With three elements the values are true, false, false.
        button->SetIsOn(i == 0);
        view->TabButtons.push_back(Platform::Ref<UI::TabButton>(button));
    }
}

// ---------------------------------------------------------------------------------------------
// Arrays

void ViewController::FillArrayItems(ViewModelDataSourceArray& source) {
    const BindableList list = ListOf(source);
    const int count = CountOf(list);
    Platform::Transform* under = source.transform();

    // Binds the listed items that are active, in order, renaming them unless told not to.
    auto rebindListed = [&](bool rename) {
        // pos counts list entries and gives the name, while index counts active items and picks
        // the element. With four entries and the second inactive, entries 1, 3 and 4 get elements
        // 0, 1 and 2.
        int index = 0;
        for (size_t pos = 0; pos < source.ItemTransList.size(); ++pos) {
            Platform::RectTransform* item = source.ItemTransList[pos].get();
            if (!item || !item->gameObject()->activeSelf()) continue;
            if (rename) item->gameObject()->SetName("Item" + std::to_string(pos + 1));
            OnListViewFillCellFunc(item->gameObject(), index++, list);
        }
    };
    auto append = [&](Platform::GameObject* go, int i) {
        go->SetName("Item" + std::to_string(i + 1));
        source.ItemTransList.push_back(Platform::Ref<Platform::RectTransform>(go->rectTransform()));
        OnListViewFillCellFunc(go, i, list);
    };

    // Prepared items take precedence over pool and template, and are neither created nor destroyed
    // here, whatever the list's length.
    if (source.HasInitData) {
        rebindListed(!source.DontModifyItemNameIfHasInitData);
    } else if (UI::UIArrayPool* pool = source.ArrayPool.get()) {
        // Walks a local copy, so that handing a child back cannot disturb the loop if the pool
        // moves it.
        const std::vector<Platform::Transform*> children = under->children();
        for (Platform::Transform* child : children)
            if (child->gameObject()->activeSelf()) pool->Free(child->gameObject());
        source.ItemTransList.clear();
        for (int i = 0; i < count; ++i) {
            Platform::GameObject* go = pool->GetObject();
            // An exhausted pool ends the fill early: the items placed so far stay, and OnFillArray
            // still fires.
            if (!go) break;
            go->SetActive(true);
            go->transform()->SetParent(under, false);
            append(go, i);
        }
    } else {
        // Reuse needs one live entry per element. Three items and three new elements are rebound
        // in place; two elements, or one destroyed item, cause all to be made again.
        bool reuse = static_cast<int>(source.ItemTransList.size()) == count;
        for (const auto& item : source.ItemTransList)
            if (Gone(item)) reuse = false;
        if (reuse) {
            rebindListed(true);
        } else {
            DestroyActiveChildren(under);
            source.ItemTransList.clear();
            // There is no return after the log: the loop condition stops any copying, and
            // OnFillArray still fires with ItemTransList empty.
            if (count > 0 && !source.ItemTemplateGo)
                GLog::LogErrorFormat("View Model Path: {0} has no item template..",
                                     source.ViewModelPath);
            for (int i = 0; i < count && source.ItemTemplateGo; ++i) {
                Platform::GameObject* go =
                    Platform::Instantiate(source.ItemTemplateGo.get(), under, false);
                go->SetActive(true);
                append(go, i);
            }
        }
    }
    source.OnFillArray.Invoke();
}

CLIENT_CLASS(ViewModelDataSourceTab, "Framework.Core.ViewModelDataSourceTab",
             ViewModelDataSourceTemplate) {
    c.Mark(::UI::ComponentClass::Of<ViewModelDataSourceTab>());
    c.Property("TabView", &ViewModelDataSourceTab::TabView);
}
CLIENT_CLASS(ViewModelDataSourceArray, "Framework.Core.ViewModelDataSourceArray",
             ViewModelDataSourceTemplate) {
    c.Mark(::UI::ComponentClass::Of<ViewModelDataSourceArray>());
    c.Property("ItemTemplateGo", &ViewModelDataSourceArray::ItemTemplateGo);
    c.Property("ArrayPool", &ViewModelDataSourceArray::ArrayPool);
    c.Property("ItemTransList", &ViewModelDataSourceArray::ItemTransList);
    c.Property("HasInitData", &ViewModelDataSourceArray::HasInitData);
    c.Property("DontModifyItemNameIfHasInitData",
               &ViewModelDataSourceArray::DontModifyItemNameIfHasInitData);
    // GetBoundEvent finds the event by this string, so changing it breaks event paths that name
    // it.
    c.Mark(WidgetEventAttribute::Of("OnFillArray", &ViewModelDataSourceArray::OnFillArray));
}

}  // namespace Framework::Core
