#pragma once
// The season pass window: its view controller (claims, item information, closing) and its panel.
#include <memory>

#include "lobby/tasks/BattlePassModel.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class BattlePassView : public Framework::Core::ViewController {
  public:
    void OnBPGetReward_Click(int nIndex, const Framework::Core::EventArg& arg);
    // A claimable reward is claimed; any other opens its item information.
    void OnRewardItem_Click(int nIndex, const Framework::Core::EventArg& arg);
    void OnBigRewardItem_Click(int nIndex, const Framework::Core::EventArg& arg);
    void OnBPReturn_Click(const Framework::Core::EventArg& arg);
    void OnBPClose_Click(const Framework::Core::EventArg& arg);

    BattlePassModel* model() const { return mBattlePassModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;
    void OnClose() override;

  private:
    std::shared_ptr<BattlePassModel> mBattlePassModel;
};

class BattlePassUI : public UI::OneFramePanel {};

}  // namespace Lobby
