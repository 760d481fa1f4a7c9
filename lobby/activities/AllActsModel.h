#pragma once
// The client's record of the server-side activities: which exist and which are open, the daily
// box ladder (filled by a counted item, claimed one after another) and the VIP cards bought.
// One instance from the registry ("Lobby.AllActsModel"). It sends the daily box's two follow-up
// requests, keeps the "HomeMain/DailyBox" red point and announces every change on the bus
// (20002 boxes, 20004 activity states, 20015 VIP cards).
#include <cstdint>
#include <map>
#include <memory>

#include "lobby/activities/ActModel.h"
#include "lobby/activities/DayBoxModel.h"
#include "protocol/Messages.h"
#include "shell/framework/ObservableList.h"

namespace Lobby {

class AllActsModel : public Framework::Core::ViewModel {
  public:
    static constexpr int kTipAllBoxesClaimed = 2110001;

    AllActsModel();

    // Every activity of the last activity-state answer, by display order.
    const std::shared_ptr<Framework::Core::ObservableList<ActModelPtr>>& AllActsList() const {
        return allActsList_;
    }
    // One box per daily box row, by id; built on the first box information.
    const std::shared_ptr<Framework::Core::ObservableList<DayBoxModelPtr>>& AllDayBoxList() const {
        return allDayBoxList_;
    }
    const std::map<int32_t, ActVipCardInfoPtr>& AllVipCardInfos() const { return allVipCardInfos_; }
    // The box the home screen shows and a claim refers to (announces nothing).
    DayBoxModelPtr CurrDayBox;

    void SetActState(const msg::ActState& state);
    void SetActChangeState(const msg::ActChangeState& change);
    void SetBoxInfo(const msg::ActBoxInfo& info);
    void SetBoxNewAward(const msg::ActBoxAward& award);
    // Claims the current box when it is full and unclaimed, else tip 2110001.
    void GetBoxRecv();
    // Picks the first unclaimed box (the last one when all are claimed) and sets the red point.
    DayBoxModelPtr GetCurrDayBox();
    void SetVipCardInfos(const msg::RspVipCardInfo& info);
    // One box-information request per open daily box activity.
    void GetActInfo();
    void SetBoxDataFromConfig();

  private:
    std::shared_ptr<Framework::Core::ObservableList<ActModelPtr>> allActsList_;
    std::shared_ptr<Framework::Core::ObservableList<DayBoxModelPtr>> allDayBoxList_;
    std::map<int32_t, ActVipCardInfoPtr> allVipCardInfos_;
};

}  // namespace Lobby
