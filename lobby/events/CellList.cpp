/*
 * Keeps as many active cells under its transform as the total count asks for, cloning or
 * destroying at the end, then names, orders and refills them. The children themselves are the
 * record of what exists, read afresh on each call.
 */
#include "lobby/events/CellList.h"

#include <vector>

#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

namespace {
// The cells made so far: the active children (a destroyed one is on its way out).
std::vector<Platform::GameObject*> Cells(Platform::Transform* under) {
    std::vector<Platform::GameObject*> out;
    for (Platform::Transform* child : under->children()) {
        Platform::GameObject* go = child->gameObject();
        if (go->activeSelf() && !go->isPendingDestroy()) out.push_back(go);
    }
    return out;
}
}  // namespace

int CellList::cellCount() const {
    return static_cast<int>(Cells(transform()).size());
}

void CellList::NewItem() {
    std::vector<Platform::GameObject*> cells = Cells(transform());
    // A total of 0 needs no template, so a list can still be emptied without one.
    if (totalCount_ > 0 && !ItemTemplateGo) {
        Qk::GLog::LogErrorFormat("CellList {0}: no cell template", gameObject()->name());
        return;
    }
    while (static_cast<int>(cells.size()) > totalCount_) {
        Platform::Destroy(cells.back());
        cells.pop_back();
    }
    while (static_cast<int>(cells.size()) < totalCount_) {
        Platform::GameObject* go = Platform::Instantiate(ItemTemplateGo.get(), transform(), false);
        // Cells() counts only active children; a clone left inactive would be missed next time and
        // made again.
        go->SetActive(true);
        cells.push_back(go);
    }
    // Kept cells are refilled too. Names count from 1 and the callback from 0: the third cell is
    // Item3 with index 2.
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i]->SetName("Item" + std::to_string(i + 1));
        cells[i]->transform()->SetSiblingIndex(static_cast<int>(i));
        if (create_) create_(cells[i], static_cast<int>(i));
    }
}

CLIENT_CLASS(CellList, "Lobby.CellList", void) {
    c.Mark(UI::ComponentClass::Of<CellList>());
    c.Property("ItemTemplateGo", &CellList::ItemTemplateGo);
}

// Empty on purpose: calling it links this file in, and with it the registration above.
void LinkCellList() {}

}  // namespace Lobby
