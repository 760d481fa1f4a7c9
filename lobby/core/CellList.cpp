/*
 * Keeps the list's cells in step with the last count set, using the active children themselves as
 * the record of what exists. A refresh trims or clones cells, then renumbers and rebinds them all.
 * Scrolling to the first shown cell is a separate request, tried in each late update until the
 * cell exists. The count and the create callback must therefore be set before the refresh that is
 * to use them.
 */
#include "lobby/core/CellList.h"

#include <algorithm>
#include <vector>

#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/layout/LayoutRebuilder.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

namespace {
// The cells made so far: the active children (a destroyed one is on its way out), the empty
// list's line left out.
std::vector<Platform::GameObject*> Cells(Platform::Transform* under,
                                         const Platform::GameObject* hint) {
    std::vector<Platform::GameObject*> out;
    for (Platform::Transform* child : under->children()) {
        Platform::GameObject* go = child->gameObject();
        if (go != hint && go->activeSelf() && !go->isPendingDestroy()) out.push_back(go);
    }
    return out;
}
}  // namespace

int CellList::cellCount() const {
    return static_cast<int>(Cells(transform(), EmptyHint.get()).size());
}

void CellList::NewItem() {
    std::vector<Platform::GameObject*> cells = Cells(transform(), EmptyHint.get());
    // A template is needed only for a positive count; a list going to zero can still remove its
    // cells without one.
    if (totalCount_ > 0 && !ItemTemplateGo) {
        Qk::GLog::LogErrorFormat("CellList {0}: no cell template", gameObject()->name());
        return;
    }
    // Surplus cells go from the end: with five cells and a count of 3, the fifth and then the
    // fourth are destroyed.
    while (static_cast<int>(cells.size()) > totalCount_) {
        Platform::Destroy(cells.back());
        cells.pop_back();
    }
    while (static_cast<int>(cells.size()) < totalCount_) {
        Platform::GameObject* go = Platform::Instantiate(ItemTemplateGo.get(), transform(), false);
        go->SetActive(true);
        cells.push_back(go);
    }
    // Kept cells are handed over again too, so each shows the item now at its index. Placing them
    // at 0, 1, 2 and so on pushes other children, such as the hint, behind them.
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i]->SetName("Item" + std::to_string(i + 1));
        cells[i]->transform()->SetSiblingIndex(static_cast<int>(i));
        if (create_) create_(cells[i], static_cast<int>(i));
    }
    if (Platform::GameObject* hint = EmptyHint.get()) hint->SetActive(totalCount_ == 0);
    // With a first cell of 0 a refresh asks for no scroll, so the list stays where the player left
    // it.
    if (firstShown_ > 0) scrollPending_ = true;
}

void CellList::SetFirstShownCell(int32_t index) {
    firstShown_ = index < 0 ? 0 : index;
    scrollPending_ = true;
}

void CellList::LateUpdate() {
    if (scrollPending_ && ScrollToFirstShownCell()) scrollPending_ = false;
}

bool CellList::ScrollToFirstShownCell() {
    auto* content = dynamic_cast<Platform::RectTransform*>(transform());
    auto* scroll = GetComponentInParent<Platform::ScrollRect>(true);
    if (!content || !scroll || scroll->content.get() != content) return true;  // nothing to move
    const std::vector<Platform::GameObject*> cells = Cells(transform(), EmptyHint.get());
    // Waits for the list to reach the cell (a list filled later scrolls then).
    if (firstShown_ >= static_cast<int32_t>(cells.size())) return false;
    // Cells made this frame have no final positions until the layout runs, and the distances below
    // read them.
    Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    auto* cell = dynamic_cast<Platform::RectTransform*>(cells[firstShown_]->transform());
    Platform::RectTransform* view = scroll->viewRect();
    if (!cell || !view) return true;
    // Distances from the content's top edge, in the content's own units.
    const float cellTop = cell->localPosition().y + cell->rect().yMax();
    // With the content's top at 0 and a cell's top at -250, the offset is 250.
    const float offset = content->rect().yMax() - cellTop;
    const float room = content->rect().height - view->rect().height;
    glm::vec2 at = content->anchoredPosition();
    // The test for no room comes first because std::clamp needs its low bound not above its high
    // one. For content 1000 high in a view of 600, room is 400, so an offset of 250 stands and 700
    // becomes 400.
    at.y = room <= 0.0f ? 0.0f : std::clamp(offset, 0.0f, room);
    scroll->SetContentAnchoredPosition(at);
    return true;
}

CLIENT_CLASS(CellList, "Lobby.CellList", void) {
    c.Mark(UI::ComponentClass::Of<CellList>());
    c.Property("ItemTemplateGo", &CellList::ItemTemplateGo);
    c.Property("EmptyHint", &CellList::EmptyHint);
    c.Property("FirstShownCell", &CellList::FirstShownCell, &CellList::SetFirstShownCell);
}

void LinkCellList() {}

}  // namespace Lobby
