#pragma once
// The base of the shop's card panel. The lobby's card detail panel (the card screens' own) is the
// intended base; until it is linked in, this stand-in gives the panel what the shop calls on it:
// closing, switching to a linked card, and the hook that decides how an unowned card is drawn.
#include "shell/ui/panels/CommonPanels.h"

namespace Lobby {

class ShopCardInfoPanelBase : public UI::OneFramePanel {
  public:
    // Leaves whatever the panel shows (a linked card included).
    virtual void OnClose() {}
    // Switches to the card a skill text links to, or back.
    virtual void SwitchCard() {}

  protected:
    // How an unowned card is drawn (the detail panel dims it).
    virtual void ProcessRole() {}
};

}  // namespace Lobby
