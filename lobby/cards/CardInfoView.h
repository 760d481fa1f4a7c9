#pragma once
// The view controller of the lobby's card panel: its buttons (add to or remove from the deck
// being edited, the function sheet and its tabs, level-up, link text, back, close) over the card
// information model and the card bag.
#include <memory>

#include "shell/framework/EventManager.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class CardBagModel;
class CardInfoModel;

class CardInfoView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;

    void OnCardAddBtn_Click(const EventArg& arg);
    void OnCardRemoveBtn_Click(const EventArg& arg);
    void OnCardFuncBtn_Click(const EventArg& arg);
    void OnCardFuncInfoToggle_ValueChanged(const EventArg& arg);
    void OnCardFuncLvUpToggle_ValueChanged(const EventArg& arg);
    // Sends the upgrade request when the level row names an upgrade item; else nothing.
    void OnCardLevelUpBtn_Click(const EventArg& arg);
    void OnCloseBtn_Click(const EventArg& arg) { CardInfoClose(); }
    // The sheet first, then from a linked card back to its parent, then the panel.
    void OnBackBtn_Click(const EventArg& arg);
    void OnHyperlinkText_Click(const EventArg& arg);
    void CardInfoClose();

    CardInfoModel* model() const { return mCardInfoModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    CardBagModel* cardBag();
    std::shared_ptr<CardInfoModel> mCardInfoModel;
    std::shared_ptr<CardBagModel> mCardBagModel;
};

}  // namespace Lobby
