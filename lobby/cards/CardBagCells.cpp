/*
 * Puts the group list's template back in front of its cells and turns a toggle's switch-on into an
 * event carrying its grouping number.
 */
#include "lobby/cards/CardBagCells.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace Lobby {

void CardGroupCellList::NewItem() {
    CellList::NewItem();
    Platform::GameObject* templ = ItemTemplateGo.get();
    // A template kept under another parent, or none at all, is left alone.
    if (templ && templ->transform()->parent() == transform())
        templ->transform()->SetAsFirstSibling();
}

void CardFilterToggle::Awake() {
    Platform::Toggle* toggle = gameObject()->GetComponent<Platform::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.Add([this](bool on) {
        // Switching off also raises onValueChanged; without this check the toggle being left would
        // announce its own grouping too.
        if (on) onScreenTypeSelected.Invoke(ScreenType);
    });
}

CLIENT_CLASS(CardGroupCellList, "Lobby.CardGroupCellList", CellList) {
    c.Mark(UI::ComponentClass::Of<CardGroupCellList>());
}
CLIENT_CLASS(CardFilterToggle, "Lobby.CardFilterToggle", void) {
    c.Mark(UI::ComponentClass::Of<CardFilterToggle>());
    c.Property("ScreenType", &CardFilterToggle::ScreenType);
    c.Mark(Framework::Core::WidgetEventAttribute::Of("onScreenTypeSelected",
                                                     &CardFilterToggle::onScreenTypeSelected));
}

void LinkCardBagCells() {
    // CardGroupCellList is registered on top of CellList, so that registration is linked in as
    // well.
    LinkCellList();
}

}  // namespace Lobby
