/*
 * Builds the pass reward ladder from the tables and overlays the player's state from the server on
 * it. Full pass information sets the pass id, rebuilds the ladder, applies level and experience,
 * marks taken rewards and then runs the stored callback. A level push takes the shorter path and
 * only updates the existing ladder. Claims go out by reward row id, which each entry carries in
 * CustomId_0, and not by ladder position.
 */
#include "lobby/tasks/BattlePassModel.h"

#include <limits>

#include "containers/GLog.h"
#include "data/tables/GameUtility.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "shell/utility/GameUtility.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

const Config::BattlePassLvRewardConfig* FindRewardRow(int32_t id) {
    const auto* table = Config::BattlePassLvRewardManager::instance();
    return table ? table->dataIdMap().Find(id) : nullptr;
}

}  // namespace

void BattlePassModel::InitSerData(Action callback) {
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("BattlePassModel.InitSerData"))
        proxy->ReqGetBattlePassInfo();
    // Replaces any earlier callback, and an empty one removes it. It is stored even when there is
    // no proxy to send the request.
    mBPAction = std::move(callback);
}

void BattlePassModel::RefreshDataFromSer(const msg::BltPassInfo& info) {
    if (info.season() <= 0) return;
    // The id comes first because the ladder is built from the pass row it selects, and the ladder
    // must exist before locks and taken marks can be set on its entries.
    SetCurrBPID(info.season());
    InitDataFromTable();
    RefreshLvExp(info.lv(), info.exp());
    for (const int32_t id : info.receive()) {
        const int at =
            itemList_->FindIndex([&](const ItemModelPtr& e) { return e->CustomId_0() == id; });
        // A received id with no entry in this ladder is passed over.
        if (at >= 0) (*itemList_)[at]->SetIsHaveUse(true);
    }
    itemList_->Refresh();
    // Runs last, so the callback sees the finished ladder, level and marks.
    if (mBPAction) mBPAction();
}

void BattlePassModel::RefreshLvExpFromSer(const msg::BltPassLvAndExp& lvExp) {
    RefreshLvExp(lvExp.lv(), lvExp.exp());
    itemList_->Refresh();
}

void BattlePassModel::InitDataFromTable() {
    itemList_->Clear();
    // Emptying the showcase here also makes the next RefreshLvExp choose again, even if the level
    // has not changed.
    bigItem_->Clear();
    const Config::BattlePassConfig* pass = BPTableConfig();
    const auto* rewards = Config::BattlePassLvRewardManager::instance();
    if (!pass) {
        // The server names a pass the tables lack: no ladder can be built from it.
        Qk::GLog::LogErrorFormat("BattlePassModel: no pass row {0}; the ladder stays empty",
                                 currBPID_);
    } else if (rewards) {
        for (const auto* row : rewards->GetPlanRewards(pass->LvRewardPlanID)) {
            auto entry = std::make_shared<ItemModel>();
            entry->SetItemData(row->RewardItemID, row->RewardItemCount);
            // SortId holds the level and CustomId_0 the reward row id; locking, claiming and the
            // taken marks rely on these two.
            entry->SetSortId(row->Level);
            entry->SetCustomId_0(row->ID);
            entry->SetIsKeyItem(row->IsKeyReward == 1);
            entry->SetIsCustom_0(row->IsPayReward == 1);
            entry->SetIsCustom_1(row->Level != 1);
            itemList_->Add(std::move(entry));
        }
    }
    itemList_->Sort([](const ItemModelPtr& a, const ItemModelPtr& b) {
        return a->SortId() < b->SortId() ? -1 : (a->SortId() > b->SortId() ? 1 : 0);
    });
    itemList_->Refresh();
}

void BattlePassModel::RefreshLvExp(int32_t level, int32_t exp) {
    // Kept before the setter overwrites it, to tell below whether the level really changed.
    const int32_t oldLevel = currBPLv_;
    SetCurrBPLv(level);
    SetCurrBPExp(exp);
    ItemModelPtr candidate;
    int32_t best = std::numeric_limits<int32_t>::max();
    for (const ItemModelPtr& entry : *itemList_) {
        // At level 5 an entry of level 5 is open and one of level 6 is locked. The lock is set
        // before IsCanUse is read, because the answer depends on it.
        entry->SetIsLock(currBPLv_ < entry->SortId());
        // Keeps the key reward with the lowest level so far: candidates at levels 20 and 10 leave
        // 10, whatever order they come in.
        if (entry->IsKeyItem() && !entry->IsCanUse() && entry->SortId() < best) {
            best = entry->SortId();
            candidate = entry;
        }
        // The experience span comes from a reward row of the current level. If the ladder has no
        // entry at that level, the earlier span stays.
        if (entry->SortId() == currBPLv_)
            if (const auto* row = FindRewardRow(entry->CustomId_0()))
                SetCurrBPLvExp(static_cast<float>(row->LevelExp));
    }
    // With the level unchanged and a showcase present, the shown entry is kept.
    if (oldLevel == currBPLv_ && bigItem_->Count() > 0) return;
    bigItem_->Clear();
    // The candidate is the same object as in the ladder, not a copy. A blank entry takes its place
    // when there is none, so the showcase holds one entry after each choice.
    bigItem_->Add(candidate ? candidate : std::make_shared<ItemModel>());
    bigItem_->Refresh();
}

void BattlePassModel::GetReward(int32_t nIndex) {
    if (nIndex < 0 || nIndex >= itemList_->Count()) return;
    const ItemModelPtr& entry = (*itemList_)[nIndex];
    // The entry's own level decides: a ladder may hold several awards a level (a free and a
    // paid one), so a position is not a level.
    if (entry->SortId() > currBPLv_) return;
    GetBPReward(entry->CustomId_0());
    entry->SetIsHaveUse(true);
    itemList_->Refresh();  // the entry is no longer claimable
}

void BattlePassModel::GetBPReward(int32_t receiveId) {
    // The request takes a list, so the previous contents are replaced by this single id.
    rReceiveList.assign(1, receiveId);
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("BattlePassModel.GetBPReward"))
        proxy->ReqBattlePassReward(rReceiveList);
}

#define LOBBY_BP_SETTER(Name, Type, field)    \
    void BattlePassModel::Set##Name(Type v) { \
        field = v;                            \
        PropChanged(#Name);                   \
    }
LOBBY_BP_SETTER(CurrBPID, int32_t, currBPID_)
LOBBY_BP_SETTER(CurrBPLv, int32_t, currBPLv_)
LOBBY_BP_SETTER(CurrBPExp, int32_t, currBPExp_)
LOBBY_BP_SETTER(CurrBPLvExp, float, currBPLvExp_)
#undef LOBBY_BP_SETTER

const Config::BattlePassConfig* BattlePassModel::BPTableConfig() const {
    const auto* table = Config::BattlePassTemplateManager::instance();
    return table ? table->dataIdMap().Find(currBPID_) : nullptr;
}

std::string BattlePassModel::CurrBPName() const {
    const auto* row = BPTableConfig();
    return row ? Config::GameUtility::GetLanguageByKey(row->Name) : std::string();
}

std::string BattlePassModel::CurrBPObjName() const {
    const auto* row = BPTableConfig();
    return row ? std::string(row->ArtResource) : std::string();
}

float BattlePassModel::CurrBPExpProgress() const {
    // The span is 0 until a matching reward row has been found, and this avoids dividing by it.
    // Otherwise 30 of 120 gives 0.25.
    if (currBPLvExp_ == 0.0f) return 0.0f;
    return static_cast<float>(currBPExp_) / currBPLvExp_;
}

std::string BattlePassModel::TimeRemaining() const {
    const auto* row = BPTableConfig();
    if (!row) return {};
    // Measured against the current time on each read, so the text does not count down by itself.
    const int64_t close = UtilitySet::TimeUtility::GetTimeStampFromString(row->CloseTime);
    return UtilitySet::GameUtility::GetTimeMaxUnit(close -
                                                   UtilitySet::TimeUtility::GetNowTimeStamp());
}

CLIENT_CLASS(BattlePassModel, "Lobby.BattlePassModel", Framework::Core::ViewModel) {
    using M = BattlePassModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("CurrBPID", &M::CurrBPID, &M::SetCurrBPID).Mark(DataBindingAttribute{});
    c.Property("CurrBPLv", &M::CurrBPLv, &M::SetCurrBPLv).Mark(DataBindingAttribute{});
    c.Property("CurrBPExp", &M::CurrBPExp, &M::SetCurrBPExp).Mark(DataBindingAttribute{});
    c.Property("CurrBPLvExp", &M::CurrBPLvExp, &M::SetCurrBPLvExp).Mark(DataBindingAttribute{});
    c.Property("CurrBPItemList", [](const M& m) {
         return m.CurrBPItemList();
     }).Mark(DataBindingAttribute{});
    c.Property("CurrBPBigItem", [](const M& m) {
         return m.CurrBPBigItem();
     }).Mark(DataBindingAttribute{});
    // The name, object name and remaining time come from the pass row, so they are tied to the id
    // that selects it.
    c.Property("CurrBPName", &M::CurrBPName).Mark(DataBindingRelatedAttribute{"CurrBPID"});
    c.Property("CurrBPObjName", &M::CurrBPObjName).Mark(DataBindingRelatedAttribute{"CurrBPID"});
    c.Property("CurrBPExpProgress", &M::CurrBPExpProgress)
        .Mark(DataBindingRelatedAttribute{"CurrBPExp,CurrBPLvExp"});
    c.Property("TimeRemaining", &M::TimeRemaining).Mark(DataBindingRelatedAttribute{"CurrBPID"});
}

}  // namespace Lobby
