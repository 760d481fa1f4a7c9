#pragma once
// A list of cells that follows its list's refreshes: a non-recycling list source on the same
// object asks for the count each time the view model refreshes the list; the list makes that many
// copies of its template, named "Item1", "Item2", ... in order, and hands each to the binding.
// The windows of the pass, tasks, mail and activities use it for every list, since their lists
// change while the window is open (an array source only refills when the property is replaced).
//
// Inside a cell of another list (the award cells of a task row, the task rows of a pass-week
// group) the source is marked as a list template, so each outer cell binds it to its own item,
// and the template lives outside the outer cell's template (a hidden object of the window): the
// outer cell's bindings then never include the inner cells' own.
//
// `EmptyHint` (optional) is a line that says the list is empty: shown exactly while the list has
// no cells, after each refresh. It may be a child of the list (it is never taken for a cell; give
// it a layout element that ignores the layout), so that it hides with the list.
//
// `FirstShownCell` scrolls the scroll view whose content the list is so that this cell comes
// first in view (as far as the content allows), once the cells exist and are laid out.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shell/ui/viewmodel/ListBinding.h"

namespace Lobby {

class CellList : public Platform::Component, public Framework::Core::IBindableNoLoopList {
  public:
    CellList() = default;
    CellList(const CellList& o)
        : Platform::Component(o),
          ItemTemplateGo(o.ItemTemplateGo),
          EmptyHint(o.EmptyHint),
          firstShown_(o.firstShown_) {}

    Platform::Ref<Platform::GameObject> ItemTemplateGo;
    Platform::Ref<Platform::GameObject> EmptyHint;

    void SetTotalCount(int count) override { totalCount_ = count < 0 ? 0 : count; }
    void NewItem() override;
    void SetCreateItem(CreateItem create) override { create_ = std::move(create); }
    [[nodiscard]] int cellCount() const;
    int32_t FirstShownCell() const { return firstShown_; }
    void SetFirstShownCell(int32_t index);

  protected:
    void LateUpdate() override;
    void OnCloned(const Platform::CloneMap& map) override {
        ItemTemplateGo = map.Map(ItemTemplateGo);
        EmptyHint = map.Map(EmptyHint);
    }

  private:
    // True once the view shows the wanted cell first.
    bool ScrollToFirstShownCell();
    int totalCount_ = 0;
    CreateItem create_;
    int32_t firstShown_ = 0;
    bool scrollPending_ = false;
};

// Referenced by the screens' install so that the registration is linked into the client.
void LinkCellList();

}  // namespace Lobby
