#pragma once
// The season pass: the reward ladder of the running pass from the level-reward table, the
// player's pass level and experience from the server, the rewards already taken, and the showcase
// (the lowest-level key reward not yet claimable). A claim is marked taken when it is sent; the
// next pass information from the server corrects it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lobby/tasks/BaseTaskItem.h"
#include "protocol/Messages.h"

namespace Config {
struct BattlePassConfig;
}

namespace Lobby {

class BattlePassModel : public Framework::Core::ViewModel {
  public:
    using Action = std::function<void()>;

    // ---- server data ----
    // Asks for the pass information (133); `callback` (may be none) runs after every applied
    // answer from then on.
    void InitSerData(Action callback);
    void InitViewOpen() { InitSerData(nullptr); }
    // The pass information (6040). A season of 0 or below is ignored.
    void RefreshDataFromSer(const msg::BltPassInfo& info);
    // The level-up push (6041). The ladder is refreshed: whether an entry can be claimed follows
    // from its lock, and the cells read it again.
    void RefreshLvExpFromSer(const msg::BltPassLvAndExp& lvExp);
    void RefreshLvExp(int32_t level, int32_t exp);
    // Rebuilds the ladder from the tables for CurrBPID.
    void InitDataFromTable();

    // ---- claims ----
    // Claims ladder position `nIndex` (position 0 is level 1) when it is within the ladder and
    // below the player's level; marks it taken at once.
    void GetReward(int32_t nIndex);
    void GetBPReward(int32_t receiveId);

    // ---- properties ----
    int32_t CurrBPID() const { return currBPID_; }
    void SetCurrBPID(int32_t v);
    int32_t CurrBPLv() const { return currBPLv_; }
    void SetCurrBPLv(int32_t v);
    int32_t CurrBPExp() const { return currBPExp_; }
    void SetCurrBPExp(int32_t v);
    float CurrBPLvExp() const { return currBPLvExp_; }
    void SetCurrBPLvExp(float v);
    const std::shared_ptr<ItemModelList>& CurrBPItemList() const { return itemList_; }
    const std::shared_ptr<ItemModelList>& CurrBPBigItem() const { return bigItem_; }
    bool HasAction() const { return static_cast<bool>(mBPAction); }

    const Config::BattlePassConfig* BPTableConfig() const;
    std::string CurrBPName() const;
    std::string CurrBPObjName() const;
    float CurrBPExpProgress() const;
    std::string TimeRemaining() const;

  private:
    int32_t currBPID_ = 0, currBPLv_ = 0, currBPExp_ = 0;
    float currBPLvExp_ = 0.0f;
    std::shared_ptr<ItemModelList> itemList_ = std::make_shared<ItemModelList>();
    std::shared_ptr<ItemModelList> bigItem_ = std::make_shared<ItemModelList>();
    Action mBPAction;
    std::vector<int32_t> rReceiveList;
};

}  // namespace Lobby
