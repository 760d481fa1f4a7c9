#pragma once
// The activity window: its view controller (page toggles, purchases, reward cells, the
// collection claim and preview, closing) and its panel.
#include <memory>

#include "lobby/activities/ActivityModel.h"
#include "lobby/dialogs/CommonTipPanels.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class ActivityView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    using ViewModelPtr = Framework::Core::ViewModelPtr;

    void OnToggleChanged_Gift(const EventArg& arg);
    void OnToggleChanged_VipCard(const EventArg& arg);
    void OnToggleChanged_Collection(const EventArg& arg);
    void OnGiftItemBuy_Clicked(int index, const EventArg& arg);
    void OnActivityVipCardBuy_Clicked(int index, const EventArg& arg);
    // Bound by the template to the VIP card cells' buy button as well.
    void OnActivityGiftBuy_Clicked(int index, const EventArg& arg);
    void OnGiftRewardItem_Clicked(int index, ViewModelPtr rViewModel, const EventArg& arg);
    void OnVipCard1RewardItem1_Clicked(int index, const EventArg& arg);
    void OnVipCard1RewardItem2_Clicked(int index, const EventArg& arg);
    void OnVipCard2RewardItem1_Clicked(int index, const EventArg& arg);
    void OnVipCard2RewardItem2_Clicked(int index, const EventArg& arg);
    void OnGetCollectionAward_Click(const EventArg& arg);
    void OnCollectionPreviewAward_Click(const EventArg& arg);
    void OnBtnReturn_Clicked(const EventArg& arg);
    void OnBtnGoHome_Clicked(const EventArg& arg);

    ActivityModel* model() const { return rActivityModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    // The first VIP cell of the card kind (1 or 2) and one of its reward lists.
    void ShowVipReward(int card, bool daily, int index);

    std::shared_ptr<ActivityModel> rActivityModel;
};

class ActivityUI : public CommonTipUIBase {};

}  // namespace Lobby
