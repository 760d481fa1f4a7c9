#pragma once
// The card tab's list pieces: the group list, whose cells follow its hidden template (so the
// first group is the list's second child, where the guide looks for its card), and the grouping
// toggle, which tells the screen the grouping it stands for when it is switched on.
#include "lobby/core/CellList.h"
#include "platform/core/Event.h"

namespace Platform {
class Toggle;
}

namespace Lobby {

class CardGroupCellList : public CellList {
  public:
    // The cells as the plain list makes them, then the template back in front of them.
    void NewItem() override;
};

class CardFilterToggle : public Platform::Component {
  public:
    // The grouping (race 0, mechanism 1) chosen when this toggle is switched on.
    int ScreenType = 0;
    Platform::Event<int> onScreenTypeSelected;

  protected:
    void Awake() override;
};

// Referenced by the card panels' install so that the registrations are linked into the client.
void LinkCardBagCells();

}  // namespace Lobby
