#pragma once
// The tab-strip and fixed-array data sources (a list-valued view-model property shown as one tab
// or one child item per element), and the per-item caches of the binding components found below
// an item's object, so that refilling a reused item does not search its tree again.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "shell/ui/viewmodel/ListBinding.h"

namespace Framework::UI {
class TabView;
class UIArrayPool;
}  // namespace Framework::UI

namespace Framework::Core {

// One tab per element, made from the tab view's template.
class ViewModelDataSourceTab : public ViewModelDataSourceTemplate {
  public:
    ViewModelDataSourceTab() = default;
    ViewModelDataSourceTab(const ViewModelDataSourceTab& o)
        : ViewModelDataSourceTemplate(o), TabView(o.TabView) {}
    Platform::Ref<UI::TabView> TabView;  // the one on the source's object when not set

    [[nodiscard]] UI::TabView* View();

  protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

// One child item per element: existing children, items from a pool, or copies of a template.
class ViewModelDataSourceArray : public ViewModelDataSourceTemplate {
  public:
    ViewModelDataSourceArray() = default;
    ViewModelDataSourceArray(const ViewModelDataSourceArray& o)
        : ViewModelDataSourceTemplate(o),
          ItemTemplateGo(o.ItemTemplateGo),
          ArrayPool(o.ArrayPool),
          HasInitData(o.HasInitData),
          DontModifyItemNameIfHasInitData(o.DontModifyItemNameIfHasInitData),
          ItemTransList(o.ItemTransList) {}

    Platform::Ref<Platform::GameObject> ItemTemplateGo;
    Platform::Ref<UI::UIArrayPool> ArrayPool;
    bool HasInitData = false;
    bool DontModifyItemNameIfHasInitData = false;
    std::vector<Platform::Ref<Platform::RectTransform>> ItemTransList;
    Platform::Event<> OnFillArray;

  protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

// The components of type T on an item's object and all its descendants (inactive ones included),
// found once and kept until asked to look again.
template <typename T>
class ComponentRetrive : public Platform::Component {
  public:
    ComponentRetrive() = default;
    // A copy sits on another tree: it looks again.
    ComponentRetrive(const ComponentRetrive& o) : Platform::Component(o) {}

    std::vector<T*> RetriveAll(bool isInvalidateCached) {
        bool stale = !retrieved_ || isInvalidateCached;
        for (const auto& ref : found_)
            if (!ref) stale = true;  // one of them was destroyed meanwhile
        if (stale) {
            found_.clear();
            for (T* c : gameObject()->template GetComponentsInChildren<T>(true))
                found_.push_back(Platform::Ref<T>(c));
            retrieved_ = true;
        }
        std::vector<T*> out;
        out.reserve(found_.size());
        for (const auto& ref : found_) out.push_back(ref.get());
        return out;
    }

  private:
    std::vector<Platform::Ref<T>> found_;
    bool retrieved_ = false;
};

class EventBindingRetrive : public ComponentRetrive<EventBinding> {};
class MemberBindingAbstractRetrive : public ComponentRetrive<MemberBindingAbstract> {};
class ViewModelDataSourceListRetrive : public ComponentRetrive<ViewModelDataSourceList> {};
class ViewModelDataSourceListNoLoopRetrive
    : public ComponentRetrive<ViewModelDataSourceListNoLoop> {};

// Get-or-attach of a cache on the item's object.
template <typename R>
R& RetriveOf(Platform::GameObject* go) {
    if (R* r = go->GetComponent<R>()) return *r;
    return *go->AddComponent<R>();
}

}  // namespace Framework::Core
